#!/usr/bin/env bash
# Builds the game with its tools and bundled content (not the tests or benchmarks) and starts
# it from the build folder, where the build assembles "resources/".
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG"
cmake --build build/release --target playable
cd build/release
exec ./harrowdeep "$@"
