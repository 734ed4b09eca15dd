// The diagnostic log: one entry point taking a level (2 for errors) and a printf-style
// format. The delivered program writes it nowhere; a front end may install a sink
// (the command-line tool's --verbose, tests). Safe to call from any thread.
#pragma once

#include <functional>
#include <string>

namespace tarnwick {

inline constexpr int kLogError = 2;
// Worth knowing, not a failure (an entry of a package that the update does not use).
inline constexpr int kLogNotice = 1;

using DiagLogSink = std::function<void(int level, const std::string& message)>;

void DiagLog(int level, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Replaces the sink (an empty function writes nowhere); returns the previous one.
DiagLogSink SetDiagLogSink(DiagLogSink sink);

}  // namespace tarnwick
