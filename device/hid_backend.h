// The HID access the program needs, behind one interface with three implementations: hidraw
// (real hardware, the default, hidraw_backend.h), hidapi (real hardware, hidapi_backend.h) and
// the simulator (sim/). Methods may block only where their comment says so; none throws.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tarnwick {

// One HID interface (one top-level collection) as enumeration reports it.
struct HidDeviceInfo {
    std::string path;  // what OpenPath takes
    std::uint16_t vendor_id = 0;
    std::uint16_t product_id = 0;
    std::uint16_t release_number = 0;  // USB bcdDevice
    std::uint16_t usage_page = 0;      // of the top-level collection
    std::uint16_t usage = 0;
    int interface_number = -1;  // USB interface number, -1 when unknown
};

// An open HID interface. Closed when the object is destroyed.
class HidDevice {
  public:
    virtual ~HidDevice() = default;
    // Writes one output report (byte 0 is the report number). Returns the number of
    // bytes written, or -1 on failure. Does not wait for the device to answer.
    virtual int Write(const std::uint8_t* data, std::size_t length) = 0;
    // Reads one input report into `buffer`, waiting at most `timeout_ms` (blocks up to
    // that long). Returns the number of bytes read, 0 on time-out, -1 on failure.
    virtual int Read(std::uint8_t* buffer, std::size_t length, int timeout_ms) = 0;
    // The HID product string as UTF-8; empty when it cannot be read.
    virtual std::string ProductString() = 0;
    // A descriptor that poll() reports readable (or hung up) while an input report waits to be
    // read or the interface is gone, so a waiter can sleep until the device speaks. -1 when the
    // backend has none: then reports can only be waited for by reading. Valid while open.
    virtual int InputDescriptor() const { return -1; }
    // Why the last Write or Read failed, in the system's words; empty when unknown.
    virtual std::string LastError() const { return {}; }
};

class HidBackend {
  public:
    virtual ~HidBackend() = default;
    // Prepares the library; true when ready. Safe to call again after a failure.
    virtual bool Init() = 0;
    // Every HID interface present, in the backend's order. Does not open anything.
    virtual std::vector<HidDeviceInfo> Enumerate() = 0;
    // Opens an interface by its path; null when it cannot be opened.
    virtual std::unique_ptr<HidDevice> OpenPath(const std::string& path) = 0;
};

}  // namespace tarnwick
