#!/usr/bin/env bash
# Starts pellamor-server for local play on https://127.0.0.1:PORT/Pellamor (default port 8443),
# with a development CA made once by scripts/make-dev-cert.sh and a configuration and database kept
# under ~/.local/share/pellamor-server (outside git). Prints, on standard output, the settings the game
# needs, ready for eval:
#   eval "$(bash server/start-local.sh)"   # sets PELLAMOR_SERVER_PID, PELLAMOR_SERVER_URL, PELLAMOR_CA_FILE,
#                                          # PELLAMOR_STORE_SIGNING_KEY (the desktop store signs with it)
# Environment: BUILD (build folder, default build), PORT (default 8443).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD:-build}
port=${PORT:-8443}
# The server keeps its own folder beside the game's data folder (~/.local/share/pellamor), never
# inside it: the game's data can be wiped or moved without losing accounts, and the other way round.
home="${XDG_DATA_HOME:-$HOME/.local/share}/pellamor-server"
mkdir -p "$home"
# The database and the log hold device ids and Support IDs: the folder is its owner's alone.
chmod 700 "$home"
bash scripts/make-dev-cert.sh "$home/dev-ca" >&2
config="$home/server-$port.json"
# The sandbox Facebook: the desktop game's accounts 1 to 4 (pellamor --facebook-account N) sign in
# with the four SANDBOX-FACEBOOK-TOKEN tokens; all of them and three friends who already play
# (accounts opened at their level when the server starts) are friends of each other.
# A configuration written before the sandbox had friends is written anew (the database stays).
if [ ! -f "$config" ] || ! grep -q playing_level "$config"; then
  everyone='"9001", "9002", "9003", "9004", "9101", "9102", "9103"'
  player() { # token id name level
    printf '    {"token": "%s", "id": "%s", "name": "%s", "picture": "https://127.0.0.1:%s/Pellamor/images/fb%s.png", "friends": [%s], "playing_level": %s}' \
      "$1" "$2" "$3" "$port" "$2" "$everyone" "$4"
  }
  cat > "$config" <<JSON
{
  "listen_host": "127.0.0.1",
  "port": $port,
  "cert_file": "$home/dev-ca/server.crt",
  "key_file": "$home/dev-ca/server.key",
  "database": "$home/pellamor-$port.db",
  "public_url": "https://127.0.0.1:$port/Pellamor",
  "pictures_dir": "$home/pictures",
  "store_public_key_file": "$home/dev-ca/store.pub.pem",
  "facebook_sandbox": [
$(player SANDBOX-FACEBOOK-TOKEN 9001 "Ada Player" 0),
$(player SANDBOX-FACEBOOK-TOKEN-2 9002 "Ben Player" 0),
$(player SANDBOX-FACEBOOK-TOKEN-3 9003 "Cleo Player" 0),
$(player SANDBOX-FACEBOOK-TOKEN-4 9004 "Dev Player" 0),
$(player SANDBOX-FRIEND-1 9101 "Maya Lindqvist" 7),
$(player SANDBOX-FRIEND-2 9102 "Omar Haddad" 12),
$(player SANDBOX-FRIEND-3 9103 "June Park" 3)
  ]
}
JSON
elif ! grep -q store_public_key "$config"; then
  # A configuration without the store's public key gets the development one.
  sed -i "0,/{/s||{\n  \"store_public_key_file\": \"$home/dev-ca/store.pub.pem\",|" "$config"
fi
mkdir -p "$home/pictures"
# The event and promotion pictures the asset pack draws for local play; a configuration names them
# by file name ("event": {"picture": "event_bonanza.png", ...}, "promotions": [{"picture": "promo_1.png",
# "picture_pop": "promo_1_pop.png", ...}]).
if [ -d "$build/assets/pack/images/ServerPictures" ]; then
  cp "$build/assets/pack/images/ServerPictures/"*.png "$home/pictures/"
fi
# The sandbox friends' pictures and the sample event pictures, from the asset pack when it is built.
samples="$build/assets/pack/images/Samples"
if [ -d "$samples" ]; then
  for n in 1 2 3; do cp -f "$samples/friend_$n.png" "$home/pictures/fb910$n.png" 2>/dev/null || true; done
  # The desktop game's four sandbox accounts have pictures of their own too.
  for pair in 5:9001 4:9002 6:9003 7:9004; do
    cp -f "$samples/friend_${pair%%:*}.png" "$home/pictures/fb${pair##*:}.png" 2>/dev/null || true
  done
fi
if [ ! -x "$build/server/pellamor-server" ]; then
  cmake --build "$build" --target pellamor-server >&2
fi
log="$home/server-$port.log"
# The log is appended to: a second start on a port in use must not wipe the running server's log.
# Only the lines after $start belong to this start.
touch "$log"
start=$(($(wc -l <"$log") + 1))
# stdout goes to the log too: a server holding the caller's $(...) pipe would keep it waiting forever.
"$build/server/pellamor-server" --config "$config" >>"$log" 2>&1 &
pid=$!
for _ in $(seq 100); do
  if tail -n "+$start" "$log" | grep -q listening; then
    echo "export PELLAMOR_SERVER_PID=$pid"
    echo "export PELLAMOR_SERVER_URL=https://127.0.0.1:$port/Pellamor"
    echo "export PELLAMOR_CA_FILE=$home/dev-ca/ca.crt"
    echo "export PELLAMOR_STORE_SIGNING_KEY=$home/dev-ca/store.key"
    exit 0
  fi
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.05
done
echo "pellamor-server did not start; see $log" >&2
tail -n "+$start" "$log" >&2
exit 1
