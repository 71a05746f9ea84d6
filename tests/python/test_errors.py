"""Values out of range and of the wrong type, the Python way."""

import math

import numpy as np
import pytest

import brelloc

CALLS = {
    "results": lambda **v: brelloc.results(hl=v.get("hl", 0.2), nk=v.get("nk", 0.5)),
    "probe": lambda **v: brelloc.probe(hl=v.get("hl", 0.2), nk=v.get("nk", 0.5), x=0.5, y=-1.0),
    "probe grid": lambda **v: brelloc.probe(hl=v.get("hl", 0.2), nk=v.get("nk", 0.5),
                                            x=np.zeros(3), y=np.zeros(3)),
    "trace": brelloc.trace,
    "pictex": brelloc.pictex,
    "svg": brelloc.svg,
    "tikz": brelloc.tikz,
    "lines geojson": brelloc.lines,
    "lines csv": lambda **v: brelloc.lines(format="csv", **v),
    "dxf": brelloc.dxf,
    "plot": lambda **v: brelloc.plot(**v),
}
NET_CALLS = ("trace", "pictex", "svg", "tikz", "lines geojson", "lines csv", "dxf", "plot")

BAD_VALUES = [
    ("hl", -0.1, "hl (H/L) must be a finite number of 0 or more"),
    ("hl", math.nan, "hl (H/L) must be a finite number of 0 or more"),
    ("hl", math.inf, "hl (H/L) must be a finite number of 0 or more"),
    ("nk", -1e-300, "nk (N/k) must be a finite number of 0 or more"),
    ("nk", -math.inf, "nk (N/k) must be a finite number of 0 or more"),
    ("nk", math.nan, "nk (N/k) must be a finite number of 0 or more"),
    ("xmax", 0.999, "xmax (Xmax/L) must be a finite number of 1 or more"),
    ("xmax", math.inf, "xmax (Xmax/L) must be a finite number of 1 or more"),
    ("squares", 1, "squares (the number of squares) must be a whole number from 2 to 20"),
    ("squares", 21, "squares (the number of squares) must be a whole number from 2 to 20"),
]


@pytest.mark.parametrize("call", list(CALLS))
@pytest.mark.parametrize("name,value,message", BAD_VALUES)
def test_values_out_of_range_raise_value_error(call, name, value, message):
    if name in ("xmax", "squares") and call not in NET_CALLS:
        pytest.skip("takes no " + name)
    with pytest.raises(ValueError) as raised:
        CALLS[call](**{name: value})
    assert message in str(raised.value)
    assert repr(value) in str(raised.value) or str(value) in str(raised.value)


@pytest.mark.parametrize("call,arguments", [
    (brelloc.results, {"hl": "0.2"}),
    (brelloc.results, {"nk": None}),
    (brelloc.trace, {"squares": 10.0}),
    (brelloc.trace, {"squares": "10"}),
    (brelloc.pictex, {"xmax": [3.0]}),
    (brelloc.probe, {"x": "0.5"}),
    (brelloc.probe, {"x": np.array(["a", "b"]), "y": 0.0}),
    (brelloc.probe, {"y": None}),
    (brelloc.probe, {"x": True}),
    (brelloc.probe, {"x": [0.5, "a"], "y": [0.0, 0.0]}),
    (brelloc.svg, {"size": 800.5}),
    (brelloc.tikz, {"label": 5}),
    (brelloc.tikz, {"caption": ["net"]}),
    (brelloc.lines, {"format": None}),
    (brelloc.lines, {"mark_divide": "yes"}),
    (brelloc.dxf, {"squares": 10.0}),
    (brelloc.commit_row, {"row": 0, "text": 0.5}),
    (brelloc.commit_row, {"row": 1.0, "text": "0.5"}),
])
def test_wrong_types_raise_type_error(call, arguments):
    with pytest.raises(TypeError):
        call(**arguments)


def test_edges_of_the_ranges_are_taken():
    assert brelloc.results(hl=0.0, nk=0.0)["infiltration_to_left_drain"] == 0
    assert len(brelloc.trace(xmax=1.0, squares=2).potential) > 0
    assert len(brelloc.trace(squares=20).potential) > 0
    with pytest.raises(ValueError, match="size must be a whole number of pixels from 16 to 16384"):
        brelloc.svg(size=15)


def test_values_are_taken_as_given():
    # No three-decimal rounding: H/L 0.2004 is not H/L 0.200.
    assert brelloc.results(hl=0.2004)["hl"] == 0.2004
    assert brelloc.results(hl=0.2004) != brelloc.results(hl=0.2)
    assert "H/L=0.200" in brelloc.pictex(hl=0.2004)


@pytest.mark.parametrize("row,text,expected", [
    (0, "0.5", (0.5, "       0.500")),
    ("hl", "0,5", (0.0, "       0.000")),
    ("nk", "-3", (0.0, "       0.000")),
    ("xmax", "0.2", (1.0, "       1.000")),
    ("squares", "25", (20, "    20")),
    (3, "7.9", (7, "     7")),
    ("nk", "0.12345", (0.12345, "       0.123")),
])
def test_commit_row_reads_as_the_grid(row, text, expected):
    value, shown = brelloc.commit_row(row, text)
    assert (value, shown) == expected
    assert type(value) is type(expected[0])


@pytest.mark.parametrize("row", [-1, 4, "depth"])
def test_commit_row_names_its_rows(row):
    with pytest.raises(ValueError, match="row must be"):
        brelloc.commit_row(row, "1")


@pytest.mark.parametrize("format", ["dxf", "GeoJSON", "", "json"])
def test_lines_names_its_formats(format):
    with pytest.raises(ValueError, match='format must be "geojson" or "csv", not "' + format + '"'):
        brelloc.lines(format=format)
