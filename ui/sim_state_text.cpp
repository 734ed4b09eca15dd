/*
 * Turns a simulated mouse's stored state into the lines the simulator window shows. It decodes
 * each DPI stage's raw x and y values with DecodeDpi for the given sensor and variant, adds the
 * selected stage, then prints the key table as hexadecimal byte triples.
 */
#include "ui/sim_state_text.h"

#include <algorithm>
#include <cstdio>

#include "device/dpi_codec.h"

namespace tarnwick::ui {
namespace {

constexpr std::size_t kKeyEntryBytes = 3;

std::string Hex(std::uint8_t byte) {
    char text[3];
    std::snprintf(text, sizeof text, "%02X", byte);
    return text;
}

}  // namespace

std::string SimStateText(const sim::SimMouseState& state, std::uint16_t sensor_code, Variant variant) {
    std::string text;
    // dpi_count is capped by the number of raw values, so a count of 5 with 4 stored values prints
    // 4 stages.
    const std::size_t stages = std::min<std::size_t>(state.dpi_count, state.dpi_raw_x.size());
    for (std::size_t i = 0; i < stages; ++i) {
        const int x = DecodeDpi(sensor_code, state.dpi_raw_x[i], variant);
        const int y = DecodeDpi(sensor_code, state.dpi_raw_y[i], variant);
        text += "DPI stage " + std::to_string(i + 1) + ": " + std::to_string(x);
        if (y != x) text += " x " + std::to_string(y);
        text += '\n';
    }
    text += "Selected stage: " + std::to_string(state.dpi_selected) + '\n';
    // Each key entry takes three bytes of the table, numbered from 0.
    for (std::size_t entry = 0; entry * kKeyEntryBytes < state.key_table.size(); ++entry) {
        text += "Key entry " + std::to_string(entry) + ":";
        for (std::size_t b = 0; b < kKeyEntryBytes; ++b)
            text += ' ' + Hex(state.key_table[entry * kKeyEntryBytes + b]);
        text += '\n';
    }
    // Every line ends in '\n', so this drops the last one. An empty state yields no text beyond
    // the "Selected stage" line.
    if (!text.empty()) text.pop_back();
    return text;
}

}  // namespace tarnwick::ui
