/*
 * Wraps a non-blocking eventfd whose counter Set raises and Clear drains, so another thread can
 * wake a poll. WaitReadable polls a list of descriptors and maps the ready one back to its place
 * in the caller's list.
 */
#include "device/event_fd.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <vector>

namespace tarnwick {

EventFd::EventFd() : fd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

EventFd::~EventFd() {
    if (fd_ >= 0) close(fd_);
}

void EventFd::Set() {
    if (fd_ < 0) return;
    const std::uint64_t one = 1;
    // A full counter (never in practice) is still readable, which is all a waiter needs.
    [[maybe_unused]] const ssize_t written = write(fd_, &one, sizeof one);
}

bool EventFd::Clear() {
    if (fd_ < 0) return false;
    std::uint64_t count = 0;
    // One read returns and resets the whole counter, so several Sets clear at once. With the
    // counter at zero the non-blocking read fails and this returns false.
    return read(fd_, &count, sizeof count) == static_cast<ssize_t>(sizeof count) && count > 0;
}

int WaitReadable(std::span<const int> descriptors, int timeout_ms) {
    std::vector<pollfd> polled;
    std::vector<int> index_of;
    for (std::size_t i = 0; i < descriptors.size(); ++i) {
        if (descriptors[i] < 0) continue;
        polled.push_back(pollfd{descriptors[i], POLLIN, 0});
        // Negative entries are left out of polled, so index_of records each entry's original
        // index.
        index_of.push_back(static_cast<int>(i));
    }
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms < 0 ? 0 : timeout_ms);
    int wait_ms = timeout_ms;
    for (;;) {
        const int ready = poll(polled.data(), polled.size(), wait_ms);
        if (ready > 0) break;
        if (ready == 0) return kWaitTimedOut;
        if (errno != EINTR) return kWaitFailed;
        if (timeout_ms >= 0) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            // After an interrupt only the time left is waited. With a negative timeout_ms, wait_ms
            // stays negative, so poll keeps waiting without limit.
            wait_ms = left.count() > 0 ? static_cast<int>(left.count()) : 0;
        }
    }
    for (std::size_t i = 0; i < polled.size(); ++i) {
        if (polled[i].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) return index_of[i];
    }
    return kWaitTimedOut;
}

}  // namespace tarnwick
