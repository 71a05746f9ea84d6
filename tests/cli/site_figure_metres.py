"""The exporter's annotated SVG with site values: ticks numbered in metres,
axis titles x/m and y/m, the site values in the title line; without them
in units of L.

Usage: site_figure_metres.py EXPORTER WORK_FOLDER
"""
import os
import subprocess
import sys
import xml.etree.ElementTree as ElementTree

SVG = "{http://www.w3.org/2000/svg}"
CASES = [
    # (values, x ticks, axis titles, start of the title line)
    (["--H", "4m", "--L", "20m", "--N", "0.25m/d", "--k", "0.5m/d"],
     ["-60", "-40", "-20", "0", "20", "40", "60"], ["x/m", "y/m"],
     "Groundwater Divide, H=4 m, L=20 m,"),
    (["--H", "400cm", "--L", "2000cm", "--N", "250mm/d", "--k", "0.5m/d", "--xmax", "2"],
     ["-40", "-30", "-20", "-10", "0", "10", "20", "30", "40"], ["x/m", "y/m"],
     "Groundwater Divide, H=4 m, L=20 m,"),
    (["--hl", "0.2", "--nk", "0.5"],
     ["-3", "-2", "-1", "0", "1", "2", "3"], ["x/L", "y/L"], "Groundwater Divide, H/L=0.200,"),
]


def texts(root, role):
    return [t.text for t in root.iter(SVG + "text") if t.get("class") == role]


def main():
    exporter, work = sys.argv[1], sys.argv[2]
    os.makedirs(work, exist_ok=True)
    for number, (values, ticks, titles, title) in enumerate(CASES):
        path = os.path.join(work, "figure-%d.svg" % number)
        subprocess.run([exporter, *values, "--annotate", "--svg", path], check=True)
        root = ElementTree.parse(path).getroot()
        got = (texts(root, "x-tick"), texts(root, "y-tick"), texts(root, "axis-title"))
        if got != (ticks, ticks, titles):
            print("FAIL: %s: ticks and titles %s" % (values, got))
            sys.exit(1)
        if not texts(root, "title")[0].startswith(title):
            print("FAIL: %s: title %r" % (values, texts(root, "title")))
            sys.exit(1)
        print("%s: ticks %s, %s" % (" ".join(values), " ".join(ticks), " ".join(titles)))
    print("PASS")


if __name__ == "__main__":
    main()
