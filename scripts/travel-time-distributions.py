#!/usr/bin/python3
"""Plots the travel-time distributions of the recharge to both drains.

Asks brelloc-export for the times from points of the water table (a probe on
the water table has age 0 and its time to drain is the travel time of the
recharge entering there) and for the quantiles, and draws for each drain the
share of its recharge that has arrived against the time, in units of n L/k.

    scripts/travel-time-distributions.py EXPORTER OUT.png [--hl H/L] [--nk N/k]
"""
import argparse
import json
import math
import subprocess

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("exporter")
    parser.add_argument("output")
    parser.add_argument("--hl", default="0.2")
    parser.add_argument("--nk", default="0.5")
    parser.add_argument("--entries", type=int, default=400)
    args = parser.parse_args()
    hl, nk = float(args.hl), float(args.nk)

    command = [args.exporter, "--hl", args.hl, "--nk", args.nk, "--travel-times", "--results", "-"]
    xs = [(k + 0.5) / args.entries for k in range(args.entries)]
    for x in xs:
        xi = 2 / math.pi * math.acos(math.sqrt(x))
        y = hl * xi + nk * math.sqrt(x * (1 - x))
        command += ["--probe", f"{x!r},{y!r}"]
    results = json.loads(subprocess.run(command, check=True, capture_output=True, text=True).stdout)

    figure, axes = plt.subplots(figsize=(6.4, 3.6), dpi=100)
    for drain, colour in (("left", "tab:red"), ("right", "tab:blue")):
        times = sorted(p["time_to_drain"] for p in results["probes"]
                       if p and p["drain"] == drain and p["time_to_drain"] is not None)
        distribution = results[f"travel_time_to_{drain}_drain"]
        if not times or distribution is None:
            continue
        shares = [(k + 0.5) / len(times) for k in range(len(times))]
        axes.step(times, shares, where="post", color=colour, label=f"to the {drain} drain")
        for key, share in (("p05", 0.05), ("p25", 0.25), ("p50", 0.5), ("p75", 0.75), ("p95", 0.95)):
            axes.plot(distribution[key], share, "o", color=colour, markersize=4)
        if distribution["mean"] is not None:
            axes.axvline(distribution["mean"], color=colour, linestyle=":", linewidth=1)
    axes.set_xscale("log")
    axes.set_xlabel("travel time from the water table, n L/k")
    axes.set_ylabel("share of the drain's recharge arrived")
    axes.set_title(f"H/L = {args.hl}, N/k = {args.nk}: dots p05 to p95, dotted lines the means",
                   fontsize=9)
    axes.grid(True, which="both", linewidth=0.3)
    axes.legend(loc="lower right")
    figure.tight_layout()
    figure.savefig(args.output)


if __name__ == "__main__":
    main()
