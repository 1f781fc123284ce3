#!/usr/bin/env python3
"""Bad-data sweep: the whole demo, headless, once per damaged input.

Every member of the built archive is removed, truncated and bit-flipped in turn (the archive
rebuilt with zpack each time), and so is every music module. A run that crashes, hangs past the
timeout, prints a sanitizer report or exits non-zero is a finding. The damage is drawn from
--seed and the case's name, so one case can be replayed alone with --case.

A flipped byte in a camera path can turn a coordinate into a key time of days, which the path
honours: that run takes as long as it says and shows up as a hang. The samples leave path flips
to the full sweep so that they stay short.

  scripts/sweep.py                      the full sweep on build-san (the sanitizer build)
  scripts/sweep.py --sample 12          twelve cases drawn with the seed (no path flips)
  scripts/sweep.py --case flip:FONT.RAW --keep /tmp/run    one case, its folder kept
"""
import argparse
import concurrent.futures
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
KINDS = ("remove", "truncate", "flip")
MODULES = ("mod1.s3m", "mod2.s3m", "mod3.s3m")
SANITIZER = re.compile(rb"AddressSanitizer|LeakSanitizer|UndefinedBehaviorSanitizer|runtime error:")


def built(path):
    """path in the sanitizer build when it has it, else in the normal build."""
    san = ROOT / "build-san" / path
    return san if san.exists() else ROOT / "build" / path


def damage(rng, kind, data):
    """The damaged bytes, or None for a removed input."""
    if kind == "remove":
        return None
    if kind == "truncate":
        return data[: rng.randrange(len(data))] if data else data
    flipped = bytearray(data)
    for _ in range(rng.randint(1, 8) if data else 0):
        flipped[rng.randrange(len(flipped))] ^= 1 << rng.randrange(8)
    return bytes(flipped)


class Sweep:
    def __init__(self, args):
        self.args = args
        self.data = Path(args.data)
        self.members_dir = Path(tempfile.mkdtemp(prefix="sweep-members-"))
        zpack = str(args.zpack)
        listing = subprocess.run([zpack, "list", str(self.data / "vantorin.dat")], check=True,
                                 capture_output=True, text=True).stdout
        self.members = [line.split()[0] for line in listing.splitlines() if line.strip()]
        subprocess.run([zpack, "extract", str(self.data / "vantorin.dat"), str(self.members_dir)],
                       check=True, capture_output=True)

    def cases(self):
        return [f"{kind}:{name}" for name in self.members + list(MODULES) for kind in KINDS]

    def prepare(self, case, folder):
        kind, name = case.split(":", 1)
        rng = random.Random(f"{self.args.seed}:{case}")
        for module in MODULES:
            if module != name:
                os.symlink(self.data / module, folder / module)
        if name in MODULES:
            shutil.copy(self.data / "vantorin.dat", folder / "vantorin.dat")
            damaged = damage(rng, kind, (self.data / name).read_bytes())
            if damaged is not None:
                (folder / name).write_bytes(damaged)
            return
        packed = folder / "members"
        packed.mkdir()
        files = []
        for member in self.members:
            source = self.members_dir / member
            if member != name:
                files.append(str(source))
                continue
            damaged = damage(rng, kind, source.read_bytes())
            if damaged is not None:
                (packed / member).write_bytes(damaged)
                files.append(str(packed / member))
        subprocess.run([str(self.args.zpack), "create", str(folder / "vantorin.dat"), *files],
                       check=True, capture_output=True)
        shutil.rmtree(packed)

    def run(self, case):
        folder = Path(tempfile.mkdtemp(prefix="sweep-run-"))
        start = time.monotonic()
        try:
            self.prepare(case, folder)
            env = dict(os.environ, VANTORIN_HOST="headless", VANTORIN_SPEED=str(self.args.speed))
            env.setdefault("ASAN_OPTIONS", "detect_leaks=1")
            env.setdefault("UBSAN_OPTIONS", "print_stacktrace=1")
            for name in ("VANTORIN_CAPTURE", "VANTORIN_WAV", "VANTORIN_FRAMES", "VANTORIN_KEYS"):
                env.pop(name, None)
            if case.split(":", 1)[1] in MODULES:
                env["VANTORIN_WAV"] = str(folder / "out.wav")  # the modules are mixed, not only loaded
            try:
                done = subprocess.run(["nice", str(self.args.bin)], cwd=folder, env=env,
                                      stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                      stderr=subprocess.PIPE, timeout=self.args.timeout)
                rc, err = done.returncode, done.stderr
            except subprocess.TimeoutExpired as expired:
                rc, err = None, expired.stderr or b""
            if rc is None:
                verdict = f"hang (no exit within {self.args.timeout} s)"
            elif rc < 0:
                verdict = f"crash (signal {-rc})"
            elif SANITIZER.search(err):
                verdict = "sanitizer report"
            elif rc != 0:
                verdict = f"exit {rc}"
            else:
                verdict = None
            if self.args.keep:
                keep = Path(self.args.keep)
                shutil.copytree(folder, keep, symlinks=True, dirs_exist_ok=True)
                (keep / "stderr.txt").write_bytes(err)
            return case, verdict, err, time.monotonic() - start
        finally:
            shutil.rmtree(folder, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--bin", default=built("vantorin"), help="the demo program")
    parser.add_argument("--data", default=built("data"), help="its data folder")
    parser.add_argument("--zpack", default=built("tools/packer/zpack"), help="the archive tool")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--sample", type=int, default=0, help="run this many cases drawn with the seed")
    parser.add_argument("--case", action="append", help="KIND:NAME, e.g. flip:FONT.RAW or truncate:mod2.s3m")
    parser.add_argument("--jobs", type=int, default=4)
    parser.add_argument("--timeout", type=float, default=300)
    parser.add_argument("--speed", type=int, default=100, help="VANTORIN_SPEED of every run")
    parser.add_argument("--verbose", action="store_true", help="a line for every run")
    parser.add_argument("--keep", help="copy the (one) case's folder and standard error here")
    args = parser.parse_args()
    args.bin, args.data, args.zpack = (Path(p).resolve() for p in (args.bin, args.data, args.zpack))

    sweep = Sweep(args)
    try:
        cases = sweep.cases()
        if args.case:
            unknown = [c for c in args.case if c not in cases]
            if unknown:
                sys.exit(f"sweep: no such case {unknown[0]} (kinds {', '.join(KINDS)})")
            cases = args.case
        elif args.sample:
            short = [c for c in cases if not (c.startswith("flip:") and c.endswith(".PTH"))]
            cases = random.Random(args.seed).sample(short, min(args.sample, len(short)))
        print(f"sweep: {len(cases)} runs of {args.bin}, seed {args.seed}, speed {args.speed}", flush=True)
        findings = []
        with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
            for case, verdict, err, seconds in pool.map(sweep.run, cases):
                if args.verbose:
                    print(f"{case}: {verdict or 'clean'} ({seconds:.1f} s)", flush=True)
                if verdict:
                    findings.append(case)
                    print(f"FINDING {case}: {verdict}", flush=True)
                    tail = err.decode(errors="replace").strip().splitlines()[-12:]
                    print("    " + "\n    ".join(tail), flush=True)
        print(f"sweep: {len(cases)} runs, {len(cases) - len(findings)} clean, {len(findings)} findings")
        return 1 if findings else 0
    finally:
        shutil.rmtree(sweep.members_dir, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
