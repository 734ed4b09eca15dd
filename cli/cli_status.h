// Exit statuses of tarnwick-cli and the one error value every command returns. Plain values;
// no thread rules.
#pragma once

#include <string>
#include <utility>

namespace tarnwick::cli {

enum class ExitStatus : int {
    kOk = 0,
    kDeviceFailed = 1,  // the mouse refused a command or did not answer
    kUsage = 2,         // the command line is wrong; nothing was stored
    kNoDevice = 3,      // no supported device (or not the one asked for) is present
    kRefused = 4,       // the program's rules refuse the action (the reason the page would show)
    kStoreFailed = 5,   // the settings store cannot be used or stayed busy; nothing may be stored
    kNoAccess = 6,      // a supported mouse is present but cannot be opened (permission, busy)
};

// What a command ended with: a status and, unless it succeeded, one line for standard error.
struct CommandResult {
    ExitStatus status = ExitStatus::kOk;
    std::string message;

    bool ok() const { return status == ExitStatus::kOk; }
};

inline CommandResult Success() {
    return {};
}
inline CommandResult Failure(ExitStatus status, std::string message) {
    return {status, std::move(message)};
}
inline CommandResult UsageError(std::string message) {
    return {ExitStatus::kUsage, std::move(message)};
}
inline CommandResult Refused(std::string message) {
    return {ExitStatus::kRefused, std::move(message)};
}

}  // namespace tarnwick::cli
