#!/usr/bin/env bash
# Configures and builds into build/ (or $DRAVUNE_BUILD).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${DRAVUNE_BUILD:-$root/build}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=${DRAVUNE_BUILD_TYPE:-RelWithDebInfo} ${DRAVUNE_CMAKE_ARGS:-} >/dev/null
# Sources are globbed: a new header with Q_OBJECT is not always seen by the
# moc step of an existing build, so let each build re-scan (cheap when nothing changed).
rm -f "$build"/src/*_autogen/timestamp
cmake --build "$build" --parallel "${DRAVUNE_JOBS:-$(nproc)}"
