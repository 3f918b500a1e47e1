#!/usr/bin/env bash
# Builds the project and runs every test (under a virtual X server, with OpenAL's null output).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
# Line tables only: full debug information cost the heaviest units up to a third of their
# compile time and five times their object size.
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG"
cmake --build build/release
export ALSOFT_DRIVERS=null
# A test whose built content or tool is missing fails here instead of skipping.
export ZIRK_REQUIRE_CONTENT=1
cd build/release
# The whole-program runs share one X server and the machine's cores: one starved of its frames
# may run short of its budget, so a failed test runs once more, and a fault fails it both times.
xvfb-run -a -s "-screen 0 1280x720x24 -noreset" ctest --output-on-failure -j"$(nproc)" --repeat until-pass:2 "$@"
