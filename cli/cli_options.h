// The command line of tarnwick-cli: the options every command shares, taken from anywhere on
// the line, and the command words with their own flags left in order. Plain values; no thread
// rules.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/variant.h"

namespace tarnwick::cli {

enum class SimulateMode { kOff, kCable, kReceiver };

// Test-only faults of the simulated mouse, armed after the initial read so that the command's
// own exchanges meet them.
// kLinkDown plugs the receiver with its mouse away; kDenied and kHeld make the plugged device
// refuse to open (no permission; held by another program).
enum class SimFault { kNone, kIgnore, kBusy, kLinkDown, kDenied, kHeld };

struct CliOptions {
    Variant variant = Variant::A;
    SimulateMode simulate = SimulateMode::kOff;
    std::filesystem::path data_folder;  // empty: beside the executable, then the build tree
    std::optional<int> device_type;
    bool json = false;
    bool verbose = false;
    bool help = false;
    bool version = false;
    std::filesystem::path sim_state;  // test-only: the simulated mouse's state file
    SimFault sim_fault = SimFault::kNone;
    std::vector<std::string> words;  // the command, its arguments and its own flags
};

// Parses argv[1..]. False with `error` set on a malformed shared option.
bool ParseCliOptions(int argc, const char* const* argv, CliOptions& options, std::string& error);

// A command's own arguments: its flags (with or without a value) pulled out, the rest in order.
class CommandArgs {
  public:
    explicit CommandArgs(std::vector<std::string> words) : words_(std::move(words)) {}

    // Removes "--name" and reports whether it was there.
    bool TakeFlag(const std::string& name);
    // Removes "--name VALUE" (or "--name=VALUE"); false with `error` when the value is missing.
    bool TakeValue(const std::string& name, std::optional<std::string>& value, std::string& error);
    // The words left; any that still start with "--" are unknown flags.
    const std::vector<std::string>& rest() const { return words_; }
    // The first word left that looks like a flag, or empty.
    std::string UnknownFlag() const;

  private:
    std::vector<std::string> words_;
};

// A whole decimal number (optional minus sign); nothing for anything else.
std::optional<int> ParseNumber(const std::string& text);

}  // namespace tarnwick::cli
