#!/usr/bin/env bash
# Starts the program under a virtual X server of 1024x768 with a window
# manager, logs in with the initial account and saves a picture of the screen.
#   bash scripts/screenshot.sh [OUT.png]      (default: <build dir>/mainwindow.png)
#   DRAVUNE_SCREENSHOT_SCREEN=shop bash scripts/screenshot.sh [FOLDER]
#                                             (default: <build dir>/screens)
# DRAVUNE_SCREENSHOT_DB     a database to start on (copied); a new one when unset;
#                           "sample" for a new one with a small store in it
#                           (dravune-sampledb: copies, customers, copies out ...)
# DRAVUNE_SCREENSHOT_SCREEN a registered screen, by its form class (TFormLocar),
#                           opened once the main window shows, as its command
#                           would (a supervisor's gate still asks); several
#                           names separated by spaces, or "shop" for every
#                           screen src/shop registers and the sale closing,
#                           picture each one in its own start of the program
#                           into FOLDER/<class>.png
# DRAVUNE_SCREENSHOT_FILES  a folder whose files are copied into the data
#                           folder first (documents, imagens/ pictures)
# DRAVUNE_SCREENSHOT_KEYS   xdotool key names typed once the main window shows,
#                           separated by spaces, to reach a screen ("alt+b 6")
# DRAVUNE_SCREENSHOT_SIZE   the screen, 1024x768 when unset
# The initial password is $DRAVUNE_INITIAL_PASSWORD, else the one a new
# database comes with (db/settings.ini).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${DRAVUNE_BUILD:-$root/build}
screens=${DRAVUNE_SCREENSHOT_SCREEN:-}
if [ "$screens" = shop ]; then
  # The shop's screens as its registration and the payables listings name them.
  screens=$(grep -ho 'QStringLiteral("TForm[A-Za-z0-9]*")' "$root/src/shop/ShopScreens.cpp" \
              "$root/src/shop/payables/PayablesListings.cpp" | sed 's/.*("\(.*\)")/\1/' | tr '\n' ' ')
fi
if [ "$(wc -w <<<"$screens")" -gt 1 ]; then
  out=$(realpath -m "${1:-$build/screens}")
else
  out=$(realpath -m "${1:-$build/mainwindow.png}")
fi

if [ "${DRAVUNE_SCREENSHOT_INNER:-}" != 1 ]; then
  "$root/scripts/setup.sh"
  "$root/scripts/build.sh"
  data=$(mktemp -d)
  trap 'rm -rf "$data"' EXIT
  mkdir -p "$data/imagens"
  if [ -n "${DRAVUNE_SCREENSHOT_FILES:-}" ]; then
    cp -R "$DRAVUNE_SCREENSHOT_FILES"/. "$data/"
  fi
  if [ "${DRAVUNE_SCREENSHOT_DB:-}" = sample ]; then
    "$build/src/dravune-sampledb" "$data/DRAVLOCAR16.FDB"
  elif [ -n "${DRAVUNE_SCREENSHOT_DB:-}" ]; then
    cp "$DRAVUNE_SCREENSHOT_DB" "$data/DRAVLOCAR16.FDB"
  else
    "$build/src/dravune-createdb" "$data/DRAVLOCAR16.FDB"
  fi
  DRAVUNE_SCREENSHOT_INNER=1 DRAVUNE_SCREENSHOT_LIST="$screens" DRAVUNE_DATA="$data" DRAVUNE_BUILD="$build" \
    xvfb-run -a -s "-screen 0 ${DRAVUNE_SCREENSHOT_SIZE:-1024x768}x24" bash "$0" "$out"
  echo "$out"
  exit 0
fi

name=$(sed -n 's/^nome=//p' "$root/db/settings.ini")
password=${DRAVUNE_INITIAL_PASSWORD:-$(sed -n 's/^senha=//p' "$root/db/settings.ini")}

openbox >/dev/null 2>&1 &
wm=$!
sleep 0.5

# One start of the program: log in, open SCREEN (none: the main window),
# type KEYS and save the picture as FILE.
shoot() {
  local screen=$1 file=$2 keys=${3:-}
  # A store's computer runs in Brazilian Portuguese, with dates as dd/mm/yyyy.
  DRAVUNE_SCREENSHOT_SCREEN=$screen LANG=pt_BR.UTF-8 LC_ALL= "$build/src/dravune" &
  program=$!

  # The login: name, Enter to the password, Enter to "Confitma", Enter on it.
  # xdotool gives up when a window it reads goes away meanwhile (a busy
  # machine shows the login as it settles): look again, for up to a minute.
  login=
  for attempt in $(seq 60); do
    login=$(xdotool search --onlyvisible --name '^\.: Ziraroda  :\.$' 2>/dev/null | head -n1 || true)
    if [ -n "$login" ] && { xdotool windowactivate --sync "$login" 2>/dev/null || xdotool windowfocus --sync "$login" 2>/dev/null; }; then
      break
    fi
    login=
    sleep 1
  done
  [ -n "$login" ] || { echo "the login window did not show" >&2; return 1; }
  sleep 0.5
  xdotool type --delay 40 "$name"
  xdotool key Return
  xdotool type --delay 40 "$password"
  xdotool key Return
  sleep 0.3
  xdotool key Return

  for attempt in $(seq 60); do
    if [ -n "$(xdotool search --onlyvisible --name '^\.: Ziraroda Dravune 16:\.' 2>/dev/null || true)" ]; then break; fi
    sleep 1
  done
  sleep 1.5 # let the window paint
  for k in $keys; do
    xdotool key --delay 60 "$k"
    sleep 0.4
  done
  if [ -n "$keys$screen" ]; then sleep 1.5; fi
  import -window root "$file"
  # The database is a throw-away copy, so the program is killed outright
  # rather than ended with SIGTERM, which would wait for its windows to close.
  kill -KILL "$program" 2>/dev/null || true
  wait "$program" 2>/dev/null || true
  program=
}

program=
stop() {
  if [ -n "$program" ]; then kill -KILL "$program" 2>/dev/null || true; wait "$program" 2>/dev/null || true; fi
  kill -KILL "$wm" 2>/dev/null || true
}
trap stop EXIT

list=${DRAVUNE_SCREENSHOT_LIST:-}
if [ "$(wc -w <<<"$list")" -gt 1 ]; then
  mkdir -p "$out"
  for screen in $list; do
    shoot "$screen" "$out/$screen.png" "${DRAVUNE_SCREENSHOT_KEYS:-}"
    echo "$out/$screen.png"
  done
  if [ "${DRAVUNE_SCREENSHOT_SCREEN:-}" = shop ]; then
    # The sale closing opens from the sale screen only: product 1 rung up, then F5.
    shoot TFormFatura "$out/TFormFecVen.png" "1 Return Return F5"
    echo "$out/TFormFecVen.png"
  fi
else
  shoot "$(echo $list)" "$out" "${DRAVUNE_SCREENSHOT_KEYS:-}"
fi
