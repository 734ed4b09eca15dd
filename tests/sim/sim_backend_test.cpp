/*
 * Drives the simulated HID backend directly with hand-written frames and checks what a host would
 * see. That covers four interfaces per plugged device, hotplug events, command replies and the
 * mouse state they change, and notifications. It also covers fault injection, listener callbacks,
 * input descriptors and use from several threads. The fixture creates one mouse with set factory
 * values, adds the Recorder before plugging the cable so the cable's arrivals are caught, and
 * opens the command interface. Replies are 64-byte reports: byte 0 echoes the command code, byte 1
 * is the status (0 when accepted), and the payload starts at byte 4.
 */
#include "sim/sim_backend.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "device/event_fd.h"

namespace tarnwick::sim {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A request frame written out by hand: 65 bytes, checksum over bytes 5..31.
Bytes Frame(std::uint8_t code, std::uint8_t sequence, std::uint8_t length, const Bytes& payload,
            std::size_t written = 33) {
    // Byte 0 stays 0; the code, sequence and length fields sit at bytes 1, 3 and 4, and the
    // payload starts at byte 5.
    Bytes frame(65, 0);
    frame[1] = code;
    frame[3] = sequence;
    frame[4] = length;
    for (std::size_t i = 0; i < payload.size(); ++i) frame[5 + i] = payload[i];
    unsigned sum = 0;
    // The checksum is the low byte of the sum of bytes 5..31: for payload {0x40} it is 0x40. The
    // length field at byte 4 is not summed.
    for (int i = 5; i < 32; ++i) sum += frame[i];
    frame[32] = static_cast<std::uint8_t>(sum);
    // Only the first `written` bytes are sent. The default 33 still takes in the checksum at byte
    // 32; 65 sends the whole frame.
    frame.resize(written);
    return frame;
}

Bytes ReadFrame(std::uint8_t code) {
    // A read request has sequence 0 and length 0, so its checksum is 0 as well.
    return Frame(code, 0, 0, {});
}

// Collects hotplug events as they are delivered.
class Recorder : public HotplugListener {
  public:
    void OnHotplug(const HotplugEvent& event) override {
        std::lock_guard<std::mutex> lock(mu);
        events.push_back(event);
    }
    std::vector<HotplugEvent> Take() {
        std::lock_guard<std::mutex> lock(mu);
        // The list is swapped out under the same lock OnHotplug takes, so each event is handed out
        // once.
        return std::exchange(events, {});
    }
    std::mutex mu;
    std::vector<HotplugEvent> events;
};

class SimBackendTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SimMouseConfig config;
        config.model_code = "M5A1";
        config.sensor_code = 0x26;
        config.rate_capability = 0x40;
        config.battery_a = 0x55;
        config.battery_b = 0x01;
        config.firmware_major = 0x02;
        config.firmware_minor = 0x07;
        // Six factory DPI values, the same for X and Y.
        config.factory.dpi_raw_x = config.factory.dpi_raw_y = {7, 15, 23, 31, 51, 60};
        config.factory.light_effect = 3;
        config.factory.light_colours[0] = 0x00FF00;
        mouse = sim.CreateMouse(config);
        // Added before PlugCable, so the cable's four arrival events are recorded.
        sim.AddListener(&recorder);
        cable = sim.PlugCable(mouse);
        port = sim.OpenPath(sim.BackendPath(cable, kSimCommandInterface));
        ASSERT_NE(port, nullptr);
    }

    // Writes a frame and returns the next report (empty when none came within 50 ms).
    Bytes Exchange(HidDevice& device, const Bytes& frame, std::size_t read_length = 65) {
        // A short write fails the current test, but the read still runs.
        EXPECT_EQ(device.Write(frame.data(), frame.size()), static_cast<int>(frame.size()));
        return ReadOne(device, read_length);
    }
    Bytes ReadOne(HidDevice& device, std::size_t length = 65, int timeout_ms = 50) {
        // Filled with 0xEE so unset bytes are not mistaken for zeros; the buffer is then cut to
        // the length read.
        Bytes buffer(length, 0xEE);
        const int n = device.Read(buffer.data(), buffer.size(), timeout_ms);
        // A timeout (0) or an error (-1) gives an empty result.
        buffer.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
        return buffer;
    }

    SimBackend sim;
    Recorder recorder;
    SimMouseId mouse = 0;
    SimDeviceId cable = 0;
    std::unique_ptr<HidDevice> port;
};

TEST_F(SimBackendTest, EnumeratesFourInterfacesOfAComposite) {
    const auto list = sim.Enumerate();
    ASSERT_EQ(list.size(), 4u);
    // Expected usage page and usage for each interface number, in the order Enumerate lists them.
    const std::uint16_t usages[4][2] = {{1, 6}, {1, 2}, {1, 0}, {0xFFEF, 0}};
    for (int n = 0; n < 4; ++n) {
        EXPECT_EQ(list[n].vendor_id, 0x1209);
        EXPECT_EQ(list[n].product_id, 0x5A01);
        EXPECT_EQ(list[n].interface_number, n);
        EXPECT_EQ(list[n].usage_page, usages[n][0]);
        EXPECT_EQ(list[n].usage, usages[n][1]);
        EXPECT_NE(sim.OpenPath(list[n].path), nullptr);
    }
    // Unknown device 99, interface 7 beyond the four, and a path outside the sim scheme all fail
    // to open.
    EXPECT_EQ(sim.OpenPath("sim:99:2"), nullptr);
    EXPECT_EQ(sim.OpenPath("sim:1:7"), nullptr);
    EXPECT_EQ(sim.OpenPath("/dev/hidraw0"), nullptr);
    EXPECT_EQ(port->ProductString(), "Tarnwick Sim Mouse");
}

TEST_F(SimBackendTest, HotplugEventsCarryWindowsPathsAndBackendPaths) {
    // SetUp plugged the cable after adding the recorder, so its four arrivals are waiting.
    const auto arrivals = recorder.Take();
    ASSERT_EQ(arrivals.size(), 4u);
    EXPECT_EQ(arrivals[2].kind, HotplugKind::Arrival);
    // interface_path has the VID/PID/MI form, while backend_path is the form OpenPath takes.
    EXPECT_NE(arrivals[2].interface_path.find("VID_1209&PID_5A01&MI_02"), std::string::npos);
    EXPECT_EQ(arrivals[2].backend_path, sim.BackendPath(cable, 2));
    EXPECT_EQ(arrivals[2].interface_path, sim.InterfacePath(cable, 2));

    const SimDeviceId dongle = sim.PlugReceiver(mouse, true);
    auto more = recorder.Take();
    ASSERT_EQ(more.size(), 4u);
    // The receiver has its own product id, so its paths differ from the cable's.
    EXPECT_NE(more[2].interface_path.find("VID_1209&PID_5A02&MI_02"), std::string::npos);
    EXPECT_NE(more[2].interface_path, arrivals[2].interface_path);

    EXPECT_TRUE(sim.Unplug(dongle));
    const auto removals = recorder.Take();
    ASSERT_EQ(removals.size(), 4u);
    EXPECT_EQ(removals[2].kind, HotplugKind::Removal);
    EXPECT_EQ(removals[2].interface_path, more[2].interface_path);
    // Unplugging twice fails the second time and raises no more events.
    EXPECT_FALSE(sim.Unplug(dongle));
    EXPECT_TRUE(recorder.Take().empty());
}

TEST(SimBackendIdsTest, ProductIdsAreConfigurable) {
    // Vendor id, cable product id and receiver product id.
    SimBackend sim(0x1209, 0x6001, 0x6002);
    const SimMouseId mouse = sim.CreateMouse({});
    const SimDeviceId cable = sim.PlugCable(mouse);
    // An identity given to PlugReceiver overrides the receiver product id above, and its release
    // number shows on the receiver's last interface in enumeration.
    const SimDeviceId dongle = sim.PlugReceiver(mouse, false, {0x1209, 0x7777, 0x0200, "Dongle"});
    EXPECT_NE(sim.InterfacePath(cable, 2).find("PID_6001&MI_02"), std::string::npos);
    EXPECT_NE(sim.InterfacePath(dongle, 2).find("PID_7777&MI_02"), std::string::npos);
    EXPECT_EQ(sim.Enumerate().back().release_number, 0x0200);
    // An unknown mouse id gives -1 instead of a device.
    EXPECT_EQ(sim.PlugCable(12345), -1);
}

TEST_F(SimBackendTest, InfoReplyCarriesIdentityAndCapabilities) {
    const Bytes reply = Exchange(*port, ReadFrame(0x10));
    // Replies are 64 bytes even though 65 were asked for.
    ASSERT_EQ(reply.size(), 64u);
    EXPECT_EQ(reply[0], 0x10);
    EXPECT_EQ(reply[1], 0x00);
    EXPECT_EQ(std::string(reply.begin() + 4, reply.begin() + 8), "M5A1");
    EXPECT_EQ(reply[10], 0x26);
    EXPECT_EQ(reply[11], 0x40);
    EXPECT_EQ(reply[12], 0x01);  // battery B
    EXPECT_EQ(reply[13], 0x55);  // battery A
    // 1 while the cable connects the mouse; an unlinked receiver reports 0 here.
    EXPECT_EQ(reply[14], 1);
    EXPECT_EQ(Exchange(*port, ReadFrame(0x10), 33).size(), 33u);  // a short read gets the first bytes
}

struct RoundTripCase {
    const char* name;
    Bytes write;
    std::uint8_t read_code;
    Bytes expected_payload;  // reply bytes from offset 4
};

TEST_F(SimBackendTest, WritesReadBackThroughTheReadCommands) {
    const RoundTripCase cases[] = {
        {"rate", Frame(0x02, 1, 1, {0x40}, 65), 0x12, {0x40}},
        {"dpi",
         Frame(0x03, 1, 0x25,
               {0x25, 1, 0, 1, 0, 2, 0, 2, 0, 0x33, 0, 0x33, 0, 0x3C, 0, 0x3C, 0, 9, 1, 9, 1, 0, 0, 0, 0}),
         0x13,
         {0x25, 1, 0, 1, 0, 2, 0, 2, 0, 0x33, 0, 0x33, 0, 0x3C, 0, 0x3C, 0, 9, 1, 9, 1, 0, 0, 0, 0}},
        {"colours",
         Frame(0x04, 1, 0x12, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}, 65),
         0x14,
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}},
        {"lighting", Frame(0x05, 1, 0x02, {4, 0x3A}, 65), 0x15, {4, 0x3A}},
        {"lift-off", Frame(0x06, 1, 0x05, {2, 1, 0, 0, 0}, 65), 0x16, {2, 1, 0}},
        {"power", Frame(0x07, 1, 0x04, {30, 0, 1, 12}, 65), 0x17, {30, 0, 1, 12}},
    };
    // Each write is acknowledged by echoing its code with status 0, then read back through its
    // read command. Lift-off writes five bytes, but its read compares three.
    for (const RoundTripCase& c : cases) {
        const Bytes ack = Exchange(*port, c.write);
        ASSERT_GE(ack.size(), 2u) << c.name;
        EXPECT_EQ(ack[0], c.write[1]) << c.name;
        EXPECT_EQ(ack[1], 0) << c.name;
        const Bytes reply = Exchange(*port, ReadFrame(c.read_code));
        ASSERT_EQ(reply.size(), 64u) << c.name;
        EXPECT_EQ(reply[1], 0) << c.name;
        EXPECT_EQ(Bytes(reply.begin() + 4, reply.begin() + 4 + c.expected_payload.size()), c.expected_payload)
            << c.name;
    }
    // The state shows how payloads map. 0x25 gives selected 2 and count 5, and the pair 9, 1 gives
    // 0x109. Colour bytes 1, 2, 3 give 0x030201, and 0x3A gives brightness 3 and speed 0xA.
    const SimMouseState state = *sim.MouseState(mouse);
    EXPECT_EQ(state.report_rate, 0x40);
    EXPECT_EQ(state.dpi_selected, 2);
    EXPECT_EQ(state.dpi_count, 5);
    EXPECT_EQ(state.dpi_raw_x[4], 0x109);
    EXPECT_EQ(state.dpi_colours[0], 0x030201u);
    EXPECT_EQ(state.light_effect, 4);
    EXPECT_EQ(state.light_brightness, 3);
    EXPECT_EQ(state.light_speed, 0xA);
    EXPECT_TRUE(state.second_sensor);
    EXPECT_FALSE(state.first_sensor);
    EXPECT_EQ(state.button_response, 12);
    // Command 0x20 answers with the configured firmware_major at byte 4.
    EXPECT_EQ(Exchange(*port, ReadFrame(0x20))[4], 0x02);
}

TEST_F(SimBackendTest, LightingEffectsCarryTheirColours) {
    // Effect 2 with 21 colour bytes, seven colours of three; the length field 0x18 is 3 + 21 = 24.
    Bytes cycle = {2, 0x55, 7};
    for (int i = 0; i < 21; ++i) cycle.push_back(static_cast<std::uint8_t>(i + 1));
    EXPECT_EQ(Exchange(*port, Frame(0x05, 1, 0x18, cycle, 65))[1], 0);
    // The seventh colour is bytes 19, 20, 21 read from the low byte up: 0x151413.
    EXPECT_EQ(sim.MouseState(mouse)->light_colours[6], 0x151413u);
    EXPECT_EQ(Exchange(*port, Frame(0x05, 1, 0x05, {3, 0x11, 0xAA, 0xBB, 0xCC}, 65))[1], 0);
    // Effect 3 carries a single colour: AA, BB, CC becomes 0xCCBBAA.
    EXPECT_EQ(sim.MouseState(mouse)->light_colours[0], 0xCCBBAAu);
    EXPECT_NE(Exchange(*port, Frame(0x05, 1, 0x02, {2, 0x55}, 65))[1], 0);  // effect 2 needs its colours
}

TEST_F(SimBackendTest, KeyTableAndMacroPackets) {
    Bytes table(27);
    for (int i = 0; i < 27; ++i) table[i] = static_cast<std::uint8_t>(0x80 + i);
    EXPECT_EQ(Exchange(*port, Frame(0x09, 1, 0x0F, table))[1], 0);
    // The last of the 27 bytes lands in key_table[26].
    EXPECT_EQ(sim.MouseState(mouse)->key_table[26], 0x80 + 26);

    // Seven entries for button 4: 29 bytes in packets 0x02 (27) and 0x12 (2).
    Bytes data = {4};
    for (int i = 0; i < 7; ++i) data.insert(data.end(), {0x30, static_cast<std::uint8_t>(i + 1), 0, 0x04});
    EXPECT_EQ(Exchange(*port, Frame(0x08, 0x02, 27, Bytes(data.begin(), data.begin() + 27)))[1], 0);
    EXPECT_EQ(sim.MouseState(mouse)->macros.count(4), 0u);  // not complete yet
    EXPECT_EQ(Exchange(*port, Frame(0x08, 0x12, 2, Bytes(data.begin() + 27, data.end())))[1], 0);
    // The stored macro drops the leading button byte: 28 bytes of entries.
    EXPECT_EQ(sim.MouseState(mouse)->macros.at(4), Bytes(data.begin() + 1, data.end()));

    // A second packet without its first is refused and stores nothing.
    EXPECT_NE(Exchange(*port, Frame(0x08, 0x12, 2, {0x30, 0x01}))[1], 0);
    // Still only button 4's macro.
    EXPECT_EQ(sim.MouseState(mouse)->macros.size(), 1u);
}

TEST_F(SimBackendTest, MalformedFramesAreRefusedAndChangeNothing) {
    Bytes bad_sum = Frame(0x02, 1, 1, {0x08}, 65);
    // Flipping the checksum's low bit makes it wrong by one.
    bad_sum[32] ^= 1;
    Bytes read_with_length = ReadFrame(0x13);
    read_with_length[4] = 1;
    // Byte 4 is outside the summed range, so the checksum stays 0 and only the nonzero length of a
    // read is at fault.
    read_with_length[32] = 0;
    const Bytes frames[] = {
        bad_sum,
        read_with_length,
        Frame(0x03, 1, 0x19, {0x11, 1, 0, 1, 0}),  // wrong length field
        Frame(0x03, 1, 0x25, {0x17, 1, 0, 1, 0}),  // seven stages
        Frame(0x03, 1, 0x25, {0x11, 1, 0, 2, 0}),  // X and Y differ
        Frame(0x02, 0, 1, {0x08}, 65),             // sequence 0 on a write
        Frame(0x06, 1, 5, {1, 2, 0, 0, 0}, 65),    // switch value 2
        Frame(0x0C, 1, 1, {1}),                    // no such command
    };
    // A copy is taken here because MouseState is read again after the refusals.
    const SimMouseState before = *sim.MouseState(mouse);
    for (const Bytes& frame : frames) {
        const Bytes reply = Exchange(*port, frame);
        ASSERT_EQ(reply.size(), 64u);
        EXPECT_NE(reply[1], 0) << "command " << int(frame[1]);
    }
    const SimMouseState after = *sim.MouseState(mouse);
    EXPECT_EQ(after.report_rate, before.report_rate);
    EXPECT_EQ(after.dpi_raw_x, before.dpi_raw_x);
    EXPECT_EQ(after.liftoff, before.liftoff);
    // Each of the eight frames counts once as rejected.
    EXPECT_EQ(sim.RejectedFrames(mouse), 8);
}

TEST(SimBackendRateTest, RatesBeyondTheCapabilityAreRefused) {
    SimBackend sim;
    const SimMouseId mouse = sim.CreateMouse({});  // capability 0: up to 1000 Hz
    auto port = sim.OpenPath(sim.BackendPath(sim.PlugCable(mouse), kSimCommandInterface));
    Bytes buffer(65);
    const Bytes fast = Frame(0x02, 1, 1, {0x10}, 65);
    port->Write(fast.data(), fast.size());
    ASSERT_EQ(port->Read(buffer.data(), buffer.size(), 50), 64);
    EXPECT_NE(buffer[1], 0);
    // The rate keeps the value a default mouse starts with.
    EXPECT_EQ(sim.MouseState(mouse)->report_rate, 0x01);
}

TEST_F(SimBackendTest, RestoreCommandsReturnToFactoryValues) {
    // Lighting and rate are changed first, so the restores have something to undo.
    Exchange(*port, Frame(0x05, 1, 0x02, {0, 0x77}, 65));
    Exchange(*port, Frame(0x02, 1, 1, {0x02}, 65));
    // 0x0E restores the factory effect and colour set in SetUp.
    EXPECT_EQ(Exchange(*port, Frame(0x0E, 1, 1, {1}))[1], 0);
    SimMouseState state = *sim.MouseState(mouse);
    EXPECT_EQ(state.light_effect, 3);
    EXPECT_EQ(state.light_colours[0], 0x00FF00u);
    EXPECT_EQ(state.report_rate, 0x02);  // lighting restore leaves the rest alone
    // 0x0F puts back the rest, the rate included, and counts a factory reset.
    EXPECT_EQ(Exchange(*port, Frame(0x0F, 1, 1, {0xFF}))[1], 0);
    state = *sim.MouseState(mouse);
    EXPECT_EQ(state.report_rate, 0x01);
    EXPECT_EQ(state.factory_resets, 1);
    EXPECT_EQ(Exchange(*port, Frame(0x0D, 1, 1, {1}))[1], 0);
    EXPECT_EQ(sim.MouseState(mouse)->report_rate, 0x10);  // next rate up
}

TEST_F(SimBackendTest, ReceiverWithoutItsMouseAnswersOnlyTheInfoRequest) {
    // A receiver plugged without a link to the mouse.
    const SimDeviceId dongle = sim.PlugReceiver(mouse, false);
    auto rx = sim.OpenPath(sim.BackendPath(dongle, kSimCommandInterface));
    const Bytes info = Exchange(*rx, ReadFrame(0x10), 33);
    ASSERT_EQ(info.size(), 33u);
    EXPECT_EQ(info[1], 0);
    EXPECT_EQ(std::string(info.begin() + 4, info.begin() + 8), "M5A1");
    // The link flag is 0 while the link is down.
    EXPECT_EQ(info[14], 0);
    // Other commands get no reply at all while the link is down.
    EXPECT_TRUE(Exchange(*rx, ReadFrame(0x12)).empty());

    ASSERT_TRUE(sim.SetLink(dongle, true));
    // Raising the link sends an unrequested report. It holds 0xC0, link 1, then the configured
    // battery_a and battery_b, and is zero-padded to 64 bytes.
    EXPECT_EQ(ReadOne(*rx), (Bytes{0xC0, 1, 0x55, 0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                   0,    0, 0,    0,    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                   0,    0, 0,    0,    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Exchange(*rx, ReadFrame(0x10))[14], 1);
    EXPECT_EQ(Exchange(*rx, ReadFrame(0x12))[4], 0x01);

    ASSERT_TRUE(sim.SetLink(dongle, false));
    const Bytes down = ReadOne(*rx);
    ASSERT_GE(down.size(), 4u);
    EXPECT_EQ(down[0], 0xC0);
    EXPECT_EQ(down[1], 0);
    EXPECT_EQ(down[2], 0);
    EXPECT_FALSE(sim.SetLink(cable, true));  // a cable device has no link to switch
}

TEST_F(SimBackendTest, DpiButtonNotifiesEveryInterfaceThatReachesTheMouse) {
    const SimDeviceId dongle = sim.PlugReceiver(mouse, true);
    auto rx = sim.OpenPath(sim.BackendPath(dongle, kSimCommandInterface));
    // Factory state: stage 1 of 4.
    for (std::uint8_t expected : {0x24, 0x34, 0x04}) {
        ASSERT_TRUE(sim.PressDpiButton(mouse));
        // The cable port and the receiver both get the report. Byte 1 holds the stage in its high
        // nibble and the count 4 in its low one: 0x24, 0x34, then 0x04 after wrapping.
        EXPECT_EQ(ReadOne(*port).at(1), expected);
        const Bytes via_receiver = ReadOne(*rx);
        EXPECT_EQ(via_receiver.at(0), 0xC2);
        EXPECT_EQ(via_receiver.at(1), expected);
    }
    // Three presses from stage 1 of 4 wrap round to stage 0.
    EXPECT_EQ(sim.MouseState(mouse)->dpi_selected, 0);
    // With notify=false the link drops without a report, so the read below shows only whether a
    // press still reaches the receiver.
    ASSERT_TRUE(sim.SetLink(dongle, false, /*notify=*/false));
    sim.PressDpiButton(mouse);
    EXPECT_TRUE(ReadOne(*rx).empty());
}

TEST_F(SimBackendTest, ReportsRaisedWhileNothingIsOpenAreLost) {
    // The only handle is closed before the press, and the report is not kept for a handle opened
    // later.
    port.reset();
    sim.PressDpiButton(mouse);
    auto fresh = sim.OpenPath(sim.BackendPath(cable, kSimCommandInterface));
    EXPECT_TRUE(ReadOne(*fresh).empty());
}

TEST_F(SimBackendTest, BusyRepliesComeBeforeTheAnswer) {
    // The next command on the cable gets three replies with status 1 before its real answer.
    sim.InjectBusyReplies(cable, 3);
    ASSERT_EQ(port->Write(ReadFrame(0x12).data(), 33), 33);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(ReadOne(*port).at(1), 1) << i;
    const Bytes answer = ReadOne(*port);
    EXPECT_EQ(answer.at(1), 0);
    EXPECT_EQ(answer.at(4), 0x01);
    // Nothing follows the answer.
    EXPECT_TRUE(ReadOne(*port).empty());
    EXPECT_EQ(Exchange(*port, ReadFrame(0x12)).at(1), 0);  // only the armed command was busy
}

TEST_F(SimBackendTest, LostRepliesAndIgnoredCommands) {
    sim.InjectLostReplies(cable, 1);
    EXPECT_TRUE(Exchange(*port, Frame(0x02, 1, 1, {0x04}, 65)).empty());
    EXPECT_EQ(sim.MouseState(mouse)->report_rate, 0x04);  // carried out, reply lost

    // An ignored command is neither carried out nor answered; the same frame sent again succeeds.
    sim.InjectIgnoredCommands(cable, 1);
    EXPECT_TRUE(Exchange(*port, Frame(0x02, 1, 1, {0x08}, 65)).empty());
    EXPECT_EQ(sim.MouseState(mouse)->report_rate, 0x04);  // not carried out
    EXPECT_EQ(Exchange(*port, Frame(0x02, 1, 1, {0x08}, 65)).at(1), 0);
}

TEST_F(SimBackendTest, FailedWritesAreLoggedAndChangeNothing) {
    // Cleared so the log holds only the three writes below.
    sim.ClearWrites();
    sim.InjectWriteFailures(cable, kSimCommandInterface, 2);
    const Bytes frame = Frame(0x02, 1, 1, {0x02}, 65);
    // An injected failure makes Write return -1, and nothing reaches the mouse.
    EXPECT_EQ(port->Write(frame.data(), frame.size()), -1);
    EXPECT_EQ(port->Write(frame.data(), frame.size()), -1);
    EXPECT_TRUE(ReadOne(*port).empty());
    EXPECT_EQ(sim.MouseState(mouse)->report_rate, 0x01);
    EXPECT_EQ(port->Write(frame.data(), frame.size()), 65);
    // Failed writes are still logged, marked as not delivered.
    const auto writes = sim.Writes();
    ASSERT_EQ(writes.size(), 3u);
    EXPECT_FALSE(writes[0].delivered);
    EXPECT_TRUE(writes[2].delivered);
    EXPECT_EQ(writes[2].bytes, frame);
    EXPECT_EQ(writes[2].interface_number, kSimCommandInterface);
}

// Counts what the simulator tells its listeners.
class WriteWatch : public SimListener {
  public:
    void OnSimWrite(const SimWrite& write) override {
        std::lock_guard<std::mutex> lock(mu);
        writes.push_back(write);
    }
    void OnMouseChanged(SimMouseId changed) override {
        std::lock_guard<std::mutex> lock(mu);
        mice.push_back(changed);
    }
    std::mutex mu;
    std::vector<SimWrite> writes;
    std::vector<SimMouseId> mice;
};

struct ListenCase {
    const char* name;
    Bytes frame;
    int failed_writes;  // armed before the write
    bool changes_mouse;
};

TEST_F(SimBackendTest, ListenersHearEveryWriteAndOnlyRealChangesOfTheMouse) {
    // The same rate is sent twice with different sequence bytes: only the first one changes the
    // mouse.
    const ListenCase cases[] = {
        {"accepted setting", Frame(0x02, 1, 1, {0x40}, 65), 0, true},
        {"same value again", Frame(0x02, 2, 1, {0x40}, 65), 0, false},
        {"read", ReadFrame(0x12), 0, false},
        {"refused frame", Frame(0x02, 0, 1, {0x08}, 65), 0, false},
        {"failed write", Frame(0x02, 3, 1, {0x08}, 65), 1, false},
    };
    for (const ListenCase& c : cases) {
        WriteWatch watch;
        // A fresh listener for each case, removed before it goes out of scope at the end of the
        // iteration.
        sim.AddSimListener(&watch);
        if (c.failed_writes > 0) sim.InjectWriteFailures(cable, kSimCommandInterface, c.failed_writes);
        port->Write(c.frame.data(), c.frame.size());
        // A timeout of 0 drains any reply, so none is left queued for the next case.
        ReadOne(*port, 65, 0);
        sim.RemoveSimListener(&watch);
        // Every write is heard exactly once, refused and failed ones included.
        ASSERT_EQ(watch.writes.size(), 1u) << c.name;
        EXPECT_EQ(watch.writes[0].bytes, c.frame) << c.name;
        EXPECT_EQ(watch.writes[0].delivered, c.failed_writes == 0) << c.name;
        EXPECT_EQ(watch.mice, c.changes_mouse ? std::vector<SimMouseId>{mouse} : std::vector<SimMouseId>{})
            << c.name;
    }
    EXPECT_EQ(sim.MouseState(mouse)->report_rate, 0x40);
}

TEST_F(SimBackendTest, ListenersHearTheDpiButtonAndSetStateButNotOnceRemoved) {
    WriteWatch watch;
    sim.AddSimListener(&watch);
    ASSERT_TRUE(sim.PressDpiButton(mouse));
    // PressDpiButton and SetMouseState each report one change and no write.
    ASSERT_TRUE(sim.SetMouseState(mouse, SimMouseState{}));
    EXPECT_EQ(watch.mice, (std::vector<SimMouseId>{mouse, mouse}));
    EXPECT_TRUE(watch.writes.empty());
    sim.RemoveSimListener(&watch);
    ASSERT_TRUE(sim.PressDpiButton(mouse));
    const Bytes frame = Frame(0x02, 1, 1, {0x08}, 65);
    port->Write(frame.data(), frame.size());
    // After removal, neither the press nor the write reaches the listener.
    EXPECT_EQ(watch.mice.size(), 2u);
    EXPECT_TRUE(watch.writes.empty());
}

TEST_F(SimBackendTest, RemovalInTheMiddleOfAnExchange) {
    // Discards the cable's arrival events.
    recorder.Take();
    // Arms a removal on the next write to the command interface: that write still returns its
    // length, and then the device is gone.
    sim.RemoveOnWrite(cable, kSimCommandInterface, 1);
    EXPECT_EQ(port->Write(ReadFrame(0x12).data(), 33), 33);
    Bytes buffer(65);
    // A read on the removed device fails with -1 instead of timing out.
    EXPECT_EQ(port->Read(buffer.data(), buffer.size(), 30), -1);
    EXPECT_EQ(port->Write(ReadFrame(0x12).data(), 33), -1);
    EXPECT_FALSE(sim.IsPlugged(cable));
    EXPECT_TRUE(sim.Enumerate().empty());
    EXPECT_EQ(sim.OpenPath(sim.BackendPath(cable, kSimCommandInterface)), nullptr);
    const auto events = recorder.Take();
    // Four removal events, one for each interface.
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[2].kind, HotplugKind::Removal);
}

TEST_F(SimBackendTest, IdleReadWaitsForTheTimeOut) {
    Bytes buffer(65);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(port->Read(buffer.data(), buffer.size(), 40), 0);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(35));
}

TEST_F(SimBackendTest, BlockedReadWakesForAReportOrARemoval) {
    Bytes buffer(65);
    std::thread notifier([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        sim.SendInputReport(cable, kSimCommandInterface, {0x7E, 1, 2});
    });
    const auto start = std::chrono::steady_clock::now();
    // The 10 s timeout is far above the 20 ms delay, so an early return shows that the report woke
    // the read.
    EXPECT_EQ(port->Read(buffer.data(), buffer.size(), 10000), 3);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(buffer[0], 0x7E);
    notifier.join();

    std::thread remover([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        sim.Unplug(cable);
    });
    // A timeout of -1 waits without limit; the unplug ends it with -1.
    EXPECT_EQ(port->Read(buffer.data(), buffer.size(), -1), -1);
    remover.join();
}

// The input descriptor is readable exactly while a read would not wait: a report is queued or
// the device is gone, as a hidraw node behaves.
TEST_F(SimBackendTest, InputDescriptorFollowsWhatAReadWouldDo) {
    const int fd = port->InputDescriptor();
    ASSERT_GE(fd, 0);
    const int watched[] = {fd};
    // WaitReadable with timeout 0 only checks; it gives 0 when the descriptor is ready and
    // kWaitTimedOut otherwise.
    auto readable = [&] { return WaitReadable(watched, 0) == 0; };
    EXPECT_FALSE(readable());
    sim.SendInputReport(cable, kSimCommandInterface, {0xC2, 0x13});
    sim.SendInputReport(cable, kSimCommandInterface, {0xC2, 0x14});
    EXPECT_TRUE(readable());
    EXPECT_EQ(ReadOne(*port).size(), 2u);
    EXPECT_TRUE(readable());  // the second report is still there
    EXPECT_EQ(ReadOne(*port).size(), 2u);
    EXPECT_FALSE(readable());
    // A report raised before the device was opened is not there; one raised after is.
    auto second = sim.OpenPath(sim.BackendPath(cable, kSimCommandInterface));
    const int second_fd[] = {second->InputDescriptor()};
    EXPECT_EQ(WaitReadable(second_fd, 0), kWaitTimedOut);
    sim.Unplug(cable);
    // After the unplug, both handles' descriptors turn readable.
    EXPECT_TRUE(readable());
    EXPECT_EQ(WaitReadable(second_fd, 0), 0);
}

TEST_F(SimBackendTest, WriteLogKeepsTheNewestWrites) {
    const Bytes frame = {0x00, 0x7F};
    // Ten writes beyond the 16384-entry cap.
    const int writes = 16384 + 10;
    for (int i = 0; i < writes; ++i) port->Write(frame.data(), frame.size());
    const auto log = sim.Writes();
    // The log stops at 16384 entries.
    EXPECT_EQ(log.size(), 16384u);
    sim.ClearWrites();
    port->Write(frame.data(), frame.size());
    // ClearWrites empties the log, so the next write is its only entry.
    EXPECT_EQ(sim.Writes().size(), 1u);
}

// A worker exchanging reports while another thread plugs, unplugs and presses the DPI button.
TEST_F(SimBackendTest, ExchangesRunWhileDevicesComeAndGo) {
    std::atomic<bool> stop{false};
    std::atomic<int> answered{0};
    std::thread worker([&] {
        Bytes buffer(65);
        // A read request for command 0x13; its reply's byte 0 echoes the code.
        const Bytes request = ReadFrame(0x13);
        while (!stop) {
            if (port->Write(request.data(), request.size()) != 33) continue;
            for (int i = 0; i < 5; ++i) {
                // Up to five reads per request, skipping reports whose byte 0 is not 0x13, such as
                // those raised by the button presses. A lost reply just leads to another request.
                if (port->Read(buffer.data(), buffer.size(), 30) > 0 && buffer[0] == 0x13) {
                    ++answered;
                    break;
                }
            }
        }
    });
    for (int i = 0; i < 200; ++i) {
        // Receivers alternate between linked and unlinked.
        const SimDeviceId dongle = sim.PlugReceiver(mouse, i % 2 == 0);
        // The handle closes at the end of each round, after its device has been unplugged.
        auto handle = sim.OpenPath(sim.BackendPath(dongle, kSimCommandInterface));
        sim.PressDpiButton(mouse);
        sim.Unplug(dongle);
    }
    while (answered < 50) std::this_thread::yield();
    stop = true;
    worker.join();
    EXPECT_TRUE(sim.IsPlugged(cable));
    // Only the fixture's port is still open on the cable.
    EXPECT_EQ(sim.OpenHandleCount(cable), 1);
}

}  // namespace
}  // namespace tarnwick::sim
