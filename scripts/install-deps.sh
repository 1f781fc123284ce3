#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the capture need, when they are missing.
set -euo pipefail
packages=(build-essential cmake pkg-config libsdl2-dev libopenmpt-dev libfreetype-dev fonts-dejavu-core
          libpng-dev zlib1g-dev libgtest-dev libgmock-dev libbenchmark-dev ffmpeg libassimp-dev assimp-testmodels)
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
