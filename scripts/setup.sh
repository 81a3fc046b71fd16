#!/usr/bin/env bash
# Installs everything the build, the program and the tests need, from the
# Debian 12 archive only. Safe to run again.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config lld
  qt6-base-dev qt6-base-dev-tools qt6-translations-l10n libqt6sql6-ibase qt6-serialport-dev
  firebird3.0-server-core firebird3.0-utils firebird3.0-server firebird-dev
  libjpeg-dev libzint-dev libxlsxwriter-dev libsodium-dev
  poppler-utils socat xvfb xauth imagemagick xdotool openbox fonts-dejavu-core libgl-dev
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO=sudo
  export DEBIAN_FRONTEND=noninteractive
  # The server package may ask for a SYSDBA password: the answer is left to
  # the package (the tests set a password of their own for each run).
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
