#include "ui/pages/page_set.h"

#include "ui/device_main_dlg.h"
#include "ui/pages/buttons_page.h"
#include "ui/pages/device_settings_page.h"
#include "ui/pages/lighting_page.h"
#include "ui/pages/macro_page.h"
#include "ui/pages/performance_page.h"

namespace tarnwick::ui {

std::vector<std::unique_ptr<Page>> CreatePageSet(DeviceMainDlg& window) {
    std::vector<std::unique_ptr<Page>> pages;
    pages.push_back(std::make_unique<ButtonsPage>(window));
    pages.push_back(std::make_unique<MacroPage>(window));
    pages.push_back(std::make_unique<LightingPage>(window));
    pages.push_back(std::make_unique<DeviceSettingsPage>(window));
    pages.push_back(std::make_unique<PerformancePage>(window));
    return pages;
}

}  // namespace tarnwick::ui
