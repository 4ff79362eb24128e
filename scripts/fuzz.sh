#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz and runs each for a bounded time
# (or number of executions), side by side, starting from the seeds in
# tests/fuzz/corpus/<target>/.
# Inputs the fuzzer finds and crash files go to tests/fuzz/out/<target>/ (git-ignored).
# Exits non-zero when any target leaves a crash, leak, timeout or out-of-memory file.
#
#   FUZZ_SECONDS  time per target (default 60)
#   FUZZ_JOBS     parallel workers per target (default: the cores shared out, at least 1),
#                 run as libFuzzer's -fork jobs
#   FUZZ_WORKERS  instead of -fork: this many independent fuzzer processes per target sharing
#                 its corpus folder, each with its share of FUZZ_RUNS and a seed of its own; their
#                 logs are tests/fuzz/out/<target>/worker-<n>.log. A slow target spends much of a
#                 short -fork job re-reading its corpus, so for long runs this goes further.
#   FUZZ_TARGETS  space-separated subset, e.g. "decimal csv" (default: all)
#   FUZZ_RUNS     also stop a target after this many executions (e.g. 10000000)
#   FUZZ_PARALLEL targets running at the same time (default: all); on a shared machine
#                 "FUZZ_PARALLEL=2 FUZZ_JOBS=1 nice -n 19 make fuzz"
#   FUZZ_BUILD    build folder (default build-fuzz)
#   FUZZ_BUILD_JOBS  compile jobs (default: the number of cores)
#   FUZZ_FLAGS    more libFuzzer flags, e.g. "-ignore_crashes=1" with FUZZ_JOBS > 1 to go
#                 on past a known crash
set -uo pipefail
cd "$(dirname "$0")/.."

SECONDS_PER_TARGET="${FUZZ_SECONDS:-60}"
BUILD="${FUZZ_BUILD:-build-fuzz}"
ALL_TARGETS="save_decoder record_json native_message console_line decimal csv tracking_queue collector_request plist_tables iap_message resource_inputs"
TARGETS="${FUZZ_TARGETS:-$ALL_TARGETS}"
OUT="tests/fuzz/out"

count=$(wc -w <<<"$TARGETS")
cores=$(nproc)
PARALLEL="${FUZZ_PARALLEL:-$count}"
[ "$PARALLEL" -ge 1 ] 2>/dev/null || PARALLEL=1
side_by_side=$(( PARALLEL < count ? PARALLEL : count ))
JOBS="${FUZZ_JOBS:-$(( cores / side_by_side > 0 ? cores / side_by_side : 1 ))}"
BUILD_JOBS="${FUZZ_BUILD_JOBS:-$cores}"

CC_BIN="${FUZZ_CC:-clang}"
CXX_BIN="${FUZZ_CXX:-clang++}"
if ! command -v "$CXX_BIN" >/dev/null; then
  echo "fuzz: $CXX_BIN not found (scripts/install-deps.sh installs clang)" >&2
  exit 2
fi

# The code under test is instrumented for coverage and checked by ASan and UBSan; any
# UBSan finding aborts so libFuzzer keeps the input.
SAN="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
if [ ! -f "$BUILD/CMakeCache.txt" ]; then
  cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER="$CC_BIN" -DCMAKE_CXX_COMPILER="$CXX_BIN" -DPAWLOR_FUZZ=ON \
    -DCMAKE_C_FLAGS="$SAN" -DCMAKE_CXX_FLAGS="$SAN" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null || exit 2
fi
# One target at a time, so a module that does not build only costs the targets on it.
built=""
unbuilt=""
for t in $TARGETS; do
  if cmake --build "$BUILD" -j "$BUILD_JOBS" --target "fuzz_$t" >"$BUILD/fuzz_build_$t.log" 2>&1; then
    built="$built $t"
  else
    unbuilt="$unbuilt $t"
    echo "fuzz: fuzz_$t does not build; see $BUILD/fuzz_build_$t.log" >&2
  fi
done
TARGETS="$built"
count=$(wc -w <<<"$TARGETS")

export ASAN_OPTIONS="${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"

run_one() {
  local t="$1" dir="$OUT/$1"
  mkdir -p "$dir/corpus"
  local args=(-max_total_time="$SECONDS_PER_TARGET" -max_len=4096 -timeout=30 -rss_limit_mb=2048
              -artifact_prefix="$dir/" -print_final_stats=1)
  if [ "$JOBS" -gt 1 ]; then args+=(-fork="$JOBS"); fi
  if [ -n "${FUZZ_RUNS:-}" ]; then args+=(-runs="$FUZZ_RUNS"); fi
  # shellcheck disable=SC2206
  args+=(${FUZZ_FLAGS:-})
  if [ -n "${FUZZ_WORKERS:-}" ] && [ "$FUZZ_WORKERS" -gt 1 ] 2>/dev/null; then
    # Independent workers: drop the -fork and -runs given above, share the runs out.
    local plain=() a
    for a in "${args[@]}"; do case "$a" in -fork=*|-runs=*) ;; *) plain+=("$a") ;; esac; done
    if [ -n "${FUZZ_RUNS:-}" ]; then plain+=(-runs=$(( (FUZZ_RUNS + FUZZ_WORKERS - 1) / FUZZ_WORKERS ))); fi
    rm -f "$dir"/worker-*.log
    local i base
    base=$(date +%s)
    for i in $(seq 1 "$FUZZ_WORKERS"); do
      "$BUILD/fuzz/fuzz_$t" "${plain[@]}" -seed=$((base + i)) "$dir/corpus" "tests/fuzz/corpus/$t" \
        >"$dir/worker-$i.log" 2>&1 &
    done
    wait
    cat "$dir"/worker-*.log >"$dir/fuzz.log"
    return
  fi
  "$BUILD/fuzz/fuzz_$t" "${args[@]}" "$dir/corpus" "tests/fuzz/corpus/$t" >"$dir/fuzz.log" 2>&1
}

echo "fuzz: $count target(s), ${SECONDS_PER_TARGET}s${FUZZ_RUNS:+ or $FUZZ_RUNS executions} each," \
     "$PARALLEL at a time, ${FUZZ_WORKERS:-$JOBS} worker(s) each; logs in $OUT/<target>/fuzz.log"
start=$(date +%s)
running=0
for t in $TARGETS; do
  if [ "$running" -ge "$PARALLEL" ]; then
    wait -n
    running=$((running - 1))
  fi
  ( s=$(date +%s); run_one "$t"; echo "$(( $(date +%s) - s ))" >"$OUT/$t/seconds" ) &
  running=$((running + 1))
done
wait

# Executions: the final statistics in single-process mode, the last status line with -fork.
executions() {
  local log="$1" n
  n=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$log" | awk '{s += $2} END {if (NR) print s}')
  if [ -z "$n" ]; then n=$(grep -o '^#[0-9]*' "$log" | tail -1 | tr -d '#'); fi
  echo "${n:-0}"
}

status=0
if [ -n "$unbuilt" ]; then status=1; fi
printf '%-20s %14s %9s  %s\n' target executions seconds findings
for t in $TARGETS; do
  dir="$OUT/$t"
  findings=$(find "$dir" -maxdepth 1 -type f \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' \
    -o -name 'oom-*' -o -name 'slow-unit-*' \) -newermt "@$start" 2>/dev/null | grep -v slow-unit | sort)
  if [ -n "$findings" ]; then
    status=1
    printf '%-20s %14s %9s  %s\n' "$t" "$(executions "$dir/fuzz.log")" "$(cat "$dir/seconds" 2>/dev/null)" "$(echo $findings)"
  else
    printf '%-20s %14s %9s  none\n' "$t" "$(executions "$dir/fuzz.log")" "$(cat "$dir/seconds" 2>/dev/null)"
  fi
done
for t in $unbuilt; do printf '%-20s %14s %9s  %s\n' "$t" - - "does not build"; done
if [ "$status" -ne 0 ]; then
  echo "fuzz: findings above; replay one with $BUILD/fuzz/fuzz_<target> FILE, then save it under tests/fuzz_regressions/inputs/<target>/" >&2
fi
exit "$status"
