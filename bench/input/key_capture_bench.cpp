// Latency of the X11 key capture: from a key typed through XTest to the decoded event in the
// sink on the window thread. Needs an X display: run it under xvfb-run -a. Reports the median
// of every key of the run (median_ms) besides Google Benchmark's mean.
#include <benchmark/benchmark.h>
#include <linux/input-event-codes.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "facette/testing.h"
#include "platform/x11/x11_raw_keys.h"
#include "ui/input/x11_key_capture.h"
#include "ui/input/x_injector.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kWaitCapMs = 2000;

void BM_XTestKeyToWindowThread(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("needs an X display (run under xvfb-run -a)");
        return;
    }
    DUI::Testing::EnsureApplication();
    tarnwick::testing::XInjector injector;
    injector.FocusOwnWindow();
    tarnwick::ui::X11KeyCapture capture(tarnwick::platform::X11RawKeys::Open());
    int delivered = 0;
    capture.Start(nullptr, tarnwick::ui::KeyCapture::kModeRecord,
                  [&](const tarnwick::keys::RawKeyEvent&) { ++delivered; });
    std::vector<double> samples;
    bool press = true;
    for (auto _ : state) {
        const int before = delivered;
        const Clock::time_point sent = Clock::now();
        press ? injector.Press(KEY_A) : injector.Release(KEY_A);
        press = !press;
        while (delivered == before && Clock::now() - sent < std::chrono::milliseconds(kWaitCapMs))
            DUI::Testing::ProcessEvents(0);
        samples.push_back(std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
    }
    if (!press) injector.Release(KEY_A);
    capture.End(nullptr);
    std::sort(samples.begin(), samples.end());
    if (!samples.empty()) state.counters["median_ms"] = samples[samples.size() / 2];
    state.counters["lost"] = static_cast<double>(samples.size()) - delivered;
}
BENCHMARK(BM_XTestKeyToWindowThread)->Unit(benchmark::kMillisecond)->Iterations(400);

}  // namespace
