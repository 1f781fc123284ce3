#!/usr/bin/env bash
# The sanitizer build (AddressSanitizer, UndefinedBehaviorSanitizer, leak checks) in build-san/:
# every test but the browser's, the pinned frames and sound included (a headless run is a pure
# function of its inputs, whatever the build), then one whole headless run of the demo.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${SAN_BUILD_DIR:-build-san}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTORIN_SANITIZE=ON -DVANTORIN_BENCH=OFF >/dev/null
cmake --build "$build" -j"$(nproc)"
ctest --test-dir "$build" --output-on-failure -j"$(nproc)" -E '^web$'
cd "$build/data"
VANTORIN_HOST=headless ../vantorin </dev/null >/dev/null
echo "sanitizer build: the whole headless run ended cleanly"
