#!/usr/bin/env bash
# Configures and builds into build/ (or $DRAVUNE_BUILD).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${DRAVUNE_BUILD:-$root/build}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=${DRAVUNE_BUILD_TYPE:-RelWithDebInfo} ${DRAVUNE_CMAKE_ARGS:-} >/dev/null
cmake --build "$build" --parallel "$(nproc)"
