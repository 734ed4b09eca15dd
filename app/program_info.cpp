/*
 * Answers "--version" and "--help" from fixed text. The version comes from a build-time macro, or
 * "0" without it. The usage line is built from kHideSwitch so that it matches the switch the
 * program actually tests.
 */
#include "app/program_info.h"

#include "app/command_line.h"

namespace tarnwick {
namespace {

#ifdef TARNWICK_VERSION
constexpr char kVersion[] = TARNWICK_VERSION;
#else
constexpr char kVersion[] = "0";
#endif

constexpr char kShortHelpSwitch[] = "-h";

}  // namespace

std::string ProgramVersion() {
    return kVersion;
}

std::string VersionLine(std::string_view program) {
    return std::string(program) + " " + kVersion + "\n";
}

std::string WindowHelpText(std::string_view program) {
    const std::string name(program);
    // The raw string starts with a newline, so a blank line follows the usage line.
    return "Usage: " + name + " [--simulate] [" + kHideSwitch + "]\n" +
           R"(
Configures the supported gaming mice and their 2.4 GHz receivers: buttons, macros, DPI stages,
report rate, lighting and profiles. Only one window runs per user: starting the program again
brings the running window forward.

Options:
  --simulate   work a simulated mouse (no hardware needed), with a small window that plugs and
               unplugs it
  -hide        start hidden in the tray
  -autorun     the start-with-the-session entry adds this; with "start minimised" chosen in the
               settings the window starts hidden
  --version    print the version and exit
  --help       this text

The command-line tool tarnwick-cli offers the same settings without a window.
)";
}

std::optional<std::string> WindowInformationReply(int argc, const char* const* argv,
                                                  std::string_view program) {
    // Words are compared whole, unlike HasHideSwitch. Scanning starts after the program name and
    // stops at the first match, so "--help --version" prints the help.
    for (int i = 1; i < argc; ++i) {
        const std::string_view word = argv[i];
        if (word == kVersionSwitch) return VersionLine(program);
        // "-h" is accepted only here, as a short form of "--help".
        if (word == kHelpSwitch || word == kShortHelpSwitch) return WindowHelpText(program);
    }
    return std::nullopt;
}

}  // namespace tarnwick
