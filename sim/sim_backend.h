// SimBackend: a HidBackend of simulated mice, receivers and firmware endpoints, for tests and
// for running the program without hardware.
//
// How to use it
//   auto sim = std::make_shared<SimBackend>();       // vendor 0x1209, cable 0x5A01, receiver 0x5A02
//   SimMouseId mouse = sim->CreateMouse({.model_code = "M001", .sensor_code = 0x11});
//   SimDeviceId cable = sim->PlugCable(mouse);        // a composite USB device on the bus
//   SimDeviceId dongle = sim->PlugReceiver(mouse, /*link_up=*/true);
//   HidDeviceManager manager(sim);                    // the engine sees four interfaces per device
//   sim->SetLink(dongle, false);                      // 0xC0 link-down notification
//   sim->PressDpiButton(mouse);                       // 0xC2 stage notification
//   sim->MouseState(mouse)->dpi_raw_x[2];             // what the mouse holds now
//   sim->Writes();                                    // the reports written, in order (newest 16384)
//
// Devices. Every plugged device (cable mouse or receiver) is one composite USB device with
// four HID interfaces: 0 keyboard (usage page 1, usage 6), 1 mouse (1, 2), 2 the command
// collection (1, 0) and 3 the firmware collection (0xFFEF, 0). A cable device always reaches
// its mouse; a receiver reaches its mouse only while its link is up, and otherwise answers the
// info request (0x10) with link state 0 and stays silent to every other command. One mouse may
// be plugged by cable and paired with a receiver at the same time.
//
// Reports. The command collection answers each written request with one 64-byte reply
// (reply numbering: byte 0 command, byte 1 status, payload from byte 4); a read shorter
// than the report gets its first bytes. Malformed frames (bad checksum, sequence or length
// byte, values out of range) are answered with a non-zero status and change nothing. Input
// reports go to every handle open on the interface at that moment, as hidraw does: a
// report raised while nothing has the interface open is lost. The firmware collection checks
// every report and block (CRC-16/MODBUS) and rebuilds the image (Firmware()); after each
// accepted report it leaves one acknowledgement report (0x05 0x02 status) to read, keeping
// only the newest. Replies nobody read stay queued on the handle, as on real hardware: after
// an exchange gave up on busy replies, the late answer is the next report read.
//
// Paths. HidDeviceInfo::path is "sim:<device>:<interface>"; HotplugEvent::interface_path is
// the Windows form from FormatInterfacePath (".../HID#VID_1209&PID_5A01&MI_02#..."), and
// HotplugEvent::backend_path is what OpenPath takes.
//
// Faults, each armed for the next commands or writes of one device: busy replies before the
// real one, replies lost (command carried out), commands ignored (nothing carried out, no
// reply), failed writes, and removal of the device at a chosen write (the write itself is
// taken, then the device disappears: open handles fail, blocked reads return -1 at once).
//
// Threads. Every method may be called from any thread: one lock guards all state. Read
// waits on a condition variable (no polling) and wakes as soon as a report arrives or the
// device goes away. Each open device also has an input descriptor (an eventfd) that is readable
// exactly while a Read would not wait, so the engine's notification wait sleeps on the
// simulator as it does on hidraw. Hot-plug listeners are called on the thread that plugged or unplugged
// (or whose write triggered a removal), after the lock has been released, so a listener may
// call back into the backend (OpenPath, Enumerate, Plug, Unplug) but must not add or remove
// listeners.
// Nothing is delayed on purpose: answers are queued immediately.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "device/hid_backend.h"
#include "device/hotplug.h"
#include "sim/sim_firmware.h"
#include "sim/sim_mouse.h"

namespace tarnwick::sim {

using SimMouseId = int;
using SimDeviceId = int;

// Interface numbers of every simulated device.
inline constexpr int kSimKeyboardInterface = 0;
inline constexpr int kSimMouseInterface = 1;
inline constexpr int kSimCommandInterface = 2;
inline constexpr int kSimFirmwareInterface = 3;
inline constexpr int kSimInterfaceCount = 4;

// Made-up USB identities in the pid.codes test range; the catalogue uses the same.
inline constexpr std::uint16_t kSimVendorId = 0x1209;
inline constexpr std::uint16_t kSimCableProductId = 0x5A01;
inline constexpr std::uint16_t kSimReceiverProductId = 0x5A02;

// The USB identity a device shows on the bus.
struct SimUsbIdentity {
    std::uint16_t vendor_id = kSimVendorId;
    std::uint16_t product_id = 0;           // 0: the backend's default for the kind of device
    std::uint16_t release_number = 0x0105;  // bcdDevice, shown as the device version
    std::string product_string;             // empty: a default text
};

// One write as the backend received it.
struct SimWrite {
    SimDeviceId device = 0;
    int interface_number = 0;
    std::vector<std::uint8_t> bytes;  // exactly the written bytes
    bool delivered = false;           // false when the write failed (fault or removed device)
};

// Told what the simulated devices take, on the thread that wrote, pressed or set, after the
// backend's lock was released: a listener may read the backend but must not add or remove
// listeners. Removing one waits until a call to it in progress has returned.
class SimListener {
  public:
    virtual ~SimListener() = default;
    // A report was written to a device (SimWrite::delivered is false for a failed write).
    virtual void OnSimWrite(const SimWrite& /*write*/) {}
    // What a mouse holds changed: an accepted command, its DPI button or SetMouseState.
    virtual void OnMouseChanged(SimMouseId /*mouse*/) {}
};

class SimBackend final : public HidBackend {
  public:
    explicit SimBackend(std::uint16_t vendor_id = kSimVendorId,
                        std::uint16_t cable_product_id = kSimCableProductId,
                        std::uint16_t receiver_product_id = kSimReceiverProductId);
    ~SimBackend() override;
    SimBackend(const SimBackend&) = delete;
    SimBackend& operator=(const SimBackend&) = delete;

    // HidBackend. Init always succeeds; Enumerate lists the plugged devices in plug order,
    // four interfaces each; OpenPath fails for unknown or unplugged paths.
    bool Init() override;
    std::vector<HidDeviceInfo> Enumerate() override;
    std::unique_ptr<HidDevice> OpenPath(const std::string& path) override;
    // As OpenPath; an unknown or unplugged path is kGone, a refusal armed below its error.
    HidOpenResult Open(const std::string& path) override;

    // Mice exist apart from the bus; plug them by cable or pair them with a receiver.
    SimMouseId CreateMouse(const SimMouseConfig& config);
    // Puts a device on the bus and raises one arrival event per interface. Returns -1 for an
    // unknown mouse (a receiver may be given -1: no mouse paired).
    SimDeviceId PlugCable(SimMouseId mouse, SimUsbIdentity identity = {});
    SimDeviceId PlugReceiver(SimMouseId mouse, bool link_up, SimUsbIdentity identity = {});
    // Takes a device off the bus (removal event per interface); false when it was not plugged.
    bool Unplug(SimDeviceId device);
    bool IsPlugged(SimDeviceId device) const;

    // Receiver link to its mouse. With `notify`, the receiver sends 0xC0 (byte 1 = 1 or 0,
    // bytes 2 and 3 = battery A and B, zero when the link is down).
    bool SetLink(SimDeviceId receiver, bool up, bool notify = true);
    // The DPI button: next stage on the mouse, 0xC2 on every device that reaches it.
    bool PressDpiButton(SimMouseId mouse);
    // Any input report, e.g. an unknown notification, on one interface of a device.
    bool SendInputReport(SimDeviceId device, int interface_number, const std::vector<std::uint8_t>& report);

    // Faults of one device.
    void InjectBusyReplies(SimDeviceId device, int busy_reports, int commands = 1);
    void InjectLostReplies(SimDeviceId device, int commands);
    // The next `commands` commands each get one unrelated report (another report code, status
    // byte 0) on the command interface ahead of their reply.
    void InjectStrayReports(SimDeviceId device, int commands);
    void InjectIgnoredCommands(SimDeviceId device, int commands);
    void InjectWriteFailures(SimDeviceId device, int interface_number, int writes);
    // The `nth_write` next write (1 = the very next) on that interface is taken and the
    // device is then removed.
    void RemoveOnWrite(SimDeviceId device, int interface_number, int nth_write);
    // Every open of the device's interfaces fails with `error` (as a node without permission or
    // held by another program would) until armed again with HidOpenError::kNone.
    void RefuseOpen(SimDeviceId device, HidOpenError error);

    // Inspection and set-up of what a mouse holds.
    std::optional<SimMouseState> MouseState(SimMouseId mouse) const;
    std::optional<SimMouseConfig> MouseConfig(SimMouseId mouse) const;
    bool SetMouseState(SimMouseId mouse, const SimMouseState& state);
    bool SetBattery(SimMouseId mouse, std::uint8_t battery_a, std::uint8_t battery_b);
    int RejectedFrames(SimMouseId mouse) const;
    // The newest writes (at most 16384, so a long session does not grow without end), in order.
    std::vector<SimWrite> Writes() const;
    void ClearWrites();
    // The firmware endpoint of a device (kept after it was unplugged).
    SimFirmwareState Firmware(SimDeviceId device) const;
    std::string BackendPath(SimDeviceId device, int interface_number) const;
    std::string InterfacePath(SimDeviceId device, int interface_number) const;
    int OpenHandleCount(SimDeviceId device) const;

    void AddListener(HotplugListener* listener);
    void RemoveListener(HotplugListener* listener);
    void AddSimListener(SimListener* listener);
    void RemoveSimListener(SimListener* listener);

    struct Core;  // shared with the open handles, which may outlive the backend

  private:
    std::shared_ptr<Core> core_;
};

}  // namespace tarnwick::sim
