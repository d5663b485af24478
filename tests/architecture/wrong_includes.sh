#!/usr/bin/env bash
# The layer check must catch a wrong include: a tree with the real layer table and three faults (the
# round's pure rules including a screen, the engine including the game's settings, a folder of no
# layer) fails with a line for each, and the same tree without them passes.
set -euo pipefail
root=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/docs" "$tree/src/bingo/rules" "$tree/engine/core" "$tree/src/newthing"
cp "$root/docs/architecture.md" "$tree/docs/"
echo '#pragma once' >"$tree/src/bingo/GameScene.h"
printf '#include "bingo/GameScene.h"\n' >"$tree/src/bingo/rules/Pattern.h"
printf '#include "PellamorSettings.h"\n' >"$tree/engine/core/Node.cpp"
echo 'int x;' >"$tree/src/newthing/Thing.cpp"
if out=$(python3 "$root/tests/architecture/check_layers.py" "$tree"); then
  echo "the layer check passed a tree with wrong includes"; exit 1
fi
for fault in "src/bingo/rules/Pattern.h:1: layer rules includes bingo/GameScene.h of layer bingo" \
  "engine/core/Node.cpp:1: layer engine includes PellamorSettings.h of layer settings" \
  "src/newthing: no layer of the table names this folder"; do
  grep -qF "$fault" <<<"$out" || { echo "missing: $fault"; echo "$out"; exit 1; }
done
rm -rf "$tree/src/newthing"
printf '#pragma once\n' >"$tree/src/bingo/rules/Pattern.h"
printf '#include "engine/core/Node.h"\n' >"$tree/engine/core/Node.cpp"
python3 "$root/tests/architecture/check_layers.py" "$tree" >/dev/null
echo "layer check: catches each wrong include"
