#!/usr/bin/env bash
# Sets up the machine, builds, and starts the program. Arguments go to the program,
# e.g. scripts/run.sh --simulate
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
bash scripts/build.sh
exec build/bin/tarnwick "$@"
