// tarnwick-cli exit statuses: 1 refused or unanswered, 2 usage, 3 no device, 4 refused by the
// program's rules; one line on standard error, and nothing stored for an invalid argument.
#include "cli_runner.h"

namespace tarnwick::testing {
namespace {

using CliErrorTest = CliFixture;

// Counts newline characters, so a single-line message on standard error gives 1.
int Lines(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// The device is read once so that later runs have stored data.
TEST_F(CliErrorTest, TheMouseNotAnsweringOrRefusingGivesOneNamingTheCommand) {
    ASSERT_EQ(Run({"read"}).status, 0);
    // Under the ignore fault, set lod gets no answer to command 0x06. The result is exit 1 with a
    // message naming the command, and the simulated lift-off stays 1.
    const CliRun ignored = RunWith({"--simulate", "--sim-fault", "ignore"}, {"set", "lod", "2"});
    EXPECT_EQ(ignored.status, 1);
    EXPECT_EQ(ignored.err, "tarnwick-cli: set lod: the mouse did not answer command 0x06\n");
    EXPECT_EQ(Mouse().liftoff, 1);  // an ignored command changes nothing on the mouse
    // Under the busy fault the mouse replies with status 0x01, which the message quotes along with
    // command 0x02.
    const CliRun busy = RunWith({"--simulate", "--sim-fault", "busy"}, {"set", "report-rate", "500"});
    EXPECT_EQ(busy.status, 1);
    EXPECT_EQ(busy.err,
              "tarnwick-cli: set report-rate: the mouse refused command 0x02 (reply status 0x01)\n");
}

// A config.xml edited by hand and broken: the message names the file and the line.
TEST_F(CliErrorTest, AMalformedConfigNamesTheLine) {
    const std::filesystem::path program = temp_.path() / "program";
    std::filesystem::create_directories(program);
    temp_.Write("program/config.xml", "<config>\n<device>\n<mouse name=\"M\">\n</config>\n");
    const CliRun run = RunWith({"--simulate", "--data", program.string()}, {"read"});
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.err.rfind("tarnwick-cli: config.xml, line 4: not well-formed XML", 0), 0u) << run.err;
    EXPECT_EQ(Lines(run.err), 1);
}

// With the receiver simulation's link-down fault the command fails with exit 1, and the mouse's
// lift-off stays 1.
TEST_F(CliErrorTest, AReceiverWithoutItsMouseIsNotRead) {
    const CliRun run = RunWith({"--simulate=receiver", "--sim-fault", "link-down"}, {"set", "lod", "2"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "tarnwick-cli: set lod: the receiver reports its mouse not connected\n");
    EXPECT_EQ(Mouse().liftoff, 1);
}

// An argument list and a fragment that must appear in its single-line error.
struct UsageCase {
    std::vector<std::string> args;
    std::string message;
};

// Each case must exit 2 with its message on one stderr line and nothing on stdout. Comparing show
// before and after, and the simulated lift-off, proves none of them stored anything.
TEST_F(CliErrorTest, UsageErrorsStoreNothing) {
    ASSERT_EQ(Run({"read"}).status, 0);
    const std::string before = Run({"show"}).out;
    const std::vector<UsageCase> cases = {
        {{}, "no command given"},
        {{"frobnicate"}, "unknown command"},
        {{"set", "dpi-stage", "6", "800"}, "stage must be a number from 0 to 5"},
        {{"set", "dpi-stage", "1", "lots"}, "DPI must be a number"},
        {{"set", "report-rate", "300"}, "report rate must be"},
        {{"set", "sleep", "360"}, "sleep time must be one of"},  // variant B only
        {{"set", "dpi-colour", "1", "12345G"}, "colour must be RRGGBB"},
        {{"set", "lod", "3"}, "lift-off distance"},
        {{"button", "1", "mouse", "9"}, "is not offered"},
        {{"button", "1", "key", "NoSuchKey"}, "unknown key name"},
        {{"button", "7", "disable"}, "no button with code 7"},
        {{"lighting", "3"}, "no lighting mode 3"},
        {{"lighting", "1", "--speed", "5"}, "--speed must be a number from 0 to 4"},
        {{"profile", "switch", "9"}, "there is no profile 9"},
        {{"macro", "delete", "4"}, "there is no macro 4"},
        {{"set", "lod", "2", "--bogus"}, "unknown option --bogus"},
    };
    for (const UsageCase& c : cases) {
        const CliRun run = Run(c.args);
        EXPECT_EQ(run.status, 2) << c.message << ": " << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(Lines(run.err), 1) << run.err;
        EXPECT_TRUE(run.out.empty()) << run.out;
    }
    EXPECT_EQ(Run({"show"}).out, before);
    EXPECT_EQ(Mouse().liftoff, 1);
}

TEST_F(CliErrorTest, NoSupportedDeviceIsExitThree) {
    // The simulation is asked for type 12, which it does not present: exit 3 naming the type.
    const CliRun wrong_model = RunWith({"--simulate", "--device", "12"}, {"read"});
    EXPECT_EQ(wrong_model.status, 3);
    EXPECT_EQ(wrong_model.err, "tarnwick-cli: read: device type 12 is not present\n");
    // Nothing stored yet for the model, and show never talks to the device.
    const CliRun nothing = Run({"show"}, false);
    EXPECT_EQ(nothing.status, 3);
    EXPECT_NE(nothing.err.find("run `tarnwick-cli read` first"), std::string::npos) << nothing.err;
}

// An argument list and a fragment that must appear in its single-line refusal.
struct RefusalCase {
    std::vector<std::string> args;
    std::string message;
};

// Each case is a well-formed command that the program's rules turn down, exit 4 on one line.
// Afterwards the mouse still has its blank key table and report rate byte 0x01.
TEST_F(CliErrorTest, RulesOfThePagesRefuseWithExitFour) {
    const std::vector<RefusalCase> cases = {
        {{"button", "0", "disable"}, "The left button cannot be reassigned"},
        {{"set", "report-rate", "8000"}, "offers 125 to 1000 Hz only"},
        {{"set", "dpi-index", "5"}, "stage 5 is not in use"},
        {{"set", "dpi-colour", "0", "000000"}, "000000"},
        {{"lighting", "1", "--colour", "FF0000"}, "mode 1 has no colour setting"},
        {{"profile", "rename", "1", ""}, "empty name"},
    };
    for (const RefusalCase& c : cases) {
        const CliRun run = Run(c.args);
        EXPECT_EQ(run.status, 4) << c.message << ": " << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(Lines(run.err), 1) << run.err;
    }
    // No key table was sent: the simulated mouse still holds its blank table.
    EXPECT_EQ(KeyEntry(0), (std::vector<int>{0x00, 0x00, 0x00}));
    EXPECT_EQ(Mouse().report_rate, 0x01);
}

// Each entry is looked up as a substring of the help text, so multi-word entries such as button
// CODE key check that exact phrasing.
TEST_F(CliErrorTest, HelpDocumentsEveryCommand) {
    const CliRun run = Run({"--help"}, false);
    ASSERT_EQ(run.status, 0);
    for (const char* command : {"devices",
                                "read",
                                "show",
                                "set dpi-stage",
                                "set dpi-count",
                                "set dpi-index",
                                "set dpi-colour",
                                "set report-rate",
                                "set lod",
                                "set sensor",
                                "set sleep",
                                "set wake-on-move",
                                "set lights-off-moving",
                                "set response-time",
                                "button CODE mouse",
                                "button CODE key",
                                "button CODE media",
                                "button CODE macro",
                                "button CODE dpi",
                                "button CODE special",
                                "button CODE repeat",
                                "button CODE shortcut",
                                "button CODE disable",
                                "button CODE reset",
                                "button reset-all",
                                "lighting MODE",
                                "lighting reset",
                                "profile list",
                                "profile switch",
                                "profile rename",
                                "profile export",
                                "profile import",
                                "macro list",
                                "macro new",
                                "macro delete",
                                "macro rename",
                                "macro events",
                                "macro export",
                                "import-all",
                                "reset dpi",
                                "reset factory",
                                "firmware check",
                                "firmware update",
                                "firmware flash",
                                "update check"}) {
        EXPECT_NE(run.out.find(command), std::string::npos) << command;
    }
}

}  // namespace
}  // namespace tarnwick::testing
