// ForwardingBackend: a HidBackend that hands every call to another backend, with one hook that
// can look at each write and hold it back. Tests and benchmarks use it to stand between the
// engine and the simulator (drop a command, time the first byte on the wire) without writing
// a decorator of their own. Devices it opens forward everything, their input descriptor included,
// so the engine's notification wait still sleeps on the inner backend.
// Thread rules: those of the inner backend; the hook runs on the writing thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "device/hid_backend.h"

namespace tarnwick {

// Sees every write before it reaches the inner device; false keeps it back (the write then
// reports success without reaching the device, as a request lost on the way would).
using WriteHook = std::function<bool(const std::uint8_t* data, std::size_t length)>;

class ForwardingBackend final : public HidBackend {
  public:
    ForwardingBackend(std::shared_ptr<HidBackend> inner, WriteHook before_write = nullptr);
    // A backend that someone else owns and keeps alive longer than this one.
    static std::shared_ptr<HidBackend> Borrow(HidBackend& inner);

    bool Init() override { return inner_->Init(); }
    std::vector<HidDeviceInfo> Enumerate() override { return inner_->Enumerate(); }
    std::unique_ptr<HidDevice> OpenPath(const std::string& path) override;

  private:
    std::shared_ptr<HidBackend> inner_;
    WriteHook before_write_;
};

}  // namespace tarnwick
