// EventFd: a Linux eventfd that another thread sets to wake a poll(), and WaitReadable, the
// poll() over several descriptors that the notification wait is built on. The wait is
// event-driven: it blocks until a descriptor is readable (or reports an error) and never wakes
// on a timer of its own.
// Thread rules: Set may be called from any thread; Clear and WaitReadable by the waiting thread.
#pragma once

#include <span>

namespace tarnwick {

class EventFd {
  public:
    // Not set at first. descriptor() is -1 when the system refused one (then nothing wakes).
    EventFd();
    ~EventFd();
    EventFd(const EventFd&) = delete;
    EventFd& operator=(const EventFd&) = delete;

    // Makes the descriptor readable until Clear. Setting it twice is the same as once.
    void Set();
    // Makes it unreadable again; true when it was set.
    bool Clear();
    int descriptor() const { return fd_; }

  private:
    int fd_ = -1;
};

// Result of WaitReadable when nothing became readable within the time-out.
inline constexpr int kWaitTimedOut = -1;
// Result when poll() itself failed (for example a descriptor was invalid).
inline constexpr int kWaitFailed = -2;

// Blocks until one of `descriptors` is readable or hung up, or `timeout_ms` passes (-1: no limit).
// Returns the index of the first such descriptor, kWaitTimedOut or kWaitFailed. Negative entries
// are skipped. An interrupted poll() is resumed with the time that is left.
int WaitReadable(std::span<const int> descriptors, int timeout_ms);

}  // namespace tarnwick
