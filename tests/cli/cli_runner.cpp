/*
 * Runs the CLI binary as a child process through the shell, with config and data folders,
 * simulator state and captured output all placed in the fixture's scratch directory. Arguments are
 * shell-quoted, and stdout and stderr are redirected to files and read back after the process
 * exits. Mouse, SetMouse and KeyEntry read or write the same mouse.txt that --sim-state passes to
 * the simulated runs, so the state carries over from one run to the next.
 */
#include "cli_runner.h"

#include <sys/wait.h>

#include <cstdlib>

#include "cli/sim_state_file.h"

namespace tarnwick::testing {
namespace {

// Bytes per button in the key table; button n's entry starts at n * 3.
constexpr int kEntryBytes = 3;

// Wraps text in single quotes for the shell; each embedded quote becomes '\'' (close, escaped
// quote, reopen), so it's turns into 'it'\''s'.
std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

}  // namespace

CliRun CliFixture::Run(const std::vector<std::string>& args, bool simulate) {
    std::vector<std::string> options;
    // Without `simulate` no options are passed at all, so the run talks to no simulated device and
    // prints text, not JSON.
    if (simulate) options = {"--simulate", "--json"};
    return RunWith(options, args);
}

CliRun CliFixture::RunWith(const std::vector<std::string>& options, const std::vector<std::string>& args) {
    const auto out_file = temp_.path() / "out.txt";
    const auto err_file = temp_.path() / "err.txt";
    std::string command = "XDG_CONFIG_HOME=" + Quoted((temp_.path() / "config").string()) +
                          " XDG_DATA_HOME=" + Quoted((temp_.path() / "data").string()) +
                          " TARNWICK_PROGRAM_DIR= " + Quoted(TARNWICK_CLI_PATH);
    bool simulated = false;
    for (const std::string& option : options) {
        command += " " + Quoted(option);
        // A prefix match, so "--simulate=receiver" also counts and gets the state file.
        simulated = simulated || option.rfind("--simulate", 0) == 0;
    }
    if (simulated) command += " --sim-state " + Quoted((temp_.path() / "mouse.txt").string());
    for (const std::string& arg : args) command += " " + Quoted(arg);
    command += " >" + Quoted(out_file.string()) + " 2>" + Quoted(err_file.string());
    // std::system captures nothing itself, so the output is read back from the redirect files.
    const int raw = std::system(command.c_str());
    CliRun run;
    // A child killed by a signal has no exit code and is reported as -1.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = ReadFileBytes(out_file);
    run.err = ReadFileBytes(err_file);
    return run;
}

sim::SimMouseState CliFixture::Mouse() const {
    sim::SimMouseState state;
    std::string error;
    // EXPECT rather than ASSERT: a state file that fails to load records a failure and returns a
    // default-constructed state.
    EXPECT_TRUE(cli::LoadSimState(temp_.path() / "mouse.txt", state, error)) << error;
    return state;
}

void CliFixture::SetMouse(const sim::SimMouseState& state) const {
    std::string error;
    ASSERT_TRUE(cli::SaveSimState(temp_.path() / "mouse.txt", state, error)) << error;
}

std::vector<int> CliFixture::KeyEntry(int key_code) const {
    const sim::SimMouseState state = Mouse();
    const auto first = state.key_table.begin() + key_code * kEntryBytes;
    return std::vector<int>(first, first + kEntryBytes);
}

}  // namespace tarnwick::testing
