"""The Matplotlib figure and the example notebook, run as a user runs them."""

import os
import pathlib

import matplotlib
import numpy as np
import pytest

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
from matplotlib.collections import LineCollection  # noqa: E402

import brelloc  # noqa: E402

OUTPUT = pathlib.Path(os.environ.get("BRELLOC_TEST_OUTPUT", "."))


def collections_of(ax):
    return [c for c in ax.collections if isinstance(c, LineCollection)]


def test_plot_draws_the_net_and_returns_its_axes():
    figure, given = plt.subplots(figsize=(6, 6))
    ax = brelloc.plot(given, hl=0.1, nk=0.5, xmax=1.0, squares=10, mark_divide=True)
    assert ax is given
    net = brelloc.trace(hl=0.1, nk=0.5, xmax=1.0, squares=10)
    potential, stream = collections_of(ax)
    assert len(potential.get_segments()) == len(net.potential)
    assert len(stream.get_segments()) == len(net.stream)
    assert np.array_equal(np.array(potential.get_segments()), net.potential)
    # Potential lines dashed, stream lines solid.
    assert potential.get_linestyle()[0][1] is not None
    assert stream.get_linestyle()[0][1] is None
    assert ax.get_aspect() == 1.0
    assert ax.get_xlim() == (-1.0, 1.0) and ax.get_ylim() == (-1.0, 1.0)
    # The three boundaries in black, the divide's line and its three dots in red.
    lines = ax.get_lines()
    black = [line for line in lines if line.get_color() == "black"]
    red = [line for line in lines if line.get_color() == "red"]
    assert len(black) == 3
    assert len(red) == 4
    divide = brelloc.results(0.1, 0.5)["divide"]
    assert any(line.get_xdata()[0] == divide["x"] for line in red)

    path = OUTPUT / "brelloc-plot.png"
    figure.savefig(path, dpi=figure.dpi)
    image = plt.imread(path)
    height = image.shape[0]

    def pixels(x0, y0, x1, y1):
        (c0, r1), (c1, r0) = ax.transData.transform([(x0, y0), (x1, y1)])
        return image[int(height - r0):int(height - r1), int(c0):int(c1), :3]

    plt.close(figure)
    assert image.shape[:2] == (600, 600)

    def dark(rgb):
        return np.all(rgb < 0.3, axis=-1).mean()

    def red(rgb):
        return ((rgb[..., 0] > 0.8) & (rgb[..., 1] < 0.3) & (rgb[..., 2] < 0.3)).sum()

    # Lines in the ground under the water table, nothing in the air above it.
    assert dark(pixels(0.1, -0.9, 0.9, 0.0)) > 0.02
    assert dark(pixels(-0.9, 0.5, 0.9, 0.9)) == 0.0
    # The red dividing line runs through the ground left of the divide.
    assert red(pixels(-0.5, -0.2, 0.3, 0.3)) > 50
    assert red(pixels(0.5, -0.9, 0.9, -0.3)) == 0


def test_plot_without_axes_makes_them_and_marks_nothing_unless_asked():
    ax = brelloc.plot()
    assert ax.figure is not None
    assert all(line.get_color() != "red" for line in ax.get_lines())
    assert len(collections_of(ax)) == 2
    plt.close(ax.figure)


def test_example_notebook_runs_in_a_real_kernel():
    nbformat = pytest.importorskip("nbformat")
    nbclient = pytest.importorskip("nbclient")
    examples = pathlib.Path(os.environ.get("BRELLOC_EXAMPLES", ""))
    notebook = nbformat.read(examples / "parameter-study.ipynb", as_version=4)
    # The kernel inherits the environment, PYTHONPATH (the built module) included.
    client = nbclient.NotebookClient(notebook, kernel_name="python3", timeout=300,
                                     resources={"metadata": {"path": str(OUTPUT)}})
    client.execute()
    outputs = [o for cell in notebook.cells if cell.cell_type == "code" for o in cell.outputs]
    assert not [o for o in outputs if o.output_type == "error"]
    # The study printed its table and drew its figures.
    texts = "".join(o.get("text", "") for o in outputs if o.output_type == "stream")
    assert "N/k" in texts and "left drain" in texts
    images = [o for o in outputs if "image/png" in o.get("data", {})]
    assert len(images) >= 2
