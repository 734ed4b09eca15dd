/*
 * Joins argv into one line and finds switches by substring search, so "x-hide" or "-hidden" also
 * counts as "-hide".
 */
#include "app/command_line.h"

namespace tarnwick {

std::string JoinCommandLine(int argc, const char* const* argv) {
    std::string line;
    // Starting at 1 skips the program name, so argc 1 gives an empty line.
    for (int i = 1; i < argc; ++i) {
        if (i > 1) line += ' ';
        line += argv[i];
    }
    return line;
}

bool HasHideSwitch(std::string_view command_line) {
    return command_line.find(kHideSwitch) != std::string_view::npos;
}

bool HasAutorunSwitch(std::string_view command_line) {
    return command_line.find(kAutorunSwitch) != std::string_view::npos;
}

}  // namespace tarnwick
