#!/usr/bin/env bash
# The throwaway PostgreSQL cluster that the server tests and benchmarks run against.
#   start FILE   makes a cluster in a new temporary folder, serving only on a Unix socket in that
#                folder, and writes its connection URI to FILE
#   restart FILE stops the cluster named in FILE (closing every connection) and starts it again
#   stop FILE    stops the cluster named in FILE and removes its folder and FILE
# NUXA_PG_DURABLE=1 keeps the server's normal flushing to disk.
# PostgreSQL refuses to run as root: as root, the cluster belongs to the postgres user.
set -euo pipefail
action=${1:?start or stop}
info=${2:?file for the connection URI}
bindir=$(pg_config --bindir)
as_owner() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}
case $action in
start)
  # A short folder name: a Unix socket's path may not exceed 107 bytes.
  dir=$(mktemp -d /tmp/nuxa-pg.XXXXXX)
  if [ "$(id -u)" -eq 0 ]; then chown postgres: "$dir"; fi
  as_owner "$bindir/initdb" -D "$dir/data" -U postgres -A trust --no-sync -E UTF8 --locale=C.UTF-8 >/dev/null
  # Durability is not wanted from a cluster that lives for one test run (benchmarks ask for it
  # with NUXA_PG_DURABLE=1, to measure what a real server does).
  settings="-c fsync=off -c synchronous_commit=off -c full_page_writes=off"
  if [ "${NUXA_PG_DURABLE:-0}" = 1 ]; then settings=""; fi
  as_owner "$bindir/pg_ctl" -D "$dir/data" -l "$dir/log" -w -s \
    -o "-k $dir -c listen_addresses='' -c max_connections=400 $settings" start
  echo "postgresql:///postgres?host=$dir&user=postgres" >"$info"
  ;;
restart)
  uri=$(cat "$info")
  dir=${uri#*host=}
  dir=${dir%%&*}
  as_owner "$bindir/pg_ctl" -D "$dir/data" -l "$dir/log" -m fast -w -s restart
  ;;
stop)
  [ -f "$info" ] || exit 0
  uri=$(cat "$info")
  dir=${uri#*host=}
  dir=${dir%%&*}
  as_owner "$bindir/pg_ctl" -D "$dir/data" -m immediate -w -s stop || true
  rm -rf "$dir" "$info"
  ;;
*)
  echo "usage: $0 start|restart|stop FILE" >&2
  exit 2
  ;;
esac
