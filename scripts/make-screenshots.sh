#!/usr/bin/env bash
# Regenerates the screenshots the README shows, under docs/screens/:
# phone screens from `halvorn demo --shots` (half size; the plan editor's
# from the edit-plan scenario) and the 3D view of
# the sample layout from `halvorn view` at midsummer, morning and afternoon.
#   scripts/make-screenshots.sh [BUILD_DIR]    (default: build)
# Needs the built halvorn and an EGL device (Mesa's llvmpipe will do).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
halvorn="$root/${1:-build}/halvorn"
out="$root/docs/screens"
if [ ! -x "$halvorn" ]; then
  echo "make-screenshots: $halvorn not found; run make build first" >&2
  exit 1
fi
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$out"

# The demo's room is in Wuhan: the simulated phone's clock is in the room's
# zone (the world file's), whatever this machine's.
"$halvorn" demo --shots "$scratch/shots" --shot-scale 0.5 \
  --data "$scratch/data" --album "$scratch/album" >"$scratch/demo.log"
for shot in closed-run tool-menu door-split name-dialog plan-2d start-screen view-3d-morning \
  view-3d-afternoon walk-through walk-back-to-door; do
  cp "$scratch/shots/$shot.png" "$out/$shot.png"
done

# The plan editor: the same room measured, then corrected on its 2D plan.
"$halvorn" demo --scenario "$root/assets/scenarios/edit-plan.json" --shots "$scratch/edit-shots" \
  --shot-scale 0.5 --data "$scratch/edit-data" --album "$scratch/edit-album" >"$scratch/edit.log"
for shot in edit-select edit-length edit-drag; do
  cp "$scratch/edit-shots/$shot.png" "$out/$shot.png"
done

layout="$root/assets/layouts/every-tool.yxml"
for sun in 09:00 15:00; do
  "$halvorn" view "$layout" -o "$out/view-3d-${sun/:/}.png" --sun "$sun" --date 2026-06-21 \
    --tz Asia/Shanghai --size 800x600 --orbit 200,50,13 >/dev/null
done
echo "make-screenshots: wrote $(ls "$out" | wc -l) pictures to docs/screens/"
