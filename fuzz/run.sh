#!/usr/bin/env bash
# Runs every fuzz target for SECONDS on a scratch copy of its seed corpus
# (fuzz/corpus/<target>/), then replays the corpus it grew once with leak
# checking on (too slow while fuzzing). Prints the runs each target made.
# Fails on the first crash, sanitizer report or leak; the input that caused
# it is kept in fuzz-artifacts/ for a test case.
#
# usage: fuzz/run.sh BUILD_FOLDER_OF_THE_TARGETS [SECONDS]
set -euo pipefail
bin="$1"
seconds="${2:-60}"
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
artifacts="$PWD/fuzz-artifacts"
mkdir -p "$artifacts"
trap 'rm -rf "$work"' EXIT

export ASAN_OPTIONS="halt_on_error=1:detect_leaks=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$here/../scripts/lsan.supp:print_suppressions=0"

total=0
for fuzzer in "$bin"/*_fuzzer; do
  name="$(basename "$fuzzer" _fuzzer)"
  corpus="$work/$name"
  mkdir -p "$corpus"
  cp -r "$here/corpus/$name/." "$corpus/" 2>/dev/null || true
  dict=()
  [ -f "$here/dict/$name.dict" ] && dict=(-dict="$here/dict/$name.dict")
  log="$work/$name.log"
  if ! "$fuzzer" "${dict[@]}" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
      -print_final_stats=1 -artifact_prefix="$artifacts/$name-" "$corpus" >"$log" 2>&1; then
    tail -n 60 "$log"
    echo "fuzz: $name FAILED (input kept in $artifacts)" >&2
    exit 1
  fi
  runs="$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo 0)"
  # Leak checking on the corpus it grew.
  if ! ASAN_OPTIONS="halt_on_error=1:detect_leaks=1" "$fuzzer" -runs=0 "$corpus" >"$log.replay" 2>&1; then
    tail -n 60 "$log.replay"
    echo "fuzz: $name leaked while replaying its corpus" >&2
    exit 1
  fi
  echo "fuzz: $name: $runs runs in ${seconds}s, corpus $(ls "$corpus" | wc -l) inputs, no crash, no leak"
  total=$((total + runs))
done
echo "fuzz: all targets passed, $total runs in total"
