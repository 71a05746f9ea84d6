"""Brelloc's flow model in Python: steady groundwater flow under a water divide.

Every value is dimensionless, as in the program: H/L (``hl``), N/k (``nk``),
Xmax/L (``xmax``, half the size of the figure window) and the number of
squares; points in units of L, the stream function and the drains' shares in
units of k*L. Values are used as given, without the grid's rounding; a value
out of range raises ValueError naming it and its range, a value of the wrong
type TypeError.

    >>> import brelloc
    >>> brelloc.results(hl=0.2, nk=0.5)["infiltration_to_left_drain"]
    0.09925649514376603
"""

import json

import numpy as np

from . import _brelloc

__version__ = _brelloc.__version__

__all__ = ["results", "probe", "trace", "Trace", "pictex", "svg", "plot", "commit_row",
           "dividing_stream_line", "ROWS", "site", "travel_times",
           "tikz", "lines", "dxf"]

# The grid's rows, for commit_row.
ROWS = {"hl": 0, "nk": 1, "xmax": 2, "squares": 3}


def results(hl=0.2, nk=0.5):
    """The results as a dict equal to ``brelloc-export --results`` for these values."""
    return json.loads(_brelloc.results_json(hl, nk))


def probe(hl=0.2, nk=0.5, x=0.5, y=0.0, travel_times=False):
    """The flow at the points (x, y), in units of L.

    x and y are numbers or arrays of any shapes that broadcast together.
    Returns a dict of arrays of that shape (of NumPy numbers for two numbers):
    ``head`` (h/L), ``pressure_head`` ((h - y)/L), ``stream_function`` (in
    units of k*L), ``qx`` and ``qy`` (the specific discharge over k); NaN
    outside the flow region. One point gives the exporter's --probe numbers to
    the bit; a grid's points start from their neighbours' answers where that is
    safe and agree with them to 1e-12.

    With travel_times, also ``age`` and ``time_to_drain`` (in units of n L / k;
    NaN where infinite or outside) and ``source`` ("water_table" or
    "left_drain") and ``drain`` ("left" or "right") as NumPy string arrays,
    empty where there is none: the exporter's --travel-times probe values.
    """
    keys = ("head", "pressure_head", "stream_function", "qx", "qy")
    xs, ys = _real_array(x, "x"), _real_array(y, "y")
    if xs.ndim == 0 and ys.ndim == 0:
        values = _brelloc.probe_point(hl, nk, float(xs), float(ys))
        found = {key: np.float64(value) for key, value in zip(keys, values)}
    else:
        xs, ys = np.broadcast_arrays(xs, ys)
        shape = xs.shape
        row_length = shape[-1] if len(shape) > 0 and shape[-1] > 0 else 1
        columns = _brelloc.probe_many(hl, nk, np.ravel(xs), np.ravel(ys), row_length)
        found = {key: column.reshape(shape) for key, column in zip(keys, columns)}
    if travel_times:
        found.update(_probe_times(hl, nk, xs, ys))
    return found


def _probe_times(hl, nk, xs, ys):
    """The travel times of each point, each point probed alone as the exporter does."""
    xs, ys = np.broadcast_arrays(xs, ys)
    shape = xs.shape
    age, to_drain, sources, drains = _brelloc.probe_times(
        hl, nk, np.ascontiguousarray(np.ravel(xs)), np.ascontiguousarray(np.ravel(ys)))
    arrays = {"age": age, "time_to_drain": to_drain,
              "source": np.array(sources, dtype=str), "drain": np.array(drains, dtype=str)}
    if len(shape) == 0:
        return {"age": np.float64(age[0]), "time_to_drain": np.float64(to_drain[0]),
                "source": np.str_(sources[0]), "drain": np.str_(drains[0])}
    return {key: value.reshape(shape) for key, value in arrays.items()}


def travel_times(hl=0.2, nk=0.5):
    """The travel times to the drains (in units of n L / k), as ``brelloc-export
    --travel-times --results`` gives them: a dict with ``travel_time_to_left_drain``
    and ``travel_time_to_right_drain``, each {"mean", "p05", ..., "p95"} or None."""
    found = json.loads(_brelloc.travel_times_json(hl, nk))
    return {key: found[key] for key in ("travel_time_to_left_drain", "travel_time_to_right_drain")}


def site(H="2 m", L="20 m", N="1 mm/d", k="0.5 m/d", probes=None, travel_times=False,
         porosity=None):
    """The results in site units: a dict equal to the "site" block of
    ``brelloc-export --H H --L L --N N --k K --results -``.

    H and L are lengths, N and k rates, each a text with its unit ("2 m",
    "300 mm/yr", "1e-5 m/s"). probes is a list of (x, y) points, each
    coordinate a number (in units of L) or a length text ("5 m"), as --probe
    reads them; travel_times and porosity as --travel-times and --porosity. A
    value refused raises ValueError with the reason.
    """
    pairs = None
    if probes is not None:
        pairs = [(_coordinate_text(x), _coordinate_text(y)) for x, y in probes]
    text = _brelloc.site_results_json(H, L, N, k, pairs, bool(travel_times),
                                      None if porosity is None else float(porosity))
    return json.loads(text)["site"]


def _coordinate_text(value):
    # A number in the shortest text that reads back the same, as --probe would get it.
    if isinstance(value, str):
        return value
    return repr(float(value))


class Trace:
    """The traced flow net, exactly as the tracer hands it to the figures.

    boundaries: three (n, 2) arrays of points, the free water table, the right
        drain and the left drain, each its start point and then its samples
        inside the window (the points every figure's writer receives).
    potential, stream: (m, 2, 2) arrays of segments ([[x0, y0], [x1, y1]]),
        in the tracer's order.
    lines(family): the joined lines, as every figure and data file takes them.
    """

    FAMILIES = ("water_table", "right_drain", "left_drain", "potential", "stream",
                "dividing_stream_line")

    def __init__(self, boundaries, potential, stream, parameters):
        self.boundaries = boundaries
        self.potential = potential
        self.stream = stream
        self.parameters = parameters
        self._lines = None

    def lines(self, family, levels=False):
        """The lines of a family, each an (n, 2) array of points, in the joiner's order.

        family is one of Trace.FAMILIES; the dividing stream line's pieces in the
        window come with family "dividing_stream_line". With levels=True, a list of
        (level, points) pairs instead (the head or the stream function; None for
        the boundaries and the dividing stream line).
        """
        if family not in self.FAMILIES:
            raise ValueError("family must be one of {}, not {!r}".format(", ".join(self.FAMILIES),
                                                                        family))
        p = self.parameters
        if self._lines is None:
            self._lines = _brelloc.lines(p["hl"], p["nk"], p["xmax"], p["squares"], True)
        chosen = [(level, points) for name, level, points in self._lines if name == family]
        return chosen if levels else [points for _, points in chosen]

    def __repr__(self):
        return ("Trace({}: {} potential and {} stream segments)"
                .format(", ".join("{}={!r}".format(k, v) for k, v in self.parameters.items()),
                        len(self.potential), len(self.stream)))


def trace(hl=0.2, nk=0.5, xmax=3.0, squares=10):
    """The flow net of the values as a Trace."""
    boundaries, potential, stream = _brelloc.trace(hl, nk, xmax, squares)
    return Trace(boundaries, potential, stream,
                 {"hl": hl, "nk": nk, "xmax": xmax, "squares": squares})


def pictex(hl=0.2, nk=0.5, xmax=3.0, squares=10):
    """The PicTeX file's text, as ``brelloc-export --pictex`` writes it."""
    return _brelloc.pictex(hl, nk, xmax, squares)


def _site_texts(site):
    # (H, L, N, k) or {"H": ..., "L": ..., "N": ..., "k": ...} as four texts.
    if site is None:
        return None
    if isinstance(site, dict):
        missing = [key for key in ("H", "L", "N", "k") if key not in site]
        if missing:
            raise ValueError("site lacks {}: give H, L, N and k".format(", ".join(missing)))
        site = (site["H"], site["L"], site["N"], site["k"])
    if isinstance(site, str):
        raise TypeError("site must be the four texts (H, L, N, k), not one text")
    return [str(value) for value in site]


def _porosity(porosity):
    return None if porosity is None else float(porosity)


# The figures and data files below take site values as --H --L --N --k give
# them: site=("2 m", "20 m", "1 mm/d", "0.5 m/d") (or a dict with the keys H,
# L, N and k) replaces hl and nk by the site's ratios; with isochrones,
# porosity (the effective porosity, as --porosity) makes the isochrones' ages
# round numbers of years.

def svg(hl=0.2, nk=0.5, xmax=3.0, squares=10, size=800, mark_divide=False, annotate=False,
        isochrones=False, site=None, porosity=None):
    """The SVG figure's text, as ``brelloc-export --svg FILE --size SIZE`` writes it
    (with --mark-divide, --annotate and --isochrones where asked; with site values
    and porosity as --H --L --N --k and --porosity give them)."""
    return _brelloc.svg(hl, nk, xmax, squares, size, mark_divide, annotate, bool(isochrones),
                        _site_texts(site), _porosity(porosity))


def tikz(hl=0.2, nk=0.5, xmax=3.0, squares=10, label=None, caption=None, isochrones=False,
         site=None, porosity=None):
    """The TikZ file's text, as ``brelloc-export --tikz -`` writes it
    (with --label and --caption where given, and with isochrones the lines of
    equal age and their key, as --isochrones draws them; their ages in years
    with site values and porosity)."""
    return _brelloc.tikz(hl, nk, xmax, squares, label, caption, bool(isochrones),
                         _site_texts(site), _porosity(porosity))


def lines(hl=0.2, nk=0.5, xmax=3.0, squares=10, format="geojson", mark_divide=False,
          isochrones=False, site=None, porosity=None):
    """The net's lines as ``brelloc-export --lines FILE.geojson`` (format="geojson") or
    ``--lines FILE.csv`` (format="csv") writes them (with --mark-divide where asked;
    with isochrones, as --isochrones adds them, the lines of equal age with
    family "isochrone" and their age in units of n L/k as level, in years with
    site values and porosity; with site values the coordinates are in metres)."""
    return _brelloc.lines_text(hl, nk, xmax, squares, format, mark_divide, bool(isochrones),
                               _site_texts(site), _porosity(porosity))


def dxf(hl=0.2, nk=0.5, xmax=3.0, squares=10, mark_divide=False, isochrones=False,
        site=None, porosity=None):
    """The DXF drawing's text, as ``brelloc-export --dxf FILE`` writes it
    (with --mark-divide where asked; with isochrones, as --isochrones adds it,
    the layer ISOCHRONES with the lines of equal age, in years with site values
    and porosity; with site values in metres)."""
    return _brelloc.dxf(hl, nk, xmax, squares, mark_divide, bool(isochrones),
                        _site_texts(site), _porosity(porosity))

def commit_row(row, text):
    """(value, display text) of a grid row's text, read as the window's grid reads it.

    row is 0 to 3 or one of "hl", "nk", "xmax", "squares". The grid's rules
    apply: a number read up to its first foreign character, a value out of range
    put back to its nearest limit, the display with three decimals.
    """
    if isinstance(row, str):
        if row not in ROWS:
            raise ValueError("row must be one of {}, not {!r}".format(", ".join(ROWS), row))
        row = ROWS[row]
    if not isinstance(text, str):
        raise TypeError("text must be a str, not {}".format(type(text).__name__))
    return _brelloc.commit_row(row, text)


def dividing_stream_line(hl=0.2, nk=0.5, samples=200):
    """The dividing stream line, from the divide to the stagnation point, as an (n, 2) array.

    Empty (shape (0, 2)) where there is no divide.
    """
    return _brelloc.dividing_stream_line(hl, nk, samples)


def plot(ax=None, hl=0.2, nk=0.5, xmax=3.0, squares=10, mark_divide=False):
    """Draws the flow net on Matplotlib axes (new ones unless given) and returns them.

    Potential lines dashed, stream lines solid, the three boundaries thicker,
    equal axes over the figure window. With mark_divide, the results in red as
    the exporter's --mark-divide marks them: the dividing stream line and dots at
    the divide, the stagnation point and the top of the water table.
    """
    from .plotting import plot_net
    marks = None
    if mark_divide:
        marks = (results(hl, nk), dividing_stream_line(hl, nk))
    return plot_net(ax, trace(hl, nk, xmax, squares), marks)


def _real_array(value, name):
    array = np.asarray(value)
    if array.dtype.kind not in "iuf":
        given = type(value).__name__ if array.ndim == 0 else "an array of " + str(array.dtype)
        raise TypeError("{} must be a number or an array of numbers, not {}".format(name, given))
    return array.astype(np.float64, copy=False)
