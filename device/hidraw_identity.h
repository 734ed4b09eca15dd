// What the hidraw backend learns about an interface from the kernel: the bus and USB identity
// (the HID_ID udev property, or the HIDIOCGRAWINFO ioctl) and the report descriptor (sysfs or
// the HIDIOCGRDESCSIZE / HIDIOCGRDESC ioctls). The ioctl is passed in, so the handling of its
// answers can be checked without a device. Pure functions; safe from any thread.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace tarnwick {

struct HidrawIdentity {
    std::uint32_t bus = 0;
    std::uint16_t vendor_id = 0;
    std::uint16_t product_id = 0;
};

// ioctl(fd, request, argument) as the system has it: -1 on failure.
using IoctlFunction = std::function<int(int fd, unsigned long request, void* argument)>;
IoctlFunction SystemIoctl();

// "0003:00001209:00005A01" (bus, vendor, product in hexadecimal); none when malformed.
std::optional<HidrawIdentity> ParseHidId(std::string_view text);
// A hexadecimal sysfs attribute such as bcdDevice ("0105\n"); none when malformed.
std::optional<std::uint32_t> ParseHexAttribute(std::string_view text);

// The interface's identity by HIDIOCGRAWINFO; none when the ioctl fails (not a hidraw node).
std::optional<HidrawIdentity> ReadRawInfo(int fd, const IoctlFunction& ioctl_call);
// The report descriptor by HIDIOCGRDESCSIZE and HIDIOCGRDESC; none when either fails or the
// size is beyond what the kernel allows.
std::optional<std::vector<std::uint8_t>> ReadDescriptor(int fd, const IoctlFunction& ioctl_call);

}  // namespace tarnwick
