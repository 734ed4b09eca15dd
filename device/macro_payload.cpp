#include "device/macro_payload.h"

#include <algorithm>

#include "device/command_codes.h"
#include "device/key_tables.h"

namespace tarnwick {
namespace {

struct ModifierKey {
    int virtual_key;
    std::uint8_t bit;
};

// The right Windows key and the application key are ordinary keys on the device.
constexpr ModifierKey kModifierKeys[] = {
    {162, 0x01},  // left Ctrl
    {160, 0x02},  // left Shift
    {164, 0x04},  // left Alt
    {91, 0x08},   // left Windows
    {163, 0x10},  // right Ctrl
    {161, 0x20},  // right Shift
    {165, 0x40},  // right Alt
};

constexpr std::uint8_t kLowByte = 0xFF;

// A pause sum wider than 16 bits is sent as the longest pause rather than wrapped into a short
// one; a pause is never below 1 ms on the device.
std::uint16_t EntryPause(std::int64_t pause_ms) {
    return static_cast<std::uint16_t>(std::clamp<std::int64_t>(pause_ms, 1, kMaxEntryPauseMs));
}

MacroEventEntry EntryOf(const MacroEventRecord& event) {
    MacroEventEntry entry;
    const bool press = event.type == macroevent::kKeyPress;
    switch (event.type) {
        case macroevent::kKeyPress:
        case macroevent::kKeyRelease:
            if (const std::uint8_t bit = ModifierBitOfVirtualKey(event.value); bit != 0) {
                entry.kind = press ? macrokind::kModifierPress : macrokind::kModifierRelease;
                entry.code = bit;
            } else {
                entry.kind = press ? macrokind::kKeyPress : macrokind::kKeyRelease;
                entry.code = VirtualKeyToHid(event.value);
            }
            break;
        case macroevent::kMousePress:
            entry.kind = macrokind::kMouseButtonPress;
            entry.code = static_cast<std::uint8_t>(event.value & kLowByte);
            break;
        default:
            entry.kind = macrokind::kMouseButtonRelease;
            entry.code = static_cast<std::uint8_t>(event.value & kLowByte);
            break;
    }
    return entry;
}

bool IsPressOrRelease(int type) {
    return type >= macroevent::kKeyPress && type <= macroevent::kMouseRelease;
}

}  // namespace

std::uint8_t ModifierBitOfVirtualKey(int virtual_key) {
    for (const ModifierKey& key : kModifierKeys) {
        if (key.virtual_key == virtual_key) return key.bit;
    }
    return 0;
}

std::vector<MacroEventEntry> BuildMacroPayload(std::span<const MacroEventRecord> events, Variant variant) {
    std::vector<MacroEventEntry> entries;
    std::int64_t pending = 0;
    for (std::size_t i = 0; i < events.size(); ++i) {
        const MacroEventRecord& event = events[i];
        if (event.type == macroevent::kDelay) {
            // Negative pauses can only come from a damaged file; they shorten nothing.
            pending += std::max<std::int32_t>(event.value, 0);
            const bool last = i + 1 == events.size();
            if (last && !entries.empty() && variant == Variant::A)
                entries.back().pause_ms = EntryPause(pending);
            continue;
        }
        if (!IsPressOrRelease(event.type)) continue;
        if (!entries.empty()) {
            entries.back().pause_ms = EntryPause(pending);
            pending = 0;
        }
        entries.push_back(EntryOf(event));
    }
    return entries;
}

}  // namespace tarnwick
