#!/usr/bin/env bash
# Sets up, builds, creates the store database when it is missing, and starts
# the program on it (embedded engine, local file).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
build=${DRAVUNE_BUILD:-$root/build}
data=${DRAVUNE_DATA:-$HOME/Dravune/Virod}
mkdir -p "$data/imagens"
[ -f "$data/DRAVLOCAR16.FDB" ] || "$build/src/dravune-createdb" "$data/DRAVLOCAR16.FDB"
export DRAVUNE_DATA="$data"
exec "$build/src/dravune" "$@"
