#!/usr/bin/env bash
# Load run of pellamor-server on loopback with the paced load client (pellamor_load_client): real
# enciphered requests (guest logins, round purchases and reports, each purchase and report carrying
# its player's session as a logged-in game does), each sent at most once, at a fixed target rate; then the same server serving a static picture at the same rate; then the game requests
# again on PostgreSQL, with one server process and with three processes on one database (as behind a
# load balancer: the connections are spread over the processes' ports). The PostgreSQL cluster is a
# throw-away one (scripts/pg-test-cluster.sh, fsync on).
#   bench/server/run-load.sh [seconds] [connections] [rate]   (default 30 s, 256 connections, 20000/s)
#   BACKENDS=sqlite bench/server/run-load.sh …                 (SQLite only)
#   CLIENT_THREADS=4 (the load client's threads), SYNC=full (the server's "synchronous"),
#   PG_THREADS=32 (each PostgreSQL process's workers and pooled connections)
#   METRICS_PORT=-1 runs the servers without their metrics port (to measure what the metrics cost)
#   SERVER_CPUS=1 gives each server process cores of its own (1 each, from the machine's last core
#     down) and runs PostgreSQL, the load client and the probe on the cores below all three
#     processes' share, in every run alike: so one process and three are measured with the same
#     cores for everything else, as when each process has a machine of its own
#   PORT_BASE=30000 takes the servers' ports from 30000 upwards instead of at random;
#   BUILD=build-rel the build folder whose programs run (built there first if out of date)
#   RISING="1000 5000 10000 20000" RISING_SECONDS=5   after the main runs, one short run at each rate
#     for SQLite and for PostgreSQL with 1 and 3 processes ("== rising, …" lines)
# The client is open loop: every request has a due time and its latency counts from it, so a server
# that falls behind shows as latency. Every connection is accounted for. Each run ends with one line
# "== LABEL: N requests/s (target R), p50 …, connections S/C served, unanswered U, refused F,
# errors E, …", and a line with the disk's own sync latency measured in the same window
# (pellamor_sync_probe); the script exits non-zero if any run had an unserved connection, an unanswered,
# refused or failed request, or ran out of requests (missing the rate or a latency goal does not).
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-30}
connections=${2:-256}
rate=${3:-20000}
client_threads=${CLIENT_THREADS:-4}
build=${BUILD:-build}
backends=${BACKENDS:-sqlite postgresql}
cmake --build "$build" --target pellamor-server pellamor_load_generator pellamor_load_client pellamor_sync_probe \
  >/dev/null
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
# Enough distinct requests for the whole run at the target rate, with a tenth to spare: the client
# never sends a line twice and fails the run if they run out.
count=$(awk -v r="$rate" -v s="$seconds" 'BEGIN { printf "%d", r * s * 1.1 + 100 }')
status=0

# write_config NAME DATABASE PORT: a server configuration for this run: the game's own settings
# (sessions required, receipts checked by signature), except the connections allowed per address,
# since every load connection comes from this one machine.
write_config() {
  cat > "$work/$1.json" <<JSON
{"port": $3, "threads": ${4:-8}, "database": "$2", "synchronous": "${SYNC:-full}",
 "connections_per_address": 1000, "metrics_port": ${METRICS_PORT:-0}${5:-},
 "store_public_key_file": "$work/ca/store.pub.pem",
 "cert_file": "$work/ca/server.crt", "key_file": "$work/ca/server.key", "pictures_dir": "$work/pictures"}
JSON
}

# With SERVER_CPUS: the cores of the next server process, and the cores of everything else.
server_cpus=${SERVER_CPUS:-}
started=0
rest=()
if [ -n "$server_cpus" ]; then
  rest=(taskset -c "0-$(($(nproc) - 3 * server_cpus - 1))")
fi
next_cores() {
  local top=$(($(nproc) - 1 - (started % 3) * server_cpus))
  echo "$((top - server_cpus + 1))-$top"
}

# start_server CONFIG LOG: starts a server process and waits until it listens.
start_server() {
  if [ -n "$server_cpus" ]; then
    taskset -c "$(next_cores)" "$build/server/pellamor-server" --config "$1" 2>"$2" &
  else
    "$build/server/pellamor-server" --config "$1" 2>"$2" &
  fi
  started=$((started + 1))
  servers+=($!)
  for _ in $(seq 200); do grep -q listening "$2" && return 0; sleep 0.05; done
  cat "$2"; echo "server did not start"; exit 1
}

# metrics LOG...: a few of each process's metrics after a run, to explain its figure.
metrics() {
  local log port
  for log in "$@"; do
    port=$(sed -n 's|.*metrics on http://127.0.0.1:\([0-9]*\)/metrics.*|\1|p' "$log")
    [ -n "$port" ] || continue
    echo "metrics $(basename "$log" .log): $(curl -s "http://127.0.0.1:$port/metrics" | grep -E \
      '^pellamor_(requests_shed_total|transaction_retries_total|pool_wait_seconds_(count|sum)|sqlite_batch_requests_(count|sum)|sqlite_sync_seconds_(count|sum)|connections_open) ' \
      | sed 's/^pellamor_//' | tr '\n' ' ')"
  done
}

stop_servers() {
  for pid in "${servers[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${servers[@]}"; do wait "$pid" 2>/dev/null || true; done
  servers=()
  started=0
}

# free_port: the next port of PORT_BASE, PORT_BASE + 1, … when it is set (a machine where only some
# ports may be used), else a random one from 20000 to 39999.
free_port() {
  if [ -z "${PORT_BASE:-}" ]; then
    echo $((20000 + RANDOM % 20000))
    return
  fi
  local next
  next=$(cat "$work/next-port" 2>/dev/null || echo "$PORT_BASE")
  echo $((next + 1)) >"$work/next-port"
  echo "$next"
}

# generate CONFIG REQUESTS: prepares the players in the database and writes the requests file.
generate() {
  local began=$SECONDS
  "$build/bench/pellamor_load_generator" "$1" "$2" "$count"
  echo "prepared $(wc -l < "$2") requests for $rate requests/s x $seconds s (+10 %) in $((SECONDS - began)) s"
}

# load LABEL OUTPUT PORTS ARGS...: one paced client run over the ports (comma-separated); keeps its
# output in OUTPUT and marks the script failed if the run failed.
load() {
  local label=$1 output=$2 ports=$3; shift 3
  # The disk's own syncs in the same window, on the disk the databases write to (/tmp).
  ${rest[@]+"${rest[@]}"} "$build/bench/pellamor_sync_probe" "$work" "$seconds" >"$output.sync" &
  local probe=$!
  ${rest[@]+"${rest[@]}"} "$build/bench/pellamor_load_client" --label "$label" --port "$ports" --ca "$work/ca/ca.crt" \
    --connections "$connections" --rate "$rate" --seconds "$seconds" --threads "$client_threads" "$@" \
    | tee "$output" || status=1
  wait "$probe" || true
  cat "$output.sync"
}

# rate_of FILE, p99_of FILE: figures of a client's summary line.
rate_of() { sed -n 's/^== [^:]*: \([0-9.]*\) requests\/s.*/\1/p' "$1"; }
p99_of() { sed -n 's/^== .*, p99 \([0-9.]*\) ms.*/\1/p' "$1"; }

for backend in $backends; do
  case "$backend" in
  sqlite)
    port=$(free_port)
    write_config sqlite "$work/load.db" "$port"
    generate "$work/sqlite.json" "$work/requests.txt"
    start_server "$work/sqlite.json" "$work/server.log"
    echo "== game requests ($seconds s, $connections connections, target $rate requests/s)"
    load "sqlite, 1 process" "$work/game.txt" "$port" --requests "$work/requests.txt"
    # The static picture at the same paced rate, with the same accounting: the server's HTTP and TLS
    # layer alone, the ceiling for the game figure. (A closed-loop tool would measure its capacity
    # instead, but would again count only the connections it got served.)
    echo "== static picture (the same rate and connections, one fixed path; repeats are the point here)"
    load "static picture" "$work/static.txt" "$port" --fixed-path /Pellamor/images/static.png
    echo "== game against static picture at $rate requests/s: $(rate_of "$work/game.txt") against" \
      "$(rate_of "$work/static.txt") requests/s, p99 $(p99_of "$work/game.txt") against $(p99_of "$work/static.txt") ms"
    metrics "$work/server.log"
    stop_servers
    ;;
  postgresql)
    query=$(PELLAMOR_PG_DURABLE=1 ${rest[@]+"${rest[@]}"} bash scripts/pg-test-cluster.sh start "$cluster")
    # 1 and 3 processes with the load spread over their ports, then 3 behind HAProxy
    # (server/balancer.sh: TCP, PROXY protocol, health checks), as an operator runs them.
    for run in 1 3 3-balanced; do
      processes=${run%%-*}
      name="load${run//-/_}"
      psql -q "postgresql:///postgres?$query" -c "CREATE DATABASE $name"
      ports=()
      proxies=()
      for i in $(seq "$processes"); do
        ports+=("$(free_port)")
        extra=""
        if [ "$run" = 3-balanced ]; then
          proxies+=("$(free_port)")
          extra=", \"proxy_port\": ${proxies[-1]}"
        fi
        write_config "pg$run-$i" "postgresql:///$name?$query" "${ports[-1]}" "${PG_THREADS:-32}" "$extra"
      done
      generate "$work/pg$run-1.json" "$work/pg$run.txt"
      for i in $(seq "$processes"); do
        start_server "$work/pg$run-$i.json" "$work/pg$run-$i.log"
      done
      targets=$(IFS=,; echo "${ports[*]}")
      label="postgresql, $processes process(es)"
      if [ "$run" = 3-balanced ]; then
        balanced=$(free_port)
        ${rest[@]+"${rest[@]}"} bash server/balancer.sh "$balanced" "${proxies[@]}" 2>"$work/haproxy.log" &
        servers+=($!)
        # The balancer sends players once its health checks found the processes ready.
        for _ in $(seq 50); do
          curl -s -o /dev/null --cacert "$work/ca/ca.crt" "https://127.0.0.1:$balanced/Pellamor/health/ready" && break
          sleep 0.1
        done
        sleep 1.5
        targets=$balanced
        label="postgresql, 3 processes behind HAProxy"
      fi
      echo "== postgresql game requests ($seconds s, $connections connections, $label, target $rate requests/s)"
      before=$(grep -cE 'could not serialize|deadlock detected' "$cluster/server.log" || true)
      load "$label" "$work/pg$run.out" "$targets" --requests "$work/pg$run.txt"
      after=$(grep -cE 'could not serialize|deadlock detected' "$cluster/server.log" || true)
      echo "transactions run again after a serialization failure or deadlock: $((after - before))"
      for i in $(seq "$processes"); do grep -m3 -h 'failed' "$work/pg$run-$i.log" || true; done
      metrics "$work"/pg"$run"-*.log
      stop_servers
    done
    ;;
  esac
done
# The rising-rate runs: the same requests at each rate in turn, each on a database of its own.
if [ -n "${RISING:-}" ]; then
  seconds=${RISING_SECONDS:-5}
  [ -d "$cluster" ] || query=$(PELLAMOR_PG_DURABLE=1 ${rest[@]+"${rest[@]}"} bash scripts/pg-test-cluster.sh start "$cluster")
  for rate in $RISING; do
    count=$(awk -v r="$rate" -v s="$seconds" 'BEGIN { printf "%d", r * s * 1.1 + 100 }')
    port=$(free_port)
    write_config "rise-sqlite-$rate" "$work/rise-$rate.db" "$port"
    generate "$work/rise-sqlite-$rate.json" "$work/rise-sqlite-$rate.txt" >/dev/null
    start_server "$work/rise-sqlite-$rate.json" "$work/rise-sqlite-$rate.log"
    load "rising, sqlite, 1 process, $rate/s" "$work/rise-sqlite-$rate.out" "$port" \
      --requests "$work/rise-sqlite-$rate.txt" >/dev/null
    grep '^== ' "$work/rise-sqlite-$rate.out"
    stop_servers
    for processes in 1 3; do
      name="rise${processes}_$rate"
      psql -q "postgresql:///postgres?$query" -c "CREATE DATABASE $name"
      ports=()
      for i in $(seq "$processes"); do
        ports+=("$(free_port)")
        write_config "rise-pg$processes-$rate-$i" "postgresql:///$name?$query" "${ports[-1]}" "${PG_THREADS:-32}"
      done
      generate "$work/rise-pg$processes-$rate-1.json" "$work/rise-pg$processes-$rate.txt" >/dev/null
      for i in $(seq "$processes"); do
        start_server "$work/rise-pg$processes-$rate-$i.json" "$work/rise-pg$processes-$rate-$i.log"
      done
      load "rising, postgresql, $processes process(es), $rate/s" "$work/rise-pg$processes-$rate.out" \
        "$(IFS=,; echo "${ports[*]}")" --requests "$work/rise-pg$processes-$rate.txt" >/dev/null
      grep '^== ' "$work/rise-pg$processes-$rate.out"
      stop_servers
    done
  done
fi
echo "machine load (1, 5, 15 min): $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
exit $status
