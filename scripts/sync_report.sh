#!/usr/bin/env bash
# The sync report: the whole demo on the headless machine, each moment of the timeline as
# planned and as the picture and the music have it. Exits with 1 when a moment misses the target.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j8 --target sync_report data modules >/dev/null
cd "$build/data"
exec ../tools/review/sync_report "$(realpath -m ../sync_report.wav)"
