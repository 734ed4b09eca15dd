/*
 * Turns a simulated mouse state into text and back, one line per field. Fields() pairs each field
 * name with a reader and a writer built by Scalar or Array. SimStateText writes every field in
 * that list's order, then one "macro" line per button. ParseSimStateText parses line by line into
 * a copy and assigns it back only when every line parses. LoadSimState and SaveSimState wrap these
 * two around a file.
 */
#include "cli/sim_state_file.h"

#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <vector>

namespace tarnwick::cli {
namespace {

using Numbers = std::vector<long long>;

// Every field as a reader and a writer of its numbers.
struct Field {
    std::function<Numbers(const sim::SimMouseState&)> get;
    std::function<bool(sim::SimMouseState&, const Numbers&)> set;
};

// The reader widens the member to long long. The writer refuses any count but one and converts
// back with static_cast, with no range check.
template <typename T>
Field Scalar(T sim::SimMouseState::*member) {
    return {[member](const sim::SimMouseState& s) { return Numbers{static_cast<long long>(s.*member)}; },
            [member](sim::SimMouseState& s, const Numbers& n) {
                if (n.size() != 1) return false;
                s.*member = static_cast<T>(n[0]);
                return true;
            }};
}

// The writer needs exactly N numbers. For a six-element array, a line carrying five numbers is
// refused and no element is written.
template <typename T, std::size_t N>
Field Array(std::array<T, N> sim::SimMouseState::*member) {
    return {[member](const sim::SimMouseState& s) { return Numbers((s.*member).begin(), (s.*member).end()); },
            [member](sim::SimMouseState& s, const Numbers& n) {
                if (n.size() != N) return false;
                for (std::size_t i = 0; i < N; ++i) (s.*member)[i] = static_cast<T>(n[i]);
                return true;
            }};
}

// Built once, on the first call. The order sets the order of lines in SimStateText. ParseLine
// takes the first entry whose name matches.
const std::vector<std::pair<std::string, Field>>& Fields() {
    using S = sim::SimMouseState;
    static const std::vector<std::pair<std::string, Field>> fields = {
        {"report_rate", Scalar(&S::report_rate)},
        {"dpi_selected", Scalar(&S::dpi_selected)},
        {"dpi_count", Scalar(&S::dpi_count)},
        {"dpi_raw_x", Array(&S::dpi_raw_x)},
        {"dpi_raw_y", Array(&S::dpi_raw_y)},
        {"dpi_colours", Array(&S::dpi_colours)},
        {"light_effect", Scalar(&S::light_effect)},
        {"light_brightness", Scalar(&S::light_brightness)},
        {"light_speed", Scalar(&S::light_speed)},
        {"light_colours", Array(&S::light_colours)},
        {"liftoff", Scalar(&S::liftoff)},
        {"second_sensor", Scalar(&S::second_sensor)},
        {"first_sensor", Scalar(&S::first_sensor)},
        {"sleep_time", Scalar(&S::sleep_time)},
        {"wake_on_move", Scalar(&S::wake_on_move)},
        {"lights_off_moving", Scalar(&S::lights_off_moving)},
        {"button_response", Scalar(&S::button_response)},
        {"key_table", Array(&S::key_table)},
        {"factory_resets", Scalar(&S::factory_resets)},
        {"lighting_restores", Scalar(&S::lighting_restores)},
        {"rate_cycles", Scalar(&S::rate_cycles)},
    };
    return fields;
}

constexpr char kMacroField[] = "macro";

// Each number gets a leading space, so the name followed by Join({3}) gives "dpi_count 3". An
// empty list gives "".
std::string Join(const Numbers& numbers) {
    std::string line;
    for (long long number : numbers) line += " " + std::to_string(number);
    return line;
}

// The first word is the field name. Numbers are read until extraction fails, so the eof test
// separates the end of the line from a word that is not a number. "dpi_count 3 x" stops at "x"
// before eof and is refused.
bool ParseLine(const std::string& line, sim::SimMouseState& state) {
    std::istringstream words(line);
    std::string name;
    words >> name;
    Numbers numbers;
    long long number = 0;
    while (words >> number) numbers.push_back(number);
    if (!words.eof()) return false;  // a word that is not a number
    // The first number is the button, cast to uint8_t, so 258 becomes 2. The rest are the bytes,
    // each converted to uint8_t. A second line for the same button replaces the first.
    if (name == kMacroField) {
        if (numbers.empty()) return false;
        std::vector<std::uint8_t>& bytes = state.macros[static_cast<std::uint8_t>(numbers[0])];
        bytes.assign(numbers.begin() + 1, numbers.end());
        return true;
    }
    // An unknown name is refused. For a known field, its writer decides whether the count of
    // numbers fits.
    for (const auto& [field_name, field] : Fields()) {
        if (field_name == name) return field.set(state, numbers);
    }
    return false;
}

}  // namespace

// A macro line is "macro", the button, then its bytes: "macro 2 1 5" is button 2 with bytes 1 and
// 5.
std::string SimStateText(const sim::SimMouseState& state) {
    std::string text;
    for (const auto& [name, field] : Fields()) text += name + Join(field.get(state)) + "\n";
    for (const auto& [button, bytes] : state.macros) {
        text += std::string(kMacroField) + " " + std::to_string(button) +
                Join(Numbers(bytes.begin(), bytes.end())) + "\n";
    }
    return text;
}

bool ParseSimStateText(const std::string& text, sim::SimMouseState& state, std::string& error) {
    // Parsing into a copy keeps `state` as it was on failure. Fields absent from the text keep
    // their old values. Macros are cleared first, so only the buttons listed in the text keep
    // macros.
    sim::SimMouseState parsed = state;
    parsed.macros.clear();
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    // The counter also counts empty lines before skipping them, so the reported number matches the
    // line in the text.
    while (std::getline(lines, line)) {
        ++number;
        if (line.empty()) continue;
        if (!ParseLine(line, parsed)) {
            error = "line " + std::to_string(number) + " of the simulator state is malformed";
            return false;
        }
    }
    state = parsed;
    return true;
}

bool LoadSimState(const std::filesystem::path& file, sim::SimMouseState& state, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = "cannot read " + file.string();
        return false;
    }
    std::stringstream content;
    content << in.rdbuf();
    return ParseSimStateText(content.str(), state, error);
}

bool SaveSimState(const std::filesystem::path& file, const sim::SimMouseState& state, std::string& error) {
    // A file that cannot be opened also leaves the stream failed, so it gets the same "cannot
    // write" message.
    std::ofstream out(file, std::ios::trunc);
    out << SimStateText(state);
    if (!out) {
        error = "cannot write " + file.string();
        return false;
    }
    return true;
}

}  // namespace tarnwick::cli
