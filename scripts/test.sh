#!/usr/bin/env bash
# Builds and runs every test, the browser build's test in headless chromium included, then the
# sanitizer build's tests and one whole headless run under it (scripts/sanitize.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh web
scripts/build.sh
scripts/web.sh build
ctest --test-dir "${BUILD_DIR:-build}" --output-on-failure -j"$(nproc)"
scripts/sanitize.sh
