#!/usr/bin/env bash
# Review sheets: every scene (or the ones named) at 320x200, 640x480 and 800x600, a frame every
# STEP seconds (REVIEW_STEP, default 2), as build/review/SCENE-SIZE.png contact sheets with the
# single frames in build/review/frames/SCENE-SIZE/. Scenes: intro wormhole city hall end.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
step=${REVIEW_STEP:-2}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j8 --target review_frames data >/dev/null
out=$(realpath -m "$build/review")
mkdir -p "$out"
cd "$build/data"
pids=()
for size in 320x200 640x480 800x600; do
  ../tools/review/review_frames "$out" "$size" "$step" "$@" &
  pids+=($!)
done
status=0
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
exit $status
