// ExchangeResult: what one command exchange with the mouse came to, so the log and the front
// ends can say why it failed without looking at frames. A value type; any thread.
#pragma once

#include <cstdint>
#include <string>

namespace tarnwick {

enum class ExchangeStatus {
    Answered,     // the mouse accepted the request; its reply is in the caller's buffer
    NoChannel,    // nothing to send to: manager not open, no current channel, or a bad length
    WriteFailed,  // the system refused the write (`system_error` says why)
    NoAnswer,     // every read timed out, or the interface failed while reading
    Refused,      // the mouse answered with a non-zero status (`device_status`)
};

struct ExchangeResult {
    ExchangeStatus status = ExchangeStatus::NoChannel;
    std::uint8_t device_status = 0;  // Refused: the status byte of the last reply read
    std::string system_error;        // WriteFailed, and NoAnswer after a failed read

    static ExchangeResult Of(ExchangeStatus status) {
        ExchangeResult result;
        result.status = status;
        return result;
    }
    bool ok() const { return status == ExchangeStatus::Answered; }
    explicit operator bool() const { return ok(); }
    // One line for the log or a front end: "answered", "no channel", "write failed: <reason>",
    // "no answer", "refused with status 0x04".
    std::string Describe() const;
};

}  // namespace tarnwick
