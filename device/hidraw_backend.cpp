/*
 * Talks to hidraw nodes directly, using libudev to discover them and plain file I/O to use them.
 * Enumerate walks every node in the hidraw subsystem, and AddEntries turns each into one
 * HidDeviceInfo per top-level collection. The identity comes from the HID parent's HID_ID, the
 * release and interface number from the USB parents, and the usages from the sysfs report
 * descriptor. OpenPath opens the node non-blocking, confirms it by ioctl, reads its descriptor by
 * ioctl for output-report lengths and looks up its product name through udev. HidrawDevice then
 * pads short writes, waits in poll for reads and keeps the last errno for LastError.
 */
#include "device/hidraw_backend.h"

#include <fcntl.h>
#include <libudev.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>

#include "base/diag_log.h"
#include "device/hid_report_descriptor.h"
#include "device/hidraw_identity.h"

namespace tarnwick {
namespace {

constexpr const char* kSubsystem = "hidraw";
constexpr std::size_t kMaxDescriptorBytes = 4096;

// One deleter serves all three udev handle types; overload resolution picks the matching unref.
struct UdevDeleter {
    void operator()(udev* handle) const { udev_unref(handle); }
    void operator()(udev_enumerate* handle) const { udev_enumerate_unref(handle); }
    void operator()(udev_device* handle) const { udev_device_unref(handle); }
};
using UdevPtr = std::unique_ptr<udev, UdevDeleter>;
using UdevEnumeratePtr = std::unique_ptr<udev_enumerate, UdevDeleter>;
using UdevDevicePtr = std::unique_ptr<udev_device, UdevDeleter>;

// C strings from udev may be null; a null becomes an empty string.
std::string Text(const char* value) {
    return value ? value : "";
}

// Parents are owned by their child; none of these needs releasing.
udev_device* Parent(udev_device* device, const char* subsystem, const char* devtype) {
    return udev_device_get_parent_with_subsystem_devtype(device, subsystem, devtype);
}

// Reads at most 4096 bytes; an unopenable file gives an empty vector, which TopLevelCollections
// treats as having no collections.
std::vector<std::uint8_t> ReadFileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::vector<std::uint8_t> bytes;
    if (!file) return bytes;
    std::istreambuf_iterator<char> it(file), end;
    for (; it != end && bytes.size() < kMaxDescriptorBytes; ++it)
        bytes.push_back(static_cast<std::uint8_t>(*it));
    return bytes;
}

// The USB product string, as hidapi gives it; the HID name for other buses.
std::string ProductOf(udev_device* node) {
    // An empty USB product attribute also falls through to HID_NAME.
    if (udev_device* usb = Parent(node, "usb", "usb_device")) {
        const std::string product = Text(udev_device_get_sysattr_value(usb, "product"));
        if (!product.empty()) return product;
    }
    udev_device* hid = Parent(node, "hid", nullptr);
    return hid ? Text(udev_device_get_property_value(hid, "HID_NAME")) : std::string();
}

// Nodes without a HID parent, a device node or a parseable HID_ID are skipped entirely.
void AddEntries(udev_device* node, std::vector<HidDeviceInfo>& list) {
    udev_device* hid = Parent(node, "hid", nullptr);
    const char* devnode = udev_device_get_devnode(node);
    if (!hid || !devnode) return;
    const auto identity = ParseHidId(Text(udev_device_get_property_value(hid, "HID_ID")));
    if (!identity) return;
    HidDeviceInfo info;
    info.path = devnode;
    info.vendor_id = identity->vendor_id;
    info.product_id = identity->product_id;
    if (udev_device* usb = Parent(node, "usb", "usb_device")) {
        const auto release = ParseHexAttribute(Text(udev_device_get_sysattr_value(usb, "bcdDevice")));
        // A missing or malformed bcdDevice becomes release 0, while a missing interface number
        // leaves the HidDeviceInfo default.
        info.release_number = static_cast<std::uint16_t>(release.value_or(0));
    }
    if (udev_device* intf = Parent(node, "usb", "usb_interface")) {
        const auto number = ParseHexAttribute(Text(udev_device_get_sysattr_value(intf, "bInterfaceNumber")));
        if (number) info.interface_number = static_cast<int>(*number);
    }
    const std::string descriptor_path = Text(udev_device_get_syspath(hid)) + "/report_descriptor";
    const std::vector<CollectionUsage> collections = TopLevelCollections(ReadFileBytes(descriptor_path));
    // When the descriptor cannot be read or declares no collection, the node still appears once,
    // with the default usage fields.
    if (collections.empty()) {
        list.push_back(info);
        return;
    }
    // Every collection gets a copy of the same path and identity, differing only in usage page and
    // usage.
    for (const CollectionUsage& collection : collections) {
        info.usage_page = collection.usage_page;
        info.usage = collection.usage;
        list.push_back(info);
    }
}

std::string ProductOfPath(const std::string& path) {
    UdevPtr context(udev_new());
    if (!context) return {};
    // "/dev/hidraw2" gives the sysname "hidraw2"; with no slash, npos + 1 wraps to 0 and the whole
    // path is used.
    const std::string name = path.substr(path.find_last_of('/') + 1);
    UdevDevicePtr node(udev_device_new_from_subsystem_sysname(context.get(), kSubsystem, name.c_str()));
    // node is released on return, after ProductOf has copied its strings into a std::string.
    return node ? ProductOf(node.get()) : std::string();
}

class HidrawDevice final : public HidDevice {
  public:
    HidrawDevice(int fd, std::map<std::uint8_t, std::size_t> output_lengths, std::string product)
        : fd_(fd), output_lengths_(std::move(output_lengths)), product_(std::move(product)) {}
    ~HidrawDevice() override { close(fd_); }
    HidrawDevice(const HidrawDevice&) = delete;
    HidrawDevice& operator=(const HidrawDevice&) = delete;

    int Write(const std::uint8_t* data, std::size_t length) override {
        if (!data || length == 0 || length > INT_MAX) return -1;
        // The interface expects whole output reports: a shorter write is padded with zeros.
        const auto report = output_lengths_.find(data[0]);
        // For example, 10 bytes to a 65-byte report are sent as 65 bytes, the last 55 of them
        // zeros; writes of equal or greater length go out as given.
        if (report != output_lengths_.end() && length < report->second) {
            std::vector<std::uint8_t> padded(report->second, 0);
            std::copy_n(data, length, padded.begin());
            // Success returns the caller's length, not the padded size.
            return WriteAll(padded.data(), padded.size()) < 0 ? -1 : static_cast<int>(length);
        }
        return WriteAll(data, length);
    }

    int Read(std::uint8_t* buffer, std::size_t length, int timeout_ms) override {
        if (!buffer || length == 0 || length > INT_MAX) return -1;
        pollfd polled{fd_, POLLIN, 0};
        const int ready = poll(&polled, 1, timeout_ms);
        // An interrupted wait is reported like a timeout, as 0 bytes; any other poll failure
        // stores errno.
        if (ready < 0) return errno == EINTR ? 0 : Fail();
        if (ready == 0) return 0;
        // Error, hang-up and invalid-descriptor events are all recorded as ENODEV.
        if (polled.revents & (POLLERR | POLLHUP | POLLNVAL)) {
            error_ = ENODEV;  // the device was unplugged
            return -1;
        }
        const ssize_t count = read(fd_, buffer, length);
        // The node is open non-blocking, so EAGAIN after a ready poll yields 0, as EINTR does,
        // instead of an error.
        if (count < 0) return errno == EAGAIN || errno == EINTR ? 0 : Fail();
        return static_cast<int>(count);
    }

    std::string ProductString() override { return product_; }
    int InputDescriptor() const override { return fd_; }
    // Empty text while no failure has been recorded; otherwise describes the most recent one.
    std::string LastError() const override { return error_ ? std::strerror(error_) : std::string(); }

  private:
    // Must run right after the failing call, before anything else can overwrite errno.
    int Fail() {
        error_ = errno;
        return -1;
    }
    int WriteAll(const std::uint8_t* data, std::size_t length) {
        // A single write call; a short write returns the count actually written.
        const ssize_t written = write(fd_, data, length);
        if (written < 0) return Fail();
        return static_cast<int>(written);
    }

    int fd_;
    std::map<std::uint8_t, std::size_t> output_lengths_;  // by report number
    std::string product_;
    int error_ = 0;
};

}  // namespace

std::vector<HidDeviceInfo> HidrawBackend::Enumerate() {
    std::vector<HidDeviceInfo> list;
    // Each call builds and releases its own udev context; enumeration is declared after it, so it
    // is destroyed first.
    UdevPtr context(udev_new());
    if (!context) {
        DiagLog(kLogError, "udev_new failed");
        return list;
    }
    UdevEnumeratePtr enumeration(udev_enumerate_new(context.get()));
    if (!enumeration) return list;
    udev_enumerate_add_match_subsystem(enumeration.get(), kSubsystem);
    udev_enumerate_scan_devices(enumeration.get());
    udev_list_entry* entry = nullptr;
    udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(enumeration.get())) {
        // node lives for one iteration only; AddEntries uses the parents it owns before it is
        // unreferenced.
        UdevDevicePtr node(udev_device_new_from_syspath(context.get(), udev_list_entry_get_name(entry)));
        if (node) AddEntries(node.get(), list);
    }
    return list;
}

std::unique_ptr<HidDevice> HidrawBackend::OpenPath(const std::string& path) {
    if (path.empty()) return nullptr;
    // O_NONBLOCK leaves all waiting to poll in Read, and O_CLOEXEC keeps the descriptor out of
    // child processes.
    const int fd = open(path.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return nullptr;
    const IoctlFunction ioctl_call = SystemIoctl();
    // Only a hidraw node answers these; anything else is not ours to talk to.
    if (!ReadRawInfo(fd, ioctl_call)) {
        close(fd);
        return nullptr;
    }
    std::map<std::uint8_t, std::size_t> lengths;
    // If the descriptor ioctls fail, lengths stays empty and writes go out unpadded.
    if (const auto descriptor = ReadDescriptor(fd, ioctl_call)) lengths = OutputReportLengths(*descriptor);
    // The device takes ownership of fd and closes it on destruction.
    return std::make_unique<HidrawDevice>(fd, std::move(lengths), ProductOfPath(path));
}

}  // namespace tarnwick
