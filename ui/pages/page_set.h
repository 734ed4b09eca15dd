// The pages of the main window, in the order their containers are created.
#pragma once

#include <memory>
#include <vector>

#include "ui/pages/page.h"

namespace tarnwick::ui {

class DeviceMainDlg;

std::vector<std::unique_ptr<Page>> CreatePageSet(DeviceMainDlg& window);

}  // namespace tarnwick::ui
