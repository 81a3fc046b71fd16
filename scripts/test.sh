#!/usr/bin/env bash
# Sets up, builds and runs every test, headless.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
build=${DRAVUNE_BUILD:-$root/build}
export QT_QPA_PLATFORM=offscreen
cd "$build"
# Tests wait on the disk and on the processes they start for much of their
# time: two to a core keep the cores busy.
ctest --output-on-failure --parallel "$((2 * $(nproc)))" "$@"
