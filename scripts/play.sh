#!/usr/bin/env bash
# Builds the game and the local reference server (nothing else), starts the server on
# https://127.0.0.1:PORT/Pellamor (PORT=8443 unless set) with a development CA made once, and runs
# the game in a window against it. Closing the window, Ctrl-C or SIGTERM stops both; the exit
# status is non-zero only on a fault.
# Arguments go to the game (build/apps/pellamor/pellamor --help lists them), e.g.
#   bash scripts/play.sh --size 1600x900
#   bash scripts/play.sh --headless --seconds 5 --shot out/game.png   # no display needed
#   PORT=9443 bash scripts/play.sh                                    # another port
set -euo pipefail
cd "$(dirname "$0")/.."

headless=0
for arg in "$@"; do
  [ "$arg" = "--headless" ] && headless=1
done
if [ "$headless" = 0 ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "play.sh: no display (DISPLAY is not set): run the game without a window with" \
    "'bash scripts/play.sh --headless --seconds 5 --shot out/game.png'." >&2
  exit 2
fi

bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
if [ ! -x build/apps/pellamor/pellamor ] || [ ! -x build/server/pellamor-server ]; then
  echo "play.sh: first build of the game and the server (about 4 minutes on 2 cores; later runs take seconds)..."
fi
cmake --build build -j "$(nproc)" --target pellamor_app pellamor-server pellamor_assets

# The server on PORT (default 8443). A port another server holds ends the script with one line.
port=${PORT:-8443}
errors=$(mktemp)
if ! settings=$(BUILD=build PORT="$port" bash server/start-local.sh 2>"$errors"); then
  if grep -q "already in use" "$errors"; then
    echo "play.sh: another server already holds port $port: stop it, or choose another port with PORT=N bash scripts/play.sh" >&2
  else
    cat "$errors" >&2
  fi
  rm -f "$errors"
  exit 1
fi
rm -f "$errors"
eval "$settings"
game_pid=
stop_all() {
  if [ -n "$game_pid" ]; then
    kill -TERM "$game_pid" 2>/dev/null || true
  fi
}
stop_server() {
  stop_all
  if [ -n "$game_pid" ]; then
    wait "$game_pid" 2>/dev/null || true
  fi
  kill "$PELLAMOR_SERVER_PID" 2>/dev/null || true
  wait "$PELLAMOR_SERVER_PID" 2>/dev/null || true
}
trap stop_server EXIT
# SIGTERM or SIGINT to the script (kill, timeout, a service manager, Ctrl-C) stops the game, which
# closes cleanly; then the server stops with the script.
trap stop_all INT TERM
echo "pellamor-server is running at $PELLAMOR_SERVER_URL (CA: $PELLAMOR_CA_FILE)"

status=0
build/apps/pellamor/pellamor --server "$PELLAMOR_SERVER_URL" --ca-file "$PELLAMOR_CA_FILE" "$@" &
game_pid=$!
# A trapped signal ends the first wait early; the game is then waited for until it has closed.
wait "$game_pid" || status=$?
while kill -0 "$game_pid" 2>/dev/null; do
  wait "$game_pid" || status=$?
done
game_pid=
# An interrupted game (Ctrl-C, SIGTERM) has ended as asked: that is no fault.
if [ "$status" = 130 ] || [ "$status" = 143 ]; then
  status=0
fi
exit "$status"
