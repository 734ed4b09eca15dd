#include "ui/pages/page_set.h"

#include "ui/device_main_dlg.h"

namespace tarnwick::ui {

std::vector<std::unique_ptr<Page>> CreatePageSet(DeviceMainDlg& /*window*/) {
    std::vector<std::unique_ptr<Page>> pages;
    return pages;
}

}  // namespace tarnwick::ui
