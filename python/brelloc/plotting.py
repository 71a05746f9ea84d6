"""The flow net on Matplotlib axes."""

import numpy as np


def plot_net(ax, net, marks=None):
    """Draws a Trace on ax (new axes when None) and returns ax.

    marks, when given, is (results dict, dividing stream line array).
    """
    import matplotlib.pyplot as plt
    from matplotlib.collections import LineCollection

    if ax is None:
        _, ax = plt.subplots()
    ax.add_collection(LineCollection(net.potential, colors="black", linewidths=0.6,
                                     linestyles="dashed", label="potential lines"))
    ax.add_collection(LineCollection(net.stream, colors="black", linewidths=0.6,
                                     linestyles="solid", label="stream lines"))
    for name, points in zip(("water table", "right drain", "left drain"), net.boundaries):
        if len(points) > 0:
            ax.plot(points[:, 0], points[:, 1], color="black", linewidth=1.5, label=name)
    if marks is not None:
        _mark_divide(ax, *marks)
    xmax = net.parameters["xmax"]
    ax.set_xlim(-xmax, xmax)
    ax.set_ylim(-xmax, xmax)
    ax.set_aspect("equal")
    ax.set_xlabel("x/L")
    ax.set_ylabel("y/L")
    ax.set_title("H/L = {:g}, N/k = {:g}".format(net.parameters["hl"], net.parameters["nk"]))
    return ax


def _mark_divide(ax, results, line):
    if len(line) > 1:
        ax.plot(line[:, 0], line[:, 1], color="red", linewidth=1.2, label="dividing stream line")
    for key in ("divide", "stagnation_point", "water_table_top"):
        point = results.get(key)
        if point is not None:
            ax.plot([point["x"]], [point["y"]], "o", color="red", markersize=4,
                    label=key.replace("_", " "))
