#!/usr/bin/env bash
# Builds and runs every benchmark (bench/**/bench_*.cpp). Each one measures the
# program's way against a bare baseline in the same run and prints ratios.
# The benchmark stores (100,000 customers, 50,000 copies and 1,000,000
# history rows; and the same with 1,000,000 customers; and the customer
# accounts, 100,000 customers with 1,000,000 entries and a tenth of that)
# are built on the first run, in a minute or two, into $DRAVUNE_BENCH_DIR (by default
# <build dir>/bench-data) and reused; delete them to build them anew.
#   bash scripts/bench.sh [NAME...]     (e.g. bench_search; all when none)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${DRAVUNE_BUILD:-$root/build}
"$root/scripts/setup.sh"
DRAVUNE_BUILD="$build" "$root/scripts/build.sh"
export DRAVUNE_BENCH_DIR=${DRAVUNE_BENCH_DIR:-$build/bench-data}
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
mkdir -p "$DRAVUNE_BENCH_DIR"

names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  while IFS= read -r src; do names+=("$(basename "$src" .cpp)"); done < <(find "$root/bench" -name 'bench_*.cpp' | sort)
fi
status=0
for name in "${names[@]}"; do
  runs=("")
  # The customer search also on the store of a million customers, in a
  # process of its own so that its memory is its own.
  [ "$name" = bench_search ] && runs=("" "--1m")
  for arg in "${runs[@]}"; do
    echo "== $name $arg"
    # shellcheck disable=SC2086
    "$build/bench/$name" $arg 2>&1 | grep -v -e 'propagateSizeHints' -e 'XDG_RUNTIME_DIR' || status=1
  done
done
exit $status
