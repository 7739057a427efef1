#!/bin/sh
# Builds everything with the sanitizers on and runs every test.
set -e
cd "$(dirname "$0")/.."
cmake -S . -B build/debug -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUILLMERE_SANITIZE=ON >/dev/null
cmake --build build/debug

# The record loader under libFuzzer (clang) for a fixed minute, starting from
# the seed records; what it finds new goes to a scratch directory, never into
# the tree, and a finding fails the run with the fuzzer's report.
CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQUILLMERE_FUZZ=ON -DQUILLMERE_TESTS=OFF >/dev/null
cmake --build build/fuzz --target record_loader_fuzz
fuzz_work=$(mktemp -d)
if ! build/fuzz/record_loader_fuzz -max_total_time=60 -max_len=8192 \
  -dict=tests/record/fuzz/record.dict "$fuzz_work" tests/record/corpus >"$fuzz_work.log" 2>&1; then
  cat "$fuzz_work.log"
  exit 1
fi
echo "record loader fuzzing: $(tail -n 1 "$fuzz_work.log")"
rm -rf "$fuzz_work" "$fuzz_work.log"

cd build/debug
ctest --output-on-failure -j 2
