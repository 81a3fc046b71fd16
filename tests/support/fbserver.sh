#!/usr/bin/env bash
# Starts, restarts or stops a private Firebird server on 127.0.0.1 for the network-mode
# tests. It has a folder of its own (configuration, security database, lock
# files) and a port of its own, so a Firebird server already running on this
# computer (a store's real one) is neither stopped nor has its password changed.
# Only the process started here is ever stopped.
set -u
cmd=$1; dir=$2
mkdir -p "$dir"
pidfile=$dir/server.pid
run=$dir/run   # written by the server's own account

stop_ours() {
  if [ -f "$pidfile" ]; then
    pid=$(cat "$pidfile")
    # Only our own server: the pid must still be a firebird process started with our root.
    if [ -n "$pid" ] && tr '\0' '\n' 2>/dev/null < "/proc/$pid/environ" | grep -qx "FIREBIRD=$dir/root"; then
      kill "$pid" 2>/dev/null
      for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
      kill -9 "$pid" 2>/dev/null
    fi
    rm -f "$pidfile"
  fi
}

# Starts the server of $root as the firebird account on the port and the one
# address its firebird.conf names (a -p flag would bind every address), and waits
# until it listens; exits with the outcome.
launch() {
  su -s /bin/sh firebird -c "FIREBIRD='$root' FIREBIRD_LOCK='$dir/lock' setsid /usr/sbin/firebird \
      >> '$run/server.log' 2>&1 < /dev/null & echo \$! > '$run/pid'" \
    || { echo "cannot start the server"; exit 1; }
  cp "$run/pid" "$pidfile"
  for _ in $(seq 1 50); do
    if (exec 3<>/dev/tcp/127.0.0.1/$port) 2>/dev/null; then touch "$dir/running"; echo "server up on $port"; exit 0; fi
    sleep 0.2
  done
  echo "server did not come up"; cat "$run/server.log"; stop_ours; exit 1
}

case "$cmd" in
start)
  rm -f "$dir/running"
  if [ ! -x /usr/sbin/firebird ] || ! id firebird >/dev/null 2>&1; then
    echo "firebird3.0-server is not installed"; exit 1
  fi
  stop_ours
  home=/usr/lib/x86_64-linux-gnu/firebird/3.0
  [ -d "$home" ] || home=$(dirname "$(readlink -f /etc/firebird/3.0/firebird.conf)")/..
  root=$dir/root
  rm -rf "$root" "$dir/lock" "$run"
  mkdir -p "$root" "$dir/lock" "$dir/db" "$run"
  for f in UDF lib plugins firebird.msg plugins.conf fbtrace.conf; do
    [ -e "$home/$f" ] && ln -s "$(readlink -f "$home/$f")" "$root/$f"
  done
  # The character sets are found only from a real copy under the root.
  cp -rL "$home/intl" "$root/intl"
  # A free port of our own, away from the standard 3050.
  port=""
  for p in $(shuf -i 30500-31499 -n 40); do
    if ! (exec 3<>/dev/tcp/127.0.0.1/$p) 2>/dev/null; then port=$p; break; fi
  done
  [ -n "$port" ] || { echo "no free port"; exit 1; }
  cat > "$root/firebird.conf" <<CONF
RemoteServicePort = $port
RemoteBindAddress = 127.0.0.1
SecurityDatabase = $dir/security3.fdb
UdfAccess = None
CONF
  printf 'security.db = %s/security3.fdb\n{\n  RemoteAccess = false\n}\n' "$dir" > "$root/databases.conf"
  cp /var/lib/firebird/3.0/system/security3.fdb "$dir/security3.fdb" 2>/dev/null \
    || { echo "no security database to start from"; exit 1; }
  pw=$(head -c 18 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 16)
  umask 077
  printf '%s\n' "$pw" > "$dir/password"
  printf '%s\n' "$port" > "$dir/port"
  umask 022
  # The embedded engine, pointed at our root, edits our copy of the security database.
  printf "create or alter user SYSDBA password '%s' using plugin Srp;\ncommit;\n" "$pw" \
    | FIREBIRD=$root FIREBIRD_LOCK=$dir/lock isql-fb -q -user SYSDBA "$dir/security3.fdb" \
    || { echo "cannot set the SYSDBA password"; exit 1; }
  chown -R firebird:firebird "$dir/security3.fdb" "$dir/lock" "$dir/db" "$run" 2>/dev/null
  chmod 755 "$dir" "$root"
  chmod 644 "$dir/port"
  launch ;;
restart)
  # The same server back after a stop or a kill: its port, password and
  # databases as they were, as a store's server comes back after a reboot.
  rm -f "$dir/running"
  [ -f "$dir/port" ] && [ -d "$dir/root" ] || { echo "no server was started in $dir"; exit 1; }
  stop_ours
  port=$(cat "$dir/port")
  root=$dir/root
  launch ;;
stop)
  rm -f "$dir/running"
  stop_ours
  exit 0 ;;
esac
