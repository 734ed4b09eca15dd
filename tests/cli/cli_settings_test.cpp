// tarnwick-cli read, set and lighting against the simulated mouse: what the JSON says and what
// the mouse holds afterwards.
#include <functional>

#include "cli_runner.h"

namespace tarnwick::testing {
namespace {

using CliSettingsTest = CliFixture;

TEST_F(CliSettingsTest, ReadStoresWhatTheMouseHoldsAndPrintsTheActiveProfile) {
    sim::SimMouseState mouse;
    mouse.report_rate = 0x02;  // 500 Hz
    mouse.dpi_count = 3;
    mouse.dpi_selected = 2;
    mouse.liftoff = 2;
    SetMouse(mouse);

    const CliRun run = Run({"read"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(run.Has("\"profile\":{\"id\":1,\"name\":\"Profile 1\"")) << run.out;
    EXPECT_TRUE(run.Has("\"report_rate_hz\":500")) << run.out;
    EXPECT_TRUE(run.Has("\"dpi_count\":3,\"dpi_index\":2")) << run.out;
    EXPECT_TRUE(run.Has("\"lod\":2")) << run.out;
    EXPECT_TRUE(run.Has("\"model\":\"Tarnwick Vireo\"")) << run.out;

    // The store kept what was read: show (no device traffic) reports the same.
    const CliRun shown = Run({"show"});
    ASSERT_EQ(shown.status, 0) << shown.err;
    EXPECT_TRUE(shown.Has("\"report_rate_hz\":500")) << shown.out;
}

TEST_F(CliSettingsTest, ReadBehindTheReceiverWorksLikeTheCable) {
    const CliRun run = RunWith({"--simulate=receiver", "--json"}, {"read"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(run.Has("\"mode\":1,\"connection\":\"2.4G receiver\"")) << run.out;
}

struct SetCase {
    std::vector<std::string> args;
    std::string json;  // a fragment of the output
    std::function<bool(const sim::SimMouseState&)> mouse;
};

TEST_F(CliSettingsTest, EverySetIsStoredAndSentWithThePagesRules) {
    const std::vector<SetCase> cases = {
        // Sensor 0x11: a typed 12500 lands on 13000 (raw position 221).
        {{"dpi-stage", "2", "12500"}, "\"dpi\":13000", [](const auto& m) { return m.dpi_raw_x[2] == 221; }},
        {{"dpi-stage", "0", "10050"}, "\"dpi\":10000", [](const auto& m) { return m.dpi_raw_x[0] == 200; }},
        {{"dpi-count", "2"}, "\"count\":2,\"index\":1", [](const auto& m) { return m.dpi_count == 2; }},
        {{"dpi-index", "0"}, "\"index\":0", [](const auto& m) { return m.dpi_selected == 0; }},
        {{"dpi-colour", "1", "FF8000"},
         "\"colour\":\"FF8000\"",
         [](const auto& m) { return m.dpi_colours[1] == 0x0080FF; }},
        {{"report-rate", "250"}, "\"code\":4", [](const auto& m) { return m.report_rate == 0x04; }},
        {{"lod", "2"}, "\"lod\":2", [](const auto& m) { return m.liftoff == 2; }},
        // The third switch is stored but never reaches the mouse.
        {{"sensor", "0", "1", "1"},
         "\"sensor_flag\":24",
         [](const auto& m) { return m.second_sensor && !m.first_sensor; }},
        {{"sleep", "300"}, "\"sleep_units\":30", [](const auto& m) { return m.sleep_time == 30; }},
        {{"wake-on-move", "0"}, "\"wake_on_move\":0", [](const auto& m) { return m.wake_on_move == 0; }},
        {{"lights-off-moving", "1"},
         "\"lights_off_moving\":1",
         [](const auto& m) { return m.lights_off_moving == 1; }},
        {{"response-time", "35"},
         "\"response_time\":20",
         [](const auto& m) { return m.button_response == 20; }},
    };
    for (const SetCase& c : cases) {
        std::vector<std::string> args = {"set"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const CliRun run = Run(args);
        ASSERT_EQ(run.status, 0) << c.args[0] << ": " << run.err;
        EXPECT_TRUE(run.Has(c.json)) << c.args[0] << ": " << run.out;
        EXPECT_TRUE(c.mouse(Mouse())) << c.args[0];
    }
    // Everything set above is in the store of the active profile.
    const CliRun shown = Run({"show"});
    EXPECT_TRUE(shown.Has("\"report_rate_hz\":250")) << shown.out;
    EXPECT_TRUE(shown.Has("\"response_time\":20")) << shown.out;
    // Every run starts with a state read, which stores the switches as the mouse reports them:
    // the third one, never sent, is gone again.
    EXPECT_TRUE(shown.Has("\"sensor\":[0,1,0]")) << shown.out;
}

TEST_F(CliSettingsTest, DpiCountBelowTheSelectedStageSelectsTheLastStageInUse) {
    sim::SimMouseState mouse;
    mouse.dpi_count = 6;
    mouse.dpi_selected = 5;
    SetMouse(mouse);
    const CliRun run = Run({"set", "dpi-count", "3"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(run.Has("\"count\":3,\"index\":2")) << run.out;
    EXPECT_EQ(Mouse().dpi_count, 3);
    EXPECT_EQ(Mouse().dpi_selected, 2);
}

TEST_F(CliSettingsTest, LightingModeBrightnessSpeedAndSlotColour) {
    const CliRun run =
        Run({"lighting", "2", "--brightness", "1", "--speed", "3", "--colour", "00FF00", "--slot", "3"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(run.Has("\"active_mode\":2")) << run.out;
    const sim::SimMouseState mouse = Mouse();
    EXPECT_EQ(mouse.light_effect, 2);
    EXPECT_EQ(mouse.light_brightness, 1);
    EXPECT_EQ(mouse.light_speed, 3);
    EXPECT_EQ(mouse.light_colours[2], 0x00FF00u);  // slot 3 took the colour
    EXPECT_EQ(mouse.light_colours[0], 0x0000FFu);  // slot 1 kept its own
}

TEST_F(CliSettingsTest, ResetDpiRestoresTheModelDefaults) {
    ASSERT_EQ(Run({"set", "dpi-stage", "0", "5000"}).status, 0);
    const CliRun run = Run({"reset", "dpi"});
    ASSERT_EQ(run.status, 0) << run.err;
    // The description's first stage is 400 DPI (raw 8 on sensor 0x11).
    EXPECT_TRUE(run.Has("{\"stage\":0,\"dpi\":400")) << run.out;
    EXPECT_EQ(Mouse().dpi_raw_x[0], 8);
}

}  // namespace
}  // namespace tarnwick::testing
