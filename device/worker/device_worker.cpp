/*
 * Runs device tasks on one worker thread. Windows Queue integer task codes, and ThreadMain takes
 * them one at a time with a period between tasks. With no task queued, it waits for mouse
 * notifications while polling is enabled, or sleeps until woken. RunTask sends each code to the
 * reader, writer, discovery or update handler, which share one WorkerContext built from the parts.
 * Notifications update the stage and link state, and a link coming up triggers a reconnect read.
 * Window-thread calls change the shared state and queue follow-up tasks. RunStep and RunUntilIdle
 * do the same work without the thread.
 */
#include "device/worker/device_worker.h"

#include <cstdio>

#include "app/text_ids.h"
#include "base/diag_log.h"
#include "base/number_text.h"
#include "catalog/device_description.h"
#include "device/command_codes.h"
#include "device/hid_device_manager.h"
#include "device/worker/device_task.h"
#include "device/worker/device_view.h"
#include "device/worker/update_task_handler.h"
#include "store/config_store.h"
#include "store/setting_keys.h"

namespace tarnwick {
namespace {

// The arrival task passes this to SelectAndLoad, whose pause runs only for values above zero.
constexpr int kArrivalPauseMs = 1;
// The wait before a removal re-enumerates, taken through parts.pause.
constexpr auto kRemovalPause = std::chrono::milliseconds(500);
// Byte offsets into a notification report; byte 0 holds the notification code, and PollOnce treats
// 0 as nothing arrived.
constexpr std::size_t kLinkFlagByte = 1;
constexpr std::size_t kBatteryFirstByte = 2;
constexpr std::size_t kBatterySecondByte = 3;
constexpr std::size_t kStageByte = 1;
// The stage byte packs the stage count in its low nibble and the selected stage in its high
// nibble.
constexpr int kNibbleBits = 4;
constexpr std::uint8_t kLowNibble = 0x0F;
// Logged when a full read fails.
constexpr char kReadFailed[] = "获取鼠标数据异常";

}  // namespace

DeviceWorker::DeviceWorker(WorkerParts parts)
    : context_(std::move(parts)), reader_(context_), writer_(context_, reader_), discovery_(context_) {}

DeviceWorker::~DeviceWorker() {
    // Stop may time out during a long exchange. The join then waits anyway, so the thread ends
    // before the members it uses are destroyed.
    Stop();
    if (thread_.joinable()) thread_.join();
}

void DeviceWorker::Queue(int task) {
    {
        std::lock_guard guard(mutex_);
        queue_.push_back(task);
    }
    // The notification comes after the lock is released and ends an idle wait in ThreadMain.
    wake_.notify_all();
    // A notification wait in progress ends at once, so the task is not held back.
    context_.parts.manager.WakeNotificationRead();
}

std::size_t DeviceWorker::QueuedTasks() const {
    std::lock_guard guard(mutex_);
    return queue_.size();
}

bool DeviceWorker::WaitIdle(std::chrono::milliseconds cap) {
    std::unique_lock lock(mutex_);
    // True once the queue is empty and no task is running; false if `cap` passes first.
    return idle_.wait_for(lock, cap, [this] { return queue_.empty() && !task_running_; });
}

bool DeviceWorker::PopTask(int& task) {
    std::lock_guard guard(mutex_);
    if (queue_.empty()) return false;
    task = queue_.front();
    queue_.pop_front();
    return true;
}

void DeviceWorker::Start() {
    std::lock_guard guard(mutex_);
    // Start needs finished_flag_ set. A thread still inside ThreadMain after a timed-out Stop
    // therefore blocks a restart until it ends.
    if (running_ || !finished_flag_) return;
    if (thread_.joinable()) thread_.join();  // a thread that already ended after a late Stop
    running_ = true;
    finished_flag_ = false;
    thread_ = std::thread([this] { ThreadMain(); });
}

bool DeviceWorker::Stop() {
    std::unique_lock lock(mutex_);
    running_ = false;
    wake_.notify_all();
    lock.unlock();
    // The manager is woken without the worker mutex held, as in Queue, so a blocked notification
    // read returns and the loop can see running_.
    context_.parts.manager.WakeNotificationRead();
    lock.lock();
    // A task in the middle of an exchange may take longer; the destructor still joins it.
    const bool ended = finished_.wait_for(lock, kWorkerStopWait, [this] { return finished_flag_; });
    lock.unlock();
    // The thread is joined only once it has ended; on a timeout the join is left to the destructor
    // or a later Start.
    if (ended && thread_.joinable()) thread_.join();
    return ended;
}

bool DeviceWorker::IsRunning() const {
    std::lock_guard guard(mutex_);
    return running_;
}

void DeviceWorker::ThreadMain() {
    std::unique_lock lock(mutex_);
    while (running_) {
        if (!queue_.empty()) {
            const int task = queue_.front();
            queue_.pop_front();
            // Set before the lock is dropped, so WaitIdle never takes the moment after a pop as
            // idle.
            task_running_ = true;
            lock.unlock();
            RunTask(task);
            lock.lock();
            task_running_ = false;
            idle_.notify_all();
            // Two tasks are always a period apart.
            wake_.wait_for(lock, kWorkerPeriod, [this] { return !running_; });
        } else if (context_.state.poll_enabled) {
            // Queue and Stop end this wait through the transport's wake; one that comes before
            // the wait starts is kept, so none is missed between the check above and the wait.
            lock.unlock();
            // The notification handlers run here on the worker thread without the mutex. A link-up
            // can therefore run a full reconnect read inside this call.
            PollOnce(PollWait::UntilEvent);
            lock.lock();
        } else {
            // Nothing queued and nothing to poll: sleep until a task comes or the worker stops.
            wake_.wait(lock, [this] { return !running_ || !queue_.empty() || context_.state.poll_enabled; });
        }
    }
    // Set under the mutex that Stop's wait predicate reads, then announced.
    finished_flag_ = true;
    finished_.notify_all();
}

// One unit of work for callers without the thread: a queued task, or else one poll with the
// default wait. False only when nothing is queued and polling is off.
bool DeviceWorker::RunStep() {
    int task = 0;
    if (PopTask(task)) {
        RunTask(task);
        return true;
    }
    if (!context_.state.poll_enabled) return false;
    PollOnce();
    return true;
}

void DeviceWorker::RunUntilIdle() {
    int task = 0;
    while (PopTask(task)) RunTask(task);
}

void DeviceWorker::RunTask(int task) {
    switch (task) {
        case task::kStartRead:
            ReadAfterSelection(0);
            break;
        case task::kArrivalRead:
            ReadAfterSelection(kArrivalPauseMs);
            break;
        case task::kRemovalRead:
            ReadAfterRemoval();
            break;
        case task::kLoadPickedModel:
            // PickDevice sets picked_type_ before queuing this code. The queue's mutex orders that
            // write before the read here.
            discovery_.LoadDescription(picked_type_);
            break;
        case task::kPickedRead:
            ReadPickedDevice();
            break;
        case task::kWriteAll:
            writer_.WriteAll();
            break;
        case task::kWriteButtons:
            writer_.WriteButtons();
            break;
        case task::kWriteLighting:
            writer_.WriteLighting();
            break;
        case task::kWriteDpiStages:
            writer_.WriteDpiStages();
            break;
        case task::kWriteDpiColours:
            writer_.WriteDpiColours();
            break;
        case task::kWriteReportRate:
            writer_.WriteReportRate();
            break;
        case task::kWriteLiftOff:
            writer_.WriteLiftOff();
            break;
        case task::kWritePower:
            writer_.WritePowerOptions();
            break;
        case task::kRestoreLighting:
            writer_.RestoreLighting();
            break;
        case task::kRestoreDpi:
            writer_.RestoreDpi();
            break;
        case task::kRestoreReportRate:
            // On other variants the code is taken and does nothing.
            if (context_.parts.variant == Variant::B) writer_.RestoreReportRate();
            break;
        case task::kFactoryReset:
            writer_.FactoryReset();
            break;
        default:
            // Every code not matched above goes to the update handler, which ignores the ones it
            // does not know.
            RunUpdateTask(task);
            break;  // codes without work end here too
    }
}

void DeviceWorker::RunUpdateTask(int task) {
    UpdateTaskHandler* updates = context_.parts.updates;
    // Without an update handler, update codes are dropped.
    if (!updates) return;
    switch (task) {
        case task::kCheckProgramUpdate:
            updates->CheckProgramVersion();
            break;
        case task::kCheckFirmwareUpdate:
            updates->CheckFirmwareVersion();
            break;
        case task::kDownloadProgram:
            updates->DownloadProgram();
            break;
        case task::kDownloadFirmware:
            updates->DownloadFirmware();
            break;
        default:
            break;
    }
}

// ---- Reads ----

void DeviceWorker::ReadAfterSelection(int pause_ms) {
    context_.state.link_state = 0;
    discovery_.SelectAndLoad(pause_ms);
    // With no current channel there is nothing to read, and profiles and pages are left untouched.
    if (!context_.parts.manager.CurrentChannel()) return;
    context_.SetUpProfiles();
    context_.RefreshPages();
    const bool ok = reader_.FullRead(ReadKind::Initial);
    // The firmware check runs only after a successful read, and only when an update handler
    // exists.
    if (FinishRead(ok, kReadFailed, true) && context_.parts.updates) {
        context_.parts.updates->CheckFirmwareVersion();
    }
}

void DeviceWorker::ReadAfterRemoval() {
    context_.parts.pause(kRemovalPause);
    context_.state.link_state = 0;
    discovery_.RefreshDevices();
    // As with a selection, a refresh that leaves no current channel ends the task without reading.
    if (!context_.parts.manager.CurrentChannel()) return;
    FinishRead(reader_.FullRead(ReadKind::Initial), kReadFailed, true);
}

void DeviceWorker::ReadPickedDevice() {
    context_.SetUpProfiles();
    context_.RefreshPages();
    // No reselection here. The picked model was loaded by kLoadPickedModel, which PickDevice
    // queues ahead of this task, and the queue is first in, first out.
    FinishRead(reader_.FullRead(ReadKind::Initial), kReadFailed, false);
}

bool DeviceWorker::FinishRead(bool ok, const char* failure_text, bool with_mode) {
    if (!ok) {
        if (with_mode) {
            // The start and removal reads log the active mode as well; picked and reconnect reads
            // log only the text.
            DiagLog(kLogError, "%s, 当前模式: %d", failure_text, context_.ActiveMode());
        } else {
            DiagLog(kLogError, "%s", failure_text);
        }
        return false;
    }
    // Pages are refreshed again so they show the values just read, then the versions are shown.
    context_.RefreshPages();
    context_.ShowVersions();
    return true;
}

void DeviceWorker::ReadAfterReconnect() {
    // A receiver whose mouse was away at start has had no profile set-up yet; without profiles
    // the values read now would have nowhere to go.
    context_.SetUpProfiles();
    context_.RefreshPages();
    FinishRead(reader_.FullRead(ReadKind::Reconnect), kReadFailed, false);
}

// ---- Notifications ----

void DeviceWorker::PollOnce(PollWait wait) {
    DeviceInfoBytes report{};
    // Starts as the selected type and is handed to the manager and to the link handler.
    int device_type = context_.state.selected_type;
    HidDeviceManager& manager = context_.parts.manager;
    if (wait == PollWait::UntilEvent) {
        manager.WaitNotification(report, device_type);
    } else {
        manager.ReadNotification(report, device_type);
    }
    if (report[0] == 0) return;
    DiagLog(kLogError, "mouse notify data: %02X %02X %02X %02X %02X %02X", report[0], report[1], report[2],
            report[3], report[4], report[5]);
    // A report is matched against each code separately; a report with any other code is only
    // logged.
    if (report[0] == notify::kDpiStage) HandleStageNotification(report[kStageByte]);
    if (report[0] == notify::kLinkState) HandleLinkNotification(report.data(), device_type);
}

void DeviceWorker::HandleStageNotification(std::uint8_t stages) {
    WorkerState& state = context_.state;
    DeviceView& view = context_.parts.view;
    ConfigStore& store = context_.parts.store;
    // Example: 0x35 gives a count of 5 and stage 3.
    const int count = stages & kLowNibble;
    const int index = stages >> kNibbleBits;
    // The view and store change only when the value differs, which is also what SetShownStages
    // feeds.
    if (count != state.stage_count) {
        state.stage_count = count;
        view.SelectStageCount(count);
        store.SetValue(state.active_profile, setting::kDpiCount, DecimalText(count));
    }
    if (index == state.selected_stage) return;
    state.selected_stage = index;
    store.SetValue(state.active_profile, setting::kDpiIndex, DecimalText(index));
    std::string value;
    // The stage's DPI comes from the active profile's stored group for that stage.
    store.GetValue(state.active_profile, setting::DpiGroupValue(index), value);
    const int dpi = ParseLeadingInt(value);
    view.SelectStage(index, dpi);
    if (context_.parts.description.show_dpi_tips()) view.ShowDpiTip(dpi);
}

void DeviceWorker::HandleLinkNotification(const std::uint8_t* report, int device_type) {
    WorkerState& state = context_.state;
    DeviceView& view = context_.parts.view;
    HidDeviceManager& manager = context_.parts.manager;
    DiagLog(kLogError, "上报dongle和设备的连接状态: %d", report[kBatterySecondByte]);
    view.CloseTransientWindows();
    // Any link flag other than connected is handled as a disconnect.
    if (report[kLinkFlagByte] == notify::kLinkConnected) {
        state.link_up = true;
        view.ShowDeviceViews();
        manager.SetOnlineState(device_type, kModeReceiver, kOnlineStateOnline);
        // Shown as wireless unless the active mode is direct, though the manager is always marked
        // online in receiver mode.
        const bool receiver = context_.ActiveMode() != kModeDirect;
        view.SetStatusLabel(context_.Text(receiver ? text::kStateWireless : text::kStateWired));
        context_.SetDeviceState(device_type, receiver ? kModeReceiver : kModeDirect, kOnlineStateOnline);
        ReadAfterReconnect();
    } else {
        state.link_up = false;
        view.SetStatusLabel(context_.Text(text::kStateNoDevice));
        view.ShowNoDevice();
        context_.SetDeviceState(device_type, kModeReceiver, kOnlineStateOffline);
        manager.SetOnlineState(device_type, kModeReceiver, kOnlineStateOffline);
        manager.RefreshReceiverState();
        view.StopMacroRecording();
        // On variant A, if another device is still online, the window goes back to the device list
        // instead of staying on the no-device panel.
        if (context_.parts.variant == Variant::A && context_.OnlineDeviceCount() >= 1) view.ShowDeviceList();
    }
    // In both branches the battery is shown only when its first byte is non-zero.
    if (report[kBatteryFirstByte] != 0)
        view.ShowBattery(report[kBatteryFirstByte], report[kBatterySecondByte]);
}

// ---- Window thread ----

void DeviceWorker::OnDeviceChange(const HotplugEvent& event, const InterfaceProbe& probe) {
    // Runs on the window thread. It reads poll_enabled from the worker state and queues the code
    // MatchHotplug returns, if any.
    const int task = MatchHotplug(context_.parts.catalog, event, context_.state.poll_enabled, probe);
    if (task != 0) Queue(task);
}

PickResult DeviceWorker::PickDevice(int device_type) {
    HidDeviceManager& manager = context_.parts.manager;
    // An offline type returns NotOnline without touching the selection or the view.
    if (!manager.IsTypeOnline(device_type)) return PickResult::NotOnline;
    // Picking the type already selected reloads nothing; only the status label and the read
    // follow.
    if (device_type != context_.state.selected_type) {
        context_.SelectType(device_type);
        picked_type_ = device_type;
        Queue(task::kLoadPickedModel);
    }
    const bool receiver = manager.ConnectionKind() == kConnectionReceiver;
    context_.parts.view.SetStatusLabel(context_.Text(receiver ? text::kStateWireless : text::kStateWired));
    // Variant A always reads the picked device; other variants read only over a receiver.
    if (context_.parts.variant == Variant::A || receiver) Queue(task::kPickedRead);
    context_.parts.view.ShowDeviceViews();
    return PickResult::Entered;
}

void DeviceWorker::SwitchProfile(ProfileId profile) {
    context_.state.active_profile = profile;
    // The store switches profile on the calling thread; the queued kWriteAll then sends that
    // profile to the mouse.
    context_.parts.store.SetActiveProfile(profile);
    std::string name;
    context_.parts.store.GetProfileName(profile, name);
    context_.parts.view.SetProfileTitle(name);
    Queue(task::kWriteAll);
}

void DeviceWorker::SetPendingMacro(int button_index) {
    context_.state.pending_button = button_index;
    // Only marks the macro; it is sent when a button write next runs.
    context_.state.macro_pending = true;
}

void DeviceWorker::SetCurrentLightEffect(int effect) {
    context_.state.light_effect = effect;
}

// Aligns the state with what the window shows, so a stage notification repeating it changes
// nothing.
void DeviceWorker::SetShownStages(int count, int selected) {
    context_.state.stage_count = count;
    context_.state.selected_stage = selected;
}

void DeviceWorker::ForgetReadDevices() {
    // Only sets the flag; nothing is queued here.
    context_.state.forget_reads = true;
}

}  // namespace tarnwick
