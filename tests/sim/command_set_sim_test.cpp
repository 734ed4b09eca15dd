// The program's request builders and reply decoders against the simulated mouse: every write
// is accepted as built and reads back through the matching decoder.
#include <gtest/gtest.h>

#include <vector>

#include "device/device_info_block.h"
#include "device/dpi_codec.h"
#include "device/output_report.h"
#include "device/reply_decoders.h"
#include "device/sensor_limits.h"
#include "sim/sim_backend.h"

namespace tarnwick::sim {
namespace {

// Fixture: a simulated mouse on a cable, with the port opened on the command interface that the
// request builders talk to.
class CommandSetSimTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SimMouseConfig config;
        config.model_code = "Q7";
        config.sensor_code = 0x19;
        config.rate_capability = 0x40;
        mouse = sim.CreateMouse(config);
        port = sim.OpenPath(sim.BackendPath(sim.PlugCable(mouse), kSimCommandInterface));
        ASSERT_NE(port, nullptr);
    }

    // Checksum, write, read one reply of the written length; the reply when its status is 0.
    std::optional<std::vector<std::uint8_t>> Send(OutputReport report) {
        // ApplyChecksum runs before the write, since the simulated mouse refuses frames whose
        // checksum is wrong.
        ApplyChecksum(report);
        if (port->Write(report.data(), report.write_length) != static_cast<int>(report.write_length))
            return {};
        // The reply buffer has the written length, so a longer reply is cut to its first bytes.
        std::vector<std::uint8_t> reply(report.write_length);
        const int n = port->Read(reply.data(), reply.size(), 100);
        if (n <= 0) return {};
        reply.resize(static_cast<std::size_t>(n));
        // A reply that arrives with a nonzero status also counts as a failure, so any Send that
        // yields a value was accepted.
        if (!IsAcceptedReply(reply.data(), reply.size())) return {};
        return reply;
    }

    SimBackend sim;
    SimMouseId mouse = 0;
    std::unique_ptr<HidDevice> port;
};

TEST_F(CommandSetSimTest, EveryWriteReadsBackThroughItsDecoder) {
    // Matches the sensor_code the fixture gave the mouse.
    const std::uint16_t sensor = 0x19;
    DpiStages stages{3, 6, {}};
    const int dpis[6] = {100, 1600, 16000, 17000, 26000, 30000};
    // Each value must lie on the sensor's scale, since the check further down expects DecodeDpi to
    // give it back exactly.
    for (int s = 0; s < 6; ++s) stages.raw[s] = EncodeDpi(sensor, dpis[s]);
    const std::array<std::uint32_t, 6> colours = {0x0009F1, 0xEF6B00, 0x4CF500, 0x20A3FF, 0xFFFF00, 0xC9018F};

    // All six settings are written before any is read back, so a later write that overwrote an
    // earlier setting would show in the reads.
    ASSERT_TRUE(Send(BuildSetReportRate(rate::k8000Hz)));
    ASSERT_TRUE(Send(BuildSetDpiStages(stages)));
    ASSERT_TRUE(Send(BuildSetDpiColours(colours)));
    ASSERT_TRUE(Send(BuildSetLighting({2, 4, 3, {1, 2, 3, 4, 5, 6, 0xABCDEF}})));
    ASSERT_TRUE(Send(BuildSetLiftOff(2, false, true)));
    ASSERT_TRUE(Send(BuildSetPowerOptions({12, 1, 1, 20})));

    auto reply = Send(BuildReadRequest(cmd::kReadReportRate));
    ASSERT_TRUE(reply);
    EXPECT_EQ(DecodeReportRate(reply->data(), reply->size()), rate::k8000Hz);

    reply = Send(BuildReadRequest(cmd::kReadDpiStages));
    ASSERT_TRUE(reply);
    const auto read_stages = DecodeDpiStages(reply->data(), reply->size());
    ASSERT_TRUE(read_stages);
    EXPECT_EQ(*read_stages, stages);
    for (int s = 0; s < 6; ++s) EXPECT_EQ(DecodeDpi(sensor, read_stages->raw[s]), dpis[s]) << s;

    reply = Send(BuildReadRequest(cmd::kReadDpiColours));
    ASSERT_TRUE(reply);
    EXPECT_EQ(DecodeDpiColours(reply->data(), reply->size()), colours);

    reply = Send(BuildReadRequest(cmd::kReadLighting));
    ASSERT_TRUE(reply);
    EXPECT_EQ(DecodeLighting(reply->data(), reply->size()), (LightingState{2, 4, 3}));
    // DecodeLighting returns three fields only, so the seventh colour from the write is checked in
    // the simulator's state.
    EXPECT_EQ(sim.MouseState(mouse)->light_colours[6], 0xABCDEFu);

    reply = Send(BuildReadRequest(cmd::kReadLiftOff));
    ASSERT_TRUE(reply);
    EXPECT_EQ(DecodeLiftOff(reply->data(), reply->size()), (LiftOffState{2, false, true}));

    reply = Send(BuildReadRequest(cmd::kReadPowerOptions));
    ASSERT_TRUE(reply);
    EXPECT_EQ(DecodePowerOptions(reply->data(), reply->size()), (PowerOptions{12, 1, 1, 20}));

    reply = Send(BuildReadRequest(cmd::kReadDeviceInfo));
    ASSERT_TRUE(reply);
    const auto info = DecodeDeviceInfo(reply->data(), reply->size());
    ASSERT_TRUE(info);
    EXPECT_EQ(info->ModelCode(), "Q7");
    EXPECT_EQ(info->SensorCode(), 0x19);
    EXPECT_EQ(info->HighestRateIndex(), 7);
    EXPECT_TRUE(info->LinkUp());
    // Also confirms that the simulator refused no frame along the way.
    EXPECT_EQ(sim.RejectedFrames(mouse), 0);
}

TEST_F(CommandSetSimTest, KeyTableMacrosAndRestoreCommandsAreAccepted) {
    // 63 bytes of one value; only acceptance is checked here, not the stored table.
    std::vector<std::uint8_t> table(63, 0x11);
    ASSERT_TRUE(Send(BuildSetKeyTable(table)));
    std::vector<MacroEventEntry> entries;
    for (int i = 0; i < 30; ++i)
        entries.push_back({macrokind::kKeyPress, static_cast<std::uint16_t>(i + 1), 4});
    // Thirty entries of four bytes make 120 bytes for button 7, which the builder splits into five
    // packets.
    const auto packets = BuildMacroPackets(7, entries);
    ASSERT_EQ(packets.size(), 5u);
    for (const OutputReport& packet : packets) ASSERT_TRUE(Send(packet));
    // The stored macro appears only once all packets have arrived, so it is read after the loop.
    const auto stored = sim.MouseState(mouse)->macros.at(7);
    ASSERT_EQ(stored.size(), 120u);
    // Byte 1 of the last entry, at 4 * 29 + 1 = 117, holds that entry's value 30 (i + 1 for i =
    // 29).
    EXPECT_EQ(stored[4 * 29 + 1], 30);
    ASSERT_TRUE(Send(BuildRestoreLighting()));
    ASSERT_TRUE(Send(BuildCycleReportRate()));
    ASSERT_TRUE(Send(BuildFactoryReset()));
    EXPECT_EQ(sim.MouseState(mouse)->factory_resets, 1);
    EXPECT_EQ(sim.RejectedFrames(mouse), 0);
}

// Every value on each sensor's scale survives the trip through the mouse.
TEST_F(CommandSetSimTest, DpiStagesSurviveTheMouseForEverySensor) {
    // Only sensors that have a row for Variant::A are tried.
    for (std::uint16_t sensor : SensorCodesWithRows(Variant::A)) {
        const SensorLimits limits = LookupSensorLimits(sensor, Variant::A);
        // dpi runs step, 2 * step and so on up to max_dpi; a value that falls between scale points
        // is snapped on the next line.
        for (int dpi = limits.step; dpi <= limits.max_dpi; dpi += limits.step) {
            const int written = DecodeDpi(sensor, EncodeDpi(sensor, dpi));  // the scale point
            DpiStages stages{0, 1, {}};
            // All six stages hold the value, so reading back any stage checks it; raw[5] is the
            // last.
            stages.raw.fill(EncodeDpi(sensor, written));
            ASSERT_TRUE(Send(BuildSetDpiStages(stages)));
            const auto reply = Send(BuildReadRequest(cmd::kReadDpiStages));
            ASSERT_TRUE(reply);
            const auto read = DecodeDpiStages(reply->data(), reply->size());
            ASSERT_TRUE(read);
            ASSERT_EQ(DecodeDpi(sensor, read->raw[5]), written) << "sensor " << sensor << " dpi " << dpi;
        }
    }
}

TEST_F(CommandSetSimTest, NotificationsDecode) {
    // false: the receiver starts without a link, so nothing arrives until SetLink.
    const SimDeviceId dongle = sim.PlugReceiver(mouse, false);
    auto rx = sim.OpenPath(sim.BackendPath(dongle, kSimCommandInterface));
    // The battery is set before the link comes up, so the link notification carries 80 and 1.
    sim.SetBattery(mouse, 80, 1);
    ASSERT_TRUE(sim.SetLink(dongle, true));
    std::vector<std::uint8_t> buffer(33);
    // Notifications arrive as 33-byte reports.
    ASSERT_EQ(rx->Read(buffer.data(), buffer.size(), 100), 33);
    EXPECT_EQ(DecodeNotification(buffer.data(), buffer.size()),
              std::optional<Notification>(LinkStateNotification{true, 80, 1}));
    sim.PressDpiButton(mouse);
    ASSERT_EQ(rx->Read(buffer.data(), buffer.size(), 100), 33);
    EXPECT_EQ(DecodeNotification(buffer.data(), buffer.size()),
              std::optional<Notification>(DpiStageNotification{2, 4}));
    // A report the decoder does not know gives an empty result rather than a wrong notification.
    sim.SendInputReport(dongle, kSimCommandInterface, {0xC5, 1, 2, 3});
    ASSERT_EQ(rx->Read(buffer.data(), buffer.size(), 100), 4);
    EXPECT_FALSE(DecodeNotification(buffer.data(), 4));
}

}  // namespace
}  // namespace tarnwick::sim
