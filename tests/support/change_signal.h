// ChangeSignal: lets a test thread sleep until something it watches may have changed, instead of
// looking again after a fixed time. Whatever changes the watched state calls Notify afterwards
// (any thread); WaitFor checks its condition again after each Notify, with a generous cap.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

namespace tarnwick::testing {

class ChangeSignal {
  public:
    void Notify() {
        {
            std::lock_guard guard(mutex_);
            ++changes_;
        }
        changed_.notify_all();
    }

    // True once `done` holds. `done` runs without the signal's lock (it may take the locks of
    // whatever notifies); a change notified while it runs makes it run again.
    bool WaitFor(const std::function<bool()>& done,
                 std::chrono::milliseconds cap = std::chrono::seconds(20)) {
        const auto deadline = std::chrono::steady_clock::now() + cap;
        std::unique_lock lock(mutex_);
        for (;;) {
            const long seen = changes_;
            lock.unlock();
            if (done()) return true;
            lock.lock();
            if (!changed_.wait_until(lock, deadline, [&] { return changes_ != seen; })) break;
        }
        lock.unlock();
        return done();
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    long changes_ = 0;
};

}  // namespace tarnwick::testing
