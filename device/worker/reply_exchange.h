// One command exchange of the worker with the active interface, with the logging and the
// connection-display handling every failed exchange gets. Thread rules: device worker only.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "device/command_codes.h"
#include "device/output_report.h"

namespace tarnwick {

struct WorkerContext;

using ReplyBytes = std::array<std::uint8_t, frame::kReportSize>;

enum class OnFailure { Handle, LogOnly };

// Sends the request; true when the mouse accepted it. A failure logs `failure_text` (level 2)
// when one is given and, with OnFailure::Handle, runs the failure handling. `reply` receives
// the reply when given.
bool Exchange(WorkerContext& context, const OutputReport& request, const char* failure_text,
              ReplyBytes* reply = nullptr, OnFailure on_failure = OnFailure::Handle);

// A read request (0x11 .. 0x17, 0x20); the reply when it was accepted.
std::optional<ReplyBytes> ExchangeRead(WorkerContext& context, std::uint8_t read_code);

}  // namespace tarnwick
