"""Probes of arrays: shapes, NaN outside, and a grid's answers against one point's."""

import math

import numpy as np
import pytest

import brelloc

KEYS = ("head", "pressure_head", "stream_function", "qx", "qy")


@pytest.mark.parametrize("x,y,shape", [
    (np.linspace(-1, 2, 7), 0.0, (7,)),
    (0.5, np.linspace(-2, 0.5, 5), (5,)),
    (np.zeros((3, 4)) + 0.5, np.linspace(-1, 0, 4), (3, 4)),
    (np.full((2, 3, 4), 0.5), -np.ones((2, 3, 4)), (2, 3, 4)),
    (np.array([]), np.array([]), (0,)),
    ([0.5, 0.6], [-0.5, -0.5], (2,)),
    (np.arange(3), -1, (3,)),
])
def test_arrays_keep_their_shape(x, y, shape):
    got = brelloc.probe(0.2, 0.5, x, y)
    assert sorted(got) == sorted(KEYS)
    for key in KEYS:
        assert got[key].shape == shape and got[key].dtype == np.float64


@pytest.mark.parametrize("x,y", [(0.5, -1.0), (np.float32(0.5), -1), (np.array(0.5), np.array(-1.0))])
def test_two_numbers_give_numbers(x, y):
    got = brelloc.probe(hl=0.2, nk=0.5, x=x, y=y)
    assert all(isinstance(got[key], np.float64) for key in KEYS)
    assert got["pressure_head"] == got["head"] + 1.0
    assert got == brelloc.probe(0.2, 0.5, 0.5, -1.0)


def test_nan_exactly_outside_the_flow_region():
    # Above the ground, beyond the net, and a point that is not finite.
    x = np.array([0.5, -2.0, 0.5, 1.5, 0.5, np.nan, np.inf])
    y = np.array([-0.5, 1.0, 1.0, -0.1, -50.0, 0.0, 0.0])
    got = brelloc.probe(0.2, 0.5, x, y)
    inside = [True, False, False, True, False, False, False]
    for key in KEYS:
        assert list(~np.isnan(got[key])) == inside, key
    # On the water table the head is the height and the pressure head 0.
    top = brelloc.results()["water_table_top"]
    on_table = brelloc.probe(0.2, 0.5, top["x"], top["y"])
    assert on_table["head"] == pytest.approx(top["y"], abs=1e-12)
    assert on_table["pressure_head"] == pytest.approx(0.0, abs=1e-12)


def assert_grid_agrees(hl, nk, xs, ys):
    grid = brelloc.probe(hl, nk, xs, ys)
    worst = 0.0
    for index in np.ndindex(xs.shape):
        one = brelloc.probe(hl, nk, float(xs[index]), float(ys[index]))
        for key in KEYS:
            a, b = grid[key][index], one[key]
            assert math.isnan(a) == math.isnan(b), (key, xs[index], ys[index], a, b)
            if not math.isnan(b):
                worst = max(worst, abs(a - b) / max(1.0, abs(b)))
    assert worst <= 1e-12
    return grid


# Grids through the drains' inner ends, along y = 0 and y = H/L, and beyond
# the valid range, where every point takes the full search.
@pytest.mark.parametrize("hl,nk,window", [
    (0.2, 0.5, 3.0), (0.0, 0.5, 1.5), (0.3, 0.95, 2.0), (1.7, 0.3, 2.0), (0.05, 1.5, 2.0),
    (0.2, 0.0, 1.2),
])
def test_grid_agrees_with_single_points(hl, nk, window):
    line = np.linspace(-window, window, 41)
    xs, ys = np.meshgrid(line, np.append(line, [hl, 0.0]))
    grid = assert_grid_agrees(hl, nk, xs, ys)
    inside = ~np.isnan(grid["head"])
    assert 0 < inside.sum() < inside.size


def test_grid_near_the_inner_ends():
    # A fine grid around the left drain's inner end, where the boundary turns.
    end = brelloc.results(0.1, 0.6)["stagnation_point"]
    xs, ys = np.meshgrid(np.linspace(-0.3, 0.3, 25), np.linspace(0.0, 0.2, 21))
    assert end is not None
    assert_grid_agrees(0.1, 0.6, xs, ys)
