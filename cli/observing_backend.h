// ObservingBackend: a HidBackend wrapper that remembers, for every command written to a
// command collection, whether the mouse answered and with which status, so the command-line
// tool can say which command the mouse refused and what it replied. The engine itself only
// logs a failed exchange.
//
// Thread rules: the tool runs the worker on its own thread; the log takes a lock anyway because
// the backend's handles may be used from any thread.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "device/hid_backend.h"

namespace tarnwick::cli {

// One command exchange as the transport saw it.
struct ExchangeRecord {
    std::uint8_t command = 0;
    bool answered = false;    // some reply arrived
    std::uint8_t status = 0;  // status byte of the last reply read
    bool accepted() const { return answered && status == 0; }
};

class ExchangeLog {
  public:
    void StartExchange(std::uint8_t command);
    void AddReply(const std::uint8_t* reply, int length);
    std::vector<ExchangeRecord> Records() const;
    void Clear();

  private:
    mutable std::mutex mutex_;
    std::vector<ExchangeRecord> records_;
};

class ObservingBackend final : public HidBackend {
  public:
    ObservingBackend(std::shared_ptr<HidBackend> inner, std::shared_ptr<ExchangeLog> log)
        : inner_(std::move(inner)), log_(std::move(log)) {}

    bool Init() override { return inner_->Init(); }
    std::vector<HidDeviceInfo> Enumerate() override;
    std::unique_ptr<HidDevice> OpenPath(const std::string& path) override;
    // Keeps the inner backend's reason for a refused open.
    HidOpenResult Open(const std::string& path) override;

  private:
    std::shared_ptr<HidBackend> inner_;
    std::shared_ptr<ExchangeLog> log_;
    std::mutex mutex_;
    std::set<std::string> command_paths_;  // paths that carry a command collection
};

// "0x%02X" of a command code.
std::string CommandCodeText(std::uint8_t command);

// A readable line for a failed exchange: "did not answer command 0x03" or "refused command 0x03
// (reply status 0x04)".
std::string DescribeFailure(const ExchangeRecord& record);

}  // namespace tarnwick::cli
