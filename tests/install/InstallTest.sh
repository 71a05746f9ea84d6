#!/usr/bin/env bash
# Installs the build into a staging prefix and uses it from there: the
# programs run from their installed place, the desktop entry and the metainfo
# validate, the icons stand where desktops look for them.
# Usage: InstallTest.sh BUILD_DIR PROJECT_VERSION [PYTHON]
# With PYTHON (the Python the module was built for), also the Python module.
set -euo pipefail
build="$1"
version="$2"
python="${3:-}"
stage="$(mktemp -d)"
trap 'rm -rf "$stage"' EXIT

cmake --install "$build" --prefix "$stage/usr" >/dev/null

fail() { echo "FAIL: $*" >&2; exit 1; }

for file in bin/brelloc bin/brelloc-export \
            share/applications/org.brelloc.Brelloc.desktop \
            share/metainfo/org.brelloc.Brelloc.metainfo.xml \
            share/icons/hicolor/32x32/apps/brelloc.png \
            share/icons/hicolor/scalable/apps/brelloc.svg \
            share/doc/brelloc/fonts/LICENSE; do
    [[ -f "$stage/usr/$file" ]] || fail "$file was not installed"
done
[[ -x "$stage/usr/bin/brelloc" ]] || fail "brelloc is not executable"

# The installed exporter carries the project's version and writes a figure.
out="$("$stage/usr/bin/brelloc-export" --version)"
[[ "$out" == *"$version"* ]] || fail "--version printed '$out', not $version"
"$stage/usr/bin/brelloc-export" --pictex "$stage/figure.tex"
head -n 1 "$stage/figure.tex" | grep -qx '% Brelloc' || fail "installed exporter wrote no PicTeX file"
# The built-in face's licence goes with it.
grep -q 'Bitstream Vera' "$stage/usr/share/doc/brelloc/fonts/LICENSE" || fail "the fonts' licence is not the DejaVu one"

desktop-file-validate "$stage/usr/share/applications/org.brelloc.Brelloc.desktop"
appstreamcli validate --no-net --explain "$stage/usr/share/metainfo/org.brelloc.Brelloc.metainfo.xml"
file "$stage/usr/share/icons/hicolor/32x32/apps/brelloc.png" | grep -q '32 x 32' || fail "icon is not 32 x 32"
grep -q '<svg' "$stage/usr/share/icons/hicolor/scalable/apps/brelloc.svg" || fail "scalable icon is no SVG"
# --- Python module ---
if [[ -n "$python" ]]; then
    site="$stage/usr/lib/python3/dist-packages"
    [[ -f "$site/brelloc/__init__.py" && -f "$site/brelloc/plotting.py" ]] \
        || fail "the Python package is not in lib/python3/dist-packages"
    ls "$site"/brelloc/_brelloc*.so >/dev/null 2>&1 || fail "the compiled Python module was not installed"
    # Imported from there (not from the build), it gives the exporter's numbers.
    got="$(cd "$stage" && PYTHONPATH="$site" "$python" -c \
        'import brelloc, json; print(brelloc.__file__); print(json.dumps(brelloc.results(hl=0.3)))')"
    [[ "$(head -n 1 <<<"$got")" == "$site/brelloc/__init__.py" ]] || fail "Python imported brelloc from elsewhere: $got"
    want="$("$stage/usr/bin/brelloc-export" --hl 0.3 --results - | "$python" -c 'import json, sys; print(json.dumps(json.load(sys.stdin)))')"
    [[ "$(tail -n 1 <<<"$got")" == "$want" ]] || fail "installed module's results differ from the exporter's"
fi
# --- end Python module ---
echo "installed layout works"
