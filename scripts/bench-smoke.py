#!/usr/bin/env python3
"""Reads a Google Benchmark JSON report: prints one figure per benchmark program, and exits 1 when any
benchmark reported an error (a benchmark that fails must not pass as a smoke run).

    bench-smoke.py NAME REPORT.json
"""
import json
import sys


def main():
    name, path = sys.argv[1], sys.argv[2]
    with open(path, encoding="utf-8") as report:
        runs = json.load(report).get("benchmarks", [])
    failed = [r for r in runs if r.get("error_occurred")]
    for run in failed:
        print(f"{name}: {run.get('name')} failed: {run.get('error_message', '')}")
    if not runs:
        print(f"{name}: no benchmark ran")
        return 1
    if failed:
        return 1
    first = runs[0]
    print(f"ok {name}: {first['name']} {first['real_time']:.3g} {first.get('time_unit', 'ns')} "
          f"({len(runs)} benchmarks)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
