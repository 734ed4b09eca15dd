/*
 * Drives HID devices through hidapi. HidapiBackend enumerates and opens interfaces, and each
 * opened interface becomes an HidapiDevice that writes, reads and reports its product string.
 * Every backend and device holds a shared HidapiLibrary, and only one exists per process while any
 * holder lives. hid_init therefore runs lazily through EnsureReady, and hid_exit runs only when
 * the last holder goes. Before handing out a device, OpenPath parses the interface's report
 * descriptor from sysfs, so Write can pad short output reports to their full length.
 */
#include "device/hidapi_backend.h"

#include <hidapi/hidapi.h>
#include <wchar.h>

#include <algorithm>
#include <climits>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>

#include "base/diag_log.h"
#include "base/utf8_text.h"
#include "device/hid_report_descriptor.h"

namespace tarnwick {

// hid_init / hid_exit for the whole process. Shared by the backends and the devices they opened,
// so the library is released only after the last handle is closed.
class HidapiLibrary {
  public:
    // Runs when the last shared_ptr is dropped; it calls hid_exit only if hid_init had succeeded.
    ~HidapiLibrary() {
        std::lock_guard guard(lock_);
        if (ready_) hid_exit();
    }

    // The weak_ptr lets all concurrent holders share one instance without keeping it alive. Once
    // the last holder releases it, the next call builds a fresh instance, whose hid_init runs
    // again on demand.
    static std::shared_ptr<HidapiLibrary> Acquire() {
        static std::mutex registry_lock;
        static std::weak_ptr<HidapiLibrary> current;
        std::lock_guard guard(registry_lock);
        std::shared_ptr<HidapiLibrary> library = current.lock();
        if (!library) {
            // The constructor is private, so make_shared cannot be used here.
            library = std::shared_ptr<HidapiLibrary>(new HidapiLibrary());
            current = library;
        }
        return library;
    }

    // A failed hid_init leaves ready_ false, so the next call tries again.
    bool EnsureReady() {
        std::lock_guard guard(lock_);
        if (!ready_) {
            ready_ = hid_init() == 0;
            if (!ready_) DiagLog(kLogError, "hid_init failed");
        }
        return ready_;
    }

  private:
    HidapiLibrary() = default;
    std::mutex lock_;
    bool ready_ = false;
};

namespace {

// Generous for a product string; the device manager keeps at most 512 characters of it.
constexpr std::size_t kProductStringChars = 1024;
constexpr const char* kHidrawDevPrefix = "/dev/";
constexpr const char* kHidrawNodePrefix = "hidraw";
constexpr std::size_t kMaxDescriptorBytes = 4096;

// Each wchar_t is taken as one code point and encoded to UTF-8; a null pointer yields an empty
// string.
std::string WideToUtf8(const wchar_t* text) {
    std::string result;
    if (!text) return result;
    static_assert(sizeof(wchar_t) == 4, "hidapi on this platform hands out UTF-32 strings");
    for (; *text != L'\0'; ++text) result += EncodeUtf8(static_cast<char32_t>(*text));
    return result;
}

// An empty map means no padding later: the path is not a hidraw node, the file cannot be read, or
// the parser rejects the descriptor. Reading stops at 4096 bytes, so a longer descriptor is cut
// there and may then fail to parse.
std::map<std::uint8_t, std::size_t> ReadOutputReportLengths(const std::string& device_path) {
    const std::string descriptor_path = HidrawDescriptorPath(device_path);
    if (descriptor_path.empty()) return {};
    std::ifstream file(descriptor_path, std::ios::binary);
    if (!file) return {};
    std::vector<std::uint8_t> bytes;
    bytes.reserve(kMaxDescriptorBytes);
    std::istreambuf_iterator<char> it(file), end;
    for (; it != end && bytes.size() < kMaxDescriptorBytes; ++it)
        bytes.push_back(static_cast<std::uint8_t>(*it));
    return OutputReportLengths(bytes);
}

class HidapiDevice final : public HidDevice {
  public:
    HidapiDevice(std::shared_ptr<HidapiLibrary> library, hid_device* handle,
                 std::map<std::uint8_t, std::size_t> output_lengths)
        : library_(std::move(library)), handle_(handle), output_lengths_(std::move(output_lengths)) {}
    // The destructor body runs before library_ is released, so hid_close always comes before any
    // hid_exit.
    ~HidapiDevice() override { hid_close(handle_); }
    HidapiDevice(const HidapiDevice&) = delete;
    HidapiDevice& operator=(const HidapiDevice&) = delete;

    int Write(const std::uint8_t* data, std::size_t length) override {
        if (!data || length == 0 || length > INT_MAX) return -1;
        // The interface expects whole output reports: a shorter write is padded with zeros.
        const auto report = output_lengths_.find(data[0]);
        // Only a write shorter than the known length of the report named by its first byte is
        // padded; writes of equal or greater length, and unknown report numbers, go out unchanged.
        // For example, 10 bytes to a 65-byte report become 65 bytes, 55 of them zeros.
        if (report != output_lengths_.end() && length < report->second) {
            std::vector<std::uint8_t> padded(report->second, 0);
            std::copy_n(data, length, padded.begin());
            // On success the caller's own length is returned, not the padded size.
            return hid_write(handle_, padded.data(), padded.size()) < 0 ? -1 : static_cast<int>(length);
        }
        return hid_write(handle_, data, length);
    }

    int Read(std::uint8_t* buffer, std::size_t length, int timeout_ms) override {
        if (!buffer || length == 0 || length > INT_MAX) return -1;
        return hid_read_timeout(handle_, buffer, length, timeout_ms);
    }

    std::string ProductString() override {
        // One slot beyond the capacity is reserved, and the last element is forced back to a
        // terminator after the call, so the string ends even if every slot was filled.
        std::vector<wchar_t> text(kProductStringChars + 1, L'\0');
        if (hid_get_product_string(handle_, text.data(), text.size()) != 0) return {};
        text.back() = L'\0';
        return WideToUtf8(text.data());
    }

    std::string LastError() const override { return WideToUtf8(hid_error(handle_)); }

  private:
    std::shared_ptr<HidapiLibrary> library_;  // keeps hidapi alive while the handle is open
    hid_device* handle_;
    std::map<std::uint8_t, std::size_t> output_lengths_;  // by report number
};

}  // namespace

// rfind(prefix, 0) == 0 tests for a prefix. For example, "/dev/hidraw3" maps to
// "/sys/class/hidraw/hidraw3/device/report_descriptor", while "/dev/hidraw" with no number, or
// "/dev/hidrawx", gives an empty string.
std::string HidrawDescriptorPath(const std::string& device_path) {
    const std::string dev_prefix = kHidrawDevPrefix;
    if (device_path.rfind(dev_prefix, 0) != 0) return {};
    const std::string node = device_path.substr(dev_prefix.size());
    if (node.rfind(kHidrawNodePrefix, 0) != 0 ||
        node.size() == std::char_traits<char>::length(kHidrawNodePrefix)) {
        return {};
    }
    const std::string number = node.substr(std::char_traits<char>::length(kHidrawNodePrefix));
    if (!std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; })) return {};
    return "/sys/class/hidraw/" + node + "/device/report_descriptor";
}

// Only takes a share of the library; hid_init waits until Init is called.
HidapiBackend::HidapiBackend() : library_(HidapiLibrary::Acquire()) {}

HidapiBackend::~HidapiBackend() = default;

bool HidapiBackend::Init() {
    return library_->EnsureReady();
}

std::vector<HidDeviceInfo> HidapiBackend::Enumerate() {
    std::vector<HidDeviceInfo> list;
    if (!Init()) return list;
    // Vendor and product 0 match every device. Entries are copied into plain values before
    // hid_free_enumeration releases the list, and a null path becomes an empty string.
    hid_device_info* head = hid_enumerate(0, 0);
    for (const hid_device_info* it = head; it != nullptr; it = it->next) {
        HidDeviceInfo info;
        info.path = it->path ? it->path : "";
        info.vendor_id = it->vendor_id;
        info.product_id = it->product_id;
        info.release_number = it->release_number;
        info.usage_page = it->usage_page;
        info.usage = it->usage;
        info.interface_number = it->interface_number;
        list.push_back(std::move(info));
    }
    hid_free_enumeration(head);
    return list;
}

std::unique_ptr<HidDevice> HidapiBackend::OpenPath(const std::string& path) {
    if (path.empty() || !Init()) return nullptr;
    hid_device* handle = hid_open_path(path.c_str());
    if (!handle) return nullptr;
    // Report lengths are read only after a successful open; if they cannot be read, the device
    // still works but its writes are not padded.
    return std::make_unique<HidapiDevice>(library_, handle, ReadOutputReportLengths(path));
}

}  // namespace tarnwick
