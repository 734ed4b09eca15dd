/*
 * Builds the Windows-style HID interface path that hot-plug matching searches, from the USB
 * identity and an instance string.
 */
#include "device/hotplug.h"

#include <cstdio>

namespace tarnwick {

std::string FormatInterfacePath(unsigned vendor_id, unsigned product_id, int interface_number,
                                const std::string& instance) {
    char head[64];
    // A negative interface number omits "&MI_nn", and IDs are masked to four hex digits; 0x1209,
    // 0x5A01 and 2 give "VID_1209&PID_5A01&MI_02".
    if (interface_number >= 0) {
        std::snprintf(head, sizeof head, "\\\\?\\HID#VID_%04X&PID_%04X&MI_%02X#", vendor_id & 0xFFFF,
                      product_id & 0xFFFF, static_cast<unsigned>(interface_number) & 0xFF);
    } else {
        std::snprintf(head, sizeof head, "\\\\?\\HID#VID_%04X&PID_%04X#", vendor_id & 0xFFFF,
                      product_id & 0xFFFF);
    }
    return head + instance + "#{4d1e55b2-f16f-11cf-88cb-001111000030}";
}

}  // namespace tarnwick
