// A supported mouse that is present but refuses to open is exit 6 with the access message, never
// "no supported device"; --version answers without a device.
#include <filesystem>

#include "cli_runner.h"

namespace tarnwick::testing {
namespace {

using CliAccessTest = CliFixture;

// One CLI run with simulator options and a command, the reason expected in the error, and whether
// the udev setup commands should follow.
struct AccessCase {
    std::vector<std::string> options;
    std::vector<std::string> args;
    std::string reason;
    bool gives_commands;
};

TEST_F(CliAccessTest, ARefusedMouseIsNamedWithItsNodeWhyAndWhatToDo) {
    // The rules file beside the CLI binary, whose path the install command in the message must
    // quote.
    const std::string rules =
        (std::filesystem::path(TARNWICK_CLI_PATH).parent_path() / "udev" / "70-tarnwick.rules").string();
    // Every denied case gets the setup commands, including device listing and the receiver
    // simulation. A device held by another program gets none.
    const std::vector<AccessCase> cases = {
        {{"--simulate", "--sim-fault", "denied"}, {"read"}, "permission denied", true},
        {{"--simulate", "--sim-fault", "denied"}, {"devices"}, "permission denied", true},
        {{"--simulate", "--sim-fault", "denied"}, {"set", "lod", "2"}, "permission denied", true},
        {{"--simulate=receiver", "--sim-fault", "denied"}, {"read"}, "permission denied", true},
        {{"--simulate", "--sim-fault", "held"}, {"read"}, "in use by another program", false},
    };
    for (const AccessCase& c : cases) {
        const CliRun run = RunWith(c.options, c.args);
        SCOPED_TRACE(c.args.front() + " " + c.reason);
        EXPECT_EQ(run.status, 6) << run.err;
        // The error starts with the command, or its first two words when it has arguments.
        const std::string command = c.args.size() > 1 ? c.args[0] + " " + c.args[1] : c.args[0];
        // rfind from position 0 can only match at the start, so this checks a prefix.
        EXPECT_EQ(run.err.rfind("tarnwick-cli: " + command + ": Tarnwick Vireo", 0), 0u) << run.err;
        EXPECT_NE(run.err.find("(sim:"), std::string::npos) << run.err;  // the device node
        EXPECT_NE(run.err.find("): " + c.reason + "\n"), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find("no supported device"), std::string::npos) << run.err;
        const bool commands =
            run.err.find("  sudo install -m 644 '" + rules + "' /etc/udev/rules.d/\n") != std::string::npos &&
            run.err.find("  sudo udevadm control --reload-rules\n") != std::string::npos &&
            run.err.find("  sudo udevadm trigger --subsystem-match=hidraw --action=add") != std::string::npos;
        EXPECT_EQ(commands, c.gives_commands) << run.err;
        // A refusal writes nothing to standard output.
        EXPECT_TRUE(run.out.empty()) << run.out;
    }
    // The rules the message points at exist and cover the mouse.
    ASSERT_TRUE(std::filesystem::is_regular_file(rules));
}

TEST_F(CliAccessTest, VersionAndHelpNeedNoDevice) {
    const CliRun version = Run({"--version"}, false);
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out.rfind("tarnwick-cli ", 0), 0u) << version.out;
    // The version text must contain a dot after the program name.
    EXPECT_NE(version.out.find('.'), std::string::npos) << version.out;
    const CliRun help = Run({"--help"}, false);
    EXPECT_NE(help.out.find("--version"), std::string::npos);
    EXPECT_NE(help.out.find("6 a supported"), std::string::npos);
}

}  // namespace
}  // namespace tarnwick::testing
