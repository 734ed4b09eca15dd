// tarnwick-cli button: one assignment of each group, a macro on a button, the resets and the
// protected first button.
#include "cli_runner.h"

namespace tarnwick::testing {
namespace {

using CliButtonTest = CliFixture;

// One button command, a fragment its JSON output must contain, and the three bytes the simulated
// mouse then holds for that button.
struct ButtonCase {
    std::vector<std::string> args;  // after "button"
    std::string json;
    std::vector<int> entry;  // the mouse's key-table entry afterwards
};

// The cases run in order on one fixture, and buttons 1, 3 and 4 are reassigned more than once.
// Each entry is checked right after its own command, so only the latest assignment matters.
TEST_F(CliButtonTest, AnAssignmentOfEachGroupReachesTheMouse) {
    const std::vector<ButtonCase> cases = {
        {{"1", "mouse", "2"}, "\"group\":1,\"value\":2", {0x10, 0x04, 0x00}},
        {{"2", "key", "A", "--ctrl", "--shift"}, "\"description\":\"Shift+ Ctrl + A\"", {0x70, 0x03, 0x04}},
        {{"3", "media", "8"}, "\"group\":3,\"value\":8", {0x80, 0xE2, 0x00}},
        {{"4", "dpi", "1"}, "\"description\":\"DPI +\"", {0x40, 0x02, 0x00}},
        {{"5", "special", "1"}, "\"group\":6,\"value\":1", {0x60, 0x04, 0x00}},
        {{"1", "repeat", "3", "300"}, "\"group\":7,\"value\":5,\"value2\":255", {0x30, 0x05, 0xFF}},
        {{"3", "shortcut", "9"}, "\"group\":8,\"value\":9", {0x70, 0x01, 0x06}},
        {{"4", "disable"}, "\"group\":9,\"value\":1", {0x60, 0x00, 0x00}},
        // Keypad usages share numbers with the Windows keys' virtual keys; they stay themselves.
        {{"3", "key", "Num 3"}, "\"group\":2,\"value\":91", {0x70, 0x00, 0x5B}},
        {{"4", "key", "Num 4"}, "\"group\":2,\"value\":92", {0x70, 0x00, 0x5C}},
    };
    for (const ButtonCase& c : cases) {
        std::vector<std::string> args = {"button"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const CliRun run = Run(args);
        ASSERT_EQ(run.status, 0) << c.args[1] << ": " << run.err;
        EXPECT_TRUE(run.Has(c.json)) << c.args[1] << ": " << run.out;
        // The button code is the first argument and indexes the simulated mouse's key table.
        EXPECT_EQ(KeyEntry(std::stoi(c.args[0])), c.entry) << c.args[1];
    }
}

// Button 1 is changed first so its reset to the factory entry shows. Button 2 is disabled so
// reset-all can be seen restoring it after the single reset left it alone.
TEST_F(CliButtonTest, ResetOneButtonAndResetAll) {
    ASSERT_EQ(Run({"button", "1", "media", "6"}).status, 0);
    ASSERT_EQ(Run({"button", "2", "disable"}).status, 0);
    ASSERT_EQ(Run({"button", "1", "reset"}).status, 0);
    EXPECT_EQ(KeyEntry(1), (std::vector<int>{0x10, 0x02, 0x00}));  // factory entry
    EXPECT_EQ(KeyEntry(2), (std::vector<int>{0x60, 0x00, 0x00}));  // untouched
    const CliRun all = Run({"button", "reset-all"});
    ASSERT_EQ(all.status, 0) << all.err;
    EXPECT_EQ(KeyEntry(2), (std::vector<int>{0x10, 0x04, 0x00}));
    // reset-all reports stored as false and never as true.
    EXPECT_TRUE(all.Has("\"stored\":false")) << all.out;
    EXPECT_FALSE(all.Has("\"stored\":true")) << all.out;
}

// Button 0 refuses reassignment with exit 4 and an error naming the command. It sends no key
// table, still shows as code 0, and accepts a reset.
TEST_F(CliButtonTest, TheFirstButtonIsProtectedButResettable) {
    const CliRun refused = Run({"button", "0", "mouse", "3"});
    EXPECT_EQ(refused.status, 4);
    EXPECT_NE(refused.err.find("button 0 mouse"), std::string::npos) << refused.err;
    EXPECT_NE(refused.err.find("left button cannot be reassigned"), std::string::npos) << refused.err;
    EXPECT_EQ(KeyEntry(0), (std::vector<int>{0x00, 0x00, 0x00}));  // no key table was sent
    const CliRun shown = Run({"show"});
    EXPECT_TRUE(shown.Has("{\"code\":0,\"name\":")) << shown.out;
    EXPECT_EQ(Run({"button", "0", "reset"}).status, 0);
}

// A macro with a CRLF after the XML declaration, three items and play_times 2; that count reaches
// the key entry's last byte.
TEST_F(CliButtonTest, AMacroAssignedToAButtonIsUploadedIntoItsSlot) {
    const auto file =
        temp_.Write("press.xml",
                    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                    "<macro><macroinfo macro_name=\"Fire\" macro_type=\"0\" play_times=\"2\" "
                    "delay_type=\"1\" delay_time=\"0\"/><macroitems>"
                    "<item desc=\"&#8595;  A\" index=\"0\" type=\"2\" value=\"65\" timestamp=\"1\"/>"
                    "<item desc=\"50 ms\" index=\"1\" type=\"1\" value=\"50\" timestamp=\"2\"/>"
                    "<item desc=\"&#8593;  A\" index=\"2\" type=\"3\" value=\"65\" timestamp=\"1\"/>"
                    "</macroitems></macro>");
    ASSERT_EQ(Run({"read"}).status, 0);
    const CliRun imported = Run({"macro", "import", file.string()});
    ASSERT_EQ(imported.status, 0) << imported.err;
    EXPECT_TRUE(imported.Has("\"macro_id\":1")) << imported.out;

    const CliRun run = Run({"button", "4", "macro", "1"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(run.Has("\"group\":4,\"value\":1")) << run.out;
    EXPECT_TRUE(run.Has("\"description\":\"Fire\"")) << run.out;
    // Slot 4, play twice: 90 (4 | 0x20) 02.
    EXPECT_EQ(KeyEntry(4), (std::vector<int>{0x90, 0x24, 0x02}));
    const sim::SimMouseState mouse = Mouse();
    // The simulated mouse keeps uploaded macro data keyed by slot.
    ASSERT_EQ(mouse.macros.count(4), 1u);
    const std::vector<std::uint8_t>& data = mouse.macros.at(4);
    EXPECT_FALSE(data.empty());
    EXPECT_NE(std::find(data.begin(), data.end(), 0x04), data.end());  // the usage of A
}

// Each item needs one entry, so 102 items exceed the 101 the mouse holds, as the expected message
// states.
TEST_F(CliButtonTest, AMacroTooLongForTheMouseIsRefusedBeforeAnythingChanges) {
    std::string items;
    for (int i = 0; i < 102; ++i)
        items += "<item desc=\"&#8595;  A\" index=\"" + std::to_string(i) +
                 "\" type=\"2\" value=\"65\" timestamp=\"" + std::to_string(i) + "\"/>";
    const auto file = temp_.Write("long.xml",
                                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                                  "<macro><macroinfo macro_name=\"Long\" macro_type=\"0\" play_times=\"1\" "
                                  "delay_type=\"1\" delay_time=\"0\"/><macroitems>" +
                                      items + "</macroitems></macro>");
    ASSERT_EQ(Run({"read"}).status, 0);
    ASSERT_EQ(Run({"macro", "import", file.string()}).status, 0);
    // Button 3 gets a known media entry first, so checking it is unchanged after the refusal means
    // something.
    ASSERT_EQ(Run({"button", "3", "media", "8"}).status, 0);
    const std::vector<int> before = KeyEntry(3);

    const CliRun run = Run({"button", "3", "macro", "1"});
    EXPECT_EQ(run.status, 4) << run.err;
    EXPECT_NE(run.err.find("Entries the mouse holds: 101"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("Entries this macro needs: 102"), std::string::npos) << run.err;
    // The refusal leaves the key entry, the macro slots and the stored assignment as they were.
    EXPECT_EQ(KeyEntry(3), before);
    EXPECT_EQ(Mouse().macros.count(3), 0u);
    const CliRun shown = Run({"show"});
    EXPECT_TRUE(shown.Has("\"group\":3,\"value\":8")) << shown.out;
}

// A missing macro id is a usage error, exit 2: no key table goes out, and show keeps button 3
// without a macro group.
TEST_F(CliButtonTest, AssigningAMacroThatDoesNotExistStoresNothing) {
    const CliRun run = Run({"button", "3", "macro", "9"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(KeyEntry(3), (std::vector<int>{0x00, 0x00, 0x00}));  // no key table was sent
    const CliRun shown = Run({"show"});
    EXPECT_TRUE(shown.Has("{\"code\":3,")) << shown.out;
    EXPECT_FALSE(shown.Has("\"group\":4")) << shown.out;
}

}  // namespace
}  // namespace tarnwick::testing
