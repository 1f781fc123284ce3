#!/usr/bin/env bash
# Builds the demo for the browser into build-web/site/ and serves that folder on 127.0.0.1 with
# the URL printed; `scripts/web.sh build` only builds. The content comes from the native build.
# JOBS (default 4) sets the build jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh web
native=${BUILD_DIR:-build}
web=${WEB_BUILD_DIR:-build-web}
cmake -S . -B "$native" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$native" -j"${JOBS:-4}" --target data modules

# The page's libopenmpt and the browser test's driver, at the versions in web/package-lock.json.
mkdir -p "$web/npm"
if ! cmp -s web/package-lock.json "$web/npm/package-lock.json" || [ ! -d "$web/npm/node_modules" ]; then
  cp web/package.json web/package-lock.json "$web/npm/"
  (cd "$web/npm" && npm ci --no-audit --no-fund --ignore-scripts --loglevel=error)
fi

export NODE_PATH=/usr/share/nodejs  # Debian's emcc looks for its JavaScript modules there
emcmake cmake -S . -B "$web" -DCMAKE_BUILD_TYPE=Release -DVANTORIN_DATA_DIR="$PWD/$native/data" \
  -DVANTORIN_NPM_DIR="$PWD/$web/npm" >/dev/null
cmake --build "$web" -j"${JOBS:-4}"
python3 scripts/check_layers.py "$web/layers.txt" .  # the browser build's folder graph
[ "${1:-}" = build ] && exit 0

port=${PORT:-8070}
echo "Serving $web/site/ at http://127.0.0.1:$port/ (Ctrl+C stops)"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$web/site"
