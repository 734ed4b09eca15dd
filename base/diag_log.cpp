/*
 * Sends printf-style diagnostics to one process-wide sink kept behind a mutex. The sink runs with
 * the lock held, so deliveries never overlap, and a sink must not log or replace the sink itself.
 */
#include "base/diag_log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

namespace tarnwick {
namespace {

struct LogState {
    std::mutex mutex;
    DiagLogSink sink;
};

LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

void DiagLog(int level, const char* format, ...) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    if (!state.sink) return;  // formatting is skipped when nobody listens
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    // Measures on a copy so args is still unread for the writing pass; a zero or negative length
    // sends an empty message.
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string message;
    if (length > 0) {
        std::vector<char> buffer(static_cast<std::size_t>(length) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), format, args);
        message.assign(buffer.data(), static_cast<std::size_t>(length));
    }
    va_end(args);
    state.sink(level, message);
}

DiagLogSink SetDiagLogSink(DiagLogSink sink) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    std::swap(state.sink, sink);
    return sink;
}

}  // namespace tarnwick
