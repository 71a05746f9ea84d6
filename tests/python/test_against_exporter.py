"""The module's results, PicTeX text, SVG figure, trace and probes against the exporter's files."""

import json
import math
import re

import numpy as np
import pytest

import brelloc
from conftest import value_options

# (H/L, N/k, Xmax/L, squares): the start-up values, either drive alone, no
# flow at all, a small and a huge window, values no grid would keep, and one
# beyond the closed form's valid range (the net folds over itself).
PARAMETER_SETS = [
    (0.2, 0.5, 3.0, 10),
    (0.0, 0.5, 3.0, 10),
    (0.2, 0.0, 3.0, 10),
    (0.0, 0.0, 3.0, 10),
    (0.3, 0.4, 1.0, 2),
    (0.1, 0.25, 10.0, 12),
    (1.7, 0.3, 40.0, 20),
    (0.123456789, 0.987654321, 2.5, 7),
    (0.05, 1.5, 3.0, 5),
]

# Points in units of L: in the region, on the water table, above the ground,
# on the drains and their inner ends, deep down, beyond the net.
PROBE_POINTS = [(0.5, 0.0), (0.5, -1.0), (0.25, 0.1), (-0.5, 0.15), (1.5, -0.2), (0.0, 0.2),
                (1.0, 0.0), (0.7, 0.0), (-2.0, 1.0), (2.0, -2.5), (0.3, 0.6), (-0.1, -0.05),
                (1e-3, -1e-3), (150.0, -3.0)]


def assert_same_lines(got, want):
    """Equal texts or lists of lines; a failure names the first difference
    (pytest's own diff of files this size would take minutes)."""
    got_lines = got.splitlines() if isinstance(got, str) else list(got)
    want_lines = want.splitlines() if isinstance(want, str) else list(want)
    same = got == want
    if not same:
        for number, (a, b) in enumerate(zip(got_lines, want_lines), 1):
            if a != b:
                break
        else:
            number, a, b = min(len(got_lines), len(want_lines)) + 1, "(end)", "(end)"
        raise AssertionError("line {} differs: {!r} against {!r} ({} and {} lines)".format(
            number, a[:200], b[:200], len(got_lines), len(want_lines)))


def ids(parameters):
    return "hl{}-nk{}-x{}-s{}".format(*parameters)


@pytest.mark.parametrize("parameters", PARAMETER_SETS, ids=ids)
def test_results_equal_the_exporters_json(exporter, parameters):
    hl, nk = parameters[:2]
    expected = json.loads(exporter(*value_options(*parameters), "--results", "-"))
    assert brelloc.results(hl=hl, nk=nk) == expected
    # Every number to the bit, not just equal as floats (0.0 against -0.0).
    assert json.dumps(brelloc.results(hl, nk)) == json.dumps(expected)


def test_results_say_where_the_closed_form_holds():
    inside, beyond = brelloc.results(nk=0.5), brelloc.results(nk=1.5)
    assert inside["valid"] is True and inside["warnings"] == []
    assert beyond["valid"] is False and "N/k is 1 or more" in beyond["warnings"][0]
    assert inside["left_drain_inner_end"] is not None


@pytest.mark.parametrize("parameters", PARAMETER_SETS, ids=ids)
def test_pictex_text_is_the_exporters(exporter, parameters):
    hl, nk, xmax, squares = parameters
    assert_same_lines(brelloc.pictex(hl=hl, nk=nk, xmax=xmax, squares=squares),
                      exporter(*value_options(*parameters), "--pictex", "-"))


@pytest.mark.parametrize("parameters", PARAMETER_SETS, ids=ids)
def test_probes_equal_the_exporters_to_the_bit(exporter, parameters):
    hl, nk = parameters[:2]
    probes = []
    for x, y in PROBE_POINTS:
        probes += ["--probe", "{!r},{!r}".format(x, y)]
    expected = json.loads(exporter(*value_options(*parameters), "--results", "-", *probes))["probes"]
    inside = 0
    for (x, y), want in zip(PROBE_POINTS, expected):
        got = brelloc.probe(hl, nk, x, y)
        if want is None:
            assert all(math.isnan(value) for value in got.values()), (x, y, got)
            continue
        inside += 1
        assert got["head"] == want["head"]
        assert got["pressure_head"] == want["pressure_head"]
        assert got["stream_function"] == want["stream_function"]
        assert got["qx"] == want["specific_discharge"]["x"]
        assert got["qy"] == want["specific_discharge"]["y"]
    if nk > 0 or hl > 0:
        assert inside >= 3, "the table should probe the region, not only outside it"


def pictex_lines_of(text, family):
    """The PicTeX file's segment lines of one family, in order."""
    lines = text.splitlines()
    start = lines.index("  \\setdots<2pt> " if family == "potential" else "  \\setsolid ")
    out = []
    for line in lines[start + 1:]:
        if not line.startswith("  \\plot"):
            break
        out.append(line)
    return out


def pictex_segment_line(segment, scale):
    # The writer's " %6.1f" of each coordinate in PicTeX units.
    return "  \\plot" + "".join(" %6.1f" % (scale * v) for v in segment.ravel()) + " /"


@pytest.mark.parametrize("parameters", PARAMETER_SETS, ids=ids)
def test_trace_is_what_the_pictex_file_draws(parameters):
    hl, nk, xmax, squares = parameters
    net = brelloc.trace(hl=hl, nk=nk, xmax=xmax, squares=squares)
    text = brelloc.pictex(hl, nk, xmax, squares)
    scale = 300.0 / xmax
    assert net.potential.shape[1:] == (2, 2) and net.stream.shape[1:] == (2, 2)
    for family, segments in (("potential", net.potential), ("stream", net.stream)):
        lines = pictex_lines_of(text, family)
        assert len(segments) == len(lines)
        assert_same_lines([pictex_segment_line(s, scale) for s in segments], lines)
    if hl == 0 and nk == 0:
        assert len(net.potential) == 0 and len(net.stream) == 0
    else:
        assert len(net.potential) + len(net.stream) > 100

    # The boundaries: the water table, the right and the left drain, each its
    # start point and then the points the file plots.
    assert len(net.boundaries) == 3
    curves = re.findall(r"  %?\\plot ((?:[^/])*) /\n", text)[:3]
    for points, plotted in zip(net.boundaries, curves):
        assert points.ndim == 2 and points.shape[1] == 2
        numbers = [float(v) for v in plotted.split()]
        assert len(numbers) == 2 * (len(points) - 1)
        assert_same_lines(" ".join("%6.1f" % (scale * v) for v in points[1:].ravel()).split(),
                          plotted.split())
    water_table = net.boundaries[0]
    assert tuple(water_table[0]) == (1.0, 0.0)


def test_trace_order_and_windows():
    # Larger windows and more squares give more segments, each inside the window.
    small = brelloc.trace(xmax=1.0, squares=2)
    large = brelloc.trace(xmax=40.0, squares=20)
    assert len(large.potential) > len(small.potential)
    for net, xmax in ((small, 1.0), (large, 40.0)):
        for segments in (net.potential, net.stream):
            assert np.all(np.abs(segments) <= xmax)
    # Arrays own their memory and are independent of a later trace.
    first = brelloc.trace().stream.copy()
    again = brelloc.trace()
    brelloc.trace(hl=0.7)
    assert np.array_equal(first, again.stream)


@pytest.mark.parametrize("size,mark,annotate", [(800, False, False), (300, True, False),
                                               (640, True, True)])
def test_svg_is_the_exporters(exporter, tmp_path, size, mark, annotate):
    parameters = (0.1, 0.5, 1.0, 10)
    path = tmp_path / "net.svg"
    exporter(*value_options(*parameters), "--svg", str(path), "--size", str(size),
             *(["--mark-divide"] if mark else []), *(["--annotate"] if annotate else []))
    expected = path.read_text(encoding="utf-8")
    got = brelloc.svg(hl=0.1, nk=0.5, xmax=1.0, squares=10, size=size, mark_divide=mark,
                      annotate=annotate)
    assert_same_lines(got, expected)
    assert got.startswith("<?xml") and "<svg" in got
    if mark:
        assert "#ff0000" in got.lower()


@pytest.mark.parametrize("parameters", PARAMETER_SETS[:7], ids=ids)
def test_lines_join_exactly_the_traced_segments(parameters):
    hl, nk, xmax, squares = parameters
    net = brelloc.trace(hl=hl, nk=nk, xmax=xmax, squares=squares)
    for family, segments in (("potential", net.potential), ("stream", net.stream)):
        lines = net.lines(family)
        # Every segment is one piece of one line.
        assert sum(len(line) - 1 for line in lines) == len(segments)
        # The lines' points are the segments' ends (met within a few units in
        # the last place).
        if len(segments):
            ends = {tuple(p) for p in np.round(segments.reshape(-1, 2), 9)}
            points = np.round(np.concatenate(lines), 9)
            assert sum(tuple(p) not in ends for p in points) <= len(points) // 100
        for level, line in net.lines(family, levels=True):
            assert level is not None and line.shape[1] == 2
    assert len(net.lines("water_table")) == 1
    with pytest.raises(ValueError, match="family must be one of"):
        net.lines("isochrone")


# --- TikZ, lines data and DXF figures
# (function, its keywords, the exporter's output option and file name, its further options).
FIGURE_CASES = [
    ("tikz", {}, "--tikz", "-", []),
    ("tikz", {"label": "fig:net_1", "caption": "Net 50% & $x_1$"}, "--tikz", "-",
     ["--label", "fig:net_1", "--caption", "Net 50% & $x_1$"]),
    ("tikz", {"caption": "Only a caption"}, "--tikz", "-", ["--caption", "Only a caption"]),
    ("lines", {"format": "geojson"}, "--lines", "net.geojson", []),
    ("lines", {"format": "csv", "mark_divide": True}, "--lines", "net.csv", ["--mark-divide"]),
    ("lines", {"format": "csv"}, "--lines", "net.csv", []),
    ("dxf", {}, "--dxf", "net.dxf", []),
    ("dxf", {"mark_divide": True}, "--dxf", "net.dxf", ["--mark-divide"]),
    # The lines of equal age, as --isochrones adds them.
    ("tikz", {"isochrones": True, "label": "fig:age"}, "--tikz", "-",
     ["--isochrones", "--label", "fig:age"]),
    ("lines", {"format": "geojson", "isochrones": True}, "--lines", "net.geojson",
     ["--isochrones"]),
    ("lines", {"format": "csv", "mark_divide": True, "isochrones": True}, "--lines", "net.csv",
     ["--mark-divide", "--isochrones"]),
    ("dxf", {"isochrones": True}, "--dxf", "net.dxf", ["--isochrones"]),
]
# What shows that a text holds the lines of equal age.
ISOCHRONE_MARKS = {"tikz": "Age, $n\\,L/k$:", "lines": "isochrone", "dxf": "ISOCHRONES"}
FIGURE_PARAMETERS = [PARAMETER_SETS[0], PARAMETER_SETS[4], PARAMETER_SETS[7]]


@pytest.mark.parametrize("parameters", FIGURE_PARAMETERS, ids=ids)
@pytest.mark.parametrize("function,keywords,option,name,extra", FIGURE_CASES,
                         ids=lambda case: case if isinstance(case, str) else None)
def test_figures_are_the_exporters_bytes(exporter, tmp_path, parameters, function, keywords,
                                         option, name, extra):
    if name == "-":
        expected = exporter(*value_options(*parameters), option, "-", *extra).encode("utf-8")
    else:
        path = tmp_path / name
        exporter(*value_options(*parameters), option, str(path), *extra)
        expected = path.read_bytes()
    hl, nk, xmax, squares = parameters
    got = getattr(brelloc, function)(hl=hl, nk=nk, xmax=xmax, squares=squares, **keywords)
    assert isinstance(got, str) and len(got) > 200
    assert_same_lines(got.encode("utf-8"), expected)
    # Every set here is in the valid range with flow: the isochrones are there
    # exactly when asked for.
    assert (ISOCHRONE_MARKS[function] in got) == bool(keywords.get("isochrones"))
# --- end of TikZ, lines data and DXF figures
