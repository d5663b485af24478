#!/usr/bin/env bash
# Builds the game and the local reference server (nothing else), starts the server on
# https://127.0.0.1:8443/Pellamor with a development CA made once, and runs the game in a window
# against it. Closing the window or Ctrl-C stops both; the exit status is non-zero only on a fault.
# Arguments go to the game (build/apps/pellamor/pellamor --help lists them), e.g.
#   bash scripts/play.sh --size 1600x900
#   bash scripts/play.sh --headless --seconds 5 --shot out/game.png   # no display needed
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

eval "$(BUILD=build bash server/start-local.sh)"
stop_server() {
  kill "$PELLAMOR_SERVER_PID" 2>/dev/null || true
  wait "$PELLAMOR_SERVER_PID" 2>/dev/null || true
}
trap stop_server EXIT
# Ctrl-C reaches the game itself, which closes cleanly; the script then only tidies up.
trap ':' INT TERM
echo "pellamor-server is running at $PELLAMOR_SERVER_URL (CA: $PELLAMOR_CA_FILE)"

status=0
build/apps/pellamor/pellamor --server "$PELLAMOR_SERVER_URL" --ca-file "$PELLAMOR_CA_FILE" "$@" || status=$?
# An interrupted game (Ctrl-C, SIGTERM) has ended as asked: that is no fault.
if [ "$status" = 130 ] || [ "$status" = 143 ]; then
  status=0
fi
exit "$status"
