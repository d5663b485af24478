#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the game need. Safe to run again:
# it only calls apt-get when something is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git python3
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev librsvg2-dev
  libcurl4-openssl-dev libssl-dev openssl ca-certificates libmicrohttpd-dev
  rapidjson-dev libcpp-httplib-dev libsqlite3-dev sqlite3 prometheus-cpp-dev
  libpq-dev postgresql
  clang libclang-rt-14-dev
  espeak-ng fonts-noto-core fonts-noto-extra
  openjdk-17-jdk-headless
  xvfb xdotool imagemagick faketime haproxy
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -q
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
