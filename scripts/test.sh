#!/bin/sh
# Builds everything with the sanitizers on and runs every test. While the
# record loader is fuzzed for a minute on one core, the other builds the
# perft check optimised and runs it to its full depth, which is too slow
# under the sanitizers, and then builds the web page with emscripten; the
# page is played in Chromium before the rest of the tests run.
set -e
cd "$(dirname "$0")/.."
./scripts/needed-packages.sh
./scripts/web-packages.sh test
cmake -S . -B build/debug -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUILLMERE_SANITIZE=ON >/dev/null
cmake --build build/debug

CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQUILLMERE_FUZZ=ON -DQUILLMERE_TESTS=OFF >/dev/null
cmake --build build/fuzz --target record_loader_fuzz

# The record loader under libFuzzer (clang) for a fixed minute, starting from
# the seed records; what it finds new goes to a scratch directory, never into
# the tree, and a finding fails the run with the fuzzer's report.
fuzz_work=$(mktemp -d)
mkdir "$fuzz_work/corpus"
fuzzer=
stop_fuzzing() {
  if [ -n "$fuzzer" ]; then kill "$fuzzer" 2>/dev/null || true; fi
  rm -rf "$fuzz_work"
}
trap stop_fuzzing EXIT
echo "record loader fuzzing: 60 s of arbitrary records from tests/record/corpus, in the background"
build/fuzz/record_loader_fuzz -max_total_time=60 -max_len=8192 \
  -dict=tests/record/fuzz/record.dict "$fuzz_work/corpus" tests/record/corpus \
  >"$fuzz_work/log" 2>&1 &
fuzzer=$!

cmake -S . -B build/optimised -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/optimised --target tool_tests -j 1
(cd build/optimised && ctest --output-on-failure -R '^Positions/Perft\.')
echo "the web page: building it with emscripten"
QUILLMERE_WEB_JOBS=1 ./scripts/web.sh --build-only

echo "record loader fuzzing: waiting for the end of its minute"
if ! wait "$fuzzer"; then
  fuzzer=
  cat "$fuzz_work/log"
  exit 1
fi
fuzzer=
echo "record loader fuzzing: $(tail -n 1 "$fuzz_work/log")"

echo "the web page: played in Chromium against the headless runner"
(cd tests/web && QUILLMERE_TOOL=build/debug/quillmere-tool npm test --silent)

cd build/debug
ctest --output-on-failure -j 2
