#!/usr/bin/env bash
# Builds and runs the game in a window against a local reference server that it starts itself.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)"
if [ ! -x build/apps/pellamor ]; then
  echo "The game program (build/apps/pellamor) is not part of this build yet." >&2
  exit 1
fi
exec build/apps/pellamor "$@"
