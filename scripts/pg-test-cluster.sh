#!/usr/bin/env bash
# A throw-away PostgreSQL cluster for the server tests and the load run, from Debian's postgresql
# package: initdb into a folder, listening on a Unix socket in that folder only (no TCP port).
#   scripts/pg-test-cluster.sh start DIR   prints the libpq query part the tests take
#                                           (PELLAMOR_TEST_POSTGRES), e.g. host=DIR&port=5432&user=postgres
#   scripts/pg-test-cluster.sh stop DIR    stops it and removes DIR
# As root the cluster runs as the unprivileged user postgres (the package creates it); DIR's parent
# must then be reachable by that user (e.g. /tmp).
# PELLAMOR_PG_DURABLE=1 keeps fsync on (the load run measures commits that reach the disk).
set -euo pipefail
action=${1:?start or stop}
dir=${2:?folder}
bin=$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -1)
as_owner=()
[ "$(id -u)" -eq 0 ] && as_owner=(runuser -u postgres --)

case "$action" in
start)
  if [ -f "$dir/data/postmaster.pid" ]; then
    "${as_owner[@]}" "$bin/pg_ctl" -D "$dir/data" -m immediate stop >/dev/null 2>&1 || true
  fi
  rm -rf "$dir"
  mkdir -p "$dir"
  [ "$(id -u)" -eq 0 ] && chown postgres: "$dir"
  "${as_owner[@]}" "$bin/initdb" -D "$dir/data" -U postgres -A trust --no-sync -E UTF8 >"$dir/initdb.log" 2>&1 \
    || { cat "$dir/initdb.log"; exit 1; }
  # Throw-away data: no fsync unless asked. Enough connections for parallel test programs, each
  # with a pool.
  durability="-c fsync=off -c full_page_writes=off"
  [ "${PELLAMOR_PG_DURABLE:-0}" = 1 ] && durability=""
  "${as_owner[@]}" "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
    -o "-k $dir -c listen_addresses='' -p 5432 $durability -c max_connections=300" \
    start >/dev/null || { cat "$dir/server.log"; exit 1; }
  echo "host=$dir&port=5432&user=postgres"
  ;;
stop)
  if [ -f "$dir/data/postmaster.pid" ]; then
    "${as_owner[@]}" "$bin/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null
  fi
  rm -rf "$dir"
  ;;
*)
  echo "unknown action $action" >&2
  exit 2
  ;;
esac
