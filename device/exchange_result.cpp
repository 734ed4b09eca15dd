/*
 * Turns an exchange status into one log line. Where the status carries one, it adds the system
 * error text or the device's status byte as two upper-case hex digits.
 */
#include "device/exchange_result.h"

#include <cstdio>

namespace tarnwick {

std::string ExchangeResult::Describe() const {
    switch (status) {
        case ExchangeStatus::Answered:
            return "answered";
        case ExchangeStatus::NoChannel:
            return "no channel";
        case ExchangeStatus::WriteFailed:
            return system_error.empty() ? "write failed" : "write failed: " + system_error;
        case ExchangeStatus::NoAnswer:
            return system_error.empty() ? "no answer" : "no answer: " + system_error;
        case ExchangeStatus::Refused: {
            char text[40];
            std::snprintf(text, sizeof text, "refused with status 0x%02X", device_status);
            return text;
        }
    }
    // Reached only for a status value outside the listed enumerators.
    return {};
}

}  // namespace tarnwick
