#!/usr/bin/env bash
# Builds the game, starts the local reference server (https://127.0.0.1:8443/Pellamor with a
# development CA made once under ~/.local/share/pellamor/dev-ca), and runs the game against it.
# The server stops when the game ends.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)"

eval "$(BUILD=build bash server/start-local.sh)"
trap 'kill "$PELLAMOR_SERVER_PID" 2>/dev/null || true' EXIT
echo "pellamor-server is running at $PELLAMOR_SERVER_URL (CA: $PELLAMOR_CA_FILE)"

if [ ! -x build/apps/pellamor/pellamor ]; then
  echo "The build made no game program (build/apps/pellamor/pellamor); stopping the server." >&2
  exit 1
fi
build/apps/pellamor/pellamor --server "$PELLAMOR_SERVER_URL" --ca-file "$PELLAMOR_CA_FILE" "$@"
