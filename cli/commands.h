// The commands of tarnwick-cli, by area. Each parses and checks its own arguments before it
// touches the store or the device, so an invalid argument leaves everything as it was; then it
// changes the store and runs the matching worker task, as the pages do. `out` receives what
// the command prints (text or JSON). Run on the tool's thread.
#pragma once

#include <string>
#include <vector>

#include "cli/cli_options.h"
#include "cli/cli_status.h"
#include "cli/json_value.h"

namespace tarnwick::cli {

class Session;

using CommandFunction = CommandResult (*)(Session& session, CommandArgs& args, JsonValue& out);

struct CommandSpec {
    const char* name;
    CommandFunction run;
};

const std::vector<CommandSpec>& Commands();

CommandResult RunDevices(Session& session, CommandArgs& args, JsonValue& out);
CommandResult RunRead(Session& session, CommandArgs& args, JsonValue& out);
CommandResult RunShow(Session& session, CommandArgs& args, JsonValue& out);
CommandResult RunSet(Session& session, CommandArgs& args, JsonValue& out);
CommandResult RunButton(Session& session, CommandArgs& args, JsonValue& out);
CommandResult RunLighting(Session& session, CommandArgs& args, JsonValue& out);
CommandResult RunProfile(Session& session, CommandArgs& args, JsonValue& out);
CommandResult RunMacro(Session& session, CommandArgs& args, JsonValue& out);
CommandResult RunReset(Session& session, CommandArgs& args, JsonValue& out);
CommandResult RunFirmware(Session& session, CommandArgs& args, JsonValue& out);
CommandResult RunUpdate(Session& session, CommandArgs& args, JsonValue& out);

// The usage text (--help).
std::string HelpText();

// Shared argument checks: exactly `count` words left and no unknown flag.
CommandResult ExpectWords(const CommandArgs& args, std::size_t count, const std::string& usage);
// A number argument within [low, high]; a usage error naming `what` otherwise.
CommandResult NumberArg(const std::string& text, int low, int high, const std::string& what, int& value);

// Runs the whole command line; returns the exit status.
int RunCli(int argc, const char* const* argv);

}  // namespace tarnwick::cli
