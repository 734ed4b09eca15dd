#include "device/key_tables.h"

#include <array>
#include <utility>

namespace tarnwick {
namespace {

struct ModifierRow {
    int virtual_key;
    int hid_usage;
    int bit;
};

// Left Ctrl, Shift, Alt, Windows, then the right-hand ones.
constexpr std::array<ModifierRow, 8> kModifiers = {{
    {0xA2, 0xE0, 0x01},
    {0xA0, 0xE1, 0x02},
    {0xA4, 0xE2, 0x04},
    {0x5B, 0xE3, 0x08},
    {0xA3, 0xE4, 0x10},
    {0xA1, 0xE5, 0x20},
    {0xA5, 0xE6, 0x40},
    {0x5C, 0xE7, 0x80},
}};

// Single keys: virtual key -> HID usage (ranges are handled in code below).
constexpr std::array<std::pair<int, std::uint8_t>, 46> kSingles = {{
    {0x0D, 0x28},
    {0x1B, 0x29},
    {0x08, 0x2A},
    {0x09, 0x2B},
    {0x20, 0x2C},  // Enter Esc Bksp Tab Space
    {0xBD, 0x2D},
    {0xBB, 0x2E},
    {0xDB, 0x2F},
    {0xDD, 0x30},
    {0xDC, 0x31},  // OEM punctuation
    {0xBA, 0x33},
    {0xDE, 0x34},
    {0xC0, 0x35},
    {0xBC, 0x36},
    {0xBE, 0x37},
    {0xBF, 0x38},
    {0x14, 0x39},  // Caps Lock
    {0x2C, 0x46},
    {0x91, 0x47},
    {0x13, 0x48},  // PrtSc ScrLk Pause
    {0x2D, 0x49},
    {0x24, 0x4A},
    {0x21, 0x4B},
    {0x2E, 0x4C},
    {0x23, 0x4D},
    {0x22, 0x4E},
    {0x27, 0x4F},
    {0x25, 0x50},
    {0x28, 0x51},
    {0x26, 0x52},  // Right Left Down Up
    {0x90, 0x53},
    {0x6F, 0x54},
    {0x6A, 0x55},
    {0x6D, 0x56},
    {0x6B, 0x57},  // NumLk, keypad / * - +
    {0x60, 0x62},
    {0x6E, 0x63},  // keypad 0 and decimal
    {0x5D, 0x65},
    {0xE2, 0x64},  // Application, OEM 102
    {progkey::kNonUsHash, 0x32},
    {0xFE, 0xAF},
    {progkey::kKey301, 0xEC},
    {progkey::kKey302, 0xEB},
    {0x88, 0x88},
    {0x89, 0x89},
    {0x8A, 0x8A},
}};
constexpr int kPassThroughLast = 0x8B;  // 0x88..0x8B map to themselves

struct RangeRow {
    int first_key;
    int last_key;
    std::uint8_t first_usage;
};

constexpr std::array<RangeRow, 6> kRanges = {{
    {0x41, 0x5A, 0x04},  // A..Z
    {0x31, 0x39, 0x1E},  // 1..9
    {0x30, 0x30, 0x27},  // 0
    {0x70, 0x7B, 0x3A},  // F1..F12
    {0x7C, 0x87, 0x68},  // F13..F24
    {0x61, 0x69, 0x59},  // keypad 1..9
}};

}  // namespace

int ModifierBit(int key) {
    for (const ModifierRow& row : kModifiers) {
        if (key == row.virtual_key || key == row.hid_usage) return row.bit;
    }
    return key;
}

int UsageModifierBit(int usage) {
    for (const ModifierRow& row : kModifiers) {
        if (usage == row.hid_usage) return row.bit;
    }
    return usage;
}

std::uint8_t VirtualKeyToHid(int virtual_key) {
    for (const RangeRow& range : kRanges) {
        if (virtual_key >= range.first_key && virtual_key <= range.last_key) {
            return static_cast<std::uint8_t>(range.first_usage + (virtual_key - range.first_key));
        }
    }
    for (const ModifierRow& row : kModifiers) {
        if (virtual_key == row.virtual_key) return static_cast<std::uint8_t>(row.hid_usage);
    }
    for (const auto& [key, usage] : kSingles) {
        if (key == virtual_key) return usage;
    }
    if (virtual_key == kPassThroughLast) return kPassThroughLast;
    return 0;
}

}  // namespace tarnwick
