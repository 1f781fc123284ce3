#!/usr/bin/env bash
# The sync probe in the window host: a click every 0.8 s through the sound kit with a white
# picture at the same refresh, under Xvfb, played into a private PulseAudio null sink whose
# monitor is recorded; prints when each click was mixed and heard against when its picture was
# shown. `scripts/avsync.sh [clicks]`; the browser's figures: node bench/web_avsync.mjs.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
missing=()
for p in xvfb pulseaudio pulseaudio-utils; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get install -y -q --no-install-recommends "${missing[@]}" </dev/null >/dev/null
fi
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j4 --target avsync_probe >/dev/null

runtime=$(mktemp -d)
work=$(mktemp -d)
export XDG_RUNTIME_DIR=$runtime PULSE_SERVER=unix:$runtime/pulse/native
pulseaudio -n --daemonize=no --exit-idle-time=-1 --log-target=file:"$runtime/pulse.log" \
  -L "module-null-sink sink_name=avsync rate=44100" -L "module-native-protocol-unix" &
server=$!
trap 'kill $server 2>/dev/null; wait $server 2>/dev/null; rm -rf "$runtime" "$work"' EXIT
for _ in $(seq 50); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
probe=$(realpath "$build/tools/avsync/avsync_probe")
cd "$work"
VANTORIN_HOST=window SDL_AUDIODRIVER=pulseaudio xvfb-run -a -s "-screen 0 1024x768x24" "$probe" "${1:-12}" \
  "parec -d avsync.monitor --raw --format=s16le --channels=1 --rate=44100 --latency-msec=2"
