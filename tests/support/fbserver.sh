#!/usr/bin/env bash
# Starts or stops a Firebird server on 127.0.0.1:3050 for the network-mode tests.
# The SYSDBA password is made new for each run and kept in the run's folder.
set -u
cmd=$1; dir=$2
mkdir -p "$dir"
sec=/var/lib/firebird/3.0/system/security3.fdb
case "$cmd" in
start)
  rm -f "$dir/running"
  if ! command -v /usr/sbin/firebird >/dev/null || ! id firebird >/dev/null 2>&1; then
    echo "firebird3.0-server is not installed"; exit 1
  fi
  pkill -x firebird 2>/dev/null; pkill -x fbguard 2>/dev/null; sleep 0.5
  pw=$(head -c 18 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 16)
  umask 077
  printf '%s\n' "$pw" > "$dir/password"
  # The embedded engine edits the security database while no server runs.
  printf "create or alter user SYSDBA password '%s' using plugin Srp;\ncommit;\n" "$pw" \
    | isql-fb -q -user SYSDBA "$sec" || { echo "cannot set the SYSDBA password"; exit 1; }
  chown firebird:firebird "$sec" 2>/dev/null
  mkdir -p "$dir/db"; chown firebird:firebird "$dir/db"; chmod 755 "$dir"
  mkdir -p /run/firebird3.0 /tmp/firebird; chown firebird:firebird /run/firebird3.0 /tmp/firebird
  chmod 0770 /tmp/firebird
  su -s /bin/sh firebird -c "/usr/sbin/fbguard -daemon -forever -pidfile /run/firebird3.0/fbguard.pid" \
    || { echo "cannot start the server"; exit 1; }
  for _ in $(seq 1 50); do
    if (exec 3<>/dev/tcp/127.0.0.1/3050) 2>/dev/null; then touch "$dir/running"; echo "server up"; exit 0; fi
    sleep 0.2
  done
  echo "server did not come up"; exit 1 ;;
stop)
  rm -f "$dir/running"
  pkill -x fbguard 2>/dev/null; pkill -x firebird 2>/dev/null
  exit 0 ;;
esac
