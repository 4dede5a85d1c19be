#!/usr/bin/env bash
# Runs every fuzz target for SECONDS on a scratch copy of its seed corpus
# (fuzz/corpus/<target>/), JOBS targets at a time, then replays the corpus
# each grew once with leak checking on (too slow while fuzzing). Prints the
# runs each target made. Fails on a crash, sanitizer report or leak; the
# input that caused it is kept in fuzz-artifacts/ for a test case.
#
# usage: fuzz/run.sh BUILD_FOLDER_OF_THE_TARGETS [SECONDS] [JOBS]
set -euo pipefail
bin="$1"
seconds="${2:-60}"
jobs="${3:-1}"
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
artifacts="$PWD/fuzz-artifacts"
mkdir -p "$artifacts"
trap 'rm -rf "$work"' EXIT

export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$here/../scripts/lsan.supp:print_suppressions=0"

# Fuzzes one target; its report goes to $work/<name>.result.
fuzz_one() {
  local fuzzer="$1" name corpus log runs
  name="$(basename "$fuzzer" _fuzzer)"
  corpus="$work/$name"
  log="$work/$name.log"
  mkdir -p "$corpus"
  cp -r "$here/corpus/$name/." "$corpus/" 2>/dev/null || true
  if ! ASAN_OPTIONS="halt_on_error=1:detect_leaks=0" "$fuzzer" -max_total_time="$seconds" -timeout=10 \
      -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1 -artifact_prefix="$artifacts/$name-" \
      "$corpus" >"$log" 2>&1; then
    tail -n 60 "$log"
    echo "fuzz: $name FAILED (input kept in $artifacts)" >"$work/$name.result"
    return 1
  fi
  runs="$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo 0)"
  if ! ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:fast_unwind_on_malloc=0:malloc_context_size=16" "$fuzzer" -runs=0 "$corpus" >"$log.replay" 2>&1; then
    tail -n 60 "$log.replay"
    echo "fuzz: $name leaked while replaying its corpus" >"$work/$name.result"
    return 1
  fi
  echo "fuzz: $name: $runs runs in ${seconds}s, corpus $(ls "$corpus" | wc -l) inputs, no crash, no leak" \
    >"$work/$name.result"
  echo "$runs" >"$work/$name.runs"
}

failed=0
running=0
for fuzzer in "$bin"/*_fuzzer; do
  if [ "$running" -ge "$jobs" ]; then
    wait -n || failed=1
    running=$((running - 1))
  fi
  fuzz_one "$fuzzer" &
  running=$((running + 1))
done
while [ "$running" -gt 0 ]; do
  wait -n || failed=1
  running=$((running - 1))
done

cat "$work"/*.result
total=0
for r in "$work"/*.runs; do
  [ -f "$r" ] && total=$((total + $(cat "$r")))
done
if [ "$failed" -ne 0 ]; then
  echo "fuzz: FAILED" >&2
  exit 1
fi
echo "fuzz: all targets passed, $total runs in total"
