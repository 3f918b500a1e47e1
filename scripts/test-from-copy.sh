#!/usr/bin/env bash
# Runs the tests from a copy of the release build in a folder whose name has capital
# letters and a space (default "/tmp/Ci Copy/Build Release"). CTest's files name the
# original folder, so for the run that folder is a link to the copy: every test program,
# its working folder and every path it builds lie in the copy.
set -euo pipefail
cd "$(dirname "$0")/.."
checkout=$PWD
copy="${1:-/tmp/Ci Copy/Build Release}"
# The rest of the arguments go to the suite runner (e.g. -L to pick areas).
shift $(( $# > 0 ? 1 : 0 ))
build="$PWD/build/release"
# A run that was cut short left the link in place: put the build back first.
if [ -L "$build" ] && [ -d "$build.kept" ]; then
  rm -f "$build" && mv "$build.kept" "$build"
fi
rm -rf "$build.kept"
rm -rf "$copy"
mkdir -p "$(dirname "$copy")"
cp -a "$build" "$copy"
mv "$build" "$build.kept"
restore() { rm -f "$build"; mv "$build.kept" "$build"; rm -rf "$copy"; }
trap restore EXIT
ln -s "$copy" "$build"
cd "$copy"
ALSOFT_DRIVERS=null xvfb-run -a -s "-screen 0 1280x720x24 -noreset" \
  python3 "$checkout/scripts/run-suites.py" . -j"$(nproc)" "$@"
