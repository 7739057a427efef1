#!/bin/sh
# The web page's benchmark: builds the page (scripts/web.sh --build-only)
# and the optimised tool, then prints, from one run, the WebAssembly
# search's nodes a second in Chromium against the native build's on the
# tool's bench positions, the compressed size of the page's files and the
# time from loading the page to its first picture.
#   scripts/web-bench.sh [LEVEL [RUNS]]     (level 6, 3 alternate runs)
set -e
cd "$(dirname "$0")/.."
./scripts/needed-packages.sh
./scripts/web-packages.sh test
./scripts/web.sh --build-only >/dev/null
cmake --build build/web-build --target quillmere-bench >/dev/null
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUILLMERE_TESTS=OFF >/dev/null
cmake --build build/release --target quillmere-tool >/dev/null
exec node tests/web/bench.js build/release/quillmere-tool build/web build/web-build/src/web/bench "$@"
