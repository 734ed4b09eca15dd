/*
 * Splits the command line in one pass. The shared switches and value options are recognised
 * anywhere and stored in CliOptions, and every other word, unknown flags included, is kept in
 * order for the command. CommandArgs then lets each command pull out its own flags with the same
 * "--name VALUE" or "--name=VALUE" spelling, and anything left that starts with "--" is an unknown
 * flag. ParseNumber is the strict integer reader used for numeric values.
 */
#include "cli/cli_options.h"

#include <charconv>

namespace tarnwick::cli {
namespace {

constexpr char kSimulate[] = "--simulate";
constexpr char kSimulateReceiver[] = "--simulate=receiver";
constexpr char kSimulateCable[] = "--simulate=cable";

// "--name VALUE" or "--name=VALUE" at words[i]; advances i past what it used.
bool TakeOptionValue(const std::vector<std::string>& words, std::size_t& i, const std::string& name,
                     std::optional<std::string>& value, std::string& error) {
    // Returns true whenever the word is this option, even when its value is missing; the caller
    // must check `error` to tell the two cases apart.
    const std::string& word = words[i];
    if (word == name) {
        if (i + 1 >= words.size()) {
            error = name + " needs a value";
            return true;
        }
        value = words[++i];
        return true;
    }
    // A prefix test: rfind from position 0 only matches at the start, so "--data=x" matches but
    // "x--data=" does not.
    if (word.rfind(name + "=", 0) == 0) {
        value = word.substr(name.size() + 1);
        return true;
    }
    return false;
}

bool ApplyValueOption(const std::string& name, const std::string& value, CliOptions& options,
                      std::string& error) {
    if (name == "--data") {
        options.data_folder = value;
    } else if (name == "--device") {
        // Zero, negative numbers and anything that is not a number are all refused.
        options.device_type = ParseNumber(value);
        if (!options.device_type || *options.device_type <= 0) error = "--device needs a device type number";
    } else if (name == "--variant") {
        const std::optional<Variant> variant = ParseVariant(value);
        if (!variant) error = "--variant takes A or B";
        // An unknown variant still stores A, but the error set here ends the parse.
        options.variant = variant.value_or(Variant::A);
    } else if (name == "--sim-state") {
        options.sim_state = value;
    } else if (name == "--sim-fault") {
        if (value == "ignore") {
            options.sim_fault = SimFault::kIgnore;
        } else if (value == "busy") {
            options.sim_fault = SimFault::kBusy;
        } else if (value == "link-down") {
            options.sim_fault = SimFault::kLinkDown;
        } else if (value == "denied") {
            options.sim_fault = SimFault::kDenied;
        } else if (value == "held") {
            options.sim_fault = SimFault::kHeld;
        } else {
            error = "--sim-fault takes ignore, busy, link-down, denied or held";
        }
    }
    return error.empty();
}

}  // namespace

// Uses from_chars, which accepts a leading minus but no plus sign or spaces. The whole text must
// be consumed and fit in an int; for example, "12" gives 12, while "12a" and "+3" give nothing.
std::optional<int> ParseNumber(const std::string& text) {
    int value = 0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    if (text.empty()) return std::nullopt;
    const auto [end, problem] = std::from_chars(first, last, value);
    if (problem != std::errc() || end != last) return std::nullopt;
    return value;
}

bool ParseCliOptions(int argc, const char* const* argv, CliOptions& options, std::string& error) {
    const std::vector<std::string> words(argv + 1, argv + argc);
    static const char* const kValueOptions[] = {"--data", "--device", "--variant", "--sim-state",
                                                "--sim-fault"};
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        if (word == kSimulate || word == kSimulateCable) {
            options.simulate = SimulateMode::kCable;
            continue;
        }
        if (word == kSimulateReceiver) {
            options.simulate = SimulateMode::kReceiver;
            continue;
        }
        // Any other "--simulate=..." spelling is an error rather than a command word.
        if (word.rfind(std::string(kSimulate) + "=", 0) == 0) {
            error = "--simulate takes no value or =receiver";
            return false;
        }
        if (word == "--json") {
            options.json = true;
            continue;
        }
        if (word == "--verbose") {
            options.verbose = true;
            continue;
        }
        if (word == "--help" || word == "-h") {
            options.help = true;
            continue;
        }
        if (word == "--version") {
            options.version = true;
            continue;
        }
        bool taken = false;
        for (const char* name : kValueOptions) {
            std::optional<std::string> value;
            // When the value was a separate word, `i` has already moved past it here, so the outer
            // loop resumes after the value.
            if (!TakeOptionValue(words, i, name, value, error)) continue;
            taken = true;
            if (!error.empty() || !ApplyValueOption(name, *value, options, error)) return false;
            break;
        }
        // Unrecognised words, unknown flags included, go to the command's words, where UnknownFlag
        // can find them.
        if (!taken) options.words.push_back(word);
    }
    return true;
}

// Only the first occurrence is removed; a repeated flag stays in the words and later shows up as
// unknown.
bool CommandArgs::TakeFlag(const std::string& name) {
    for (auto it = words_.begin(); it != words_.end(); ++it) {
        if (*it == name) {
            words_.erase(it);
            return true;
        }
    }
    return false;
}

// When the option is absent, returns true with `value` untouched. When present, removes the option
// word and, in the separate form, its value; for example, ["3", "--dpi", "800"] leaves ["3"] with
// value "800".
bool CommandArgs::TakeValue(const std::string& name, std::optional<std::string>& value, std::string& error) {
    for (std::size_t i = 0; i < words_.size(); ++i) {
        std::size_t end = i;
        std::optional<std::string> found;
        if (!TakeOptionValue(words_, end, name, found, error)) continue;
        if (!error.empty()) return false;
        value = found;
        words_.erase(words_.begin() + static_cast<std::ptrdiff_t>(i),
                     words_.begin() + static_cast<std::ptrdiff_t>(end) + 1);
        return true;
    }
    return true;
}

// Only a double dash counts, so a negative number such as "-5" stays an ordinary argument.
std::string CommandArgs::UnknownFlag() const {
    for (const std::string& word : words_) {
        if (word.rfind("--", 0) == 0) return word;
    }
    return "";
}

}  // namespace tarnwick::cli
