/*
 * Wraps a HidBackend so that devices opened on command-collection paths record each exchange in a
 * shared ExchangeLog. Enumerate notes which paths carry the command usage page and usage, and
 * OpenPath wraps a device only if that path appeared in an earlier Enumerate through this object.
 * The wrapper starts a new log record on each Write that reaches the command byte, and fills in
 * the newest record on each Read that returns data. Every other call passes straight through to
 * the inner device.
 */
#include "cli/observing_backend.h"

#include <cstdio>

#include "device/hid_constants.h"

namespace tarnwick::cli {
namespace {

class ObservedDevice final : public HidDevice {
  public:
    ObservedDevice(std::unique_ptr<HidDevice> inner, std::shared_ptr<ExchangeLog> log)
        : inner_(std::move(inner)), log_(std::move(log)) {}

    int Write(const std::uint8_t* data, std::size_t length) override {
        // A write no longer than kCommandOffset starts no record, so a reply read after it updates
        // the previous command's record.
        if (length > kCommandOffset) log_->StartExchange(data[kCommandOffset]);
        return inner_->Write(data, length);
    }
    int Read(std::uint8_t* buffer, std::size_t length, int timeout_ms) override {
        const int result = inner_->Read(buffer, length, timeout_ms);
        // Reads that time out or fail return 0 or less and leave the record unanswered.
        if (result > 0) log_->AddReply(buffer, result);
        return result;
    }
    std::string ProductString() override { return inner_->ProductString(); }
    int InputDescriptor() const override { return inner_->InputDescriptor(); }
    std::string LastError() const override { return inner_->LastError(); }

  private:
    std::unique_ptr<HidDevice> inner_;
    std::shared_ptr<ExchangeLog> log_;
};

}  // namespace

void ExchangeLog::StartExchange(std::uint8_t command) {
    std::lock_guard guard(mutex_);
    records_.push_back({command, false, 0});
}

void ExchangeLog::AddReply(const std::uint8_t* reply, int length) {
    std::lock_guard guard(mutex_);
    // A reply too short to hold the status byte is ignored. When one command gets several replies,
    // the status of the last one is kept.
    if (records_.empty() || length <= static_cast<int>(kReplyStatusOffset)) return;
    records_.back().answered = true;
    records_.back().status = reply[kReplyStatusOffset];
}

std::vector<ExchangeRecord> ExchangeLog::Records() const {
    std::lock_guard guard(mutex_);
    // Returns a copy, so callers can inspect the records without holding the lock.
    return records_;
}

void ExchangeLog::Clear() {
    std::lock_guard guard(mutex_);
    records_.clear();
}

std::vector<HidDeviceInfo> ObservingBackend::Enumerate() {
    // The inner enumeration runs outside the lock. Paths are only ever added to the set, never
    // removed.
    std::vector<HidDeviceInfo> found = inner_->Enumerate();
    std::lock_guard guard(mutex_);
    for (const HidDeviceInfo& info : found) {
        if (info.usage_page == kCommandUsagePage && info.usage == kCommandUsage)
            command_paths_.insert(info.path);
    }
    return found;
}

std::unique_ptr<HidDevice> ObservingBackend::OpenPath(const std::string& path) {
    std::unique_ptr<HidDevice> device = inner_->OpenPath(path);
    if (!device) return device;
    bool command = false;
    {
        std::lock_guard guard(mutex_);
        // A path seen on an earlier enumeration stays marked even if later ones no longer list it.
        command = command_paths_.count(path) > 0;
    }
    // Only command collections are watched; firmware blocks have their own acknowledgements.
    if (!command) return device;
    return std::make_unique<ObservedDevice>(std::move(device), log_);
}

// Formats 3 as "0x03" and 255 as "0xFF". The four characters plus the terminator fit in 8 bytes.
std::string CommandCodeText(std::uint8_t command) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", command);
    return text;
}

std::string DescribeFailure(const ExchangeRecord& record) {
    if (!record.answered) return "the mouse did not answer command " + CommandCodeText(record.command);
    // The mouse's status numbers have no documented meanings beyond 0 (accepted): show the number.
    return "the mouse refused command " + CommandCodeText(record.command) + " (reply status " +
           CommandCodeText(record.status) + ")";
}

}  // namespace tarnwick::cli
