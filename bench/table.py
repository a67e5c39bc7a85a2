#!/usr/bin/env python3
"""Prints one table from Google Benchmark JSON files: name, time per iteration, counters."""
import json
import sys


def fmt_time(ns):
    if ns >= 1e6:
        return f"{ns / 1e6:.3f} ms"
    if ns >= 1e3:
        return f"{ns / 1e3:.2f} us"
    return f"{ns:.1f} ns"


def main(paths):
    rows = []
    for path in paths:
        with open(path) as f:
            data = json.load(f)
        for b in data.get("benchmarks", []):
            if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "median":
                continue
            unit = {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}[b.get("time_unit", "ns")]
            t = b["real_time"] * unit
            skip = {"name", "run_name", "run_type", "repetitions", "repetition_index", "threads",
                    "iterations", "real_time", "cpu_time", "time_unit", "family_index",
                    "per_family_instance_index", "aggregate_name", "aggregate_unit", "label",
                    "error_occurred", "error_message"}
            def show(k, v):
                # Per-item rates come out of the library in seconds; their names promise nanoseconds.
                if k.endswith("_ns") and isinstance(v, float) and abs(v) < 1e-3:
                    v *= 1e9
                return f"{k}={v:.4g}" if isinstance(v, float) else f"{k}={v}"
            counters = ", ".join(show(k, v) for k, v in b.items() if k not in skip)
            rows.append((b["name"], fmt_time(t), counters))
    width = max([len(r[0]) for r in rows] + [9])
    print(f"{'benchmark':<{width}}  {'time':>12}  counters")
    for name, t, counters in rows:
        print(f"{name:<{width}}  {t:>12}  {counters}")


if __name__ == "__main__":
    main(sys.argv[1:])
