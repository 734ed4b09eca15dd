// A scripted HidBackend for the transport tests: each interface records what is written to it
// and plays queued read results (bytes, a time-out or a failure). Single-threaded use only.
#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "device/hid_backend.h"

namespace tarnwick::testing {

// What one Read call returns: the bytes (empty = time-out) or a failure.
struct FakeRead {
    std::vector<std::uint8_t> bytes;
    bool fail = false;
};

// The shared state of one interface, kept by the test and by every device opened on it.
struct FakeScript {
    std::vector<std::vector<std::uint8_t>> writes;
    std::deque<int> write_results;  // scripted results; when empty, writes succeed
    std::deque<FakeRead> reads;     // when empty, a read times out
    std::vector<int> read_timeouts;
    std::vector<std::size_t> read_lengths;
    std::string product = "Fake Mouse";
    std::string last_error;  // what LastError reports
    int opens = 0;
    int closes = 0;
    // Called after each successful write (e.g. to queue the device's answer).
    std::function<void(FakeScript&, const std::vector<std::uint8_t>&)> on_write;
    // Called before each read (e.g. to wake the reader).
    std::function<void()> on_read;

    void QueueRead(std::vector<std::uint8_t> bytes) { reads.push_back({std::move(bytes), false}); }
    void QueueTimeout() { reads.push_back({}); }
    void QueueFailure() { reads.push_back({{}, true}); }
};

class FakeHidDevice final : public HidDevice {
  public:
    explicit FakeHidDevice(std::shared_ptr<FakeScript> script) : script_(std::move(script)) {
        ++script_->opens;
    }
    ~FakeHidDevice() override { ++script_->closes; }

    int Write(const std::uint8_t* data, std::size_t length) override {
        std::vector<std::uint8_t> bytes(data, data + length);
        script_->writes.push_back(bytes);
        int result = static_cast<int>(length);
        if (!script_->write_results.empty()) {
            result = script_->write_results.front();
            script_->write_results.pop_front();
        }
        if (result >= 0 && script_->on_write) script_->on_write(*script_, bytes);
        return result;
    }

    int Read(std::uint8_t* buffer, std::size_t length, int timeout_ms) override {
        script_->read_timeouts.push_back(timeout_ms);
        script_->read_lengths.push_back(length);
        if (script_->on_read) script_->on_read();
        if (script_->reads.empty()) return 0;
        FakeRead next = std::move(script_->reads.front());
        script_->reads.pop_front();
        if (next.fail) return -1;
        const std::size_t count = std::min(length, next.bytes.size());
        std::copy_n(next.bytes.begin(), count, buffer);
        return static_cast<int>(count);
    }

    std::string ProductString() override { return script_->product; }
    std::string LastError() const override { return script_->last_error; }

  private:
    std::shared_ptr<FakeScript> script_;
};

class FakeHidBackend final : public HidBackend {
  public:
    struct Interface {
        HidDeviceInfo info;
        std::shared_ptr<FakeScript> script;
        bool openable = true;
    };

    // Adds an interface and returns its script.
    std::shared_ptr<FakeScript> Add(HidDeviceInfo info, bool openable = true) {
        auto script = std::make_shared<FakeScript>();
        interfaces.push_back({std::move(info), script, openable});
        return script;
    }

    bool Init() override {
        ++init_calls;
        return init_succeeds;
    }
    std::vector<HidDeviceInfo> Enumerate() override {
        std::vector<HidDeviceInfo> list;
        for (const Interface& entry : interfaces) list.push_back(entry.info);
        return list;
    }
    std::unique_ptr<HidDevice> OpenPath(const std::string& path) override {
        for (const Interface& entry : interfaces) {
            if (entry.info.path == path && entry.openable)
                return std::make_unique<FakeHidDevice>(entry.script);
        }
        return nullptr;
    }

    std::vector<Interface> interfaces;
    bool init_succeeds = true;
    int init_calls = 0;
};

}  // namespace tarnwick::testing
