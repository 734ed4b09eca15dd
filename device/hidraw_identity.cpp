/*
 * Decodes what udev and the kernel report about a hidraw interface. It parses hex text from udev
 * properties and sysfs attributes, and issues the raw-info and descriptor ioctls through a
 * function the caller supplies. Each function returns an empty optional rather than partial data.
 */
#include "device/hidraw_identity.h"

#include <linux/hidraw.h>
#include <sys/ioctl.h>

#include <algorithm>
#include <charconv>
#include <cstring>

namespace tarnwick {
namespace {

constexpr int kHexBase = 16;
constexpr std::size_t kHidIdFields = 3;

// The whole text must be hex digits: empty text, a sign, a "0x" prefix, trailing characters or a
// value beyond 32 bits all fail.
std::optional<std::uint32_t> ParseHex(std::string_view text) {
    std::uint32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value, kHexBase);
    if (error != std::errc() || stop != end || text.empty()) return std::nullopt;
    return value;
}

}  // namespace

IoctlFunction SystemIoctl() {
    return [](int fd, unsigned long request, void* argument) { return ioctl(fd, request, argument); };
}

std::optional<HidrawIdentity> ParseHidId(std::string_view text) {
    std::uint32_t fields[kHidIdFields] = {};
    for (std::size_t i = 0; i < kHidIdFields; ++i) {
        const std::size_t colon = text.find(':');
        const bool last = i + 1 == kHidIdFields;
        // The first two fields must end in a colon and the last must not, so exactly three fields
        // are accepted.
        if (last != (colon == std::string_view::npos)) return std::nullopt;
        const std::optional<std::uint32_t> value = ParseHex(text.substr(0, colon));
        if (!value) return std::nullopt;
        fields[i] = *value;
        if (!last) text.remove_prefix(colon + 1);
    }
    // Vendor and product must fit in 16 bits, while bus keeps 32; "0003:00001209:00005A01" gives
    // bus 3, vendor 0x1209 and product 0x5A01.
    if (fields[1] > 0xFFFF || fields[2] > 0xFFFF) return std::nullopt;
    return HidrawIdentity{fields[0], static_cast<std::uint16_t>(fields[1]),
                          static_cast<std::uint16_t>(fields[2])};
}

std::optional<std::uint32_t> ParseHexAttribute(std::string_view text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.remove_suffix(1);
    return ParseHex(text);
}

std::optional<HidrawIdentity> ReadRawInfo(int fd, const IoctlFunction& ioctl_call) {
    hidraw_devinfo info{};
    if (ioctl_call(fd, HIDIOCGRAWINFO, &info) < 0) return std::nullopt;
    // The kernel hands the identifiers out as signed 16-bit fields.
    return HidrawIdentity{info.bustype, static_cast<std::uint16_t>(info.vendor),
                          static_cast<std::uint16_t>(info.product)};
}

std::optional<std::vector<std::uint8_t>> ReadDescriptor(int fd, const IoctlFunction& ioctl_call) {
    int size = 0;
    if (ioctl_call(fd, HIDIOCGRDESCSIZE, &size) < 0) return std::nullopt;
    // The upper bound is the capacity of the value array in hidraw_report_descriptor, so the
    // second ioctl is never asked for more than fits.
    if (size < 0 || size > HID_MAX_DESCRIPTOR_SIZE) return std::nullopt;
    hidraw_report_descriptor descriptor{};
    descriptor.size = static_cast<std::uint32_t>(size);
    if (ioctl_call(fd, HIDIOCGRDESC, &descriptor) < 0) return std::nullopt;
    // Copies only the first size bytes of the fixed-size buffer.
    return std::vector<std::uint8_t>(descriptor.value, descriptor.value + size);
}

}  // namespace tarnwick
