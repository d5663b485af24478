#!/usr/bin/env bash
# Load run of pellamor-server on loopback with wrk: real enciphered requests (guest logins, round
# purchases and reports), each distinct, then the same server serving a static picture, in one run;
# then the game requests again on PostgreSQL, with one server process and with three processes on
# one database (as behind a load balancer: each process gets a third of the connections and of the
# requests). The PostgreSQL cluster is a throw-away one (scripts/pg-test-cluster.sh, fsync on).
#   bench/server/run-load.sh [seconds] [connections]      (default 30 s, 32 connections)
#   BACKENDS=sqlite bench/server/run-load.sh …            (SQLite only)
# Prints requests per second, latency percentiles, refused replies and the ratio of the two runs.
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-30}
connections=${2:-32}
threads=4
build=${BUILD:-build}
backends=${BACKENDS:-sqlite postgresql}
cmake --build "$build" --target pellamor-server pellamor_load_generator >/dev/null
work=$(mktemp -d /tmp/pellamor-load-XXXXXX)
# The cluster's folder must be reachable by the postgres user: not inside the private work folder.
cluster=/tmp/pellamor-load-pg-$$
servers=()
cleanup() {
  for pid in "${servers[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${servers[@]}"; do wait "$pid" 2>/dev/null || true; done
  if [ -d "$cluster" ]; then bash scripts/pg-test-cluster.sh stop "$cluster" >/dev/null 2>&1 || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
bash scripts/make-dev-cert.sh "$work/ca" >/dev/null
mkdir "$work/pictures"
head -c 2048 /dev/zero | tr '\0' 'P' > "$work/pictures/static.png"
count=$(( seconds * 6000 ))

# write_config NAME DATABASE PORT: a server configuration for this run.
write_config() {
  cat > "$work/$1.json" <<JSON
{"port": $3, "threads": 8, "database": "$2", "synchronous": "${SYNC:-full}", "receipt_check": "accept_any",
 "connections_per_address": 1000, "require_sessions": false,
 "cert_file": "$work/ca/server.crt", "key_file": "$work/ca/server.key", "pictures_dir": "$work/pictures"}
JSON
}

# start_server CONFIG LOG: starts a server process and waits until it listens.
start_server() {
  "$build/server/pellamor-server" --config "$1" 2>"$2" &
  servers+=($!)
  for _ in $(seq 200); do grep -q listening "$2" && return 0; sleep 0.05; done
  cat "$2"; echo "server did not start"; exit 1
}

free_port() { echo $((20000 + RANDOM % 20000)); }

# game_load LABEL REQUESTS PORT...: wrk on each port at once, each with its share of the requests
# and connections; one summary line (requests per second summed, the worst p50 and p99).
game_load() {
  local label=$1 requests=$2; shift 2
  local n=$# i=0 pids=()
  local share=$(( connections / n > 0 ? connections / n : 1 ))
  local share_threads=$(( threads < share ? threads : share ))
  split -n "r/$n" -d -a 1 "$requests" "$work/$label.part."
  for port in "$@"; do
    REQUESTS="$work/$label.part.$i" THREADS=$share_threads wrk -t$share_threads -c$share -d"${seconds}s" \
      --latency -s bench/server/load.lua "https://127.0.0.1:$port" >"$work/$label.$i.txt" &
    pids+=($!)
    i=$((i + 1))
  done
  for pid in "${pids[@]}"; do wait "$pid"; done
  for i in $(seq 0 $((n - 1))); do cat "$work/$label.$i.txt"; done
  awk -v label="$label" '
    /Requests\/sec/ { rps += $2 }
    /^latency p50:/ { if ($3 > p50) p50 = $3 }
    /^latency p99:/ { if ($3 > p99) p99 = $3 }
    /^refused replies:/ { refused += $3 }
    /Socket errors|Non-2xx/ { errors++ }
    END { printf "== %s: %.0f requests/s, p50 %.2f ms, p99 %.2f ms, refused %d, socket/HTTP errors %d\n",
                 label, rps, p50, p99, refused, errors }' "$work/$label".[0-9].txt
}

for backend in $backends; do
  case "$backend" in
  sqlite)
    port=$(free_port)
    write_config sqlite "$work/load.db" "$port"
    "$build/bench/pellamor_load_generator" "$work/sqlite.json" "$work/requests.txt" "$count"
    start_server "$work/sqlite.json" "$work/server.log"
    url="https://127.0.0.1:$port"
    echo "== game requests ($seconds s, $connections connections, $threads threads)"
    REQUESTS="$work/requests.txt" THREADS=$threads wrk -t$threads -c"$connections" -d"${seconds}s" --latency \
      -s bench/server/load.lua "$url" | tee "$work/game.txt"
    echo "== static picture"
    wrk -t$threads -c"$connections" -d"${seconds}s" --latency "$url/Pellamor/images/static.png" | tee "$work/static.txt"
    game=$(awk '/Requests\/sec/ {print $2}' "$work/game.txt")
    static=$(awk '/Requests\/sec/ {print $2}' "$work/static.txt")
    echo "== game requests per second: $game; static: $static; ratio game/static: $(awk "BEGIN {printf \"%.3f\", $game / $static}")"
    echo "distinct requests sent at most once each: $(wc -l < "$work/requests.txt") prepared"
    awk '/Requests\/sec/ { rps = $2 } /^latency p50:/ { p50 = $3 } /^latency p99:/ { p99 = $3 }
         /^refused replies:/ { refused = $3 }
         END { printf "== sqlite, 1 process: %.0f requests/s, p50 %.2f ms, p99 %.2f ms, refused %d\n", rps, p50, p99, refused }' \
      "$work/game.txt"
    kill "${servers[-1]}"; wait "${servers[-1]}" 2>/dev/null || true; unset 'servers[-1]'
    ;;
  postgresql)
    query=$(PELLAMOR_PG_DURABLE=1 bash scripts/pg-test-cluster.sh start "$cluster")
    for processes in 1 3; do
      name="load$processes"
      psql -q "postgresql:///postgres?$query" -c "CREATE DATABASE $name"
      ports=()
      for i in $(seq "$processes"); do
        ports+=("$(free_port)")
        write_config "pg$processes-$i" "postgresql:///$name?$query" "${ports[-1]}"
      done
      "$build/bench/pellamor_load_generator" "$work/pg$processes-1.json" "$work/pg$processes.txt" "$count"
      for i in $(seq "$processes"); do
        start_server "$work/pg$processes-$i.json" "$work/pg$processes-$i.log"
      done
      echo "== postgresql game requests ($seconds s, $connections connections, $processes processes)"
      before=$(grep -cE 'could not serialize|deadlock detected' "$cluster/server.log" || true)
      game_load "postgresql, $processes process(es)" "$work/pg$processes.txt" "${ports[@]}"
      after=$(grep -cE 'could not serialize|deadlock detected' "$cluster/server.log" || true)
      echo "transactions run again after a serialization failure or deadlock: $((after - before))"
      for i in $(seq "$processes"); do grep -m3 -h 'failed' "$work/pg$processes-$i.log" || true; done
      for _ in $(seq "$processes"); do
        kill "${servers[-1]}"; wait "${servers[-1]}" 2>/dev/null || true; unset 'servers[-1]'
      done
    done
    ;;
  esac
done
