/*
 * Watches libudev for hidraw add and remove events on a thread of its own, and turns each one into
 * a HotplugEvent whose identity is parsed from the sysfs devpath. Start creates the udev context,
 * a netlink monitor filtered to hidraw and a pipe. Run then polls the monitor and the pipe's read
 * end together. Stop writes one byte into the pipe to wake Run, joins the thread and lets Close
 * release the descriptors and udev objects. Close resets everything, so Stop and the destructor
 * may both run.
 */
#include "device/worker/udev_monitor.h"

#include <libudev.h>
#include <poll.h>
#include <unistd.h>

#include <cctype>
#include <charconv>
#include <cstring>
#include <vector>

namespace tarnwick {
namespace {

constexpr char kSubsystem[] = "hidraw";
constexpr char kActionAdd[] = "add";
constexpr char kActionRemove[] = "remove";
constexpr int kHexBase = 16;
constexpr int kDecimalBase = 10;
// Bus, vendor and product: the colon-separated ids before the dot.
constexpr std::size_t kHidIdParts = 3;  // "bus:vendor:product.instance"

// Empty parts are kept. For example, "/a//b" gives "", "a", "", "b", and text without the
// separator gives one part, so the result is never empty.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

// The whole text must be consumed. For example, "5A01" in base 16 succeeds, while "12x", "" or a
// value too large for unsigned fail.
bool ParseNumber(std::string_view text, int base, unsigned& value) {
    if (text.empty()) return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    return error == std::errc() && end == text.data() + text.size();
}

// "0003:1209:5A01.0004": bus, vendor and product in hex, then the kernel's instance number.
bool ParseHidSegment(std::string_view segment, unsigned& vendor, unsigned& product) {
    // The bus is parsed only to check its form and is then dropped. Exactly three ids must come
    // before the first dot.
    const std::size_t dot = segment.find('.');
    if (dot == std::string_view::npos) return false;
    const std::vector<std::string_view> ids = Split(segment.substr(0, dot), ':');
    unsigned bus = 0;
    return ids.size() == kHidIdParts && ParseNumber(ids[0], kHexBase, bus) &&
           ParseNumber(ids[1], kHexBase, vendor) && ParseNumber(ids[2], kHexBase, product);
}

// "1-2.3:1.2": USB port path, then configuration and interface number.
bool ParseUsbInterfaceSegment(std::string_view segment, int& interface_number) {
    // Only a segment with both a dash and a colon qualifies. After the colon there must be exactly
    // two decimal numbers: "1-2.3:1.2" gives interface 2, while "usb1" or "1-2" are rejected. The
    // configuration number is checked and dropped.
    const std::size_t colon = segment.find(':');
    if (colon == std::string_view::npos || segment.find('-') == std::string_view::npos) return false;
    const std::vector<std::string_view> config = Split(segment.substr(colon + 1), '.');
    unsigned value = 0;
    unsigned number = 0;
    if (config.size() != 2 || !ParseNumber(config[0], kDecimalBase, value) ||
        !ParseNumber(config[1], kDecimalBase, number)) {
        return false;
    }
    interface_number = static_cast<int>(number);
    return true;
}

}  // namespace

// Every segment is tested against both forms. The last USB interface segment sets the interface
// number, which stays -1 when there is none. The last HID segment sets vendor, product and the
// instance text after its dot, e.g. "0004". The device node, which may be empty, becomes the
// backend path.
std::optional<HotplugEvent> HotplugEventFromSysfs(HotplugKind kind, std::string_view devpath,
                                                  const std::string& devnode) {
    const std::vector<std::string_view> segments = Split(devpath, '/');
    unsigned vendor = 0;
    unsigned product = 0;
    int interface_number = -1;
    std::string instance;
    bool found = false;
    for (std::string_view segment : segments) {
        int number = -1;
        if (ParseUsbInterfaceSegment(segment, number)) interface_number = number;
        if (ParseHidSegment(segment, vendor, product)) {
            found = true;
            instance = std::string(segment.substr(segment.find('.') + 1));
        }
    }
    if (!found) return std::nullopt;
    HotplugEvent event;
    event.kind = kind;
    event.interface_path = FormatInterfacePath(vendor, product, interface_number, instance);
    event.backend_path = devnode;
    return event;
}

UdevMonitor::~UdevMonitor() {
    Stop();
}

bool UdevMonitor::Start(HotplugListener& listener) {
    // While the thread runs, a second Start succeeds at once and keeps the first listener.
    if (thread_.joinable()) return true;
    udev_ = udev_new();
    if (udev_) monitor_ = udev_monitor_new_from_netlink(udev_, "udev");
    // The checks short-circuit, so the pipe is opened only after the monitor is set up.
    const bool ready = monitor_ &&
                       udev_monitor_filter_add_match_subsystem_devtype(monitor_, kSubsystem, nullptr) >= 0 &&
                       udev_monitor_enable_receiving(monitor_) >= 0 && pipe(stop_pipe_) == 0;
    if (!ready) {
        // Close releases whatever part of the setup was made before the failure.
        Close();
        return false;
    }
    // The listener is held by reference and must outlive the thread, that is, until Stop returns.
    thread_ = std::thread([this, &listener] { Run(listener); });
    return true;
}

void UdevMonitor::Stop() {
    if (thread_.joinable()) {
        // Any readiness on the pipe ends Run, so the byte's value does not matter.
        const char byte = 0;
        [[maybe_unused]] const ssize_t written = write(stop_pipe_[1], &byte, 1);
        thread_.join();
    }
    Close();
}

void UdevMonitor::Close() {
    // Each descriptor is set to -1 after closing, so a second Close touches nothing.
    for (int& fd : stop_pipe_) {
        if (fd >= 0) close(fd);
        fd = -1;
    }
    if (monitor_) udev_monitor_unref(monitor_);
    if (udev_) udev_unref(udev_);
    monitor_ = nullptr;
    udev_ = nullptr;
}

void UdevMonitor::Run(HotplugListener& listener) {
    // The wait has no timeout; a failed poll, such as one interrupted by a signal, is simply
    // retried.
    pollfd fds[2] = {{udev_monitor_get_fd(monitor_), POLLIN, 0}, {stop_pipe_[0], POLLIN, 0}};
    while (true) {
        if (poll(fds, 2, -1) < 0) continue;
        // The stop pipe is checked before the monitor, so Stop ends the loop even while events are
        // still queued.
        if (fds[1].revents != 0) return;
        if ((fds[0].revents & POLLIN) == 0) continue;
        udev_device* device = udev_monitor_receive_device(monitor_);
        if (!device) continue;
        const char* action = udev_device_get_action(device);
        const char* devpath = udev_device_get_devpath(device);
        const char* devnode = udev_device_get_devnode(device);
        std::optional<HotplugKind> kind;
        // Actions other than add and remove produce no event.
        if (action && std::strcmp(action, kActionAdd) == 0) kind = HotplugKind::Arrival;
        if (action && std::strcmp(action, kActionRemove) == 0) kind = HotplugKind::Removal;
        std::optional<HotplugEvent> event;
        if (kind && devpath) event = HotplugEventFromSysfs(*kind, devpath, devnode ? devnode : "");
        // The device is released before the listener runs, so the listener's time is not spent
        // holding it.
        udev_device_unref(device);
        if (event) listener.OnHotplug(*event);
    }
}

}  // namespace tarnwick
