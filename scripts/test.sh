#!/bin/sh
# Builds everything with the sanitizers on and runs every test. While the
# record loader and then the message reader are fuzzed for half a minute
# each on one core, the other builds the perft check optimised and runs it
# to its full depth, which is too slow under the sanitizers, and then builds
# the web page with emscripten; the page is played in Chromium before the
# rest of the tests run.
set -e
cd "$(dirname "$0")/.."
./scripts/needed-packages.sh
./scripts/web-packages.sh test
# Line tables are all a sanitizer's report needs, and cost a tenth less to
# build than full debugging information.
cmake -S . -B build/debug -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 \
  -DQUILLMERE_SANITIZE=ON >/dev/null
cmake --build build/debug

CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQUILLMERE_FUZZ=ON -DQUILLMERE_TESTS=OFF >/dev/null
cmake --build build/fuzz --target record_loader_fuzz message_reader_fuzz

# The fuzz minute under libFuzzer (clang), shared by two targets in turn,
# each starting from its seeds: the record loader from the records of
# tests/record/corpus, the message reader from the lines of
# tests/together/fuzz/corpus. What they find new goes to a scratch
# directory, never into the tree, and a finding fails the run with the
# fuzzer's report.
fuzz_work=$(mktemp -d)
mkdir "$fuzz_work/records" "$fuzz_work/messages"
fuzzer=
stop_fuzzing() {
  if [ -n "$fuzzer" ]; then kill "$fuzzer" 2>/dev/null || true; fi
  rm -rf "$fuzz_work"
}
trap stop_fuzzing EXIT
echo "fuzzing: 30 s of arbitrary records, then 30 s of arbitrary messages, in the background"
(
  # Ended from outside, it ends the fuzzer at work too.
  running=
  trap '[ -n "$running" ] && kill "$running"; exit 1' TERM
  fuzz() {
    name=$1
    shift
    "$@" >"$fuzz_work/$name.log" 2>&1 &
    running=$!
    wait "$running" || { echo "$name" >"$fuzz_work/failed"; exit 1; }
  }
  fuzz records build/fuzz/record_loader_fuzz -max_total_time=30 -max_len=8192 \
    -dict=tests/record/fuzz/record.dict "$fuzz_work/records" tests/record/corpus
  fuzz messages build/fuzz/message_reader_fuzz -max_total_time=30 -max_len=8192 \
    -dict=tests/together/fuzz/messages.dict "$fuzz_work/messages" tests/together/fuzz/corpus
) &
fuzzer=$!

cmake -S . -B build/optimised -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/optimised --target tool_tests -j 1
(cd build/optimised && ctest --output-on-failure -R '^Positions/Perft\.')
echo "the web page: building it with emscripten"
QUILLMERE_WEB_JOBS=1 ./scripts/web.sh --build-only

echo "fuzzing: waiting for the end of its minute"
if ! wait "$fuzzer"; then
  fuzzer=
  cat "$fuzz_work/$(cat "$fuzz_work/failed").log"
  exit 1
fi
fuzzer=
echo "record loader fuzzing: $(tail -n 1 "$fuzz_work/records.log")"
echo "message reader fuzzing: $(tail -n 1 "$fuzz_work/messages.log")"

echo "the web page: played in Chromium against the headless runner"
(cd tests/web && QUILLMERE_TOOL=build/debug/quillmere-tool npm test --silent)

# Most tests spend their time waiting on a terminal or a socket, so twice as
# many run at once as there are cores.
cd build/debug
ctest --output-on-failure -j 4
