#!/usr/bin/env bash
# Load run of pellamor-server on loopback with wrk: real enciphered requests (guest logins, round
# purchases and reports), each distinct, then the same server serving a static picture, in one run.
#   bench/server/run-load.sh [seconds] [connections]      (default 30 s, 32 connections)
# Prints requests per second, latency percentiles, refused replies and the ratio of the two runs.
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-30}
connections=${2:-32}
threads=4
build=${BUILD:-build}
cmake --build "$build" --target pellamor-server pellamor_load_generator >/dev/null
work=$(mktemp -d /tmp/pellamor-load-XXXXXX)
trap 'kill "$server" 2>/dev/null || true; rm -rf "$work"' EXIT
bash scripts/make-dev-cert.sh "$work/ca" >/dev/null
mkdir "$work/pictures"
head -c 2048 /dev/zero | tr '\0' 'P' > "$work/pictures/static.png"
port=$((20000 + RANDOM % 20000))
cat > "$work/config.json" <<JSON
{"port": $port, "threads": 8, "database": "$work/load.db", "synchronous": "${SYNC:-full}", "receipt_check": "accept_any",
 "connections_per_address": 1000, "require_sessions": false,
 "cert_file": "$work/ca/server.crt", "key_file": "$work/ca/server.key", "pictures_dir": "$work/pictures"}
JSON
count=$(( seconds * 6000 ))
"$build/bench/pellamor_load_generator" "$work/config.json" "$work/requests.txt" "$count"
"$build/server/pellamor-server" --config "$work/config.json" 2>"$work/server.log" &
server=$!
for _ in $(seq 100); do grep -q listening "$work/server.log" && break; sleep 0.05; done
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
