#!/usr/bin/env bash
# Builds with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test.
# Leak reports are off: the database client library keeps memory to the end.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
export DRAVUNE_BUILD=${DRAVUNE_BUILD_ASAN:-$root/build-asan}
# The benchmarks are built by the release build and never run here.
DRAVUNE_BUILD_TYPE=Debug DRAVUNE_CMAKE_ARGS="-DDRAVUNE_SANITIZE=ON -DDRAVUNE_BENCHMARKS=OFF" "$root/scripts/build.sh"
export ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 QT_QPA_PLATFORM=offscreen
cd "$DRAVUNE_BUILD"
# Tests wait on the disk and on the processes they start for much of their
# time: two to a core keep the cores busy.
ctest --output-on-failure --parallel "$((2 * $(nproc)))" "$@"
