#!/usr/bin/env bash
# A rolling restart under load: three pellamor-server processes on one PostgreSQL database behind
# HAProxy (server/balancer.sh), the paced load client on the balancer, and each process in turn
# stopped with SIGTERM (a drain: /Pellamor/health/ready answers "stopping" while it still serves,
# and each reply closes its connection so the client comes back through the balancer) and started
# again on the same ports. Prints the load client's summary; exits non-zero when any request went
# unanswered, was refused or failed, or any connection went unserved.
#   bash bench/server/rolling-restart.sh [seconds] [connections] [rate]   (default 24 s, 32, 500/s)
#   BUILD (default build), DRAIN (seconds, default 3)
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-24}
connections=${2:-32}
rate=${3:-500}
build=${BUILD:-build}
drain=${DRAIN:-3}
cmake --build "$build" --target pellamor-server pellamor_load_generator pellamor_load_client >/dev/null
work=$(mktemp -d /tmp/pellamor-rolling-XXXXXX)
cluster=/tmp/pellamor-rolling-pg-$$
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  bash scripts/pg-test-cluster.sh stop "$cluster" >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT
bash scripts/make-dev-cert.sh "$work/ca" >/dev/null
query=$(PELLAMOR_PG_DURABLE=1 bash scripts/pg-test-cluster.sh start "$cluster")
psql -q "postgresql:///postgres?$query" -c "CREATE DATABASE rolling"
free_port() { echo $((20000 + RANDOM % 20000)); }
ports=() proxies=()
for i in 1 2 3; do
  ports+=("$(free_port)") proxies+=("$(free_port)")
  cat > "$work/server$i.json" <<JSON
{"port": ${ports[-1]}, "proxy_port": ${proxies[-1]}, "threads": 8, "database": "postgresql:///rolling?$query",
 "connections_per_address": 1000,
 "drain_seconds": $drain, "store_public_key_file": "$work/ca/store.pub.pem", "cert_file": "$work/ca/server.crt", "key_file": "$work/ca/server.key"}
JSON
done
count=$(awk -v r="$rate" -v s="$seconds" 'BEGIN { printf "%d", r * s * 1.1 + 100 }')
"$build/bench/pellamor_load_generator" "$work/server1.json" "$work/requests.txt" "$count" >/dev/null
server_pid=()
starts=0
start_server() { # INDEX: a log of its own per start, so the wait is for this start's "listening"
  starts=$((starts + 1))
  local log="$work/server$1-$starts.log"
  "$build/server/pellamor-server" --config "$work/server$1.json" 2>"$log" &
  server_pid[$1]=$!
  pids+=($!)
  for _ in $(seq 200); do grep -q "listening on" "$log" && return 0; sleep 0.05; done
  echo "process $1 did not start"; cat "$log"; exit 1
}
for i in 1 2 3; do start_server "$i"; done
balancer=$(free_port)
bash server/balancer.sh "$balancer" "${proxies[@]}" 2>"$work/haproxy.log" &
pids+=($!)
sleep 2
"$build/bench/pellamor_load_client" --label "rolling restart, 3 processes behind HAProxy" --port "$balancer" \
  --ca "$work/ca/ca.crt" --connections "$connections" --rate "$rate" --seconds "$seconds" --threads 2 \
  --requests "$work/requests.txt" > "$work/load.txt" &
load=$!
# One process after another, each given time to drain, stop and start again before the next.
sleep 3
for i in 1 2 3; do
  echo "restarting process $i"
  kill -TERM "${server_pid[$i]}"
  wait "${server_pid[$i]}" || true
  start_server "$i"
  sleep 2
done
status=0
wait "$load" || status=1
cat "$work/load.txt"
grep -h "draining\|stopped" "$work"/server*-*.log | sort | uniq -c
exit $status
