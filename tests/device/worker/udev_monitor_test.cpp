/*
 * Checks how a hidraw sysfs device path becomes a hotplug event. The USB vendor, product and
 * interface numbers and the HID instance suffix are built into a Windows-style device interface
 * path, while the backend path and the event kind pass through unchanged. A path with no HID
 * segment, a non-hex id or nothing at all gives no event.
 */
#include "device/worker/udev_monitor.h"

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

// One input path and the interface path it should give; nullopt means no event may come back at
// all.
struct SysfsCase {
    const char* devpath;
    std::optional<std::string> interface_path;
};

TEST(UdevMonitorTest, InterfacePathFromTheSysfsPath) {
    const std::string guid = "#{4d1e55b2-f16f-11cf-88cb-001111000030}";
    // Traced from the first case: the segment 1-2:1.2 gives interface 2, written MI_02, and
    // 0003:1209:5A01.0004 gives VID_1209, PID_5A01 and the suffix 0004. The uhid case has no USB
    // interface segment, so its path carries no MI_ part. The 12G9 case fails because G is not a
    // hex digit.
    const std::vector<SysfsCase> cases = {
        {"/devices/pci0000:00/0000:00:14.0/usb1/1-2/1-2:1.2/0003:1209:5A01.0004/hidraw/hidraw3",
         "\\\\?\\HID#VID_1209&PID_5A01&MI_02#0004" + guid},
        {"/devices/pci0000:00/0000:00:14.0/usb1/1-2/1-2.4/1-2.4:1.0/0003:1209:0A02.000B/hidraw/hidraw0",
         "\\\\?\\HID#VID_1209&PID_0A02&MI_00#000B" + guid},
        {"/devices/virtual/misc/uhid/0003:1209:5A01.0001/hidraw/hidraw1",
         "\\\\?\\HID#VID_1209&PID_5A01#0001" + guid},
        {"/devices/platform/i8042/serio1/input/input5", std::nullopt},
        {"/devices/virtual/misc/uhid/0003:12G9:5A01.0001/hidraw/hidraw1", std::nullopt},
        {"", std::nullopt},
    };
    for (const SysfsCase& c : cases) {
        // The same backend path is passed for every case, so each accepted case must echo
        // /dev/hidraw3 back whatever its sysfs path.
        const auto event = HotplugEventFromSysfs(HotplugKind::Removal, c.devpath, "/dev/hidraw3");
        ASSERT_EQ(event.has_value(), c.interface_path.has_value()) << c.devpath;
        if (!event) continue;
        EXPECT_EQ(event->interface_path, *c.interface_path);
        EXPECT_EQ(event->backend_path, "/dev/hidraw3");
        EXPECT_EQ(event->kind, HotplugKind::Removal);
    }
}

}  // namespace
}  // namespace tarnwick
