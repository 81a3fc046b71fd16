#!/usr/bin/env bash
# The test server script leaves every other Firebird server alone: two
# private servers are started in folders of their own, the first is stopped,
# and the second must still answer with its own password, while the system's
# security database (the store's SYSDBA password) stays as it was. Each
# listens on 127.0.0.1 alone: a SYSDBA account on the store's network must
# not be reachable from another computer while the tests run.
set -u
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
chmod 755 "$work" # the servers run under the firebird account
a=$work/a; b=$work/b
cleanup() { bash "$here/fbserver.sh" stop "$a"; bash "$here/fbserver.sh" stop "$b"; rm -rf "$work"; }
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

system_db=/var/lib/firebird/3.0/system/security3.fdb
system_sum=$(sha256sum "$system_db" 2>/dev/null | cut -d' ' -f1)
listening() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }
# The local addresses listening on a port, as the kernel's tables give them
# (hex, as /proc/net/tcp and tcp6 write them).
listeners() {
  local hexport
  hexport=$(printf '%04X' "$1")
  awk -v p="$hexport" '$4 == "0A" { split($2, a, ":"); if (a[2] == p) print a[1] }' /proc/net/tcp /proc/net/tcp6 2>/dev/null
}
loopback_only() { # port
  local addrs
  addrs=$(listeners "$1")
  [ -n "$addrs" ] || return 1
  # 127.0.0.1, in IPv4's table or mapped into IPv6's.
  ! printf '%s\n' "$addrs" | grep -vqxE '0100007F|0000000000000000FFFF00000100007F'
}
standard_before=no; listening 3050 && standard_before=yes

bash "$here/fbserver.sh" start "$b" >/dev/null || fail "second server did not start"
bash "$here/fbserver.sh" start "$a" >/dev/null || fail "first server did not start"
[ "$(cat "$a/port")" != "$(cat "$b/port")" ] || fail "both servers on one port"
for d in "$a" "$b"; do
  loopback_only "$(cat "$d/port")" || fail "the server of $d listens on $(listeners "$(cat "$d/port")" | tr '\n' ' ')(not 127.0.0.1 alone)"
done

# A database on each, reached through its own port with its own password.
probe() { # dir, statement
  printf '%s\n' "$2" | isql-fb -q -user SYSDBA -password "$(cat "$1/password")" \
    "127.0.0.1/$(cat "$1/port"):$1/db/probe.fdb" 2>&1
}
for d in "$a" "$b"; do
  printf "create database '127.0.0.1/%s:%s/db/probe.fdb' user 'SYSDBA' password '%s';\n" \
    "$(cat "$d/port")" "$d" "$(cat "$d/password")" | isql-fb -q >/dev/null 2>&1 \
    || fail "no database on the server of $d"
  probe "$d" 'select 41 + 1 from rdb$database;' | grep -q 42 || fail "the server of $d does not answer"
done
pid_a=$(cat "$a/server.pid"); pid_b=$(cat "$b/server.pid")

bash "$here/fbserver.sh" stop "$a"
for _ in $(seq 1 50); do kill -0 "$pid_a" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid_a" 2>/dev/null && fail "the stopped server still runs"
listening "$(cat "$a/port")" && fail "the stopped server still listens"
kill -0 "$pid_b" 2>/dev/null || fail "stopping one server ended the other"
probe "$b" 'select 41 + 1 from rdb$database;' | grep -q 42 || fail "the other server stopped answering"
[ "$(sha256sum "$system_db" 2>/dev/null | cut -d' ' -f1)" = "$system_sum" ] || fail "the system security database changed"
standard_after=no; listening 3050 && standard_after=yes
[ "$standard_before" = "$standard_after" ] || fail "the standard port 3050 changed state"
echo "ok"
