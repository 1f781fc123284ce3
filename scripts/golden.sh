#!/usr/bin/env bash
# Rewrites the pinned tables (tests/scenes/golden, tests/shell/golden) from fresh headless runs,
# after a change meant to move pictures or sound. Look at the frames under
# build/test-output/golden/ before committing the new tables. Extra arguments go to ctest,
# e.g. -R golden_park to rewrite one scene's tables.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
cmake --build "$build" -j8
VANTORIN_GOLDEN_WRITE=1 ctest --test-dir "$build" -L golden -j8 --output-on-failure "$@"
git status --short tests/scenes/golden tests/shell/golden
