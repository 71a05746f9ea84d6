#!/usr/bin/env bash
# Builds the Debian package and checks what it holds and what it depends on.
# Usage: PackageTest.sh BUILD_DIR [PYTHON]
# With PYTHON (the Python the module was built for), also the Python module.
set -euo pipefail
build="$1"
python="${2:-}"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$out" >/dev/null
deb="$(ls "$out"/*.deb)"
[[ -f "$deb" ]] || fail "no .deb was made"

depends="$(dpkg-deb -f "$deb" Depends)"
for needed in libqt6widgets6 libqt6printsupport6 libqt6svg6 libqt6gui6 qt6-qpa-plugins libstdc++6; do
    [[ "$depends" == *"$needed"* ]] || fail "package does not depend on $needed (Depends: $depends)"
done
contents="$(dpkg-deb -c "$deb")"
for file in ./usr/bin/brelloc ./usr/bin/brelloc-export ./usr/share/applications/org.brelloc.Brelloc.desktop \
            ./usr/share/metainfo/org.brelloc.Brelloc.metainfo.xml ./usr/share/doc/brelloc/fonts/LICENSE; do
    grep -q " $file\$" <<<"$contents" || fail "package lacks $file"
done
# --- Python module ---
if [[ -n "$python" ]]; then
    for file in ./usr/lib/python3/dist-packages/brelloc/__init__.py ./usr/lib/python3/dist-packages/brelloc/plotting.py; do
        grep -q " $file\$" <<<"$contents" || fail "package lacks $file"
    done
    grep -q ' ./usr/lib/python3/dist-packages/brelloc/_brelloc.*\.so$' <<<"$contents" || fail "package lacks the compiled Python module"
    [[ "$(dpkg-deb -f "$deb" Recommends)" == *python3-numpy* ]] || fail "package does not recommend python3-numpy"
    # Unpacked, the module imports into Debian's Python and traces a net.
    dpkg-deb -x "$deb" "$out/root"
    PYTHONPATH="$out/root/usr/lib/python3/dist-packages" "$python" -c \
        'import brelloc; assert len(brelloc.trace().stream) > 1000' || fail "the packaged module does not work"
fi
# --- end Python module ---
echo "package $(basename "$deb") depends on: $depends"
