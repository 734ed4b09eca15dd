/*
 * Owns the opened HID command interfaces of registered mice and receivers and carries every
 * request, reply and unsolicited report between them and the rest of the program. Enumerate opens
 * each matching interface, asks it for its info block and maps the reply's model code to a device
 * type through the registered identities. ResolveCurrent picks the channel for the selected type,
 * a direct one before a connected receiver, and caches that choice until the list or the type
 * changes. The info exchange and SendCommand write a frame and poll for the reply, putting any
 * notification they read on the channel's pending queue, which ReadInput drains before it touches
 * the device. Notification reads poll in short slices that WakeNotificationRead can cut off, and
 * WaitNotification blocks on device descriptors and an event descriptor without the lock.
 */
#include "device/hid_device_manager.h"

#include <algorithm>
#include <utility>

#include "base/utf8_text.h"
#include "device/output_report.h"

namespace tarnwick {

namespace {

bool IsCommandInterface(const HidDeviceInfo& info) {
    return info.usage_page == kCommandUsagePage && info.usage == kCommandUsage;
}

bool IsUpdateInterface(const HidDeviceInfo& info) {
    return info.usage_page == kUpdateUsagePage && info.usage == kUpdateUsage;
}

// Any non-negative count counts as written, a short write included; only a negative return is a
// failure.
bool WriteSucceeded(int result) {
    return result >= 0;
}

// A backend must not report more bytes than it was given room for; never trust it to.
int ClampReadResult(int result, std::size_t capacity) {
    // Negative errors pass through unchanged: 70 against a 64-byte capacity becomes 64, while -1
    // stays -1.
    return std::min(result, static_cast<int>(capacity));
}

// The model code of info bytes 4..7: each byte one character, a 0 byte ends the text.
std::string IdentityText(const DeviceInfoBytes& info) {
    // An info block whose first code byte is zero gives an empty identity, which IsTypeOnline
    // treats as unidentified.
    std::string text;
    for (std::size_t i = 0; i < kIdentityLength; ++i) {
        const std::uint8_t byte = info[kIdentityOffset + i];
        if (byte == 0) break;
        text += EncodeUtf8(byte);
    }
    return text;
}

std::string BoundedPath(const std::string& path) {
    // Cuts by bytes; a path shorter than kMaxPathBytes comes back whole.
    return path.substr(0, kMaxPathBytes);
}

std::string BoundedProduct(const std::string& product) {
    // Invalid UTF-8 gives an empty name rather than a partly kept one; valid text is then limited
    // to kMaxProductChars characters.
    if (!IsValidUtf8(product)) return {};
    return CutChars(product, kMaxProductChars);
}

// What a sliced read returns when WakeNotificationRead cut it short.
constexpr int kReadWoken = -2;

bool IsAnsweredReply(int read_result) {
    // The read must reach past the status byte: a read of kReplyStatusOffset bytes or fewer leaves
    // that byte as the request had it, and a time-out (0) fails too.
    return read_result > static_cast<int>(kReplyStatusOffset);
}

// Unsolicited reports: never a reply, whatever their status byte says.
bool IsNotification(int read_result, std::span<const std::uint8_t> report) {
    return read_result > 0 && (report[0] == notify::kLinkState || report[0] == notify::kDpiStage);
}

// Copies a kept report into a read buffer as a device read would: at most `buffer` bytes.
int CopyReport(const std::vector<std::uint8_t>& report, std::span<std::uint8_t> buffer) {
    // A kept report longer than the buffer is cut, so a long report copied into a
    // kReceiverReportLength buffer returns only that many bytes.
    const std::size_t count = std::min(report.size(), buffer.size());
    std::copy_n(report.begin(), count, buffer.begin());
    return static_cast<int>(count);
}

}  // namespace

HidDeviceManager::HidDeviceManager() : sleep_(RealSleep()) {}

HidDeviceManager::HidDeviceManager(std::shared_ptr<HidBackend> backend, SleepFunction sleep)
    : backend_(std::move(backend)), sleep_(std::move(sleep)) {
    // Init runs here without taking the lock, since no other thread can reach an object under
    // construction.
    EnsureBackendReady();
}

HidDeviceManager::~HidDeviceManager() {
    std::lock_guard guard(lock_);
    channels_.clear();
    update_channel_.reset();
}

HidDeviceManager& HidDeviceManager::Instance() {
    // A function-local static: the language guarantees a single thread-safe construction on first
    // call; it starts without a backend.
    static HidDeviceManager manager;
    return manager;
}

void HidDeviceManager::SetBackend(std::shared_ptr<HidBackend> backend) {
    std::lock_guard guard(lock_);
    // Devices opened by the old backend may depend on it, so they go first.
    DropChannels();
    update_channel_.reset();
    // With the flag down, exchanges and notification reads refuse until the caller enumerates with
    // the new backend and sets it again.
    open_ = false;
    backend_ = std::move(backend);
    // Reset before EnsureBackendReady so the new backend gets its own Init; a null backend leaves
    // it false.
    backend_ready_ = false;
    EnsureBackendReady();
}

void HidDeviceManager::SetSleepFunction(SleepFunction sleep) {
    std::lock_guard guard(lock_);
    sleep_ = std::move(sleep);
}

void HidDeviceManager::RegisterIdentity(const SupportedIdentity& identity) {
    std::lock_guard guard(lock_);
    // Appended without a duplicate check, and the lookups walk the list in order. Registration
    // must come before Enumerate, which skips unregistered devices.
    identities_.push_back(identity);
}

void HidDeviceManager::ClearIdentities() {
    std::lock_guard guard(lock_);
    // Channels already enumerated keep the types they were given; only later lookups see the empty
    // list.
    identities_.clear();
}

bool HidDeviceManager::EnsureBackendReady() {
    if (!backend_) return false;
    // A library that failed to load is tried again on every open.
    if (!backend_ready_) backend_ready_ = backend_->Init();
    return backend_ready_;
}

void HidDeviceManager::DropChannels() {
    // The cached index refers to positions in the old list, so it goes with it and ResolveCurrent
    // searches anew.
    channels_.clear();
    current_index_.reset();
}

void HidDeviceManager::Enumerate() {
    std::lock_guard guard(lock_);
    // A list left over from an enumeration that was never opened would otherwise gain duplicates.
    DropChannels();
    // Channels are dropped even when the backend is not ready, so a failed enumeration leaves an
    // empty list.
    if (!EnsureBackendReady()) return;
    for (const HidDeviceInfo& info : backend_->Enumerate()) {
        if (!HasIdentityFor(info.vendor_id, info.product_id)) continue;
        // Only the collection that carries the commands is used; other interfaces are not opened.
        if (!IsCommandInterface(info)) continue;
        // The open flag is not set here; the caller does that with SetOpen once the list is built.
        AddChannel(info);
    }
}

void HidDeviceManager::AddChannel(const HidDeviceInfo& info) {
    std::unique_ptr<HidDevice> handle = backend_->OpenPath(info.path);
    if (!handle) return;
    OpenChannel channel;
    // The index stays equal to the list position because channels are only appended here and
    // DropChannels clears the whole list.
    channel.record.index = static_cast<int>(channels_.size());
    channel.record.vendor_id = info.vendor_id;
    channel.record.product_id = info.product_id;
    channel.record.product = BoundedProduct(handle->ProductString());
    channel.record.release_number = info.release_number;
    channel.record.mode = ModeOf(info.vendor_id, info.product_id);
    channel.handle = std::move(handle);
    // The result is not checked: a channel whose info exchange fails twice is still added, with
    // kNoDeviceType, an empty identity and zeroed info.
    IdentifyChannel(channel);
    channel.record.path = BoundedPath(info.path);
    channels_.push_back(std::move(channel));
}

bool HidDeviceManager::HasIdentityFor(std::uint16_t vendor_id, std::uint16_t product_id) const {
    return std::any_of(identities_.begin(), identities_.end(), [&](const SupportedIdentity& id) {
        return id.vendor_id == vendor_id && id.product_id == product_id;
    });
}

int HidDeviceManager::ModeOf(std::uint16_t vendor_id, std::uint16_t product_id) const {
    for (const SupportedIdentity& id : identities_) {
        if (id.vendor_id == vendor_id && id.product_id == product_id) return id.mode;
    }
    // Reached only when no entry matches; AddChannel calls this after HasIdentityFor has found
    // one.
    return kModeDirect;
}

int HidDeviceManager::IdentifyType(std::uint16_t vendor_id, std::uint16_t product_id,
                                   const std::string& identity) const {
    // AddChannel already holds lock_; the mutex is recursive, so locking again is allowed.
    std::lock_guard guard(lock_);
    for (const SupportedIdentity& id : identities_) {
        if (id.vendor_id != vendor_id || id.product_id != product_id) continue;
        // The first entry for the pair whose dev_id is shorter than kMinDevIdChars ends the search
        // with kUnmatchedDeviceType, even if a later entry would match.
        if (CountChars(id.dev_id) < kMinDevIdChars) return kUnmatchedDeviceType;
        if (id.dev_id == identity) return id.device_type;
    }
    // No entry for the pair, or none whose dev_id equals the identity exactly.
    return kNoDeviceType;
}

bool HidDeviceManager::IdentifyChannel(OpenChannel& channel) {
    // One retry after kInfoRetryDelayMs; without a sleep function both attempts run back to back.
    if (!ExchangeDeviceInfo(channel)) {
        Pause(kInfoRetryDelayMs);
        if (!ExchangeDeviceInfo(channel)) return false;
    }
    // Identity and type change only after an accepted reply; on failure the previous values stay,
    // which matters when ScanReceivers re-identifies a reconnected mouse.
    channel.record.identity = IdentityText(channel.record.info);
    channel.record.device_type =
        IdentifyType(channel.record.vendor_id, channel.record.product_id, channel.record.identity);
    return true;
}

bool HidDeviceManager::ExchangeDeviceInfo(OpenChannel& channel) {
    if (!channel.handle) return false;
    DeviceInfoBytes buffer{};
    // The frame is built in a zeroed long buffer but only kShortReportLength bytes are sent; the
    // checksum is computed after the other bytes are set.
    buffer[kReportNumberOffset] = kUnnumberedReport;
    buffer[kCommandOffset] = kDeviceInfoRequest;
    buffer[kChecksumOffset] = FrameChecksum(buffer);
    if (!WriteSucceeded(channel.handle->Write(buffer.data(), kShortReportLength))) return false;
    if (!ReadReplies(channel, buffer, kShortReportLength)) return false;
    // Only an accepted reply replaces the info the channel already has.
    channel.record.info = buffer;
    return true;
}

ExchangeResult HidDeviceManager::ReadReplies(OpenChannel& channel, std::span<std::uint8_t> reply,
                                             std::size_t length) {
    // NoAnswer until a reply is seen; a refusal is remembered, but a later accepted reply still
    // wins.
    ExchangeResult outcome = ExchangeResult::Of(ExchangeStatus::NoAnswer);
    for (int attempt = 0; attempt < kReplyReadAttempts; ++attempt) {
        // Each attempt waits up to kReplyReadTimeoutMs, so time-outs and notifications alone can
        // stretch the exchange to kReplyReadAttempts times that.
        const int result =
            ClampReadResult(channel.handle->Read(reply.data(), length, kReplyReadTimeoutMs), length);
        // A failed read means the interface is gone; further attempts cannot succeed.
        if (result < 0) {
            // The status found so far, NoAnswer or an earlier Refused, is returned with the system
            // error attached.
            outcome.system_error = channel.handle->LastError();
            return outcome;
        }
        if (IsNotification(result, reply)) {
            // The worker reads it next; taking it for a reply would lose it (and a link-down
            // report's zero byte 1 would pass for an accepted reply).
            KeepPending(channel, reply.first(static_cast<std::size_t>(result)));
            continue;
        }
        // Time-outs and too-short reads just use up an attempt.
        if (!IsAnsweredReply(result)) continue;
        if (reply[kReplyStatusOffset] == kReplyStatusAccepted)
            return ExchangeResult::Of(ExchangeStatus::Answered);
        // Not returned yet: if the remaining attempts bring no accepted reply, the caller gets
        // Refused with the last refusing status byte.
        outcome.status = ExchangeStatus::Refused;
        outcome.device_status = reply[kReplyStatusOffset];
    }
    return outcome;
}

void HidDeviceManager::KeepPending(OpenChannel& channel, std::span<const std::uint8_t> report) {
    // A device flooding reports nobody reads must not grow the list without end.
    if (channel.pending.size() >= kMaxPendingReports) channel.pending.pop_front();
    // Copied, since the span points into a buffer the caller reuses.
    channel.pending.emplace_back(report.begin(), report.end());
}

int HidDeviceManager::ReadInput(OpenChannel& channel, std::span<std::uint8_t> buffer, int timeout_ms) {
    // Kept reports come first, oldest first, with no device read, so they are returned even with a
    // zero time-out.
    if (!channel.pending.empty()) {
        const int count = CopyReport(channel.pending.front(), buffer);
        channel.pending.pop_front();
        return count;
    }
    const int result = ReadSliced(*channel.handle, buffer, timeout_ms);
    // A failed interface stays readable (hung up) until it is closed; waiting on it would spin.
    if (result < 0 && result != kReadWoken) channel.failed = true;
    return result;
}

void HidDeviceManager::CloseAll() {
    std::lock_guard guard(lock_);
    // Without the open flag nothing happens, so channels from an Enumerate never followed by
    // SetOpen(true) stay until the next Enumerate; the update channel is never touched here.
    if (!open_) return;
    open_ = false;
    DropChannels();
}

void HidDeviceManager::SetOpen(bool open) {
    std::lock_guard guard(lock_);
    open_ = open;
}

bool HidDeviceManager::IsOpen() const {
    std::lock_guard guard(lock_);
    return open_;
}

void HidDeviceManager::SetCurrentType(int device_type) {
    std::lock_guard guard(lock_);
    current_type_ = device_type;
    // The cached choice belonged to the old type, so the next ResolveCurrent searches again.
    current_index_.reset();
}

int HidDeviceManager::CurrentType() const {
    std::lock_guard guard(lock_);
    return current_type_;
}

HidDeviceManager::OpenChannel* HidDeviceManager::ResolveCurrent() {
    // The cache is checked only against the list size, so a cached channel is returned even after
    // its online state changes.
    if (current_index_ && *current_index_ < channels_.size()) return &channels_[*current_index_];
    // With no type chosen there is nothing to talk to; unidentified channels also carry type 0.
    if (current_type_ == kNoDeviceType) return nullptr;
    for (std::size_t i = 0; i < channels_.size(); ++i) {
        const HidChannel& record = channels_[i].record;
        // A direct channel of the type is preferred over any receiver, whatever the list order.
        if (record.device_type == current_type_ && record.mode == kModeDirect) {
            current_index_ = i;
            return &channels_[i];
        }
    }
    for (std::size_t i = 0; i < channels_.size(); ++i) {
        const HidChannel& record = channels_[i].record;
        if (record.device_type != current_type_ || record.mode != kModeReceiver) continue;
        // Only the first receiver channel is considered; its mouse must be online.
        if (record.online_state != kOnlineStateOnline) return nullptr;
        current_index_ = i;
        return &channels_[i];
    }
    return nullptr;
}

std::optional<HidChannel> HidDeviceManager::CurrentChannel() {
    std::lock_guard guard(lock_);
    const OpenChannel* channel = ResolveCurrent();
    if (!channel) return std::nullopt;
    return channel->record;
}

int HidDeviceManager::ConnectionKind() const {
    std::lock_guard guard(lock_);
    bool receiver = false;
    for (const OpenChannel& channel : channels_) {
        if (channel.record.device_type != current_type_) continue;
        // A direct channel gives kConnectionCable even if a receiver of the type came earlier in
        // the list.
        if (channel.record.mode == kModeDirect) return kConnectionCable;
        if (channel.record.mode == kModeReceiver) receiver = true;
    }
    return receiver ? kConnectionReceiver : kConnectionNone;
}

std::vector<HidChannel> HidDeviceManager::ListChannels() const {
    std::lock_guard guard(lock_);
    std::vector<HidChannel> list;
    for (const OpenChannel& channel : channels_) {
        // With no type selected every channel is listed, identified or not.
        if (current_type_ == kNoDeviceType || channel.record.device_type == current_type_) {
            list.push_back(channel.record);
        }
    }
    return list;
}

std::vector<HidChannel> HidDeviceManager::ListOnlineChannels() const {
    std::lock_guard guard(lock_);
    std::vector<HidChannel> list;
    for (const OpenChannel& channel : channels_) {
        // With no type selected the online state is not checked at all.
        if (current_type_ == kNoDeviceType) {
            list.push_back(channel.record);
        } else if (channel.record.device_type == current_type_ &&
                   channel.record.online_state == kOnlineStateOnline) {
            list.push_back(channel.record);
        }
    }
    return list;
}

bool HidDeviceManager::IsTypeOnline(int device_type) const {
    std::lock_guard guard(lock_);
    return std::any_of(channels_.begin(), channels_.end(), [&](const OpenChannel& channel) {
        // An empty identity means no info exchange ever succeeded; the state test is numeric, so
        // every state valued above kOnlineStateOffline counts.
        return channel.record.device_type == device_type && !channel.record.identity.empty() &&
               channel.record.online_state > kOnlineStateOffline;
    });
}

void HidDeviceManager::SetOnlineState(int device_type, int mode, int state) {
    std::lock_guard guard(lock_);
    for (OpenChannel& channel : channels_) {
        // Every channel with that type and mode gets the state, so receiver channels of one type
        // share it.
        if (channel.record.device_type == device_type && channel.record.mode == mode) {
            channel.record.online_state = state;
        }
    }
}

std::optional<std::uint16_t> HidDeviceManager::ReleaseNumberOfMode(int mode) const {
    std::lock_guard guard(lock_);
    if (!open_) return std::nullopt;
    for (const OpenChannel& channel : channels_) {
        // The first channel with the mode in list order, of any device type.
        if (channel.record.mode == mode) return channel.record.release_number;
    }
    return std::nullopt;
}

std::optional<VidPid> HidDeviceManager::CurrentVidPid() {
    std::lock_guard guard(lock_);
    const OpenChannel* channel = ResolveCurrent();
    if (!channel) return std::nullopt;
    return VidPid{channel->record.vendor_id, channel->record.product_id};
}

bool HidDeviceManager::QueryDeviceInfo(std::span<std::uint8_t, kLongReportLength> info) {
    std::lock_guard guard(lock_);
    const OpenChannel* channel = ResolveCurrent();
    if (!channel) return false;
    // Cached info from the last accepted exchange; no device I/O, and all zeros for a channel
    // never identified.
    std::copy(channel->record.info.begin(), channel->record.info.end(), info.begin());
    return true;
}

ExchangeResult HidDeviceManager::SendCommand(std::span<std::uint8_t> buffer, std::size_t length) {
    std::lock_guard guard(lock_);
    const ExchangeResult no_channel = ExchangeResult::Of(ExchangeStatus::NoChannel);
    if (!open_) return no_channel;
    // The frame must be short to long and fit the caller's buffer: length 40 with a 32-byte buffer
    // is refused before any I/O.
    if (length < kShortReportLength || length > kLongReportLength || length > buffer.size())
        return no_channel;
    OpenChannel* channel = ResolveCurrent();
    if (!channel || !channel->handle) return no_channel;
    // Written into the caller's buffer before the copy, so the checksum is sent and stays visible
    // to the caller.
    buffer[kChecksumOffset] = FrameChecksum(buffer);
    std::array<std::uint8_t, kLongReportLength> work{};
    std::copy_n(buffer.begin(), length, work.begin());
    if (!WriteSucceeded(channel->handle->Write(work.data(), length))) {
        ExchangeResult failed = ExchangeResult::Of(ExchangeStatus::WriteFailed);
        failed.system_error = channel->handle->LastError();
        return failed;
    }
    // Reads land on a copy of the request, so parts a short reply leaves untouched stay defined.
    std::copy_n(buffer.begin(), length, work.begin());
    const ExchangeResult result = ReadReplies(*channel, work, length);
    // The caller's buffer gets the work bytes after the last read whatever the result, so it holds
    // a reply only when the result is Answered.
    std::copy_n(work.begin(), length, buffer.begin());
    return result;
}

int HidDeviceManager::ReadSliced(HidDevice& device, std::span<std::uint8_t> buffer, int timeout_ms) {
    // A report already waiting is taken at once.
    if (timeout_ms <= 0) return ClampReadResult(device.Read(buffer.data(), buffer.size(), 0), buffer.size());
    // Short slices let WakeNotificationRead end the wait early; the device sees one long read.
    for (int remaining = timeout_ms; remaining > 0;) {
        // Checked before each slice, so a wake made before this call ends it before any read;
        // exchange clears the flag so one wake ends one read.
        if (wake_requested_.exchange(false)) {
            wake_signal_.Clear();
            return kReadWoken;
        }
        // A 100 ms wait with 30 ms slices reads 30, 30, 30 and then min(10, 30) = 10 ms.
        const int slice = std::min(remaining, kNotificationSliceMs);
        const int result = device.Read(buffer.data(), buffer.size(), slice);
        // A report or an error ends the loop; only a time-out (0) moves on to the next slice.
        if (result != 0) return ClampReadResult(result, buffer.size());
        remaining -= slice;
    }
    return 0;
}

void HidDeviceManager::WakeNotificationRead() {
    // The flag is set before the signal, so a waiter woken by the descriptor already finds it set.
    wake_requested_.store(true);
    wake_signal_.Set();
}

bool HidDeviceManager::ReadNotification(std::span<std::uint8_t, kLongReportLength> buffer, int& device_type) {
    return ReadNotificationWithin(buffer, device_type, kNotificationTimeoutMs, kReceiverStatusTimeoutMs);
}

bool HidDeviceManager::ReadNotificationWithin(std::span<std::uint8_t, kLongReportLength> buffer,
                                              int& device_type, int channel_timeout_ms,
                                              int receiver_timeout_ms) {
    std::lock_guard guard(lock_);
    if (!open_) return false;
    // Reported even when nothing is read; ScanReceivers may overwrite it with a receiver's type.
    device_type = current_type_;
    // Zeroed so bytes a short report does not reach read as zero, not as an older report.
    std::fill(buffer.begin(), buffer.end(), 0);
    if (OpenChannel* channel = ResolveCurrent()) {
        if (!channel->handle) return false;
        return ReadInput(*channel, buffer, channel_timeout_ms) > 0;
    }
    // Reached when no channel resolves, for instance a receiver whose mouse is offline.
    ScanReceivers(buffer, device_type, receiver_timeout_ms);
    // False: no report of the current channel came; the buffer may carry a receiver status.
    return false;
}

bool HidDeviceManager::CollectWaitSet(std::vector<std::shared_ptr<HidDevice>>& devices, bool& descriptors) {
    std::lock_guard guard(lock_);
    // Any source without an input descriptor turns this false, sending the caller to a timed read.
    descriptors = true;
    // Closed: the set stays empty, so WaitNotification sleeps on the wake descriptor alone.
    if (!open_) return true;
    std::vector<OpenChannel*> sources;
    if (OpenChannel* current = ResolveCurrent()) {
        sources.push_back(current);
    } else {
        for (OpenChannel& channel : channels_) {
            if (channel.record.mode == kModeReceiver) sources.push_back(&channel);
        }
    }
    for (OpenChannel* channel : sources) {
        if (!channel->handle) continue;
        // A kept report is ready now, so false sends the caller straight to the read.
        if (!channel->pending.empty()) return false;
        if (channel->failed) continue;
        if (channel->handle->InputDescriptor() < 0) descriptors = false;
        devices.push_back(channel->handle);
    }
    return true;
}

bool HidDeviceManager::WaitNotification(std::span<std::uint8_t, kLongReportLength> buffer, int& device_type) {
    std::vector<std::shared_ptr<HidDevice>> devices;
    bool descriptors = true;
    if (CollectWaitSet(devices, descriptors)) {
        // Without a descriptor to sleep on (hidapi, or no eventfd to wake us) only reading can wait.
        if (!descriptors || wake_signal_.descriptor() < 0) return ReadNotification(buffer, device_type);
        // The devices stay open while we sleep, even if the channels are rebuilt meanwhile.
        std::vector<int> watched{wake_signal_.descriptor()};
        for (const auto& device : devices) watched.push_back(device->InputDescriptor());
        // -1 waits without a time-out; the lock is not held, so exchanges can run meanwhile.
        const int ready = WaitReadable(watched, -1);
        // No readiness or a failed wait is treated like a wake: both signal and flag are cleared
        // and nothing is read.
        if (ready == 0 || ready == kWaitFailed) {
            wake_signal_.Clear();
            wake_requested_.store(false);
            return false;
        }
    }
    // Something is readable now: the ordinary read takes it without waiting.
    return ReadNotificationWithin(buffer, device_type, 0, 0);
}

bool HidDeviceManager::ScanReceivers(std::span<std::uint8_t, kLongReportLength> buffer, int& device_type,
                                     int timeout_ms) {
    for (OpenChannel& channel : channels_) {
        // Receivers are tried in list order, each with its own timeout_ms, so three receivers can
        // take three times the time-out.
        if (channel.record.mode != kModeReceiver || !channel.handle) continue;
        DeviceInfoBytes status{};
        // Only kReceiverReportLength bytes of the zeroed buffer are read; the rest is copied to
        // the caller as zeros.
        const int result = ReadInput(channel, std::span(status).first(kReceiverReportLength), timeout_ms);
        // A wake stops the scan at once; later receivers are not read.
        if (result == kReadWoken) return false;
        if (result <= 0) continue;
        if (status[0] == kReceiverStatusReport) {
            if (status[kReceiverLinkOffset] == kReceiverMouseConnected) {
                channel.record.online_state = kOnlineStateOnline;
                // A blocking info exchange with the mouse; if it fails, the type and identity from
                // before stay.
                IdentifyChannel(channel);
            } else {
                channel.record.online_state = kOnlineStateOffline;
            }
            SetOnlineState(channel.record.device_type, channel.record.mode, channel.record.online_state);
        }
        // Reported after a re-identification so the caller sees the type the mouse now has.
        device_type = channel.record.device_type;
        // Any report ends the scan with true, not only a status report; others are passed on
        // unchanged.
        std::copy(status.begin(), status.end(), buffer.begin());
        return true;
    }
    return false;
}

void HidDeviceManager::RefreshReceiverState() {
    std::lock_guard guard(lock_);
    for (OpenChannel& channel : channels_) {
        if (channel.record.device_type != current_type_ || channel.record.mode != kModeReceiver ||
            !channel.handle) {
            continue;
        }
        DeviceInfoBytes status{};
        // Reads the device directly, not through ReadInput, so reports already kept stay queued
        // ahead of this one.
        const int result = ClampReadResult(
            channel.handle->Read(status.data(), kReceiverReportLength, kReceiverStatusTimeoutMs),
            kReceiverReportLength);
        if (result <= 0) continue;
        // The report still goes to the notification read: a link-up that follows the link-down
        // which led here must reach the worker, not end here.
        KeepPending(channel, std::span(status).first(static_cast<std::size_t>(result)));
        if (status[0] != kReceiverStatusReport) continue;
        const int state =
            status[kReceiverLinkOffset] == kReceiverMouseConnected ? kOnlineStateOnline : kOnlineStateOther;
        SetOnlineState(channel.record.device_type, channel.record.mode, state);
    }
}

bool HidDeviceManager::OpenUpdateInterface(std::uint16_t vendor_id, std::uint16_t product_id) {
    std::lock_guard guard(lock_);
    // The previous update channel is replaced, also by nothing when this open fails.
    update_channel_.reset();
    if (!EnsureBackendReady()) return false;
    for (const HidDeviceInfo& info : backend_->Enumerate()) {
        if (info.vendor_id != vendor_id || info.product_id != product_id || !IsUpdateInterface(info)) {
            continue;
        }
        update_channel_ = backend_->OpenPath(info.path);
        // Stops at the first matching interface even when it failed to open; no later match is
        // tried.
        break;
    }
    return update_channel_ != nullptr;
}

bool HidDeviceManager::HasUpdateInterface() const {
    std::lock_guard guard(lock_);
    return update_channel_ != nullptr;
}

bool HidDeviceManager::WriteUpdateBlock(std::span<const std::uint8_t, kUpdateReportLength> block) {
    std::lock_guard guard(lock_);
    if (!update_channel_) return false;
    if (WriteSucceeded(update_channel_->Write(block.data(), block.size()))) return true;
    Pause(kUpdateRewritePauseMs);
    // This rewrite's result is not checked: success then rests only on an answer arriving within
    // kUpdateReadTimeoutMs.
    update_channel_->Write(block.data(), block.size());
    Pause(kUpdateReadPauseMs);
    std::array<std::uint8_t, kUpdateReportLength> answer{};
    return update_channel_->Read(answer.data(), answer.size(), kUpdateReadTimeoutMs) > 0;
}

void HidDeviceManager::Pause(int milliseconds) {
    // Without a sleep function there is no delay, so retries and pauses follow at once.
    if (sleep_) sleep_(std::chrono::milliseconds(milliseconds));
}

}  // namespace tarnwick
