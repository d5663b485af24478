#!/usr/bin/env bash
# Slow and idle clients against pellamor-server on loopback while a probe logs in, in one run:
#   bench/server/run-slow-clients.sh [seconds] [slow clients] [idle clients]   (default 20 400 200)
# The probe logs in alone for the given seconds, then again with the slow clients dripping one byte a
# second and the idle keep-alive connections held open; prints both phases' latency percentiles.
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-20}
slow=${2:-400}
idle=${3:-200}
build=${BUILD:-build}
cmake --build "$build" --target pellamor-server pellamor_slow_clients_load >/dev/null
work=$(mktemp -d /tmp/pellamor-slow-XXXXXX)
trap 'kill "$server" 2>/dev/null || true; rm -rf "$work"' EXIT
bash scripts/make-dev-cert.sh "$work/ca" >/dev/null
port=$((20000 + RANDOM % 20000))
cat > "$work/config.json" <<JSON
{"port": $port, "threads": 8, "database": "$work/slow.db", "synchronous": "${SYNC:-full}", "receipt_check": "accept_any",
 "cert_file": "$work/ca/server.crt", "key_file": "$work/ca/server.key"}
JSON
ulimit -n "$(ulimit -Hn)" 2>/dev/null || true
"$build/server/pellamor-server" --config "$work/config.json" 2>"$work/server.log" &
server=$!
for _ in $(seq 100); do grep -q listening "$work/server.log" && break; sleep 0.05; done
echo "== probe logins alone, then beside $slow slow and $idle idle clients ($seconds s each)"
"$build/bench/pellamor_slow_clients_load" "$port" "$seconds" "$slow" "$idle"
