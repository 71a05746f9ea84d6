"""The exporter's --lines (GeoJSON, CSV) and --dxf files read back with real
readers (json, csv, ezdxf), against the PicTeX file of the same run: the
potential and stream lines hold exactly its two-point \\plot segments, one
for one.

Usage: lines_read_back.py EXPORTER WORK_FOLDER
"""
import collections
import csv
import json
import math
import os
import re
import subprocess
import sys

import ezdxf

PARAMETER_SETS = {
    "defaults": [],
    "worst_case": ["--xmax", "40", "--squares", "20"],
    "steep": ["--hl", "0.8", "--nk", "0.3", "--xmax", "2", "--squares", "7"],
    "no_head": ["--hl", "0", "--squares", "4"],
}
NUMBER = r"\s*(-?\d+\.\d)"
TWO_POINT_PLOT = re.compile(r"^  \\plot" + NUMBER * 4 + r" /$")
CONTOURS = ("potential", "stream")
LEVELLED = CONTOURS + ("isochrone",)  # the families whose lines carry a level


def fail(message):
    print("FAIL:", message)
    sys.exit(1)


def tex_segment(a, b, tex_scale):
    """A segment as the PicTeX file writes it, its ends in either order."""
    ends = tuple("%.1f %.1f" % (tex_scale * x, tex_scale * y) for x, y in (a, b))
    return tuple(sorted(ends))


def pictex_segments(path):
    segments = collections.Counter()
    with open(path) as tex:
        for line in tex:
            match = TWO_POINT_PLOT.match(line.rstrip("\n"))
            if match:
                values = [float(v) for v in match.groups()]
                ends = ("%.1f %.1f" % (values[0], values[1]), "%.1f %.1f" % (values[2], values[3]))
                segments[tuple(sorted(ends))] += 1
    return segments


def lines_segments(lines, tex_scale):
    """lines: (family, points) pairs; the contour lines' pieces."""
    segments = collections.Counter()
    for family, points in lines:
        if family in CONTOURS:
            for a, b in zip(points, points[1:]):
                segments[tex_segment(a, b, tex_scale)] += 1
    return segments


def read_geojson(path, units="L", with_levels=False):
    with open(path) as data:
        collection = json.load(data)
    if collection["type"] != "FeatureCollection" or collection["units"] != units:
        fail("%s: not a FeatureCollection in units of %s" % (path, units))
    lines = []
    for feature in collection["features"]:
        if feature["geometry"]["type"] != "LineString":
            fail("%s: a feature that is no LineString" % path)
        family = feature["properties"]["family"]
        if (family in LEVELLED) != ("level" in feature["properties"]):
            fail("%s: level on the wrong lines" % path)
        points = [tuple(p) for p in feature["geometry"]["coordinates"]]
        lines.append((family, points, feature["properties"].get("level"))
                     if with_levels else (family, points))
    return lines


def read_csv(path, with_levels=False):
    with open(path, newline="") as data:
        rows = list(csv.DictReader(data))
    if not rows or list(rows[0].keys()) != ["family", "level", "line", "point", "x", "y"]:
        fail("%s: wrong columns" % path)
    lines = collections.OrderedDict()
    for row in rows:
        level = float(row["level"]) if row["level"] else None
        entry = lines.setdefault(int(row["line"]), (row["family"], [], level))
        points = entry[1]
        if entry[2] != level:
            fail("%s: levels differ along a line" % path)
        if int(row["point"]) != len(points):
            fail("%s: points out of order" % path)
        points.append((float(row["x"]), float(row["y"])))
    return [entry if with_levels else entry[:2] for entry in lines.values()]


def read_dxf(path, with_levels=False):
    doc = ezdxf.readfile(path)
    auditor = doc.audit()
    if auditor.has_errors:
        fail("%s: ezdxf finds errors: %s" % (path, auditor.errors))
    if doc.dxfversion != "AC1009":
        fail("%s: not a release 12 drawing" % path)
    layers = {layer.dxf.name for layer in doc.layers}
    for name in ("POTENTIAL", "STREAM", "BOUNDARY", "DIVIDE"):
        if name not in layers:
            fail("%s: no layer %s" % (path, name))
    family_of = {"POTENTIAL": "potential", "STREAM": "stream", "BOUNDARY": "boundary",
                 "DIVIDE": "dividing_stream_line", "ISOCHRONES": "isochrone"}
    lines = []
    for polyline in doc.modelspace().query("POLYLINE"):
        points = [(v.dxf.location.x, v.dxf.location.y) for v in polyline.vertices]
        if polyline.is_closed:
            points.append(points[0])
        family = family_of[polyline.dxf.layer]
        level = polyline.vertices[0].dxf.location.z if family in LEVELLED else None
        lines.append((family, points, level) if with_levels else (family, points))
    return lines


# Site values and the ratios they give exactly: with them the files hold the
# same lines, coordinates and heads times L, the stream function times k*L.
SITE_SETS = {
    "site_20m": (["--H", "5m", "--L", "20m", "--N", "0.25m/d", "--k", "1m/d", "--xmax", "3"],
                 ["--hl", "0.25", "--nk", "0.25", "--xmax", "3"], 20.0, 20.0),
    "site_6m": (["--H", "1.5m", "--L", "6m", "--N", "0.5m/d", "--k", "2m/d", "--xmax", "2",
                 "--squares", "7"],
                ["--hl", "0.25", "--nk", "0.25", "--xmax", "2", "--squares", "7"], 6.0, 12.0),
}


def close(a, b):
    return abs(a - b) <= 1e-12 * max(1.0, abs(a), abs(b))


def check_site(exporter, work):
    readers = {"geojson": lambda p, site: read_geojson(p, "m" if site else "L", True),
               "csv": lambda p, site: read_csv(p, True),
               "dxf": lambda p, site: read_dxf(p, True)}
    for name, (site, ratios, length, k_length) in SITE_SETS.items():
        folder = os.path.join(work, name)
        os.makedirs(folder, exist_ok=True)
        for kind, reader in readers.items():
            read = {}
            for variant, values in (("m", site), ("L", ratios)):
                path = os.path.join(folder, "net-%s.%s" % (variant, kind))
                option = "--dxf" if kind == "dxf" else "--lines"
                subprocess.run([exporter, *values, option, path, "--mark-divide"], check=True)
                read[variant] = reader(path, variant == "m")
            metres, units_of_l = read["m"], read["L"]
            if len(metres) != len(units_of_l) or len(metres) < 10:
                fail("%s %s: %d lines in metres, %d in units of L"
                     % (name, kind, len(metres), len(units_of_l)))
            for (fm, pm, lm), (fl, pl, ll) in zip(metres, units_of_l):
                if fm != fl or len(pm) != len(pl):
                    fail("%s %s: the lines differ" % (name, kind))
                for a, b in zip(pm, pl):
                    if not (close(a[0], b[0] * length) and close(a[1], b[1] * length)):
                        fail("%s %s: %s is not %s times %g" % (name, kind, a, b, length))
                if (lm is None) != (ll is None):
                    fail("%s %s: level on the wrong lines" % (name, kind))
                if lm is not None:
                    factor = k_length if fm == "stream" else length
                    if not close(lm, ll * factor):
                        fail("%s %s: %s level %r is not %r times %g"
                             % (name, kind, fm, lm, ll, factor))
            print("%s %s: %d lines, coordinates times %g" % (name, kind, len(metres), length))


# --- the lines of equal age (--isochrones)
# Values, and the factor from the files' coordinates to units of L.
ISOCHRONE_SETS = {
    "defaults": ([], 1.0),
    "steep": (["--hl", "0.8", "--nk", "0.3", "--xmax", "2", "--squares", "7"], 1.0),
    "no_recharge": (["--hl", "0.3", "--nk", "0", "--squares", "6"], 1.0),
    "site_20m": (["--H", "5m", "--L", "20m", "--N", "0.25m/d", "--k", "1m/d"], 20.0),
}
# The isochrones put each point on its age to drawing accuracy (the model's
# tracing stops within 5e-4 of the level; the probe's own integration adds
# its error).
AGE_TOLERANCE = 1e-3
KEY = re.compile(r"^  \\node\[below right,inner sep=0pt,align=left\] at \(-300,180\) \{(.*)\};$",
                 re.M)


def key_levels(tex_path):
    """The ages the TikZ figure's key lists."""
    with open(tex_path) as tex:
        match = KEY.search(tex.read())
    if not match:
        fail("%s: no key of the ages" % tex_path)
    return [float(v) for v in match.group(1).replace("\\\\", " ").split()]


def is_one_two_five(level):
    exponent = math.floor(math.log10(level))
    mantissa = level / 10.0 ** exponent
    return any(abs(mantissa - m) <= 1e-9 for m in (1, 2, 5))


def probed_ages(exporter, values, points):
    """The model's own age at each point (None outside the flow region)."""
    probes = []
    for x, y in points:
        probes += ["--probe", "%r,%r" % (x, y)]
    run = subprocess.run([exporter, *values, "--travel-times", "--results", "-", *probes],
                         check=True, stdout=subprocess.PIPE, universal_newlines=True)
    return [probe.get("age") for probe in json.loads(run.stdout)["probes"]]


def without_isochrones(lines):
    return [line for line in lines if line[0] != "isochrone"]


def check_isochrones(exporter, work):
    readers = {"geojson": lambda p, unit: read_geojson(p, unit, True),
               "csv": lambda p, unit: read_csv(p, True),
               "dxf": lambda p, unit: read_dxf(p, True)}
    for name, (values, length) in ISOCHRONE_SETS.items():
        folder = os.path.join(work, "isochrones-" + name)
        os.makedirs(folder, exist_ok=True)
        unit = "m" if length != 1.0 else "L"
        paths = {}
        for variant, extra in (("with", ["--isochrones"]), ("without", [])):
            paths[variant] = {kind: os.path.join(folder, "%s.%s" % (variant, kind))
                              for kind in ("geojson", "csv", "dxf", "tex")}
            subprocess.run([exporter, *values, *extra, "--mark-divide",
                            "--lines", paths[variant]["geojson"], "--lines", paths[variant]["csv"],
                            "--dxf", paths[variant]["dxf"], "--tikz", paths[variant]["tex"]],
                           check=True)
        key = key_levels(paths["with"]["tex"])
        if not key or len(key) > 12 or key != sorted(set(key)):
            fail("%s: the key's ages %s are not 1 to 12 ascending levels" % (name, key))
        if not all(is_one_two_five(level) for level in key):
            fail("%s: the key's ages %s are not 1, 2 or 5 times a power of ten" % (name, key))
        # Without the option the files hold no trace of them.
        for kind, path in paths["without"].items():
            with open(path) as text:
                if re.search("isochrone|Age, ", text.read(), re.I):
                    fail("%s: %s without --isochrones mentions them" % (name, kind))
        for kind, reader in readers.items():
            with_lines = reader(paths["with"][kind], unit)
            plain = reader(paths["without"][kind], unit)
            if without_isochrones(with_lines) != plain:
                fail("%s %s: the other lines change with --isochrones" % (name, kind))
            isochrones = [line for line in with_lines if line[0] == "isochrone"]
            if len(isochrones) < 5 or any(len(points) < 2 for _, points, _ in isochrones):
                fail("%s %s: %d isochrone lines" % (name, kind, len(isochrones)))
            if with_lines[len(plain):] != isochrones:
                fail("%s %s: the isochrones do not follow the other lines" % (name, kind))
            levels = sorted({level for _, _, level in isochrones})
            if not set(levels) <= set(key) or levels[0] != key[0]:
                fail("%s %s: levels %s, the key lists %s" % (name, kind, levels, key))
            # A sample of the points, each against the model's age there.
            sample = [(points[k], level) for _, points, level in isochrones
                      for k in range(0, len(points), 6)]
            ages = probed_ages(exporter, values,
                               [(x / length, y / length) for (x, y), _ in sample])
            checked = 0
            for ((x, y), level), age in zip(sample, ages):
                if age is None:
                    continue  # a point the probe takes for the boundary's other side
                if abs(age - level) > AGE_TOLERANCE * level:
                    fail("%s %s: the point (%r, %r) of the isochrone %r has the age %r"
                         % (name, kind, x, y, level, age))
                checked += 1
            if checked < 20 or checked < 0.8 * len(sample):
                fail("%s %s: only %d of %d points checked" % (name, kind, checked, len(sample)))
            print("%s %s: %d isochrones, levels %s, %d points on their ages"
                  % (name, kind, len(isochrones), levels, checked))
        # The drawing has the layer, in its colour, only when asked for.
        layers = {layer.dxf.name: layer.dxf.color
                  for layer in ezdxf.readfile(paths["with"]["dxf"]).layers}
        if layers.get("ISOCHRONES") != 152:
            fail("%s: no layer ISOCHRONES in its colour: %s" % (name, layers))
        if "ISOCHRONES" in {layer.dxf.name for layer in ezdxf.readfile(paths["without"]["dxf"]).layers}:
            fail("%s: the layer ISOCHRONES without --isochrones" % name)
        # The layer table's count (which ezdxf does not need) names its entries.
        for variant in ("with", "without"):
            with open(paths[variant]["dxf"]) as dxf:
                groups = dxf.read().split("\n")
            pairs = list(zip(groups[0::2], groups[1::2]))
            start = pairs.index(("2", "LAYER"))
            end = pairs.index(("0", "ENDTAB"), start)
            count = int(pairs[start + 1][1])
            entries = pairs[start:end].count(("0", "LAYER"))
            if pairs[start + 1][0] != "70" or count != entries:
                fail("%s %s: the layer table counts %d, holds %d" % (name, variant, count, entries))
        # The GeoJSON and the CSV with them are the plain files with the
        # isochrones added at the end, byte for byte.
        with open(paths["with"]["csv"]) as w, open(paths["without"]["csv"]) as p:
            if not w.read().startswith(p.read()):
                fail("%s: the CSV's other rows change with --isochrones" % name)
        with open(paths["with"]["geojson"]) as w, open(paths["without"]["geojson"]) as p:
            if not w.read().startswith(p.read()[:-len("\n ]}\n")] + ",\n"):
                fail("%s: the GeoJSON's other features change with --isochrones" % name)
    # Outside the valid range there are none: the files are the plain ones
    # (the drawing lists the empty layer).
    folder = os.path.join(work, "isochrones-invalid")
    os.makedirs(folder, exist_ok=True)
    texts = {}
    for variant, extra in (("with", ["--isochrones"]), ("without", [])):
        files = [os.path.join(folder, variant + "." + kind) for kind in ("geojson", "csv", "tex")]
        subprocess.run([exporter, "--hl", "0.05", "--nk", "1.5", *extra, "--lines", files[0],
                        "--lines", files[1], "--tikz", files[2]], check=True,
                       stderr=subprocess.DEVNULL)
        texts[variant] = [open(path).read() for path in files]
    if texts["with"] != texts["without"]:
        fail("outside the valid range --isochrones changes the files")
    print("outside the valid range: the files as without --isochrones")
# --- end of the lines of equal age


def main():
    exporter, work = sys.argv[1], sys.argv[2]
    os.makedirs(work, exist_ok=True)
    for name, values in PARAMETER_SETS.items():
        folder = os.path.join(work, name)
        os.makedirs(folder, exist_ok=True)
        files = {kind: os.path.join(folder, "net." + kind)
                 for kind in ("tex", "geojson", "csv", "dxf")}
        subprocess.run([exporter, *values, "--pictex", files["tex"], "--lines", files["geojson"],
                        "--lines", files["csv"], "--dxf", files["dxf"], "--mark-divide"],
                       check=True)
        xmax = float(values[values.index("--xmax") + 1]) if "--xmax" in values else 3.0
        tex_scale = 300.0 / xmax
        expected = pictex_segments(files["tex"])
        if sum(expected.values()) < 20:
            fail("%s: too few segments in the PicTeX file to say anything" % name)
        for kind, reader in (("geojson", read_geojson), ("csv", read_csv), ("dxf", read_dxf)):
            lines = reader(files[kind])
            got = lines_segments(lines, tex_scale)
            if sum(got.values()) != sum(expected.values()):
                fail("%s %s: %d segments, the PicTeX file has %d"
                     % (name, kind, sum(got.values()), sum(expected.values())))
            if got != expected:
                fail("%s %s: the segments differ from the PicTeX file's: %s"
                     % (name, kind, list((got - expected).items())[:3]))
            families = collections.Counter(family for family, _ in lines)
            if len(lines) >= sum(got.values()) / 2:
                fail("%s %s: %d lines for %d segments: not joined"
                     % (name, kind, len(lines), sum(got.values())))
            if kind != "dxf":
                for family in ("water_table", "right_drain", "left_drain"):
                    if families[family] > 1:
                        fail("%s %s: %d %s lines" % (name, kind, families[family], family))
            print("%s %s: %d lines, %d segments as in the PicTeX file; %s"
                  % (name, kind, len(lines), sum(got.values()), dict(families)))
    check_site(exporter, work)
    check_isochrones(exporter, work)
    print("PASS")


if __name__ == "__main__":
    main()
