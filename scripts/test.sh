#!/bin/sh
# Builds everything with the sanitizers on and runs every test.
set -e
cd "$(dirname "$0")/.."
cmake -S . -B build/debug -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUILLMERE_SANITIZE=ON >/dev/null
cmake --build build/debug
cd build/debug
ctest --output-on-failure -j 2
