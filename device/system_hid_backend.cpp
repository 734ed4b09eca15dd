/*
 * Picks the HID backend for real hardware from an environment variable, which is read again on
 * each call to MakeSystemHidBackend.
 */
#include "device/system_hid_backend.h"

#include <cstdlib>
#include <string_view>

#include "device/hidapi_backend.h"
#include "device/hidraw_backend.h"

namespace tarnwick {

SystemHidKind ChooseSystemHid(const char* variable) {
    // Only the exact, case-sensitive text "hidapi" picks hidapi; unset (null), "HIDAPI" or any
    // other value falls back to hidraw.
    return variable != nullptr && std::string_view(variable) == "hidapi" ? SystemHidKind::Hidapi
                                                                         : SystemHidKind::Hidraw;
}

std::shared_ptr<HidBackend> MakeSystemHidBackend() {
    if (ChooseSystemHid(std::getenv(kHidBackendVariable)) == SystemHidKind::Hidapi)
        return std::make_shared<HidapiBackend>();
    return std::make_shared<HidrawBackend>();
}

}  // namespace tarnwick
