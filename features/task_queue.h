// TaskQueue: how the feature code asks the device worker for work. The worker's queue implements
// it; tests record the calls. Queue() may be called from any thread (the queue locks each push).
#pragma once

namespace tarnwick {

// Task code: write every setting of the active profile to the mouse and refresh the pages.
inline constexpr int kTaskWriteAllSettings = 5;

class TaskQueue {
  public:
    virtual ~TaskQueue() = default;
    // Appends `task` to the worker's queue.
    virtual void Queue(int task) = 0;
};

}  // namespace tarnwick
