#!/usr/bin/env python3
"""Plays the campaign with the built-in player over several seeds and prints, per level, how many
attempts were won and lost and how long they took in game time: the figures to tune the waves and
the balance numbers by (scripts/make_levels.py, content/balance.json).

    scripts/autoplay_balance.py                      # seeds 1-8, 12 levels each, build/app/shelterline
    scripts/autoplay_balance.py --seeds 20 --levels 10 --binary build-sanitize/app/shelterline
"""
import argparse
import collections
import json
import os
import subprocess
import sys
import tempfile

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--seeds", type=int, default=8, help="seeds 1..N")
    parser.add_argument("--levels", type=int, default=12, help="levels played per seed (a lost one counts)")
    parser.add_argument("--binary", default=os.path.join(ROOT, "build", "app", "shelterline"))
    args = parser.parse_args()

    won = collections.Counter()
    lost = collections.Counter()
    seconds = collections.defaultdict(list)
    health = collections.defaultdict(list)  # Shelter health left after a win, 0..1
    totals = collections.Counter()
    for seed in range(1, args.seeds + 1):
        with tempfile.TemporaryDirectory() as folder:
            report = os.path.join(folder, "report.json")
            run = subprocess.run([args.binary, "--headless", "--autoplay", "--levels", str(args.levels), "--seed",
                                  str(seed), "--data-dir", os.path.join(folder, "data"), "--report", report],
                                 stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
            if run.returncode != 0:
                sys.exit("seed %d: exit %d\n%s" % (seed, run.returncode, run.stderr[-2000:]))
            with open(report) as f:
                result = json.load(f)
        for line in result["levels"]:
            (won if line["result"] == "won" else lost)[line["level"]] += 1
            seconds[line["level"]].append(line["gameSeconds"])
            if line["result"] == "won" and line["shelterMaxHealth"] > 0:
                health[line["level"]].append(line["shelterHealth"] / line["shelterMaxHealth"])
        totals["won"] += result["summary"]["won"]
        totals["lost"] += result["summary"]["lost"]

    print("level  won  lost  mean s  longest s  Shelter left")
    for level in sorted(set(won) | set(lost)):
        times = seconds[level]
        left = health[level]
        print("%5d %4d %5d %7.1f %10.1f %13s" % (level, won[level], lost[level], sum(times) / len(times), max(times),
                                                "%.0f%%" % (100 * sum(left) / len(left)) if left else "-"))
    print("all    %4d %5d   (%d seeds x %d levels)" % (totals["won"], totals["lost"], args.seeds, args.levels))


if __name__ == "__main__":
    main()
