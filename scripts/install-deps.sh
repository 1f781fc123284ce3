#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the capture need, when they are missing;
# `web` adds what the browser build and its test need (scripts/web.sh).
set -euo pipefail
packages=(build-essential cmake pkg-config python3 libsdl2-dev libopenmpt-dev libfreetype-dev fonts-dejavu-core
          libpng-dev zlib1g-dev libgtest-dev libgmock-dev libbenchmark-dev ffmpeg libassimp-dev assimp-testmodels)
if [ "${1:-}" = web ]; then
  packages+=(emscripten chromium)
  command -v npm >/dev/null || packages+=(npm)  # a node from elsewhere brings its own npm
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}" </dev/null
