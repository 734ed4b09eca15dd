// HidDeviceManager: the process-wide owner of the opened HID interfaces (channels) of the
// supported mice and receivers. It identifies each channel, keeps its mode and online state,
// chooses the channel of the selected device type and offers the transport primitives: a
// command exchange, the notification read, the receiver status check and the firmware-update
// interface.
//
// Thread rules: every public method takes one recursive lock for its whole length, including
// its I/O, so a command and its reply are never interleaved with another exchange. Two
// exceptions: WakeNotificationRead takes no lock and may be called from any thread, and
// WaitNotification lets go of the lock while it sleeps (it may sleep for hours).
//
// No report is lost to the transport: a notification that arrives while an exchange or a
// receiver status check is reading is kept on its channel and is the next one read.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "catalog/supported_identity.h"
#include "device/event_fd.h"
#include "device/exchange_result.h"
#include "device/hid_backend.h"
#include "device/hid_constants.h"
#include "device/transport_sleep.h"

namespace tarnwick {

using DeviceInfoBytes = std::array<std::uint8_t, kLongReportLength>;

// One opened HID interface as callers see it (a copy; the open handle stays in the manager).
struct HidChannel {
    int index = 0;  // channels already in the list when this one was added
    std::uint16_t vendor_id = 0;
    std::uint16_t product_id = 0;
    std::string path;     // at most kMaxPathBytes bytes
    std::string product;  // UTF-8, at most kMaxProductChars characters; empty if unreadable
    std::uint16_t release_number = 0;
    int device_type = kNoDeviceType;
    int mode = kModeDirect;
    int online_state = kOnlineStateOnline;
    std::string identity;    // up to four characters from the info reply
    DeviceInfoBytes info{};  // the last device-info reply
};

struct VidPid {
    std::uint16_t vendor_id = 0;
    std::uint16_t product_id = 0;
};

class HidDeviceManager final : public IdentityRegistry {
  public:
    // A manager without a backend: every operation finds nothing until SetBackend.
    HidDeviceManager();
    // Takes a std::unique_ptr as well; a shared backend lets a test or the simulator front end
    // keep driving the simulated devices.
    explicit HidDeviceManager(std::shared_ptr<HidBackend> backend, SleepFunction sleep = RealSleep());
    ~HidDeviceManager() override;
    HidDeviceManager(const HidDeviceManager&) = delete;
    HidDeviceManager& operator=(const HidDeviceManager&) = delete;

    // The process-wide manager, created on first use; the program installs its backend at start.
    static HidDeviceManager& Instance();

    // Closes every channel and the update channel, then takes `backend` and initialises it.
    void SetBackend(std::shared_ptr<HidBackend> backend);
    void SetSleepFunction(SleepFunction sleep);

    void RegisterIdentity(const SupportedIdentity& identity) override;
    void ClearIdentities() override;

    // Builds the channel list from the backend's enumeration. Blocks for the info exchanges.
    void Enumerate();
    // When the open flag is set: clears it, closes every channel and empties the list.
    void CloseAll();
    void SetOpen(bool open);
    bool IsOpen() const;

    void SetCurrentType(int device_type);
    int CurrentType() const;
    std::optional<HidChannel> CurrentChannel();
    int ConnectionKind() const;
    std::vector<HidChannel> ListChannels() const;
    std::vector<HidChannel> ListOnlineChannels() const;
    bool IsTypeOnline(int device_type) const;
    void SetOnlineState(int device_type, int mode, int state);
    std::optional<std::uint16_t> ReleaseNumberOfMode(int mode) const;
    std::optional<VidPid> CurrentVidPid();
    int IdentifyType(std::uint16_t vendor_id, std::uint16_t product_id, const std::string& identity) const;

    // Copies the current channel's cached device info; false when there is no current channel.
    bool QueryDeviceInfo(std::span<std::uint8_t, kLongReportLength> info);
    // Sends the frame in buffer[0, length) and waits for the accepted reply, which replaces it.
    // Length must be 33..buffer.size(). Blocks up to 50 x 30 ms. The result says what happened;
    // it converts to true only when the mouse accepted the request.
    ExchangeResult SendCommand(std::span<std::uint8_t> buffer, std::size_t length);
    // Reads one notification (100 ms) from the current channel, or scans the receivers for a
    // status report (10 ms each) when there is none. True only for a report of the current channel.
    bool ReadNotification(std::span<std::uint8_t, kLongReportLength> buffer, int& device_type);
    // The same read, but it sleeps (without the lock) until a report is there on the current
    // channel or, without one, on any open receiver, or until WakeNotificationRead; no time-out.
    // With nothing open to wait on it sleeps until woken. Returns false when woken. A backend
    // without input descriptors falls back to one ReadNotification.
    bool WaitNotification(std::span<std::uint8_t, kLongReportLength> buffer, int& device_type);
    // Cuts a ReadNotification or WaitNotification short (it then returns as on a time-out). A
    // wake that comes before the wait ends the next one at once. Takes no lock.
    void WakeNotificationRead();
    void RefreshReceiverState();

    // Opens the firmware-update interface of that device and keeps it as the update channel.
    bool OpenUpdateInterface(std::uint16_t vendor_id, std::uint16_t product_id);
    bool HasUpdateInterface() const;
    // Delivers one 64-byte firmware report; after a failed write: rewrite and read one answer.
    bool WriteUpdateBlock(std::span<const std::uint8_t, kUpdateReportLength> block);

  private:
    struct OpenChannel {
        HidChannel record;
        // Shared so that a wait can keep the device while it sleeps without the lock.
        std::shared_ptr<HidDevice> handle;
        std::deque<std::vector<std::uint8_t>> pending;  // notifications read past, oldest first
        bool failed = false;  // a read failed: the interface is gone, waits leave it out
    };

    bool EnsureBackendReady();
    void DropChannels();
    void AddChannel(const HidDeviceInfo& info);
    int ModeOf(std::uint16_t vendor_id, std::uint16_t product_id) const;
    bool HasIdentityFor(std::uint16_t vendor_id, std::uint16_t product_id) const;
    OpenChannel* ResolveCurrent();
    bool ExchangeDeviceInfo(OpenChannel& channel);
    bool IdentifyChannel(OpenChannel& channel);
    ExchangeResult ReadReplies(OpenChannel& channel, std::span<std::uint8_t> reply, std::size_t length);
    void KeepPending(OpenChannel& channel, std::span<const std::uint8_t> report);
    int ReadInput(OpenChannel& channel, std::span<std::uint8_t> buffer, int timeout_ms);
    int ReadSliced(HidDevice& device, std::span<std::uint8_t> buffer, int timeout_ms);
    bool ReadNotificationWithin(std::span<std::uint8_t, kLongReportLength> buffer, int& device_type,
                                int channel_timeout_ms, int receiver_timeout_ms);
    bool ScanReceivers(std::span<std::uint8_t, kLongReportLength> buffer, int& device_type, int timeout_ms);
    // What WaitNotification sleeps on; false when a report is there already (nothing to wait for).
    bool CollectWaitSet(std::vector<std::shared_ptr<HidDevice>>& devices, bool& descriptors);
    void Pause(int milliseconds);

    mutable std::recursive_mutex lock_;
    std::shared_ptr<HidBackend> backend_;  // declared first: devices it opened die before it
    bool backend_ready_ = false;
    SleepFunction sleep_;
    std::vector<SupportedIdentity> identities_;
    std::vector<OpenChannel> channels_;
    std::unique_ptr<HidDevice> update_channel_;
    bool open_ = false;
    int current_type_ = kNoDeviceType;
    std::optional<std::size_t> current_index_;  // cached channel choice
    std::atomic<bool> wake_requested_{false};
    EventFd wake_signal_;  // set with wake_requested_; what WaitNotification polls besides the devices
};

}  // namespace tarnwick
