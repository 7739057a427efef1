#!/bin/sh
# Builds the optimised game and starts it in this terminal.
set -e
cd "$(dirname "$0")/.."
./scripts/needed-packages.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUILLMERE_TESTS=OFF >/dev/null
cmake --build build/release --target quillmere
exec build/release/quillmere
