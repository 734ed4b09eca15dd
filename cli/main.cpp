// tarnwick-cli: the command-line front end on the engine (see cli/commands.h).
#include "cli/commands.h"

int main(int argc, char** argv) {
    return tarnwick::cli::RunCli(argc, argv);
}
