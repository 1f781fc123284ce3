#!/usr/bin/env python3
"""CPU of the window host per thread, per stretch of the run, under Xvfb.

    bench/window_threads.py [--card svga800] [--size 800x600] [--intervals 20-80,145-175]
                            [--presents] [--profile 145-175] BUILD_DIR [BUILD_DIR ...]

Runs `vantorin -vesa` of each build at the same time, each on its own Xvfb screen, from that
build's data folder with SDL's dummy audio, and samples every thread's CPU time
(/proc/PID/task/*/stat) once a second. Prints, for each stretch (seconds since start) and the
whole run, the % of one core used by each group of threads: the main thread, the pool's helpers
("pool N", with how many of them took part), the refresh timer, SDL's audio thread, the rest,
and the process. Running old and new side by side gives them the same load; the load average
is printed with the tables. A loaded machine drops frames, which lowers the CPU a run uses, so
--presents (root, perf) also counts the presents per second of each stretch through a uprobe.
--profile A-B (perf) samples each process from second A to B and prints, for the main thread and
for each other thread that used any, the functions taking most of it, in % of one core.
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

TICK = os.sysconf("SC_CLK_TCK")


def thread_times(pid):
    """{tid: (name, cpu seconds)} of every thread of pid."""
    out = {}
    try:
        tids = os.listdir(f"/proc/{pid}/task")
    except FileNotFoundError:
        return out
    for tid in tids:
        try:
            with open(f"/proc/{pid}/task/{tid}/stat") as f:
                stat = f.read()
        except (FileNotFoundError, ProcessLookupError):
            continue
        name = stat[stat.index("(") + 1:stat.rindex(")")]
        fields = stat[stat.rindex(")") + 2:].split()
        out[int(tid)] = (name, (int(fields[11]) + int(fields[12])) / TICK)
    return out


def group(pid, tid, name):
    if tid == pid:
        return "main"
    if name.startswith("pool"):
        return "pool"
    if name == "refresh":
        return "timer"
    if name.startswith("SDLAudio"):
        return "audio"
    return "other"


GROUPS = ["main", "pool", "timer", "audio", "other"]


def start_xvfb(size):
    """An Xvfb on a free display, 24-bit; returns (process, display)."""
    for n in range(90, 200):
        if os.path.exists(f"/tmp/.X11-unix/X{n}") or os.path.exists(f"/tmp/.X{n}-lock"):
            continue
        proc = subprocess.Popen(["Xvfb", f":{n}", "-screen", "0", f"{size}x24", "-nolisten", "tcp"],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for _ in range(50):
            if os.path.exists(f"/tmp/.X11-unix/X{n}"):
                return proc, f":{n}"
            if proc.poll() is not None:
                break
            time.sleep(0.1)
        proc.kill()
    sys.exit("window_threads: could not start Xvfb")


PRESENT = "_ZN2pc14framePresentedEv"
# The probes carry this script's process id, so that runs side by side keep their own.
PROBES = f"window_threads:present{os.getpid()}_"


def count_presents(exe, index, pid):
    """perf stat on a uprobe at each present of pid; returns (process, event, output file)."""
    event = f"{PROBES}{index}"
    subprocess.run(["perf", "probe", "-q", "-x", exe, f"{event}={PRESENT}"], check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    out = tempfile.NamedTemporaryFile(mode="w+", suffix=".csv")
    proc = subprocess.Popen(["perf", "stat", "-x,", "-I", "1000", "-e", event, "-p", str(pid), "-o", out.name],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return proc, event, out


def read_presents(out):
    """[(seconds since perf started, presents in the second before)]."""
    rows = []
    out.seek(0)
    for line in out:
        fields = line.strip().split(",")
        if len(fields) > 2 and re.match(r"^[0-9.]+$", fields[0]) and fields[1].isdigit():
            rows.append((float(fields[0]), int(fields[1])))
    return rows


PROFILE_HZ = 499


def start_profile(pid, seconds):
    """perf record of every thread of pid for `seconds`; returns (process, output file)."""
    out = tempfile.NamedTemporaryFile(suffix=".data")
    proc = subprocess.Popen(["perf", "record", "-F", str(PROFILE_HZ), "-o", out.name, "-p", str(pid), "--",
                             "sleep", str(seconds)], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return proc, out


SAMPLE = re.compile(r"^\s*(.+?)\s+(\d+)/(\d+)\s+[0-9a-f]+\s+(.*)$")


def short_name(symbol):
    """A function's name without its parameter list, at most 60 characters (the rest as "...")."""
    depth = 0
    i = 0
    while i < len(symbol):
        c = symbol[i]
        if symbol.startswith("(anonymous namespace)", i):
            i += len("(anonymous namespace)")
            continue
        if c == "<":
            depth += 1
        elif c == ">":
            depth -= 1
        elif c == "(" and depth == 0:
            break
        i += 1
    name = symbol[:i].strip() or "?"
    return name if len(name) <= 60 else name[:57] + "..."


def print_profile(build, out, seconds, top=10):
    """The functions taking most of each thread (main, then the others by use), % of one core."""
    script = subprocess.run(["perf", "script", "-i", out.name, "-F", "comm,pid,tid,ip,sym"],
                            capture_output=True, text=True).stdout
    threads = {}
    for line in script.splitlines():
        m = SAMPLE.match(line)
        if not m:
            continue
        name = "main" if m.group(2) == m.group(3) else m.group(1)
        symbol = short_name(m.group(4))
        counts = threads.setdefault(name, {})
        counts[symbol] = counts.get(symbol, 0) + 1
    per_core = 100.0 / (PROFILE_HZ * seconds)
    names = sorted(threads, key=lambda n: (n != "main", -sum(threads[n].values())))
    print(f"\n{build}: functions by share of one core")
    for name in names:
        counts = threads[name]
        listed = sorted(counts.items(), key=lambda kv: -kv[1])[:top]
        print(f"- {name} {sum(counts.values()) * per_core:.1f}: " +
              ", ".join(f"{sym} {n * per_core:.2f}" for sym, n in listed))


def parse_intervals(text):
    out = []
    for part in text.split(","):
        a, b = part.split("-")
        out.append((float(a), float(b)))
    return out


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("builds", nargs="+")
    ap.add_argument("--card", default="svga800")
    ap.add_argument("--size", default="1024x768", help="the Xvfb screen")
    ap.add_argument("--intervals", default="20-80,90-135,145-175,185-215,265-300")
    ap.add_argument("--raw", help="also write every sample to this file")
    ap.add_argument("--presents", action="store_true", help="count presents per second (perf uprobe)")
    ap.add_argument("--profile", help="A-B: where each thread's time goes from second A to B (perf)")
    args = ap.parse_args()
    if not shutil.which("Xvfb"):
        sys.exit("window_threads: needs Xvfb (apt-get install xvfb)")
    intervals = parse_intervals(args.intervals)
    profile = parse_intervals(args.profile)[0] if args.profile else None

    runs = []
    for build in args.builds:
        exe = os.path.realpath(os.path.join(build, "vantorin"))
        data = os.path.join(build, "data")
        if not os.path.exists(exe) or not os.path.isdir(data):
            sys.exit(f"window_threads: no {exe} or {data}")
        xvfb, display = start_xvfb(args.size)
        env = dict(os.environ, DISPLAY=display, VANTORIN_HOST="window", VANTORIN_CARD=args.card,
                   SDL_AUDIODRIVER="dummy")
        env.pop("VANTORIN_FRAMES", None)
        log = tempfile.TemporaryFile()
        proc = subprocess.Popen([exe, "-vesa"], cwd=data, env=env, stdin=subprocess.DEVNULL,
                                stdout=log, stderr=log)
        run = {"build": build, "xvfb": xvfb, "proc": proc, "samples": [], "names": {}, "presents": None,
               "profile": None}
        if args.presents:
            run["presents"] = count_presents(exe, len(runs), proc.pid)
        runs.append(run)
    start = time.monotonic()
    load = [os.getloadavg()[0]]
    try:
        while any(r["proc"].poll() is None for r in runs):
            now = time.monotonic() - start
            for r in runs:
                if r["proc"].poll() is not None:
                    continue
                if profile and r["profile"] is None and now >= profile[0]:
                    r["profile"] = start_profile(r["proc"].pid, profile[1] - profile[0])
                times = thread_times(r["proc"].pid)
                r["names"].update({tid: name for tid, (name, _) in times.items()})
                r["samples"].append((now, {tid: t for tid, (_, t) in times.items()}))
            load.append(os.getloadavg()[0])
            time.sleep(1.0 - (time.monotonic() - start) % 1.0)
    finally:
        for r in runs:
            if r["proc"].poll() is None:
                r["proc"].terminate()
            r["xvfb"].terminate()
            r["xvfb"].wait()
            if r["presents"]:
                r["presents"][0].wait()
            if r["profile"]:
                r["profile"][0].wait()
        if args.presents:
            subprocess.run(["perf", "probe", "-q", "-d", f"{PROBES}*"],
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    if args.raw:
        with open(args.raw, "w") as f:
            for r in runs:
                for t, times in r["samples"]:
                    f.write(f"{r['build']} {t:.2f} " + " ".join(
                        f"{r['names'][tid]}/{tid}:{v:.2f}" for tid, v in sorted(times.items())) + "\n")

    def figures(r, a, b):
        """% of a core per group between the samples nearest to a and b; None past the run's end."""
        samples = r["samples"]
        if not samples or samples[-1][0] < b - 1.5:
            return None
        s0 = min(samples, key=lambda s: abs(s[0] - a))
        s1 = min(samples, key=lambda s: abs(s[0] - b))
        span = s1[0] - s0[0]
        if span <= 0:
            return None
        pid = r["proc"].pid
        sums = {g: 0.0 for g in GROUPS}
        helpers = 0
        for tid, t in s1[1].items():
            used = t - s0[1].get(tid, 0.0)
            g = group(pid, tid, r["names"][tid])
            sums[g] += used
            if g == "pool" and used > 0.01 * span:
                helpers += 1
        out = {g: 100 * v / span for g, v in sums.items()}
        out["process"] = sum(out[g] for g in GROUPS)
        out["helpers"] = helpers
        out["fps"] = None
        if r["presents"]:
            counted = [n for t, n in read_presents(r["presents"][2]) if s0[0] < t <= s1[0] + 0.5]
            out["fps"] = sum(counted) / max(1, len(counted)) if counted else None
        return out

    print(f"load average {min(load):.1f}-{max(load):.1f} during the runs; % of one core")
    columns = ["run", "stretch (s)", "main", "pool (busy helpers)", "timer", "audio", "other", "process"]
    if args.presents:
        columns.append("presents/s")
    print("| " + " | ".join(columns) + " |")
    print("|" + "---|" * len(columns))
    for r in runs:
        # The last samples may come while the threads end, when some are already gone.
        end = r["samples"][-3][0] if len(r["samples"]) > 3 else 0
        for a, b in intervals + [(0.0, end)]:
            f = figures(r, a, b)
            if f is None:
                continue
            label = "whole" if (a, b) == (0.0, end) else f"{a:g}-{b:g}"
            print(f"| {r['build']} | {label} | {f['main']:.1f} | {f['pool']:.1f} ({f['helpers']}) | "
                  f"{f['timer']:.1f} | {f['audio']:.1f} | {f['other']:.1f} | {f['process']:.1f} |"
                  + (f" {f['fps']:.1f} |" if f["fps"] is not None else (" - |" if args.presents else "")))
        if r["proc"].returncode not in (0, None):
            print(f"{r['build']}: exit code {r['proc'].returncode}")
    for r in runs:
        if r["profile"]:
            print_profile(r["build"], r["profile"][1], profile[1] - profile[0])


if __name__ == "__main__":
    main()
