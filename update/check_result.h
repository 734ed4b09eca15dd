// The outcome of one version check (program or firmware), as the window shows it.
// Plain values: any thread.
#pragma once

namespace tarnwick::update {

enum class CheckResult {
    kNewer,          // the server offers a newer version
    kSame,           // the installed version is the newest
    kCouldNotCheck,  // no connection, a failed request or a version text that is not one
    kTimedOut,       // the server did not finish within the deadline
    kCancelled,      // the user or the end of the program stopped the check
};

}  // namespace tarnwick::update
