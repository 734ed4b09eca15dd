// firmware check | update | flash FILE, update check.
#include "cli/commands.h"
#include "cli/session.h"

namespace tarnwick::cli {

CommandResult RunFirmware(Session& session, CommandArgs& args, JsonValue& out) {
    (void)session;
    (void)out;
    if (CommandResult r = ExpectWords(args, args.rest().size(), "firmware check | update | flash FILE");
        !r.ok())
        return r;
    return Failure(ExitStatus::kDeviceFailed, "firmware: not available in this build yet");
}

CommandResult RunUpdate(Session& session, CommandArgs& args, JsonValue& out) {
    (void)session;
    (void)out;
    if (CommandResult r = ExpectWords(args, 1, "update check"); !r.ok()) return r;
    return Failure(ExitStatus::kDeviceFailed, "update check: not available in this build yet");
}

}  // namespace tarnwick::cli
