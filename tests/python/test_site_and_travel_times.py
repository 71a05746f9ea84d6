"""The module's site results and travel times against the exporter's JSON."""

import json
import math
import os
import subprocess

import numpy as np
import pytest

import brelloc
from conftest import value_options

# (H, L, N, k) as typed: the defaults, other units throughout, no head difference.
SITES = [
    ("2 m", "20 m", "1 mm/d", "0.5 m/d"),
    ("150 cm", "12.5 m", "300 mm/yr", "1e-5 m/s"),
    ("0 m", "30 ft", "2 mm/day", "1 m/d"),
]

# Probes as (x, y): numbers in units of L and lengths with units; one far
# outside the flow region.
SITE_PROBES = [(0.5, -0.2), (0.123456789012, -1 / 3), ("5 m", "-1 m"), (0.25, 0.1), ("-40 m", "3 m")]

# (H/L, N/k): the start-up values, no head difference (infinite means), no recharge.
PARAMETER_SETS = [(0.2, 0.5), (0.0, 0.5), (0.3, 0.0)]


def exporter_site_options(site, probes=None, travel_times=False, porosity=None):
    options = []
    for name, text in zip(("--H", "--L", "--N", "--k"), site):
        options += [name, text]
    for x, y in probes or []:
        options += ["--probe", "{},{}".format(*(v if isinstance(v, str) else repr(float(v))
                                                for v in (x, y)))]
    if travel_times:
        options.append("--travel-times")
    if porosity is not None:
        options += ["--porosity", repr(float(porosity))]
    return options + ["--results", "-"]


def same_to_the_bit(got, want):
    # Equal dicts, and every number in the same shortest text (0.0 against -0.0).
    assert got == want
    assert json.dumps(got) == json.dumps(want)


@pytest.mark.parametrize("site", SITES, ids=lambda s: "-".join(s).replace(" ", ""))
@pytest.mark.parametrize("travel_times, porosity", [(False, None), (True, None), (True, 0.3)])
def test_site_equals_the_exporters_site_block(exporter, site, travel_times, porosity):
    for probes in (None, SITE_PROBES):
        want = json.loads(exporter(*exporter_site_options(site, probes, travel_times,
                                                          porosity)))["site"]
        got = brelloc.site(*site, probes=probes, travel_times=travel_times, porosity=porosity)
        same_to_the_bit(got, want)
        if probes:
            assert want["probes"][-1] is None  # the point outside
            if porosity:
                assert "age_days" in want["probes"][0]


def test_site_defaults_are_the_documented_site():
    assert brelloc.site() == brelloc.site("2 m", "20 m", "1 mm/d", "0.5 m/d")
    assert brelloc.site()["H_m"] == 2.0 and brelloc.site()["k_m_per_day"] == 0.5


@pytest.mark.parametrize("arguments, option", [
    ({"H": "2 M"}, "--H"),
    ({"L": "0 m"}, "--L"),
    ({"k": "0.5 m"}, "--k"),
    ({"N": "fast"}, "--N"),
])
def test_a_refused_site_value_raises_the_models_message(arguments, option):
    site = dict(zip(("H", "L", "N", "k"), SITES[0]))
    site.update(arguments)
    with pytest.raises(ValueError) as raised:
        brelloc.site(**site)
    message = str(raised.value)
    assert message
    done = subprocess.run([os.environ["BRELLOC_EXPORT"],
                           *exporter_site_options(tuple(site.values()))],
                          capture_output=True, text=True, check=False)
    assert done.returncode != 0
    assert "brelloc-export: --" + message in done.stderr


@pytest.mark.parametrize("arguments", [
    {"probes": [("5 kg", 0.0)]},
    {"probes": [(0.5, "x")]},
    {"porosity": 0.3},                       # days without travel times
    {"porosity": 0.0, "travel_times": True},
    {"porosity": 1.5, "travel_times": True},
])
def test_refused_probes_and_porosities_raise_value_error(arguments):
    with pytest.raises(ValueError):
        brelloc.site(**arguments)


@pytest.mark.parametrize("hl, nk", PARAMETER_SETS)
def test_travel_times_equal_the_exporters(exporter, hl, nk):
    want = json.loads(exporter(*value_options(hl, nk), "--travel-times", "--results", "-"))
    got = brelloc.travel_times(hl, nk)
    keys = ("travel_time_to_left_drain", "travel_time_to_right_drain")
    same_to_the_bit(got, {key: want[key] for key in keys})
    if nk == 0.0:
        assert got == {key: None for key in keys}
    if hl == 0.0 and nk > 0.0:
        assert got["travel_time_to_left_drain"]["mean"] is None


def probe_points(hl, nk):
    """In the region, deep down, outside, and on the divide (on the dividing stream line)."""
    points = [(0.5, -0.3), (0.2, 0.05), (0.9, -1.5), (-3.0, 2.0)]
    divide = brelloc.results(hl, nk)["divide"]
    if divide is not None:
        points.append((divide["x"], divide["y"]))
    return points


def number(value):
    return math.nan if value is None else value


@pytest.mark.parametrize("hl, nk", PARAMETER_SETS)
def test_probe_travel_times_equal_the_exporters_probes(exporter, hl, nk):
    points = probe_points(hl, nk)
    options = [o for x, y in points for o in ("--probe", "{!r},{!r}".format(x, y))]
    want = json.loads(exporter(*value_options(hl, nk), *options, "--travel-times",
                               "--results", "-"))["probes"]
    xs = np.array([p[0] for p in points])
    ys = np.array([p[1] for p in points])
    arrays = brelloc.probe(hl, nk, xs, ys, travel_times=True)
    assert arrays["source"].dtype.kind == "U" and arrays["drain"].dtype.kind == "U"
    for i, ((x, y), entry) in enumerate(zip(points, want)):
        single = brelloc.probe(hl, nk, x, y, travel_times=True)
        entry = entry or {}
        for got in (single, {key: value[i] for key, value in arrays.items()}):
            for key in ("age", "time_to_drain"):
                expected = number(entry.get(key))
                assert (math.isnan(got[key]) and math.isnan(expected)) or \
                    np.float64(got[key]).tobytes() == np.float64(expected).tobytes(), (key, x, y)
            assert got["source"] == (entry.get("source") or "")
            assert got["drain"] == (entry.get("drain") or "")
    outside = want[3]
    assert outside is None and math.isnan(arrays["age"][3]) and arrays["source"][3] == ""
    if nk > 0.0 and hl > 0.0:
        on_divide = want[-1]
        assert on_divide["time_to_drain"] is None and on_divide["drain"] is None
        assert math.isnan(arrays["time_to_drain"][-1]) and arrays["drain"][-1] == ""
        assert arrays["drain"][0] in ("left", "right") and arrays["age"][0] > 0.0


def test_probe_travel_times_keep_the_shape_of_the_points():
    xs, ys = np.meshgrid(np.linspace(0.1, 0.9, 3), np.linspace(-0.5, -0.1, 2))
    found = brelloc.probe(0.2, 0.5, xs, ys, travel_times=True)
    for key in ("age", "time_to_drain", "source", "drain"):
        assert found[key].shape == (2, 3)
    assert "age" not in brelloc.probe(0.2, 0.5, xs, ys)


# --- isochrones in years
# The figures and data files of a site: with a porosity the isochrones are at
# round numbers of years, as --porosity gives them; without one in n L/k.
# (function, its keywords, the exporter's output option and file name, its further options).
SITE_FIGURE_CASES = [
    ("svg", {"isochrones": True, "annotate": True, "size": 500}, "--svg", "net.svg",
     ["--isochrones", "--annotate", "--size", "500"]),
    ("tikz", {"isochrones": True}, "--tikz", "-", ["--isochrones"]),
    ("lines", {"format": "csv", "isochrones": True}, "--lines", "net.csv", ["--isochrones"]),
    ("lines", {"format": "geojson", "isochrones": True, "mark_divide": True}, "--lines",
     "net.geojson", ["--isochrones", "--mark-divide"]),
    ("dxf", {"isochrones": True}, "--dxf", "net.dxf", ["--isochrones"]),
]
# What shows that a figure's key is in years or in n L/k (the data files
# name no unit: their levels are compared with the exporter's).
YEARS_MARKS = {"svg": (">Age, years:<", ">Age, n L/k:<"),
               "tikz": ("{Age, years:}", "{Age, $n\\,L/k$:}")}


@pytest.mark.parametrize("site", SITES[:2], ids=lambda s: "-".join(s).replace(" ", ""))
@pytest.mark.parametrize("porosity", [0.3, None])
@pytest.mark.parametrize("function,keywords,option,name,extra", SITE_FIGURE_CASES,
                         ids=lambda case: case if isinstance(case, str) else None)
def test_site_figures_are_the_exporters_bytes(exporter, tmp_path, site, porosity, function,
                                              keywords, option, name, extra):
    options = []
    for flag, text in zip(("--H", "--L", "--N", "--k"), site):
        options += [flag, text]
    if porosity is not None:
        options += ["--porosity", repr(porosity)]
    if name == "-":
        expected = exporter(*options, option, "-", *extra).encode("utf-8")
    else:
        path = tmp_path / name
        exporter(*options, option, str(path), *extra)
        expected = path.read_bytes()
    got = getattr(brelloc, function)(site=site, porosity=porosity, **keywords)
    assert got.encode("utf-8") == expected
    if function in YEARS_MARKS:
        years, ratio = YEARS_MARKS[function]
        assert (years in got) == (porosity is not None)
        assert (ratio in got) == (porosity is None)
    # The same site as a dict.
    named = dict(zip(("H", "L", "N", "k"), site))
    assert getattr(brelloc, function)(site=named, porosity=porosity, **keywords) == got


def test_site_figures_in_years_differ_from_those_in_ratio_units():
    site = SITES[0]
    in_years = brelloc.lines(site=site, porosity=0.3, format="csv", isochrones=True)
    in_ratio = brelloc.lines(site=site, format="csv", isochrones=True)
    levels = lambda text: {row.split(",")[1] for row in text.splitlines()
                           if row.startswith("isochrone,")}
    assert levels(in_years) and levels(in_ratio)
    assert levels(in_years) != levels(in_ratio)
    # 0.3 * 20 m / 0.5 m/d is 12 days a unit: 0.02 years is the first age drawn.
    assert min(levels(in_years), key=float) == "0.02"


@pytest.mark.parametrize("keywords, message", [
    ({"porosity": 0.3, "isochrones": True}, "needs the site values"),
    ({"site": SITES[0], "porosity": 0.3}, "give isochrones=True as well"),
    ({"site": SITES[0], "porosity": 0.0, "isochrones": True}, "above 0 and at most 1"),
    ({"site": SITES[0], "porosity": 1.5, "isochrones": True}, "above 0 and at most 1"),
    ({"site": ("2 m", "20 m", "1 mm/d"), "isochrones": True}, r"\(H, L, N, k\)"),
    ({"site": ("2 m", "20 parsecs", "1 mm/d", "0.5 m/d"), "isochrones": True}, "L"),
    ({"site": {"H": "2 m", "L": "20 m", "N": "1 mm/d"}, "isochrones": True}, "lacks k"),
])
@pytest.mark.parametrize("function", ["svg", "tikz", "lines", "dxf"])
def test_site_figure_mistakes_raise_value_error(function, keywords, message):
    with pytest.raises(ValueError, match=message):
        getattr(brelloc, function)(**keywords)
# --- end of isochrones in years
