#!/usr/bin/env bash
# Builds the browser edition with CMake under emcmake into the build folder
# BUILDDIR: the page, its scripts and style and the model compiled to
# WebAssembly in one script file land in BUILDDIR/site, the number-format
# driver for the tests in BUILDDIR/drivers. The sources are the project's
# own library targets (web/CMakeLists.txt).
# Usage: web/build.sh BUILDDIR
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:?usage: web/build.sh BUILDDIR}"

# Emscripten's optimiser runs on node and needs Debian's acorn, which a node
# of another origin does not look for by itself.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
# Debian's emscripten ships its system libraries prebuilt in a read-only
# cache; compiling never writes there. Temporary files go to our own folder.
export EMCC_TEMP_DIR="${EMCC_TEMP_DIR:-${TMPDIR:-/tmp}}"

if [[ ! -f "$build/CMakeCache.txt" ]]; then
    emcmake cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release \
        -DBRELLOC_WITH_QT=OFF -DBRELLOC_TESTS=OFF -DBRELLOC_BENCHMARKS=OFF >/dev/null
fi
cmake --build "$build" --parallel "${BRELLOC_JOBS:-2}"
