#!/usr/bin/env python3
"""Loudness of a normal run, measured with ffmpeg's EBU R128 filter on the demo's sound output.

Runs scripts/sync_report.sh (whose sound output is byte for byte the demo's VANTORIN_WAV of a
normal run) for the moments, then prints the figures the music is held to: the short-term
loudness range of the whole demo, each drop against the last second of its riser, the second
drop against the first, the park against the city, the title against the rest of the intro,
the half second before the hall, the last half second and the true peak. Exits with 1 when one misses.
"""
import array
import math
import os
import re
import subprocess
import sys

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
build = os.environ.get("BUILD_DIR", os.path.join(root, "build"))
wav = os.path.join(build, "sync_report.wav")

report = subprocess.run([os.path.join(root, "scripts", "sync_report.sh")], capture_output=True, text=True).stdout
starts = [float(x) for x in re.findall(r"mod\d starts at ([\d.]+) s", report)]
music = {}
module = -1
for line in report.splitlines():
    if re.match(r"mod\d$", line):
        module = int(line[3]) - 1
    row = re.match(r"  (.+?)\s{2,}\S+\s+\S+\s+([\d.]+)\s", line)
    if row and module >= 0:
        music[(module, row.group(1).strip())] = starts[module] + float(row.group(2))

log = subprocess.run(["ffmpeg", "-nostats", "-hide_banner", "-i", wav, "-af", "ebur128=framelog=info:peak=true", "-f", "null", "-"],
                     capture_output=True, text=True).stderr
frames = [(float(t), float(m), float(s)) for t, m, s in
          re.findall(r"t: *([\d.]+) +TARGET:\S+ LUFS +M: *(-?[\d.]+) +S: *(-?[\d.]+)", log)]
lra = float(re.findall(r"LRA: +(-?[\d.]+) LU", log)[-1])

def momentary(first, last):
    """Loudest momentary loudness of the 400 ms windows ending in [first, last]."""
    return max(m for t, m, s in frames if first <= t <= last)

def short_term(first, last):
    """Mean short-term loudness (3 s windows) ending in [first, last]."""
    values = [s for t, m, s in frames if first + 3 <= t <= last]
    return sum(values) / len(values)

samples = array.array("h")
with open(wav, "rb") as f:
    samples.frombytes(f.read()[44:])

def rms_dbfs(first, last):
    chunk = samples[int(first * 44100):int(last * 44100)]
    return 10 * math.log10(max(1e-20, sum(v * v for v in chunk) / len(chunk) / 32768.0 ** 2))

checks = []
def check(name, value, good, unit, want):
    checks.append(good)
    print(f"{name:52s} {value:7.1f} {unit:5s} {'ok' if good else 'MISSES'} ({want})")

check("short-term loudness range, whole demo", lra, lra >= 8, "LU", ">= 8")
drops = []
for name in ("white flash, tube", "white flash, corridor"):
    t = music[(1, name)]
    riser, drop = momentary(t - 1, t), momentary(t + 0.1, t + 1)
    drops.append(drop)
    check(f"drop at {name[13:]}: over the riser's last second", drop - riser, drop - riser >= 4, "LU", ">= 4")
check("second drop over the first (momentary)", drops[1] - drops[0], drops[1] > drops[0], "LU", "> 0")
city = short_term(music[(1, "city first flight")], music[(1, "park")])
park = short_term(music[(1, "park")], music[(1, "ball")])
check("park breakdown under the city's groove (short-term)", city - park, city - park >= 2, "LU", ">= 2")
title = momentary(music[(0, "title")], starts[1])
before = momentary(starts[0], music[(0, "title")])
check("title over the loudest of the intro before it", title - before, title > before, "LU", "> 0")
hall = starts[2]
check("half second before the hall", rms_dbfs(hall - 0.5, hall), rms_dbfs(hall - 0.5, hall) < -40, "dBFS", "< -40")
end = len(samples) / 44100
check("last half second of the demo", rms_dbfs(end - 0.5, end), rms_dbfs(end - 0.5, end) < -40, "dBFS", "< -40")
# The true peak (4x oversampled) is what a converter or a lossy encoder meets between samples.
true_peak = float(re.findall(r"True peak:\s+Peak: +(-?[\d.]+) dBFS", log)[-1])
check("true peak of the whole demo", true_peak, -3 < true_peak < -1, "dBTP", "-3 .. -1: loud, with room to spare")
integrated = float(re.findall(r"I: +(-?[\d.]+) LUFS", log)[-1])
print(f"{'integrated loudness, whole demo':52s} {integrated:7.1f} LUFS")
sys.exit(0 if all(checks) else 1)
