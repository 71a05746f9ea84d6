#!/usr/bin/env python3
"""Timings of the Python module brelloc. Not a test: it prints figures for the README.

    PYTHONPATH=BUILD/python /usr/bin/python3 bench/python/python_bench.py [BUILD] [--grid N]

BUILD is the build folder (default build/release); its bench/brelloc_bench,
where built, gives the C++ trace of the same worst case to compare with.
Reports the median CPU time per call of
  - results() at the start-up values;
  - probe() of one point (the exporter's probe: table built, full search);
  - probe() of an N x N grid over the start-up window (-3..3, about half of
    it outside the flow region), in total and per point;
  - trace() of the worst case (20 squares, Xmax/L 40), against the C++
    trace of the same values into a sink that only counts;
  - pictex() and svg() at the start-up values.
"""

import argparse
import json
import statistics
import subprocess
import time
from pathlib import Path

import numpy as np

import brelloc

ROOT = Path(__file__).resolve().parents[2]


def cpu_per_call(function, calls, repeats=5):
    """Median over the repeats of the CPU time of one call, in seconds."""
    times = []
    for _ in range(repeats):
        start = time.process_time()
        for _ in range(calls):
            function()
        times.append((time.process_time() - start) / calls)
    return statistics.median(times), min(times), max(times)


def cpp_trace_worst_case(build):
    program = build / "bench" / "brelloc_bench"
    if not program.exists():
        return None
    done = subprocess.run([str(program), "--benchmark_filter=ProductionTrace/worst_case",
                           "--benchmark_format=json", "--benchmark_repetitions=5",
                           "--benchmark_report_aggregates_only=true"],
                          capture_output=True, text=True, check=True)
    for entry in json.loads(done.stdout)["benchmarks"]:
        if entry.get("aggregate_name") == "median":
            return entry["cpu_time"] * {"us": 1e-6, "ms": 1e-3, "ns": 1e-9}[entry["time_unit"]]
    return None


def show(name, figures, unit=1e-6, label="us"):
    median, low, high = figures
    print("{:44s} {:10.2f} {} (range {:.2f} to {:.2f})".format(name, median / unit, label,
                                                              low / unit, high / unit))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build", nargs="?", default=str(ROOT / "build" / "release"))
    parser.add_argument("--grid", type=int, default=1000)
    arguments = parser.parse_args()

    print("brelloc", brelloc.__version__, "from", brelloc.__file__)
    show("results()", cpu_per_call(brelloc.results, 2000))
    show("probe() of one point", cpu_per_call(lambda: brelloc.probe(0.2, 0.5, 0.5, -0.3), 50))

    n = arguments.grid
    x, y = np.meshgrid(np.linspace(-3, 3, n), np.linspace(-3, 3, n))
    grid = cpu_per_call(lambda: brelloc.probe(0.2, 0.5, x, y), 1, repeats=3)
    show("probe() of a {0} x {0} grid".format(n), grid, 1.0, "s ")
    show("  per point", tuple(t / (n * n) for t in grid))
    inside = np.count_nonzero(~np.isnan(brelloc.probe(0.2, 0.5, x, y)["head"]))
    print("  {:.0f} % of the points in the flow region".format(100.0 * inside / (n * n)))

    worst = cpu_per_call(lambda: brelloc.trace(hl=0.2, nk=0.5, xmax=40.0, squares=20), 200)
    show("trace() worst case (20 squares, Xmax/L 40)", worst)
    cpp = cpp_trace_worst_case(Path(arguments.build))
    if cpp is not None:
        print("{:44s} {:10.2f} us; trace() takes {:.2f} times as long".format(
            "C++ trace of the same, counting only", cpp / 1e-6, worst[0] / cpp))
    show("pictex() at the start-up values", cpu_per_call(brelloc.pictex, 200))
    show("svg() at the start-up values", cpu_per_call(brelloc.svg, 20))


if __name__ == "__main__":
    main()
