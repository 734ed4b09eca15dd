/*
 * Wraps another HidBackend so that each device it opens passes writes through an optional hook and
 * forwards every other call unchanged. Init and enumeration go straight to the inner backend.
 */
#include "device/forwarding_backend.h"

namespace tarnwick {
namespace {

class ForwardingDevice final : public HidDevice {
  public:
    ForwardingDevice(std::unique_ptr<HidDevice> inner, WriteHook before_write)
        : inner_(std::move(inner)), before_write_(std::move(before_write)) {}

    int Write(const std::uint8_t* data, std::size_t length) override {
        // A held-back write returns the full length, so the caller sees success although the inner
        // device got nothing.
        if (before_write_ && !before_write_(data, length)) return static_cast<int>(length);
        return inner_->Write(data, length);
    }
    int Read(std::uint8_t* buffer, std::size_t length, int timeout_ms) override {
        return inner_->Read(buffer, length, timeout_ms);
    }
    std::string ProductString() override { return inner_->ProductString(); }
    int InputDescriptor() const override { return inner_->InputDescriptor(); }
    std::string LastError() const override { return inner_->LastError(); }

  private:
    std::unique_ptr<HidDevice> inner_;
    WriteHook before_write_;
};

}  // namespace

ForwardingBackend::ForwardingBackend(std::shared_ptr<HidBackend> inner, WriteHook before_write)
    : inner_(std::move(inner)), before_write_(std::move(before_write)) {}

std::shared_ptr<HidBackend> ForwardingBackend::Borrow(HidBackend& inner) {
    // Because of the no-op deleter, the returned pointer never frees inner; the caller must keep
    // it alive meanwhile.
    return std::shared_ptr<HidBackend>(&inner, [](HidBackend*) {});
}

std::unique_ptr<HidDevice> ForwardingBackend::OpenPath(const std::string& path) {
    std::unique_ptr<HidDevice> device = inner_->OpenPath(path);
    // A failed open stays null rather than being wrapped.
    if (!device) return device;
    return std::make_unique<ForwardingDevice>(std::move(device), before_write_);
}

}  // namespace tarnwick
