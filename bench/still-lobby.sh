#!/usr/bin/env bash
# How much of a core the windowed game takes on a still screen: starts a virtual display (Xvfb), the
# local server and the game in a window, taps "Play as Guest", waits for the lobby, leaves it alone
# and reads the game's CPU time from /proc/PID/stat over the window. Prints one line per window:
#   still-lobby: 30.0 s, 0.41 s of CPU = 1.4 % of one core, 31 frames presented
# Environment: BUILD (build folder, default build), SECONDS_IDLE (default 30), PORT (default 9543),
# DISPLAY_NUMBER (default 93), DATA (the game's data folder, default a fresh temporary one), TAPS
# (more taps on the display before the window, "X,Y X,Y"), SETTLE (seconds to wait after them),
# LABEL (the line's name), SHOT (a picture of the display at the end). For example:
#   TAPS="1100,675 640,600" LABEL="lobby counting down" bash bench/still-lobby.sh   # bonus claimed
#   TAPS="560,380 700,595" SETTLE=15 LABEL=round bash bench/still-lobby.sh          # a 4-card round
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD:-build}
idle=${SECONDS_IDLE:-30}
port=${PORT:-9543}
display=:${DISPLAY_NUMBER:-93}
data=${DATA:-$(mktemp -d)}
Xvfb "$display" -screen 0 1280x800x24 >/dev/null 2>&1 &
xvfb=$!
server_pid=
game=
cleanup() {
  [ -n "$game" ] && kill "$game" 2>/dev/null && wait "$game" 2>/dev/null
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
  kill "$xvfb" 2>/dev/null || true
  wait "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
settings=$(BUILD="$build" PORT="$port" bash server/start-local.sh)
eval "$settings"
server_pid=$PELLAMOR_SERVER_PID
sleep 1
DISPLAY=$display "$build/apps/pellamor/pellamor" --server "$PELLAMOR_SERVER_URL" \
  --ca-file "$PELLAMOR_CA_FILE" --data-dir "$data" >"$data/game.log" 2>&1 &
game=$!
sleep 6
# "Play as Guest" in the centred 1136x640 window on the 1280x800 display.
DISPLAY=$display xdotool mousemove 782 610 click 1
sleep 4
# "Okay" on the welcome reward.
DISPLAY=$display xdotool mousemove 770 552 click 1
sleep 4
# "Skip" on the tutorial's offer.
DISPLAY=$display xdotool mousemove 510 517 click 1
sleep 4
tap() { DISPLAY=$display xdotool mousemove "$1" "$2" click 1; sleep "${3:-3}"; }
if [ -n "${TAPS:-}" ]; then
  # More taps before the still window: "X,Y X,Y ..." on the display.
  for point in $TAPS; do tap "${point%,*}" "${point#*,}"; done
fi
sleep "${SETTLE:-0}"
ticks() { awk '{ print $14 + $15 }' "/proc/$game/stat"; }
hz=$(getconf CLK_TCK)
before=$(ticks)
sleep "$idle"
after=$(ticks)
awk -v label="${LABEL:-still lobby}" -v t=$((after - before)) -v hz="$hz" -v s="$idle" \
  'BEGIN { cpu = t / hz; printf "%s: %.1f s, %.2f s of CPU = %.1f %% of one core\n", label, s, cpu, 100 * cpu / s }'
if [ -n "${SHOT:-}" ]; then
  DISPLAY=$display import -window root "$SHOT"
fi
