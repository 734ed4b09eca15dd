#include "sim/sim_backend.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <map>
#include <mutex>
#include <optional>

#include "device/command_codes.h"
#include "device/event_fd.h"

namespace tarnwick::sim {
namespace {

constexpr std::size_t kRequestSize = 65;
constexpr std::size_t kInputReportSize = 64;
constexpr std::uint8_t kFirmwareAckOk = 0x00;
constexpr std::uint8_t kFirmwareAckError = 0x01;
// The write log keeps the newest writes only, so a long simulated session stays small; far more
// than any test or firmware transfer inspects.
constexpr std::size_t kMaxWriteLog = 16384;

struct InterfaceUsage {
    std::uint16_t page;
    std::uint16_t usage;
};
constexpr InterfaceUsage kUsages[kSimInterfaceCount] = {
    {hidusage::kGenericDesktop, hidusage::kKeyboard},
    {hidusage::kGenericDesktop, hidusage::kMouse},
    {hidusage::kGenericDesktop, hidusage::kCommandUsage},
    {fw::kUsagePage, fw::kUsage},
};

// A report code no command uses: what a stray input report carries in its first byte.
constexpr std::uint8_t kStrayReportCode = 0xE7;

struct Faults {
    int busy_reports = 0;
    int busy_commands = 0;
    int lost_replies = 0;
    int stray_reports = 0;
    int ignored_commands = 0;
    int failed_writes[kSimInterfaceCount] = {};
    int remove_countdown[kSimInterfaceCount] = {};  // 0: not armed
};

struct Device {
    SimDeviceId id = 0;
    bool receiver = false;
    SimMouseId mouse = -1;
    bool link_up = true;
    bool plugged = true;
    SimUsbIdentity identity;
    Faults faults;
    SimFirmwareEndpoint firmware;
    HidOpenError refuse_open = HidOpenError::kNone;
};

struct Handle {
    SimDeviceId device = 0;
    int interface_number = 0;
    std::deque<std::vector<std::uint8_t>> inbox;
    EventFd* readable = nullptr;  // owned by the open device; set while a read would not wait
};

bool ValidInterface(int n) {
    return n >= 0 && n < kSimInterfaceCount;
}

std::string Instance(SimDeviceId device, int interface_number) {
    char text[32];
    std::snprintf(text, sizeof text, "7&51A%04X&0&000%d", static_cast<unsigned>(device) & 0xFFFF,
                  interface_number);
    return text;
}

}  // namespace

struct SimBackend::Core {
    mutable std::mutex mu;
    std::condition_variable cv;
    std::uint16_t vendor_id = kSimVendorId;
    std::uint16_t cable_product_id = kSimCableProductId;
    std::uint16_t receiver_product_id = kSimReceiverProductId;
    std::map<SimMouseId, SimMouse> mice;
    std::map<SimDeviceId, Device> devices;  // unplugged ones stay, for inspection
    std::map<std::uint64_t, Handle> handles;
    std::deque<SimWrite> writes;
    int next_id = 1;
    std::uint64_t next_handle = 1;
    // Held while events are delivered, so RemoveListener waits for them; recursive so that a
    // listener may plug or unplug in turn.
    std::recursive_mutex listener_mu;
    std::vector<HotplugListener*> listeners;
    std::vector<SimListener*> sim_listeners;
    // Read without a lock: with no listener, writes copy nothing for them.
    std::atomic<int> sim_listener_count{0};

    // --- under mu ---
    Device* Plugged(SimDeviceId id) {
        auto it = devices.find(id);
        return it == devices.end() || !it->second.plugged ? nullptr : &it->second;
    }
    SimMouse* Mouse(SimMouseId id) {
        auto it = mice.find(id);
        return it == mice.end() ? nullptr : &it->second;
    }
    // The mouse a device's command collection reaches now, if any.
    SimMouse* Reached(const Device& device) {
        if (device.receiver && !device.link_up) return nullptr;
        return Mouse(device.mouse);
    }
    // The handle's descriptor follows what Read would do: readable while a report waits or the
    // device is gone (a read then fails at once), as a hidraw node is.
    void SyncReadable(Handle& handle) {
        if (handle.readable == nullptr) return;
        if (!handle.inbox.empty() || Plugged(handle.device) == nullptr) {
            handle.readable->Set();
        } else {
            handle.readable->Clear();
        }
    }
    void SyncDevice(SimDeviceId device) {
        for (auto& [id, handle] : handles) {
            if (handle.device == device) SyncReadable(handle);
        }
    }
    void Record(SimWrite write) {
        if (writes.size() >= kMaxWriteLog) writes.pop_front();
        writes.push_back(std::move(write));
    }
    void Deliver(SimDeviceId device, int interface_number, const std::vector<std::uint8_t>& report,
                 bool keep_newest_only = false) {
        for (auto& [id, handle] : handles) {
            if (handle.device != device || handle.interface_number != interface_number) continue;
            if (keep_newest_only) handle.inbox.clear();
            handle.inbox.push_back(report);
            SyncReadable(handle);
        }
        cv.notify_all();
    }
    std::vector<HotplugEvent> Events(const Device& device, HotplugKind kind) const {
        std::vector<HotplugEvent> events;
        for (int n = 0; n < kSimInterfaceCount; ++n) {
            events.push_back({kind, InterfacePathOf(device, n), BackendPathOf(device.id, n)});
        }
        return events;
    }
    std::string InterfacePathOf(const Device& device, int n) const {
        return FormatInterfacePath(device.identity.vendor_id, device.identity.product_id, n,
                                   Instance(device.id, n));
    }
    static std::string BackendPathOf(SimDeviceId device, int n) {
        return "sim:" + std::to_string(device) + ":" + std::to_string(n);
    }
    std::vector<HotplugEvent> Remove(Device& device) {
        device.plugged = false;
        SyncDevice(device.id);
        cv.notify_all();  // blocked reads notice the removal
        return Events(device, HotplugKind::Removal);
    }

    void Announce(const std::vector<HotplugEvent>& events) {
        if (events.empty()) return;
        std::lock_guard<std::recursive_mutex> lock(listener_mu);
        for (const HotplugEvent& event : events) {
            for (HotplugListener* listener : listeners) listener->OnHotplug(event);
        }
    }

    // What one write told the listeners: the write itself and the mouse it changed, if any.
    struct Told {
        std::optional<SimWrite> write;
        std::optional<SimMouseId> changed;
    };
    void Tell(const Told& told) {
        if (sim_listener_count.load() == 0 || (!told.write && !told.changed)) return;
        std::lock_guard<std::recursive_mutex> lock(listener_mu);
        for (SimListener* listener : sim_listeners) {
            if (told.write) listener->OnSimWrite(*told.write);
            if (told.changed) listener->OnMouseChanged(*told.changed);
        }
    }

    int Write(std::uint64_t handle_id, const std::uint8_t* data, std::size_t length);
    int Read(std::uint64_t handle_id, std::uint8_t* buffer, std::size_t length, int timeout_ms);
    // True when the command changed what the device's mouse holds.
    bool Command(Device& device, const std::uint8_t* data, std::size_t length);
    void FirmwareReport(Device& device, const std::uint8_t* data, std::size_t length);
};

namespace {

class SimHidDevice final : public HidDevice {
  public:
    SimHidDevice(std::shared_ptr<SimBackend::Core> core, std::uint64_t handle, std::string product)
        : core_(std::move(core)), handle_(handle), product_(std::move(product)) {}
    // The backend links it to the handle under its lock.
    EventFd* readable() { return &readable_; }
    ~SimHidDevice() override {
        std::lock_guard<std::mutex> lock(core_->mu);
        core_->handles.erase(handle_);
    }
    int Write(const std::uint8_t* data, std::size_t length) override {
        return core_->Write(handle_, data, length);
    }
    int Read(std::uint8_t* buffer, std::size_t length, int timeout_ms) override {
        return core_->Read(handle_, buffer, length, timeout_ms);
    }
    std::string ProductString() override { return product_; }
    int InputDescriptor() const override { return readable_.descriptor(); }
    std::string LastError() const override { return "simulated device unplugged or write fault"; }

  private:
    std::shared_ptr<SimBackend::Core> core_;
    std::uint64_t handle_;
    std::string product_;
    EventFd readable_;  // declared last: the destructor unlinks it from the handle first
};

}  // namespace

int SimBackend::Core::Write(std::uint64_t handle_id, const std::uint8_t* data, std::size_t length) {
    std::vector<HotplugEvent> events;
    Told told;
    int result = -1;
    {
        std::lock_guard<std::mutex> lock(mu);
        auto handle = handles.find(handle_id);
        if (handle == handles.end() || data == nullptr) return -1;
        const int n = handle->second.interface_number;
        Device* device = Plugged(handle->second.device);
        SimWrite record{handle->second.device, n, std::vector<std::uint8_t>(data, data + length), false};
        const bool listened = sim_listener_count.load() > 0;
        if (device == nullptr || device->faults.failed_writes[n] > 0) {
            if (device != nullptr) --device->faults.failed_writes[n];
            if (listened) told.write = record;
            Record(std::move(record));
        } else {
            record.delivered = true;
            if (listened) told.write = record;
            Record(std::move(record));
            result = static_cast<int>(length);
            int& countdown = device->faults.remove_countdown[n];
            if (countdown > 0 && --countdown == 0) {
                events = Remove(*device);  // taken, never answered
            } else if (n == kSimCommandInterface) {
                if (Command(*device, data, length)) told.changed = device->mouse;
            } else if (n == kSimFirmwareInterface) {
                FirmwareReport(*device, data, length);
            }
        }
    }
    Announce(events);
    Tell(told);
    return result;
}

bool SimBackend::Core::Command(Device& device, const std::uint8_t* data, std::size_t length) {
    if (device.faults.ignored_commands > 0) {
        --device.faults.ignored_commands;
        return false;
    }
    std::array<std::uint8_t, kRequestSize> request{};
    std::copy_n(data, std::min(length, kRequestSize), request.begin());
    std::vector<std::uint8_t> reply;
    bool changed = false;
    SimMouse* mouse = Reached(device);
    if (mouse != nullptr) {
        // Compared only while someone listens: a copy per command costs nothing then.
        std::optional<SimMouseState> before;
        if (sim_listener_count.load() > 0) before = mouse->state();
        reply = mouse->Handle(request);
        changed = before && !(*before == mouse->state());
    } else if (request[frame::kCommand] == cmd::kReadDeviceInfo && request[0] == 0) {
        // A receiver without its mouse still answers who it belongs to, with link state 0.
        SimMouse* paired = Mouse(device.mouse);
        reply = paired != nullptr ? paired->InfoReply(false) : std::vector<std::uint8_t>(kInputReportSize, 0);
        reply[0] = cmd::kReadDeviceInfo;
    } else {
        return false;  // nothing behind the receiver answers
    }
    if (device.faults.lost_replies > 0) {
        --device.faults.lost_replies;
        return changed;
    }
    if (device.faults.stray_reports > 0) {
        --device.faults.stray_reports;
        std::vector<std::uint8_t> stray(reply.size(), 0);
        stray[0] = kStrayReportCode;
        Deliver(device.id, kSimCommandInterface, stray);
    }
    if (device.faults.busy_commands > 0) {
        --device.faults.busy_commands;
        std::vector<std::uint8_t> busy = reply;
        busy[frame::kReplyStatus] = static_cast<std::uint8_t>(SimStatus::Busy);
        for (int i = 0; i < device.faults.busy_reports; ++i) Deliver(device.id, kSimCommandInterface, busy);
    }
    Deliver(device.id, kSimCommandInterface, reply);
    return changed;
}

void SimBackend::Core::FirmwareReport(Device& device, const std::uint8_t* data, std::size_t length) {
    const bool ok = device.firmware.Accept(data, length);
    std::vector<std::uint8_t> ack(kInputReportSize, 0);
    ack[0] = fw::kReportId;
    ack[1] = fw::kMarker;
    ack[2] = ok ? kFirmwareAckOk : kFirmwareAckError;
    Deliver(device.id, kSimFirmwareInterface, ack, /*keep_newest_only=*/true);
}

int SimBackend::Core::Read(std::uint64_t handle_id, std::uint8_t* buffer, std::size_t length,
                           int timeout_ms) {
    std::unique_lock<std::mutex> lock(mu);
    auto ready = [&] {
        auto h = handles.find(handle_id);
        return h == handles.end() || Plugged(h->second.device) == nullptr || !h->second.inbox.empty();
    };
    if (timeout_ms < 0) {
        cv.wait(lock, ready);
    } else {
        cv.wait_for(lock, std::chrono::milliseconds(timeout_ms), ready);
    }
    auto handle = handles.find(handle_id);
    if (handle == handles.end() || Plugged(handle->second.device) == nullptr || buffer == nullptr) return -1;
    if (handle->second.inbox.empty()) return 0;
    const std::vector<std::uint8_t> report = std::move(handle->second.inbox.front());
    handle->second.inbox.pop_front();
    SyncReadable(handle->second);
    const std::size_t n = std::min(length, report.size());
    std::copy_n(report.begin(), n, buffer);
    return static_cast<int>(n);
}

SimBackend::SimBackend(std::uint16_t vendor_id, std::uint16_t cable_product_id,
                       std::uint16_t receiver_product_id)
    : core_(std::make_shared<Core>()) {
    core_->vendor_id = vendor_id;
    core_->cable_product_id = cable_product_id;
    core_->receiver_product_id = receiver_product_id;
}

SimBackend::~SimBackend() {
    // Handles that outlive the backend fail from now on.
    std::lock_guard<std::mutex> lock(core_->mu);
    for (auto& [id, device] : core_->devices) device.plugged = false;
    for (auto& [id, handle] : core_->handles) core_->SyncReadable(handle);
    core_->cv.notify_all();
}

bool SimBackend::Init() {
    return true;
}

std::vector<HidDeviceInfo> SimBackend::Enumerate() {
    std::lock_guard<std::mutex> lock(core_->mu);
    std::vector<HidDeviceInfo> list;
    for (const auto& [id, device] : core_->devices) {
        if (!device.plugged) continue;
        for (int n = 0; n < kSimInterfaceCount; ++n) {
            list.push_back({Core::BackendPathOf(id, n), device.identity.vendor_id, device.identity.product_id,
                            device.identity.release_number, kUsages[n].page, kUsages[n].usage, n});
        }
    }
    return list;
}

std::unique_ptr<HidDevice> SimBackend::OpenPath(const std::string& path) {
    return Open(path).device;
}

HidOpenResult SimBackend::Open(const std::string& path) {
    int device_id = 0;
    int n = -1;
    char tail = 0;
    if (std::sscanf(path.c_str(), "sim:%d:%d%c", &device_id, &n, &tail) != 2 || !ValidInterface(n))
        return {nullptr, HidOpenError::kGone};
    std::lock_guard<std::mutex> lock(core_->mu);
    const Device* device = core_->Plugged(device_id);
    if (device == nullptr || path != Core::BackendPathOf(device_id, n)) return {nullptr, HidOpenError::kGone};
    if (device->refuse_open != HidOpenError::kNone) return {nullptr, device->refuse_open};
    const std::uint64_t handle = core_->next_handle++;
    auto opened = std::make_unique<SimHidDevice>(core_, handle, device->identity.product_string);
    core_->handles[handle] = Handle{device_id, n, {}, opened->readable()};
    return {std::move(opened)};
}

SimMouseId SimBackend::CreateMouse(const SimMouseConfig& config) {
    std::lock_guard<std::mutex> lock(core_->mu);
    const SimMouseId id = core_->next_id++;
    core_->mice.emplace(id, SimMouse(config));
    return id;
}

SimDeviceId SimBackend::PlugCable(SimMouseId mouse, SimUsbIdentity identity) {
    std::vector<HotplugEvent> events;
    SimDeviceId id = -1;
    {
        std::lock_guard<std::mutex> lock(core_->mu);
        if (core_->Mouse(mouse) == nullptr) return -1;
        if (identity.product_id == 0) identity.product_id = core_->cable_product_id;
        if (identity.product_string.empty()) identity.product_string = "Tarnwick Sim Mouse";
        id = core_->next_id++;
        Device device;
        device.id = id;
        device.mouse = mouse;
        device.identity = identity;
        events = core_->Events(device, HotplugKind::Arrival);
        core_->devices.emplace(id, std::move(device));
    }
    core_->Announce(events);
    return id;
}

SimDeviceId SimBackend::PlugReceiver(SimMouseId mouse, bool link_up, SimUsbIdentity identity) {
    std::vector<HotplugEvent> events;
    SimDeviceId id = -1;
    {
        std::lock_guard<std::mutex> lock(core_->mu);
        if (mouse != -1 && core_->Mouse(mouse) == nullptr) return -1;
        if (identity.product_id == 0) identity.product_id = core_->receiver_product_id;
        if (identity.product_string.empty()) identity.product_string = "Tarnwick Sim Receiver";
        id = core_->next_id++;
        Device device;
        device.id = id;
        device.receiver = true;
        device.mouse = mouse;
        device.link_up = link_up && mouse != -1;
        device.identity = identity;
        events = core_->Events(device, HotplugKind::Arrival);
        core_->devices.emplace(id, std::move(device));
    }
    core_->Announce(events);
    return id;
}

bool SimBackend::Unplug(SimDeviceId device_id) {
    std::vector<HotplugEvent> events;
    {
        std::lock_guard<std::mutex> lock(core_->mu);
        Device* device = core_->Plugged(device_id);
        if (device == nullptr) return false;
        events = core_->Remove(*device);
    }
    core_->Announce(events);
    return true;
}

bool SimBackend::IsPlugged(SimDeviceId device) const {
    std::lock_guard<std::mutex> lock(core_->mu);
    return core_->Plugged(device) != nullptr;
}

bool SimBackend::SetLink(SimDeviceId receiver, bool up, bool notify) {
    std::lock_guard<std::mutex> lock(core_->mu);
    Device* device = core_->Plugged(receiver);
    if (device == nullptr || !device->receiver || (up && core_->Mouse(device->mouse) == nullptr))
        return false;
    device->link_up = up;
    if (!notify) return true;
    std::vector<std::uint8_t> report(kInputReportSize, 0);
    report[0] = notify::kLinkState;
    if (up) {
        const SimMouseConfig& config = core_->Mouse(device->mouse)->config();
        report[1] = notify::kLinkConnected;
        report[2] = config.battery_a;
        report[3] = config.battery_b;
    }
    core_->Deliver(receiver, kSimCommandInterface, report);
    return true;
}

bool SimBackend::PressDpiButton(SimMouseId mouse_id) {
    {
        std::lock_guard<std::mutex> lock(core_->mu);
        SimMouse* mouse = core_->Mouse(mouse_id);
        if (mouse == nullptr) return false;
        const std::vector<std::uint8_t> report = mouse->PressDpiButton();
        for (auto& [id, device] : core_->devices) {
            if (device.plugged && core_->Reached(device) == mouse)
                core_->Deliver(id, kSimCommandInterface, report);
        }
    }
    core_->Tell(Core::Told{std::nullopt, mouse_id});
    return true;
}

bool SimBackend::SendInputReport(SimDeviceId device, int interface_number,
                                 const std::vector<std::uint8_t>& report) {
    std::lock_guard<std::mutex> lock(core_->mu);
    if (core_->Plugged(device) == nullptr || !ValidInterface(interface_number)) return false;
    core_->Deliver(device, interface_number, report);
    return true;
}

void SimBackend::InjectBusyReplies(SimDeviceId device_id, int busy_reports, int commands) {
    std::lock_guard<std::mutex> lock(core_->mu);
    if (Device* device = core_->Plugged(device_id)) {
        device->faults.busy_reports = busy_reports;
        device->faults.busy_commands = commands;
    }
}

void SimBackend::InjectLostReplies(SimDeviceId device_id, int commands) {
    std::lock_guard<std::mutex> lock(core_->mu);
    if (Device* device = core_->Plugged(device_id)) device->faults.lost_replies = commands;
}

void SimBackend::InjectStrayReports(SimDeviceId device_id, int commands) {
    std::lock_guard<std::mutex> lock(core_->mu);
    if (Device* device = core_->Plugged(device_id)) device->faults.stray_reports = commands;
}

void SimBackend::InjectIgnoredCommands(SimDeviceId device_id, int commands) {
    std::lock_guard<std::mutex> lock(core_->mu);
    if (Device* device = core_->Plugged(device_id)) device->faults.ignored_commands = commands;
}

void SimBackend::InjectWriteFailures(SimDeviceId device_id, int interface_number, int writes) {
    std::lock_guard<std::mutex> lock(core_->mu);
    Device* device = core_->Plugged(device_id);
    if (device != nullptr && ValidInterface(interface_number))
        device->faults.failed_writes[interface_number] = writes;
}

void SimBackend::RefuseOpen(SimDeviceId device_id, HidOpenError error) {
    std::lock_guard<std::mutex> lock(core_->mu);
    if (Device* device = core_->Plugged(device_id)) device->refuse_open = error;
}

void SimBackend::RemoveOnWrite(SimDeviceId device_id, int interface_number, int nth_write) {
    std::lock_guard<std::mutex> lock(core_->mu);
    Device* device = core_->Plugged(device_id);
    if (device != nullptr && ValidInterface(interface_number)) {
        device->faults.remove_countdown[interface_number] = nth_write;
    }
}

std::optional<SimMouseState> SimBackend::MouseState(SimMouseId mouse_id) const {
    std::lock_guard<std::mutex> lock(core_->mu);
    auto it = core_->mice.find(mouse_id);
    if (it == core_->mice.end()) return std::nullopt;
    return it->second.state();
}

std::optional<SimMouseConfig> SimBackend::MouseConfig(SimMouseId mouse_id) const {
    std::lock_guard<std::mutex> lock(core_->mu);
    auto it = core_->mice.find(mouse_id);
    if (it == core_->mice.end()) return std::nullopt;
    return it->second.config();
}

bool SimBackend::SetMouseState(SimMouseId mouse_id, const SimMouseState& state) {
    {
        std::lock_guard<std::mutex> lock(core_->mu);
        SimMouse* mouse = core_->Mouse(mouse_id);
        if (mouse == nullptr) return false;
        mouse->set_state(state);
    }
    core_->Tell(Core::Told{std::nullopt, mouse_id});
    return true;
}

bool SimBackend::SetBattery(SimMouseId mouse_id, std::uint8_t battery_a, std::uint8_t battery_b) {
    std::lock_guard<std::mutex> lock(core_->mu);
    SimMouse* mouse = core_->Mouse(mouse_id);
    if (mouse == nullptr) return false;
    mouse->config().battery_a = battery_a;
    mouse->config().battery_b = battery_b;
    return true;
}

int SimBackend::RejectedFrames(SimMouseId mouse_id) const {
    std::lock_guard<std::mutex> lock(core_->mu);
    auto it = core_->mice.find(mouse_id);
    return it == core_->mice.end() ? 0 : it->second.rejected_frames();
}

std::vector<SimWrite> SimBackend::Writes() const {
    std::lock_guard<std::mutex> lock(core_->mu);
    return std::vector<SimWrite>(core_->writes.begin(), core_->writes.end());
}

void SimBackend::ClearWrites() {
    std::lock_guard<std::mutex> lock(core_->mu);
    core_->writes.clear();
}

SimFirmwareState SimBackend::Firmware(SimDeviceId device_id) const {
    std::lock_guard<std::mutex> lock(core_->mu);
    auto it = core_->devices.find(device_id);
    return it == core_->devices.end() ? SimFirmwareState{} : it->second.firmware.state();
}

std::string SimBackend::BackendPath(SimDeviceId device, int interface_number) const {
    return Core::BackendPathOf(device, interface_number);
}

std::string SimBackend::InterfacePath(SimDeviceId device_id, int interface_number) const {
    std::lock_guard<std::mutex> lock(core_->mu);
    auto it = core_->devices.find(device_id);
    return it == core_->devices.end() ? std::string() : core_->InterfacePathOf(it->second, interface_number);
}

int SimBackend::OpenHandleCount(SimDeviceId device) const {
    std::lock_guard<std::mutex> lock(core_->mu);
    return static_cast<int>(
        std::count_if(core_->handles.begin(), core_->handles.end(),
                      [device](const auto& entry) { return entry.second.device == device; }));
}

void SimBackend::AddListener(HotplugListener* listener) {
    std::lock_guard<std::recursive_mutex> lock(core_->listener_mu);
    core_->listeners.push_back(listener);
}

void SimBackend::RemoveListener(HotplugListener* listener) {
    std::lock_guard<std::recursive_mutex> lock(core_->listener_mu);
    std::erase(core_->listeners, listener);
}

void SimBackend::AddSimListener(SimListener* listener) {
    std::lock_guard<std::recursive_mutex> lock(core_->listener_mu);
    core_->sim_listeners.push_back(listener);
    core_->sim_listener_count = static_cast<int>(core_->sim_listeners.size());
}

void SimBackend::RemoveSimListener(SimListener* listener) {
    std::lock_guard<std::recursive_mutex> lock(core_->listener_mu);
    std::erase(core_->sim_listeners, listener);
    core_->sim_listener_count = static_cast<int>(core_->sim_listeners.size());
}

}  // namespace tarnwick::sim
