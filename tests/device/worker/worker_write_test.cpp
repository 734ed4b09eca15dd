// The writing tasks against the simulator: the bytes on the wire and what the mouse ends up
// holding.
#include <gtest/gtest.h>

#include "device/dpi_codec.h"
#include "device/key_tables.h"
#include "device/worker/device_task.h"
#include "device/macro_payload.h"
#include "features/keys/key_function_model.h"
#include "store/setting_keys.h"
#include "worker_fixture.h"

namespace tarnwick::testing {
namespace {

using std::chrono::milliseconds;

constexpr int kKeyA = 0x41;
constexpr int kMacroButton = 5;

// Each test gets its own fixture, simulator and store, since the fixture is a base of the test
// class.
class WorkerWriteTest : public ::testing::Test, public WorkerFixture {
  protected:
    // The constructor leaves a mouse plugged in and read once, then clears the recorded writes so
    // each test sees only the writes of its own task.
    explicit WorkerWriteTest(std::uint8_t sensor = 0x11) {
        sim::SimMouseConfig config = MouseConfig();
        config.sensor_code = sensor;
        mouse_ = sim_.CreateMouse(config);
        cable_ = sim_.PlugCable(mouse_);
        worker_->RunTask(task::kStartRead);
        sim_.ClearWrites();
    }

    // Copies the state at the time of the call, so a copy taken before a task does not show what
    // the task changed.
    sim::SimMouseState Mouse() const { return *sim_.MouseState(mouse_); }
    // The one write of `code` since the last ClearWrites.
    std::vector<std::uint8_t> OnlyWrite(std::uint8_t code) const {
        // A wrong count is recorded as a failure without stopping the test; the first write is
        // still returned so the byte checks can run.
        const auto writes = CommandWrites(code);
        EXPECT_EQ(writes.size(), 1u) << int(code);
        return writes.empty() ? std::vector<std::uint8_t>() : writes.front().bytes;
    }

    // The events are stored under a new macro, with record_index giving their order, and the macro
    // is bound to button 5 in the active profile; the new macro id is returned.
    std::int32_t AddMacro(const std::vector<MacroEventRecord>& events) {
        const std::int32_t id = store_.AddMacro("m");
        std::vector<MacroEventRecord> rows = events;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            rows[i].macro_id = id;
            rows[i].record_index = static_cast<std::int32_t>(i);
        }
        store_.AddMacroEvents(rows);
        KeyFunction key;
        key.profile = Active();
        key.key_code = kMacroButton;
        key.macro_type = keygroup::kMacro;
        key.macro_value = id;
        store_.SaveKeyFunction(key);
        return id;
    }
    // Events alternate press and release of the A key, starting with a press, so an odd count ends
    // on a press: 7 gives four presses and three releases.
    static std::vector<MacroEventRecord> PressReleasePairs(int events) {
        std::vector<MacroEventRecord> list;
        for (int i = 0; i < events; ++i) {
            MacroEventRecord e;
            e.type = i % 2 == 0 ? macroevent::kKeyPress : macroevent::kKeyRelease;
            e.value = kKeyA;
            list.push_back(e);
        }
        return list;
    }

    sim::SimMouseId mouse_ = 0;
    sim::SimDeviceId cable_ = 0;
};

class WorkerWriteStep100Test : public WorkerWriteTest {
  protected:
    // Sensor 0x10 steps by 100 with a maximum of 4800, which gives the clamped values in the next
    // test.
    WorkerWriteStep100Test() : WorkerWriteTest(0x10) {}  // step 100, maximum 4800
};

TEST_F(WorkerWriteStep100Test, DpiStagesAreClampedAndEncodedForTheSensor) {
    // Each pair holds the stored text and the DPI that should reach the mouse: 40 rises to 100,
    // 99999 falls to 4800, and text that is not a number goes out as 100.
    const std::vector<std::pair<std::string, int>> stages = {{"40", 100},  {"99999", 4800}, {"800", 800},
                                                             {"abc", 100}, {"4800", 4800},  {"100", 100}};
    for (int s = 0; s < 6; ++s) SetSetting(setting::DpiGroupValue(s), stages[s].first);
    SetSetting(setting::kDpiIndex, "2");
    SetSetting(setting::kDpiCount, "3");
    worker_->RunTask(task::kWriteDpiStages);
    // Only one 0x03 write carries all six stages, whatever dpi count is set.
    const std::vector<std::uint8_t> wire = OnlyWrite(0x03);
    ASSERT_EQ(wire.size(), 33u);
    EXPECT_EQ(wire[3], 0x01);
    EXPECT_EQ(wire[4], 0x25);
    EXPECT_EQ(wire[5], 0x23);
    // Each stage takes four bytes from offset 6; the first two hold the encoded value, low byte
    // first.
    for (int s = 0; s < 6; ++s) {
        const std::uint16_t raw = EncodeDpi(0x10, stages[s].second);
        EXPECT_EQ(wire[6 + 4 * s], raw & 0xFF) << s;
        EXPECT_EQ(wire[7 + 4 * s], raw >> 8) << s;
        EXPECT_EQ(Mouse().dpi_raw_x[s], raw) << s;
        EXPECT_EQ(Mouse().dpi_raw_y[s], raw) << s;
    }
    EXPECT_EQ(Mouse().dpi_selected, 2);
    EXPECT_EQ(Mouse().dpi_count, 3);
    // Clamping changes only the bytes sent to the mouse; the text in the store is not rewritten.
    EXPECT_EQ(Setting(Active(), setting::DpiGroupValue(0)), "40");  // the store keeps what was stored
}

TEST(WorkerDpiReadTest, RawDpiThatDecodesBelowFiftyIsNotStored) {
    WorkerFixture f;
    sim::SimMouseConfig config = f.MouseConfig();
    // A raw value of 0 for stage 0 decodes below fifty, so the read keeps the description's 400
    // for that stage, while stage 1's 900 is taken from the mouse.
    config.factory.dpi_raw_x[0] = config.factory.dpi_raw_y[0] = 0;
    config.factory.dpi_raw_x[1] = config.factory.dpi_raw_y[1] = EncodeDpi(0x11, 900);
    f.sim_.PlugCable(f.sim_.CreateMouse(config));
    f.worker_->RunTask(task::kStartRead);
    EXPECT_EQ(f.Setting(1, setting::DpiGroupValue(0)), "400");  // the description's value stays
    EXPECT_EQ(f.Setting(1, setting::DpiGroupValue(1)), "900");
}

TEST_F(WorkerWriteTest, SensorFlagSwitches) {
    // Each case holds the stored flag and the bytes expected for the second and the first sensor.
    // The cases read as the 8 bit switching the second sensor and the 4 bit the first: 12 sets
    // both, and 3 has neither bit, so both are off.
    const std::vector<std::tuple<const char*, std::uint8_t, std::uint8_t>> cases = {
        {"12", 1, 1}, {"8", 1, 0}, {"4", 0, 1}, {"0", 0, 0}, {"3", 0, 0}};
    for (const auto& [flag, second, first] : cases) {
        SetSetting(setting::kSensorFlag, flag);
        SetSetting(setting::kLiftoffHeight, "2");
        // Writes are cleared on each pass so OnlyWrite sees only this pass's 0x06 write.
        sim_.ClearWrites();
        worker_->RunTask(task::kWriteLiftOff);
        const std::vector<std::uint8_t> wire = OnlyWrite(0x06);
        ASSERT_EQ(wire.size(), 65u);
        EXPECT_EQ(wire[4], 0x05);
        EXPECT_EQ(wire[5], 2);
        EXPECT_EQ(wire[6], second) << flag;
        EXPECT_EQ(wire[7], first) << flag;
        EXPECT_EQ(Mouse().second_sensor, second == 1) << flag;
        EXPECT_EQ(Mouse().first_sensor, first == 1) << flag;
    }
}

TEST_F(WorkerWriteTest, LightingEffectTwoSendsSevenColours) {
    LightRecord light;
    ASSERT_TRUE(store_.GetLight(Active(), 2, light));
    // Brightness and speed get different values so the combined byte checked below shows which one
    // goes where.
    light.brightness = 3;
    light.speed = 4;
    // The colours are distinct multiples of 0x010203: colour 1 is 0x020406, so wire[11] must hold
    // 0x06 and wire[13] must hold 0x02.
    for (int c = 0; c < 7; ++c) light.color_values[c] = 0x010203 * (c + 1);
    ASSERT_TRUE(store_.UpdateLight(2, light));
    worker_->SetCurrentLightEffect(2);
    worker_->RunTask(task::kWriteLighting);
    const std::vector<std::uint8_t> wire = OnlyWrite(0x05);
    ASSERT_EQ(wire.size(), 65u);
    EXPECT_EQ(wire[4], 0x18);
    EXPECT_EQ(wire[5], 2);
    EXPECT_EQ(wire[6], 0x34);
    EXPECT_EQ(wire[7], 7);
    for (int c = 0; c < 7; ++c) {
        const std::uint32_t colour = 0x010203u * static_cast<std::uint32_t>(c + 1);
        EXPECT_EQ(wire[8 + 3 * c], colour & 0xFF) << c;
        EXPECT_EQ(wire[10 + 3 * c], (colour >> 16) & 0xFF) << c;
        EXPECT_EQ(Mouse().light_colours[c], colour) << c;
    }
    // Seven colours of three bytes run from offset 8 to offset 28, so byte 29 is the first byte
    // after them.
    EXPECT_EQ(wire[29], 0);
    // Writing an effect also records it as the active light mode of the active profile.
    EXPECT_EQ(store_.GetActiveLightMode(Active()), 2);

    // An effect without a record sends nothing.
    sim_.ClearWrites();
    worker_->SetCurrentLightEffect(4);
    worker_->RunTask(task::kWriteLighting);
    EXPECT_TRUE(CommandWrites(0x05).empty());
}

TEST_F(WorkerWriteTest, ButtonsWithoutRowsSendTheFactoryEntries) {
    worker_->RunTask(task::kWriteButtons);
    // Without saved key rows, the key table is built from the factory entries alone.
    const std::vector<std::uint8_t> wire = OnlyWrite(0x09);
    ASSERT_EQ(wire.size(), 33u);
    EXPECT_EQ(wire[3], 0x01);
    EXPECT_EQ(wire[4], 0x0F);
    for (int key = 0; key < 6; ++key) {
        const KeyActionEntry entry = FactoryEntry(key);
        for (int b = 0; b < 3; ++b) EXPECT_EQ(wire[5 + 3 * key + b], entry[b]) << key;
    }
    // Six keys of three bytes fill 18 bytes from offset 5; the nine bytes after them must be zero.
    for (int i = 18; i < 27; ++i) EXPECT_EQ(wire[5 + i], 0) << i;
    EXPECT_EQ(Mouse().key_table[0], FactoryEntry(0)[0]);
}

TEST_F(WorkerWriteTest, PendingMacroGoesOutInOnePacketBeforeTheKeyTable) {
    MacroEventRecord press, pause, release;
    press.type = macroevent::kKeyPress;
    press.value = kKeyA;
    pause.type = macroevent::kDelay;
    pause.value = 50;
    release.type = macroevent::kKeyRelease;
    release.value = kKeyA;
    AddMacro({press, pause, release});
    worker_->SetPendingMacro(kMacroButton);
    worker_->RunTask(task::kWriteButtons);

    // The macro must reach the mouse before the key table that points to it.
    EXPECT_EQ(Commands(), (std::vector<std::uint8_t>{0x08, 0x09}));
    const std::vector<std::uint8_t> wire = OnlyWrite(0x08);
    EXPECT_EQ(wire[3], 0x01);
    // A macro of three events fits in one packet; the payload checked next is nine bytes long.
    EXPECT_EQ(wire[4], 9);
    EXPECT_EQ(std::vector<std::uint8_t>(wire.begin() + 5, wire.begin() + 14),
              (std::vector<std::uint8_t>{0x05, 0x30, 0x32, 0x00, 0x04, 0xB0, 0x01, 0x00, 0x04}));
    // The stored macro is the payload without its first byte.
    EXPECT_EQ(Mouse().macros.at(kMacroButton),
              (std::vector<std::uint8_t>{0x30, 0x32, 0x00, 0x04, 0xB0, 0x01, 0x00, 0x04}));

    // The flag is cleared: the next task 6 sends only the key table.
    sim_.ClearWrites();
    worker_->RunTask(task::kWriteButtons);
    EXPECT_EQ(Commands(), (std::vector<std::uint8_t>{0x09}));
}

TEST_F(WorkerWriteTest, MacroPacketCuts) {
    struct Case {
        int events;
        std::vector<std::pair<std::uint8_t, std::uint8_t>> packets;  // sequence byte, length
    };
    // For each packet, a case lists the expected sequence byte and length byte; 101 events need
    // fifteen packets.
    const std::vector<Case> cases = {
        {6, {{0x01, 25}}},
        {7, {{0x02, 27}, {0x12, 2}}},
        {101,
         {{0x0F, 27},
          {0x1F, 27},
          {0x2F, 27},
          {0x3F, 27},
          {0x4F, 27},
          {0x5F, 27},
          {0x6F, 27},
          {0x7F, 27},
          {0x8F, 27},
          {0x9F, 27},
          {0xAF, 27},
          {0xBF, 27},
          {0xCF, 27},
          {0xDF, 27},
          {0xEF, 27}}},
    };
    for (const Case& c : cases) {
        // Each case adds a fresh macro and binds it to the same button, then marks it pending
        // again, since a sent macro clears the flag.
        AddMacro(PressReleasePairs(c.events));
        worker_->SetPendingMacro(kMacroButton);
        sim_.ClearWrites();
        worker_->RunTask(task::kWriteButtons);
        const auto writes = CommandWrites(0x08);
        ASSERT_EQ(writes.size(), c.packets.size()) << c.events;
        for (std::size_t i = 0; i < writes.size(); ++i) {
            EXPECT_EQ(writes[i].bytes[3], c.packets[i].first) << c.events << " packet " << i;
            EXPECT_EQ(writes[i].bytes[4], c.packets[i].second) << c.events << " packet " << i;
        }
        // The mouse holds four bytes per event: 7 events give 28 bytes.
        EXPECT_EQ(Mouse().macros.at(kMacroButton).size(), static_cast<std::size_t>(4 * c.events)) << c.events;
    }
}

TEST_F(WorkerWriteTest, MacroTooLongForFifteenPacketsIsNotSentAtAll) {
    LogCapture log;
    // 200 events need more than fifteen packets, so nothing of the macro is sent.
    AddMacro(PressReleasePairs(200));
    worker_->SetPendingMacro(kMacroButton);
    worker_->RunTask(task::kWriteButtons);
    EXPECT_TRUE(CommandWrites(0x08).empty());
    // The key table still goes out even when the macro is refused.
    EXPECT_EQ(Commands(), (std::vector<std::uint8_t>{0x09}));
    // The message carries the button and the event count.
    EXPECT_TRUE(view_.Saw("MacroTooLong 5 200"));
    EXPECT_TRUE(log.Contains("0x08"));
    EXPECT_EQ(Mouse().macros.count(kMacroButton), 0u);
    // The pending flag is cleared even though the send was refused, so the next button write does
    // not try again.
    EXPECT_FALSE(worker_->context().state.macro_pending);
}

TEST_F(WorkerWriteTest, ProfileSwitchWritesEverySettingInOrder) {
    worker_->SetCurrentLightEffect(1);
    // The switch itself only queues one task; the profile writes happen when the queue runs.
    worker_->SwitchProfile(2);
    EXPECT_EQ(store_.GetActiveProfile(), 2);
    EXPECT_TRUE(view_.Saw("SetProfileTitle Profile 2"));
    ASSERT_EQ(worker_->QueuedTasks(), 1u);
    worker_->RunUntilIdle();
    // Seven writes follow in this order, one for each group of settings of the new profile.
    EXPECT_EQ(Commands(), (std::vector<std::uint8_t>{0x09, 0x05, 0x03, 0x04, 0x02, 0x06, 0x07}));
    // Profile 2 has the description's defaults.
    const int defaults[] = {400, 800, 1600, 3200, 6400, 12800};
    for (int s = 0; s < 6; ++s) EXPECT_EQ(Mouse().dpi_raw_x[s], EncodeDpi(0x11, defaults[s])) << s;
    EXPECT_EQ(Mouse().dpi_colours[0], 0x0000FFu);
    EXPECT_EQ(Mouse().dpi_count, 4);
    EXPECT_EQ(Mouse().report_rate, 1);
    EXPECT_EQ(Mouse().sleep_time, 6);
}

TEST_F(WorkerWriteTest, WriteAllGoesOnAfterAFailedWrite) {
    // Only the first write on the command interface fails.
    sim_.InjectWriteFailures(cable_, sim::kSimCommandInterface, 1);
    worker_->SetCurrentLightEffect(1);
    worker_->RunTask(task::kWriteAll);
    const auto writes = sim_.Writes();
    // All seven commands are still attempted after the first write fails, and the last one reaches
    // the mouse.
    EXPECT_EQ(Commands().size(), 7u);
    EXPECT_FALSE(writes.front().delivered);
    EXPECT_TRUE(writes.back().delivered);
}

TEST_F(WorkerWriteTest, RestoreLightingReadsTheMouseBackAfterAPause) {
    worker_->RunTask(task::kRestoreLighting);
    EXPECT_EQ(Commands(), (std::vector<std::uint8_t>{0x0E, 0x15}));
    // The pause recorded last must be 100 ms, taken between the restore command and the read that
    // follows it.
    EXPECT_EQ(Pauses().back(), milliseconds(100));
    EXPECT_EQ(Mouse().lighting_restores, 1);
    // The effect read back from the mouse becomes the stored light mode.
    EXPECT_EQ(store_.GetActiveLightMode(Active()), Mouse().light_effect);
    EXPECT_EQ(view_.Calls().back(), "RefreshPage 3");
}

TEST_F(WorkerWriteTest, RestoreDpiWritesTheDescriptionDefaults) {
    SetSetting(setting::DpiGroupValue(0), "5000");
    SetSetting(setting::kDpiIndex, "5");
    worker_->RunTask(task::kRestoreDpi);
    EXPECT_EQ(Setting(Active(), setting::DpiGroupValue(0)), "400");
    EXPECT_EQ(Commands(), (std::vector<std::uint8_t>{0x03, 0x04}));
    EXPECT_EQ(Mouse().dpi_raw_x[0], EncodeDpi(0x11, 400));
    // The view gets count 4, index 2 and stage 2's default of 1600 from the description's
    // defaults.
    EXPECT_TRUE(view_.Saw("ShowDpiStages 4 2 1600"));
}

TEST_F(WorkerWriteTest, FactoryResetDeletesButtonRowsAndRestoresDpi) {
    // Profile 3 gets no row, yet the check below covers all four profiles, so an empty profile
    // must stay empty.
    for (ProfileId p : {1, 2, 4}) {
        KeyFunction key;
        key.profile = p;
        key.key_code = 1;
        key.macro_type = keygroup::kMouse;
        key.macro_value = 2;
        store_.SaveKeyFunction(key);
    }
    SetSetting(setting::DpiGroupValue(1), "5000");
    worker_->RunTask(task::kFactoryReset);
    EXPECT_EQ(Mouse().factory_resets, 1);
    std::vector<KeyFunction> rows;
    for (ProfileId p = 1; p <= 4; ++p) EXPECT_EQ(store_.ListKeyFunctions(p, rows), 0) << p;
    // Stage 1 returns to its description default of 800.
    EXPECT_EQ(Setting(Active(), setting::DpiGroupValue(1)), "800");
    // Emptying read_once lets later reads run again.
    EXPECT_TRUE(worker_->context().state.read_once.empty());
}

TEST(WorkerFactoryResetTest, VariantBReadsTheMouseInsteadOfDeletingButtonRows) {
    WorkerFixture f(Variant::B);
    const sim::SimMouseId mouse = f.sim_.CreateMouse(f.MouseConfig());
    f.sim_.PlugCable(mouse);
    f.worker_->RunTask(task::kStartRead);
    KeyFunction key;
    key.profile = 1;
    key.key_code = 1;
    key.macro_type = keygroup::kMouse;
    key.macro_value = 2;
    f.store_.SaveKeyFunction(key);
    f.sim_.ClearWrites();
    f.worker_->RunTask(task::kFactoryReset);
    std::vector<KeyFunction> rows;
    // In variant B the saved button row survives the reset.
    EXPECT_EQ(f.store_.ListKeyFunctions(1, rows), 1);
    const std::vector<std::uint8_t> codes = f.Commands();
    ASSERT_GE(codes.size(), 2u);
    EXPECT_EQ(codes[0], 0x0F);
    // The reset in variant B is followed straight away by a read of the mouse.
    EXPECT_EQ(codes[1], 0x11);  // the read that follows
    EXPECT_EQ(f.sim_.MouseState(mouse)->factory_resets, 1);
}

TEST(WorkerRateDefaultTest, OnlyVariantBRestoresTheReportRate) {
    for (Variant variant : {Variant::A, Variant::B}) {
        WorkerFixture f(variant);
        const sim::SimMouseId mouse = f.sim_.CreateMouse(f.MouseConfig());
        f.sim_.PlugCable(mouse);
        f.worker_->RunTask(task::kStartRead);
        f.sim_.ClearWrites();
        f.worker_->RunTask(task::kRestoreReportRate);
        if (variant == Variant::A) {
            // Variant A sends nothing for this task.
            EXPECT_TRUE(f.Commands().empty());
            continue;
        }
        EXPECT_EQ(f.Commands(), (std::vector<std::uint8_t>{0x0D, 0x12}));
        const int rate = f.sim_.MouseState(mouse)->report_rate;
        // Both report rate settings take the rate the mouse holds after the task.
        EXPECT_EQ(f.Setting(1, setting::kReportRate), std::to_string(rate));
        EXPECT_EQ(f.Setting(1, setting::kReportRateWireless), std::to_string(rate));
        EXPECT_TRUE(f.view_.Saw("SelectReportRate " + std::to_string(rate)));
    }
}

// After a reset the mouse and the program must name the same stage, or the first press of the
// mouse's DPI button selects the stage the program already shows and is taken for no change.
TEST(WorkerResetStageTest, FirstDpiButtonPressAfterAResetIsSeen) {
    for (Variant variant : {Variant::A, Variant::B}) {
        // Every variant is crossed with both reset tasks, each on a new fixture.
        for (int reset : {task::kFactoryReset, task::kRestoreDpi}) {
            WorkerFixture f(variant);
            const sim::SimMouseId mouse = f.sim_.CreateMouse(f.MouseConfig());
            f.sim_.PlugCable(mouse);
            f.worker_->RunTask(task::kStartRead);
            f.worker_->RunTask(reset);
            const std::string name = std::string(VariantName(variant)) + " task " + std::to_string(reset);
            const int stored = std::stoi(f.Setting(1, setting::kDpiIndex));
            EXPECT_EQ(f.sim_.MouseState(mouse)->dpi_selected, stored) << name;
            EXPECT_EQ(std::to_string(f.sim_.MouseState(mouse)->dpi_count), f.Setting(1, setting::kDpiCount))
                << name;
            // The view is cleared so the checks below see only what the button press caused.
            f.view_.Clear();
            ASSERT_TRUE(f.sim_.PressDpiButton(mouse));
            f.worker_->PollOnce();
            const int now = f.sim_.MouseState(mouse)->dpi_selected;
            // The press must move the mouse to a stage other than the stored one, or the checks
            // below would prove nothing.
            ASSERT_NE(now, stored) << name;
            EXPECT_EQ(f.Setting(1, setting::kDpiIndex), std::to_string(now)) << name;
            const std::string dpi = f.Setting(1, setting::DpiGroupValue(now));
            EXPECT_TRUE(f.view_.Saw("SelectStage " + std::to_string(now) + " " + dpi)) << name;
            EXPECT_TRUE(f.view_.Saw("ShowDpiTip " + dpi)) << name;
        }
    }
}

TEST_F(WorkerWriteTest, FactoryResetSendsTheRestoredStagesAndColoursLast) {
    worker_->RunTask(task::kFactoryReset);
    const std::vector<std::uint8_t> codes = Commands();
    ASSERT_GE(codes.size(), 3u);
    // The reset command goes out first.
    EXPECT_EQ(codes.front(), 0x0F);
    EXPECT_EQ(std::vector<std::uint8_t>(codes.end() - 2, codes.end()),
              (std::vector<std::uint8_t>{0x03, 0x04}));
    // The stages on the mouse must match the settings as they stand after the reset.
    for (int s = 0; s < 6; ++s)
        EXPECT_EQ(Mouse().dpi_raw_x[s],
                  EncodeDpi(0x11, std::stoi(Setting(Active(), setting::DpiGroupValue(s)))))
            << s;
}

}  // namespace
}  // namespace tarnwick::testing
