/*
 * Runs one tarnwick-cli invocation. It parses the shared options, answers help and version without
 * touching a device, looks the first word up in the command table, prepares a session and runs the
 * command on the remaining words. A store problem seen by the session, and the result of Finish,
 * can override what the command returned. Output is printed only when the result is still a
 * success after the store check, and the result's status becomes the exit code.
 */
#include <cstdio>

#include "app/program_info.h"
#include "cli/commands.h"
#include "cli/session.h"

namespace tarnwick::cli {
namespace {

constexpr char kCliProgramName[] = "tarnwick-cli";

}  // namespace

const std::vector<CommandSpec>& Commands() {
    static const std::vector<CommandSpec> commands = {
        {"devices", RunDevices}, {"read", RunRead},         {"show", RunShow},       {"set", RunSet},
        {"button", RunButton},   {"lighting", RunLighting}, {"profile", RunProfile}, {"macro", RunMacro},
        {"reset", RunReset},     {"firmware", RunFirmware}, {"update", RunUpdate},
    };
    return commands;
}

// An unknown flag is reported before the word count is checked, so a stray option is named in the
// message instead of a bare usage line.
CommandResult ExpectWords(const CommandArgs& args, std::size_t count, const std::string& usage) {
    if (const std::string flag = args.UnknownFlag(); !flag.empty())
        return UsageError("unknown option " + flag + "; usage: " + usage);
    if (args.rest().size() != count) return UsageError("usage: " + usage);
    return Success();
}

// Both bounds are inclusive, and `value` is left unchanged on failure. For example, "7" with 1 to
// 5 fails, and the message quotes the text.
CommandResult NumberArg(const std::string& text, int low, int high, const std::string& what, int& value) {
    const std::optional<int> number = ParseNumber(text);
    if (!number || *number < low || *number > high) {
        return UsageError(what + " must be a number from " + std::to_string(low) + " to " +
                          std::to_string(high) + ", not \"" + text + "\"");
    }
    value = *number;
    return Success();
}

namespace {

int Report(const CommandResult& result) {
    if (!result.ok()) std::fprintf(stderr, "tarnwick-cli: %s\n", result.message.c_str());
    // The enum's values are the process exit statuses; for example, kUsage gives 2.
    return static_cast<int>(result.status);
}

void Print(const JsonValue& out, bool json) {
    if (json) {
        // A null result still prints "{}", so JSON mode prints an object even for commands that
        // produced nothing.
        std::printf("%s\n", out.IsNull() ? "{}" : out.ToJson().c_str());
    } else {
        std::fputs(out.ToText().c_str(), stdout);
    }
}

}  // namespace

int RunCli(int argc, const char* const* argv) {
    CliOptions options;
    std::string error;
    if (!ParseCliOptions(argc, argv, options, error)) return Report(UsageError(error));
    // Help wins over version when both are given, and neither needs a command or a session.
    if (options.help) {
        std::fputs(HelpText().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::fputs(VersionLine(kCliProgramName).c_str(), stdout);
        return 0;
    }
    if (options.words.empty()) return Report(UsageError("no command given; see tarnwick-cli --help"));
    const std::string name = options.words.front();
    const CommandSpec* spec = nullptr;
    for (const CommandSpec& candidate : Commands()) {
        if (name == candidate.name) spec = &candidate;
    }
    if (!spec) return Report(UsageError("unknown command \"" + name + "\"; see tarnwick-cli --help"));

    Session session(options);
    if (CommandResult prepared = session.Prepare(); !prepared.ok()) return Report(prepared);
    CommandArgs args(std::vector<std::string>(options.words.begin() + 1, options.words.end()));
    JsonValue out;
    CommandResult result = spec->run(session, args, out);
    // A store that failed under the command outranks what the command made of it ("there is no
    // profile 3", "the mouse refused", or a success that stored nothing).
    if (CommandResult store = session.StoreProblem(); !store.ok()) result = store;
    // Finish runs whatever the command returned. Its failure replaces only a successful result,
    // and by then that result's output has already been printed.
    const CommandResult finished = session.Finish();
    if (result.ok()) {
        Print(out, options.json);
        result = finished;
    }
    return Report(result);
}

}  // namespace tarnwick::cli
