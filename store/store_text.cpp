// The store's text boundary: only valid UTF-8 goes into or comes out of the database.
#include "store/store_text.h"

#include "base/utf8_text.h"

namespace tarnwick {

std::string ToUtf8(std::string_view text) {
    const std::string_view terminated = text.substr(0, text.find('\0'));
    if (!IsValidUtf8(terminated)) return {};
    return std::string(terminated);
}

std::string FromUtf8(const char* bytes) {
    if (bytes == nullptr) return {};
    const std::string_view text(bytes);
    if (!IsValidUtf8(text)) return {};
    return std::string(text);
}

}  // namespace tarnwick
