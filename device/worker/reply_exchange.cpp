/*
 * Carries out one command exchange for the worker. The request bytes are copied into a buffer that
 * SendCommand fills with the reply. Each attempt, failed or not, is counted and shown to the
 * observer with its command byte. Failures log the given text and, unless told LogOnly, run the
 * context's failure handling. ExchangeRead wraps a read request and builds a failure text that
 * carries its command code.
 */
#include "device/worker/reply_exchange.h"

#include <cstdio>

#include "base/diag_log.h"
#include "device/hid_device_manager.h"
#include "device/worker/worker_context.h"

namespace tarnwick {

bool Exchange(WorkerContext& context, const OutputReport& request, const char* failure_text,
              ReplyBytes* reply, OnFailure on_failure) {
    ReplyBytes buffer = request.bytes;
    const ExchangeResult result = context.parts.manager.SendCommand(buffer, request.write_length);
    // Counted before the result is checked, so failed attempts are counted too.
    ++context.exchange_count;
    if (context.exchange_observer) context.exchange_observer(request.bytes[frame::kCommand], result);
    if (result) {
        // The caller's reply is written only on success and is left unchanged otherwise.
        if (reply) *reply = buffer;
        return true;
    }
    if (failure_text) DiagLog(kLogError, "%s (%s)", failure_text, result.Describe().c_str());
    if (on_failure == OnFailure::Handle) context.HandleExchangeFailure();
    return false;
}

std::optional<ReplyBytes> ExchangeRead(WorkerContext& context, std::uint8_t read_code) {
    ReplyBytes reply{};
    // The read failures have no text of their own; the command code tells them apart.
    char text[64];
    // A read code of 0x20 gives a text starting "0x20: "; the text fits well within 64 bytes.
    std::snprintf(text, sizeof text, "0x%02X: 读取鼠标数据失败", read_code);
    if (!Exchange(context, BuildReadRequest(read_code), text, &reply)) return std::nullopt;
    return reply;
}

}  // namespace tarnwick
