#!/usr/bin/env bash
# Runs one fuzz target from its seeds: fuzz/run.sh TARGET SECONDS BUILD_DIR
# Prints one line with the number of runs; on a crash, leak, undefined behaviour, an
# input that takes 10 s or a run above 2 GiB it prints the end of the log and fails.
# The failing input is kept as BUILD_DIR/TARGET-crash-... (or -leak-, -timeout-, -oom-).
set -u
target=$1 seconds=$2 build=$3
cd "$(dirname "$0")/.."
corpus=$build/corpus/$target
log=$build/fuzz-$target.log
mkdir -p "$corpus"
# Every input rewrites small files: a memory file system keeps that from the disk.
tmp=${FUZZ_TMPDIR:-}
[ -z "$tmp" ] && { [ -d /dev/shm ] && [ -w /dev/shm ] && tmp=/dev/shm || tmp=$build; }
if TMPDIR=$tmp \
   ASAN_OPTIONS=detect_leaks=1 \
   UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
   "$build/bin/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
     -print_final_stats=1 -artifact_prefix="$build/$target-" "$corpus" "fuzz/corpus/$target" \
     > "$log" 2>&1; then
  echo "fuzz_$target: $(sed -n 's/^stat::number_of_executed_units: *//p' "$log") runs in ${seconds} s, nothing found"
else
  tail -n 40 "$log"
  echo "fuzz_$target: FAILED (log: $log)"
  exit 1
fi
