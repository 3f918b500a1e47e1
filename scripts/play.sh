#!/usr/bin/env bash
# Builds the game with its bundled content and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build/release
if [ ! -x build/release/harrowdeep ]; then
  echo "The game executable is not part of this build yet; the engine and its tests are." >&2
  exit 1
fi
exec build/release/harrowdeep "$@"
