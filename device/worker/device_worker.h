// DeviceWorker: the thread that carries out every exchange with the mouse. The windows queue
// task codes (device_task.h); the worker runs one task per step, strictly in queue order, and
// waits for the device's notification reports while the queue is empty and polling is enabled.
// With nothing to do it sleeps: on its condition variable, or in the transport's notification
// wait, which a report, a queued task or Stop ends. Nothing in its loop is periodic; the only
// timed pause is the one between two tasks.
//
// It can also run on the caller's thread: RunTask / RunUntilIdle / PollOnce carry work out
// synchronously (the command-line tool and the tests); do not mix that with a started thread.
//
// Thread rules: Queue, Start, Stop and the window-side calls (OnDeviceChange, PickDevice,
// SwitchProfile, the Set... calls) may be called from the window thread; everything else runs
// on the worker. The DeviceView is called from the worker thread.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "device/hotplug.h"
#include "device/worker/device_discovery.h"
#include "device/worker/mouse_writer.h"
#include "device/worker/state_reader.h"
#include "device/worker/worker_context.h"
#include "features/task_queue.h"

namespace tarnwick {

// The pause between two steps of the worker thread.
inline constexpr auto kWorkerPeriod = std::chrono::milliseconds(2);
// How long Stop waits for the thread to end.
inline constexpr auto kWorkerStopWait = std::chrono::milliseconds(1000);

enum class PickResult { NotOnline, Entered };

// How long one notification poll may wait: the transport's 100 ms read (callers on their own
// thread), or until a report, a queued task or Stop (the worker thread).
enum class PollWait { Timed, UntilEvent };

class DeviceWorker final : public TaskQueue {
  public:
    explicit DeviceWorker(WorkerParts parts);
    // Stops the thread and waits until it has ended.
    ~DeviceWorker() override;
    DeviceWorker(const DeviceWorker&) = delete;
    DeviceWorker& operator=(const DeviceWorker&) = delete;

    // Appends a task and wakes the worker (also out of a notification read). Any thread.
    void Queue(int task) override;

    // Starts the thread; does nothing when it already runs.
    void Start();
    // Asks the thread to end and waits for it at most 1000 ms; true when it has ended.
    bool Stop();
    bool IsRunning() const;

    // ---- On the caller's thread ----
    // One step: the first queued task, or one notification poll when the queue is empty and
    // polling is enabled. False when there was nothing to do.
    bool RunStep();
    // Takes every queued task in order until the queue is empty (no polling).
    void RunUntilIdle();
    // Carries out one task now, without queueing it.
    void RunTask(int task);
    // One notification read and its handling.
    void PollOnce(PollWait wait = PollWait::Timed);

    // ---- Window thread ----
    // A hot-plug event: queues task 2 or 3 when it is one of ours.
    void OnDeviceChange(const HotplugEvent& event, const InterfaceProbe& probe);
    // The user clicked a device in the list.
    PickResult PickDevice(int device_type);
    // Message 1705 with 0: the profile becomes active in the window and the store, its name the
    // title, and task 5 writes it to the mouse.
    void SwitchProfile(ProfileId profile);
    // A macro was assigned to a button: the next task 6 sends it first.
    void SetPendingMacro(int button_index);
    // What the pages last showed (the worker compares notifications against these).
    void SetCurrentLightEffect(int effect);
    void SetShownStages(int count, int selected);
    // The settings page's factory reset empties the read-once set.
    void ForgetReadDevices();

    WorkerContext& context() { return context_; }
    std::size_t QueuedTasks() const;
    // Waits at most `cap` until the started thread has finished every task queued so far (an
    // empty queue alone may still have the last task running); true when it has. Any thread
    // but the worker's.
    bool WaitIdle(std::chrono::milliseconds cap);

  private:
    bool PopTask(int& task);
    void ThreadMain();
    void ReadAfterSelection(int pause_ms);
    void ReadAfterRemoval();
    void ReadPickedDevice();
    bool FinishRead(bool ok, const char* failure_text, bool with_mode);
    void RunUpdateTask(int task);
    void HandleStageNotification(std::uint8_t stages);
    void HandleLinkNotification(const std::uint8_t* report, int device_type);
    void ReadAfterReconnect();

    WorkerContext context_;
    StateReader reader_;
    MouseWriter writer_;
    DeviceDiscovery discovery_;

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable finished_;
    std::condition_variable idle_;
    bool task_running_ = false;
    std::deque<int> queue_;
    std::atomic<int> picked_type_{0};  // the model kLoadPickedModel loads
    bool running_ = false;
    bool finished_flag_ = true;
    std::thread thread_;
};

}  // namespace tarnwick
