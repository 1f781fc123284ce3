#!/usr/bin/env bash
# Builds the demo and its data, then runs it from build/data: in a window when a display is
# available, otherwise headless with a video capture. Arguments go to the demo (-vesa, -soundconfig).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
cd "${BUILD_DIR:-build}/data"
if [ -z "${VANTORIN_HOST:-}" ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  export VANTORIN_HOST=headless
  export VANTORIN_CAPTURE=${VANTORIN_CAPTURE:-$PWD/../capture/vantorine.mp4}
  mkdir -p "$(dirname "$VANTORIN_CAPTURE")"
  echo "No display: running headless, capturing to $VANTORIN_CAPTURE"
fi
exec ../vantorin "$@"
