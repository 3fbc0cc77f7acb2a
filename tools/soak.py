#!/usr/bin/env python3
"""Soak run: the bot plays for hours of game time in the sanitizer build (AddressSanitizer with
LeakSanitizer, UndefinedBehaviorSanitizer) while the process's resident memory is sampled.

    tools/soak.py                       # 8 game hours at 1/15 s a frame, in build-asan
    tools/soak.py --game-hours 1 --out /tmp/soak

Writes into --out: run.log (the game's output and the sanitizers' reports), rss.csv (wall seconds, game
seconds reached, worlds done, resident KiB) and summary.txt (what it prints at the end). Exit code 0 only
when the game ran its time to the end with no sanitizer report, no leak and no stuck bot.
"""

import argparse
import csv
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

SANITIZER_REPORT = re.compile(r"ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:|SUMMARY: \w+Sanitizer")
LEAK = re.compile(r"^(Direct|Indirect) leak of (\d+) byte")
WORLD_DONE = re.compile(r"Autoplay: world done after (\d+) game seconds")
ORDER_AT = re.compile(r"Autoplay: order \d+ at (\d+) s")


def read_rss_kib(pid):
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return None


class LogFollower:
    """Reads the game's own log as it grows: the worlds done and the latest game second it names."""

    def __init__(self, path):
        self.path = path
        self.offset = 0
        self.partial = ""
        self.worlds = []  # game seconds at each "next world"
        self.game_seconds = 0

    def poll(self):
        try:
            with open(self.path, encoding="utf-8", errors="replace") as f:
                f.seek(self.offset)
                chunk = f.read()
                self.offset = f.tell()
        except OSError:
            return
        lines = (self.partial + chunk).split("\n")
        self.partial = lines.pop()
        for line in lines:
            m = WORLD_DONE.search(line)
            if m:
                self.worlds.append(int(m.group(1)))
                self.game_seconds = max(self.game_seconds, int(m.group(1)))
            m = ORDER_AT.search(line)
            if m:
                self.game_seconds = max(self.game_seconds, int(m.group(1)))


def mib(kib):
    return f"{kib / 1024:.1f} MiB" if kib is not None else "n/a"


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--game-hours", type=float, default=8.0, help="game time to play (default 8)")
    ap.add_argument("--fixed-dt", type=float, default=1 / 15, help="seconds of game time a frame (default 1/15)")
    ap.add_argument("--build-dir", default=os.path.join(ROOT, "build-asan"), help="the sanitizer build")
    ap.add_argument("--no-build", action="store_true", help="use the build as it is")
    ap.add_argument("--out", help="folder for run.log, rss.csv and summary.txt (default: a new temp folder)")
    ap.add_argument("--sample-every", type=float, default=5.0, help="wall seconds between RSS samples")
    ap.add_argument("--seed", default="1")
    ap.add_argument("--ads", default="instant", choices=["instant", "simulate", "off"])
    ap.add_argument("game_args", nargs="*", help="more flags for the game (after --)")
    args = ap.parse_args()

    if not args.no_build:
        subprocess.run(
            [os.path.join(ROOT, "scripts/build.sh"), args.build_dir, "-DCMAKE_BUILD_TYPE=Debug",
             "-DSW_SANITIZE=ON", "-DSW_BENCH=OFF"], cwd=ROOT, check=True)
    exe = os.path.join(args.build_dir, "src/app/starwright")
    if not os.access(exe, os.X_OK):
        sys.exit(f"soak: no game at {exe}; build it with scripts/build.sh {args.build_dir} -DSW_SANITIZE=ON")

    out = args.out or tempfile.mkdtemp(prefix="starwright-soak-")
    os.makedirs(out, exist_ok=True)
    data = os.path.join(out, "data")
    shutil.rmtree(data, ignore_errors=True)
    game_seconds = args.game_hours * 3600
    cmd = [exe, "--headless", "--autoplay", "--seconds", f"{game_seconds:g}", "--fixed-dt", f"{args.fixed_dt:.6f}",
           "--data-dir", data, "--seed", args.seed, "--ads", args.ads, "--log-level", "info", *args.game_args]
    env = dict(os.environ)
    env["ASAN_OPTIONS"] = "detect_leaks=1:abort_on_error=0:halt_on_error=1:detect_stack_use_after_return=1"
    env["UBSAN_OPTIONS"] = "print_stacktrace=1:halt_on_error=1"
    env["LSAN_OPTIONS"] = "report_objects=0"

    run_log = os.path.join(out, "run.log")
    print(f"soak: {args.game_hours:g} game hours at {args.fixed_dt:.4f} s a frame; output in {out}", flush=True)
    print("soak: " + " ".join(cmd), flush=True)
    follower = LogFollower(os.path.join(data, "starwright.log"))
    samples = []  # (wall, game seconds, worlds, rss)
    start = time.monotonic()
    with open(run_log, "w") as log, open(os.path.join(out, "rss.csv"), "w", newline="") as csv_file:
        writer = csv.writer(csv_file)
        writer.writerow(["wall_s", "game_s", "worlds_done", "rss_kib"])
        proc = subprocess.Popen(cmd, stdout=log, stderr=subprocess.STDOUT, env=env)
        last_print = start
        while True:
            code = proc.poll()
            rss = read_rss_kib(proc.pid) if code is None else None
            follower.poll()
            now = time.monotonic()
            if rss is not None:
                row = (round(now - start, 1), follower.game_seconds, len(follower.worlds), rss)
                samples.append(row)
                writer.writerow(row)
                csv_file.flush()
            if now - last_print >= 300:
                last_print = now
                print(f"soak: {now - start:.0f} wall s, about {follower.game_seconds} game s, "
                      f"{len(follower.worlds)} world(s) done, RSS {mib(rss)}", flush=True)
            if code is not None:
                break
            time.sleep(args.sample_every)
    wall = time.monotonic() - start
    follower.poll()

    with open(run_log, encoding="utf-8", errors="replace") as f:
        text = f.read()
    reports = [line for line in text.splitlines() if SANITIZER_REPORT.search(line)]
    leaks = [LEAK.match(line) for line in text.splitlines()]
    leaks = [m for m in leaks if m]
    leaked_bytes = sum(int(m.group(2)) for m in leaks)
    stuck = "the game is stuck" in text
    summary_line = next((line for line in text.splitlines() if line.startswith("Autoplay: ") and "world(s) done" in line),
                        "(no summary: the game did not finish its run)")

    # The curve: where it stood when world 1 was done, its highest point, and the end.
    first_world = None
    if follower.worlds:
        first_world = next((s for s in samples if s[2] >= 1), None)
    end = samples[-1] if samples else None
    peak = max(samples, key=lambda s: s[3]) if samples else None
    after = [s for s in samples if s[2] >= 1]
    slope = None
    if len(after) >= 3 and after[-1][0] > after[0][0]:
        # Least squares over the samples after world 1, in MiB per wall hour.
        n = len(after)
        mx = sum(s[0] for s in after) / n
        my = sum(s[3] for s in after) / n
        sxx = sum((s[0] - mx) ** 2 for s in after)
        sxy = sum((s[0] - mx) * (s[3] - my) for s in after)
        slope = sxy / sxx * 3600 / 1024 if sxx else 0.0

    lines = [
        f"game time asked   {args.game_hours:g} h ({game_seconds:.0f} s) at {args.fixed_dt:.4f} s a frame",
        f"wall time         {wall:.0f} s ({wall / 60:.1f} min)",
        f"exit code         {code}" + ("  (the bot was stuck)" if code == 3 else ""),
        f"bot               {summary_line}",
        f"worlds done       {len(follower.worlds)}" +
        (" at game s " + ", ".join(str(w) for w in follower.worlds) if follower.worlds else ""),
        f"sanitizer reports {len(reports)}",
        f"leaks             {len(leaks)} ({leaked_bytes} bytes)",
        f"RSS samples       {len(samples)} every {args.sample_every:g} wall s (rss.csv)",
        f"RSS start         {mib(samples[0][3]) if samples else 'n/a'}",
        f"RSS after world 1 {mib(first_world[3]) if first_world else 'n/a'}" +
        (f" (wall s {first_world[0]:.0f})" if first_world else ""),
        f"RSS peak          {mib(peak[3]) if peak else 'n/a'}" + (f" (wall s {peak[0]:.0f})" if peak else ""),
        f"RSS end           {mib(end[3]) if end else 'n/a'}",
        f"RSS trend after world 1 {slope:+.1f} MiB per wall hour" if slope is not None else
        "RSS trend after world 1 n/a (world 1 not done)",
    ]
    for r in reports[:20]:
        lines.append("  " + r)
    summary = "\n".join(lines)
    with open(os.path.join(out, "summary.txt"), "w") as f:
        f.write(summary + "\n")
    print(summary)
    ok = code == 0 and not reports and not leaks and not stuck
    print("soak: " + ("clean" if ok else "FAILED, see " + run_log))
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
