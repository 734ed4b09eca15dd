// The pause the transport takes between attempts. The program sleeps for real; tests and
// benchmarks pass their own function so that prescribed pauses can be recorded instead of waited.
// Thread rules: a SleepFunction is called on the thread doing the I/O and must be safe there.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace tarnwick {

using SleepFunction = std::function<void(std::chrono::milliseconds)>;

inline SleepFunction RealSleep() {
    return [](std::chrono::milliseconds duration) { std::this_thread::sleep_for(duration); };
}

}  // namespace tarnwick
