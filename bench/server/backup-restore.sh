#!/usr/bin/env bash
# Backup and restore of both backends, tried end to end: a player logs in on a running server, the
# database is backed up while the server runs (SQLite's online backup, ".backup"; PostgreSQL's
# pg_dump), a server started on the restored copy knows the player (the same user id and coins).
#   bash bench/server/backup-restore.sh        BUILD (default build)
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${BUILD:-build}
cmake --build "$build" --target pellamor-server pellamor-tool >/dev/null
work=$(mktemp -d /tmp/pellamor-backup-XXXXXX)
cluster=/tmp/pellamor-backup-pg-$$
pid=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null || true
  bash scripts/pg-test-cluster.sh stop "$cluster" >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT
bash scripts/make-dev-cert.sh "$work/ca" >/dev/null
port=$((20000 + RANDOM % 20000))
serve() { # DATABASE
  cat > "$work/config.json" <<JSON
{"port": $port, "database": "$1", "receipt_check": "accept_any",
 "cert_file": "$work/ca/server.crt", "key_file": "$work/ca/server.key"}
JSON
  "$build/server/pellamor-server" --config "$work/config.json" 2>"$work/server.log" &
  pid=$!
  for _ in $(seq 200); do grep -q "listening on" "$work/server.log" && return 0; sleep 0.05; done
  cat "$work/server.log"; exit 1
}
stop() { kill "$pid"; wait "$pid" || true; pid=""; }
# The player's user id and coins as a login of the device answers them (DEVICE, default the
# player's; another device first makes the player's id 2, which a fresh database would not give).
player() {
  local payload
  payload=$("$build/apps/tool/pellamor-tool" encode "${1:-backup-device}::Pixel7::14::en::com.corvane.Pellamor::1.3.3::::sdk=34::")
  curl -s --cacert "$work/ca/ca.crt" "https://127.0.0.1:$port/Pellamor/user_new/loginUser?loginInfo=$payload" \
    | sed -n 's/.*"user_id":"\{0,1\}\([0-9]*\).*"coins":"\{0,1\}\([0-9]*\).*/user \1, coins \2/p'
}
status=0
check() { # WHAT BEFORE AFTER
  if [ "$2" = "$3" ] && [ -n "$2" ]; then echo "$1: restored ($3)"; else echo "$1: FAILED (before: $2, after: $3)"; status=1; fi
}

serve "$work/live.db"
player other-device >/dev/null
before=$(player)
sqlite3 "$work/live.db" ".backup '$work/backup.db'"   # online: the server keeps running
stop
serve "$work/backup.db"
check "SQLite online backup" "$before" "$(player)"
stop

query=$(bash scripts/pg-test-cluster.sh start "$cluster")
psql -q "postgresql:///postgres?$query" -c "CREATE DATABASE live" -c "CREATE DATABASE restored"
serve "postgresql:///live?$query"
player other-device >/dev/null
before=$(player)
pg_dump -Fc -f "$work/live.dump" "postgresql:///live?$query"   # a consistent snapshot, the server running
stop
pg_restore --no-owner -d "postgresql:///restored?$query" "$work/live.dump"
serve "postgresql:///restored?$query"
check "PostgreSQL pg_dump / pg_restore" "$before" "$(player)"
stop
exit $status
