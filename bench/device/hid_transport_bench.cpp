// Cost of the transport itself: one command exchange and a 64 KiB firmware transfer against a
// device that answers at once, so any time beyond the prescribed pauses is the program's own.
#include <benchmark/benchmark.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "device/firmware_transfer.h"
#include "device/hid_device_manager.h"

namespace tarnwick {
namespace {

constexpr std::uint16_t kVid = 0x1209;
constexpr std::uint16_t kPid = 0x5A01;
constexpr int kType = 7;

// Accepts every write and answers every read at once with an accepted reply of the same code.
class InstantDevice final : public HidDevice {
  public:
    int Write(const std::uint8_t* data, std::size_t length) override {
        last_code_ = length > 1 ? data[1] : 0;
        return static_cast<int>(length);
    }
    int Read(std::uint8_t* buffer, std::size_t length, int) override {
        std::memset(buffer, 0, length);
        buffer[0] = last_code_;
        if (length > 7) std::memcpy(buffer + 4, "BNCH", 4);
        return static_cast<int>(length);
    }
    std::string ProductString() override { return "Bench Mouse"; }

  private:
    std::uint8_t last_code_ = 0;
};

class InstantBackend final : public HidBackend {
  public:
    bool Init() override { return true; }
    std::vector<HidDeviceInfo> Enumerate() override {
        HidDeviceInfo command{"/bench/0", kVid, kPid, 0x0100, kCommandUsagePage, kCommandUsage, 0};
        HidDeviceInfo update{"/bench/1", kVid, kPid, 0x0100, kUpdateUsagePage, kUpdateUsage, 1};
        return {command, update};
    }
    std::unique_ptr<HidDevice> OpenPath(const std::string&) override {
        return std::make_unique<InstantDevice>();
    }
};

std::unique_ptr<HidDeviceManager> MakeManager() {
    auto manager = std::make_unique<HidDeviceManager>(std::make_unique<InstantBackend>());
    manager->RegisterIdentity({kVid, kPid, "", kType, kModeDirect, "BNCH"});
    manager->Enumerate();
    manager->SetOpen(true);
    manager->SetCurrentType(kType);
    return manager;
}

void BM_SendCommand(benchmark::State& state) {
    auto manager = MakeManager();
    std::array<std::uint8_t, kLongReportLength> frame{};
    for (auto _ : state) {
        frame.fill(0);
        frame[1] = 0x03;
        frame[3] = 0x01;
        frame[4] = 0x0D;
        const bool ok = manager->SendCommand(frame, kShortReportLength).ok();
        benchmark::DoNotOptimize(ok);
        if (!ok) state.SkipWithError("exchange failed");
    }
}
BENCHMARK(BM_SendCommand)->Repetitions(10)->ReportAggregatesOnly(true);

void RunTransfer(benchmark::State& state, SleepFunction sleep) {
    auto manager = MakeManager();
    if (!manager->OpenUpdateInterface(kVid, kPid)) state.SkipWithError("no update interface");
    std::vector<std::uint8_t> image(64 * 1024);
    for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<std::uint8_t>(i * 31);
    for (auto _ : state) {
        const auto result = TransferFirmware(*manager, image, nullptr, sleep);
        if (!result.ended) state.SkipWithError("transfer failed");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * image.size()));
}

// With the real 10 ms pauses after the first two data reports (20 ms prescribed in all).
void BM_FirmwareTransfer64KiB(benchmark::State& state) {
    RunTransfer(state, RealSleep());
}
BENCHMARK(BM_FirmwareTransfer64KiB)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

// The same without the pauses: what the transport itself costs.
void BM_FirmwareTransfer64KiBNoPauses(benchmark::State& state) {
    RunTransfer(state, [](std::chrono::milliseconds) {});
}
BENCHMARK(BM_FirmwareTransfer64KiBNoPauses)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

// Answers the info request, then stays silent: every read waits its full time-out.
class SilentDevice final : public HidDevice {
  public:
    int Write(const std::uint8_t* data, std::size_t length) override {
        info_pending_ = length > 1 && data[1] == kDeviceInfoRequest;
        return static_cast<int>(length);
    }
    int Read(std::uint8_t* buffer, std::size_t length, int timeout_ms) override {
        if (info_pending_ && length > 7) {
            info_pending_ = false;
            std::memset(buffer, 0, length);
            std::memcpy(buffer + 4, "BNCH", 4);
            return static_cast<int>(length);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(timeout_ms));
        return 0;
    }
    std::string ProductString() override { return "Bench Mouse"; }

  private:
    bool info_pending_ = false;
};

class SilentBackend final : public HidBackend {
  public:
    bool Init() override { return true; }
    std::vector<HidDeviceInfo> Enumerate() override {
        return {HidDeviceInfo{"/bench/0", kVid, kPid, 0x0100, kCommandUsagePage, kCommandUsage, 0}};
    }
    std::unique_ptr<HidDevice> OpenPath(const std::string&) override {
        return std::make_unique<SilentDevice>();
    }
};

// From WakeNotificationRead on another thread until the polling ReadNotification has returned:
// the delay a queued task sees before the worker can send it.
void BM_NotificationWakeLatency(benchmark::State& state) {
    HidDeviceManager manager(std::make_unique<SilentBackend>());
    manager.RegisterIdentity({kVid, kPid, "", kType, kModeDirect, "BNCH"});
    manager.Enumerate();
    manager.SetOpen(true);
    manager.SetCurrentType(kType);
    std::atomic<bool> stop{false};
    std::atomic<long> returns{0};
    std::thread poller([&] {
        std::array<std::uint8_t, kLongReportLength> buffer{};
        int type = 0;
        while (!stop.load()) {
            manager.ReadNotification(buffer, type);
            returns.fetch_add(1);
        }
    });
    for (auto _ : state) {
        std::this_thread::sleep_for(std::chrono::milliseconds(7));  // somewhere inside a 100 ms wait
        const long before = returns.load();
        const auto start = std::chrono::steady_clock::now();
        manager.WakeNotificationRead();
        while (returns.load() == before) std::this_thread::yield();
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    stop.store(true);
    manager.WakeNotificationRead();
    poller.join();
}
BENCHMARK(BM_NotificationWakeLatency)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(50)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace tarnwick
