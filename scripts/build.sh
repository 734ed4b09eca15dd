#!/usr/bin/env bash
# Configures and builds one build tree.
#   scripts/build.sh            -> build/        (RelWithDebInfo)
#   scripts/build.sh --sanitize -> build-asan/   (AddressSanitizer + UndefinedBehaviorSanitizer)
set -euo pipefail
cd "$(dirname "$0")/.."

dir=build
flags=()
if [ "${1:-}" = "--sanitize" ]; then
  dir=build-asan
  flags=(-DTARNWICK_SANITIZE=ON -DTARNWICK_BENCHMARKS=OFF)
fi
if [ "${CI:-}" = true ]; then
  # CI treats warnings as errors (the tree builds clean with -Wall -Wextra -Wshadow, and the
  # engine with -Wconversion); a local build only shows them.
  flags+=(-DTARNWICK_WERROR=ON)
fi
cmake -S . -B "$dir" -G Ninja "${flags[@]}" >/dev/null
cmake --build "$dir"
