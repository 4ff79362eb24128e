#!/usr/bin/env bash
# Runs every GoogleTest program of a build folder once in a shuffled order, three times
# over, so a test that leans on state another test left behind fails here (ctest runs each
# case in a process of its own and cannot see it). The seed is printed; a failure replays
# with the command printed beside it.
#
#   scripts/test-shuffle.sh [BUILD]      (default build)
#   SHUFFLE_SEED     the first seed (default: a random one in 1..99999); each repeat
#                    uses the next one, as GoogleTest does
#   SHUFFLE_REPEAT   passes over each program (default 3)
#   SHUFFLE_JOBS     programs run side by side (default: the number of cores)
#   SHUFFLE_FILTER   a --gtest_filter for every program (default: all tests)
set -uo pipefail
cd "$(dirname "$0")/.."

BUILD="${1:-build}"
SEED="${SHUFFLE_SEED:-$(( RANDOM % 99999 + 1 ))}"
REPEAT="${SHUFFLE_REPEAT:-3}"
JOBS="${SHUFFLE_JOBS:-$(nproc)}"
FILTER="${SHUFFLE_FILTER:-*}"

programs=()
[ -d "$BUILD/tests" ] && BUILD=$(cd "$BUILD" && pwd)
for p in "$BUILD"/tests/test_*; do
    [ -x "$p" ] && [ -f "$p" ] && programs+=("$p")
done
if [ "${#programs[@]}" -eq 0 ]; then
    echo "test-shuffle: no test programs in $BUILD/tests (build first)" >&2
    exit 2
fi

logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
echo "test-shuffle: ${#programs[@]} programs, seed $SEED, $REPEAT passes each"

# Each program runs in a scratch folder of its own: files a test writes to the working
# folder stay out of the build tree and out of the other programs' way.
run_one() {
    local program="$1" name
    name=$(basename "$program")
    mkdir -p "$logs/$name.cwd"
    (cd "$logs/$name.cwd" && timeout 1800 "$program" --gtest_shuffle --gtest_repeat="$REPEAT" \
        --gtest_random_seed="$SEED" --gtest_filter="$FILTER" --gtest_brief=1) >"$logs/$name.log" 2>&1
    echo $? >"$logs/$name.rc"
}
export -f run_one
export logs REPEAT SEED FILTER
printf '%s\n' "${programs[@]}" | xargs -P "$JOBS" -I{} bash -c 'run_one "$1"' _ {}

failed=0
for program in "${programs[@]}"; do
    name=$(basename "$program")
    rc=$(cat "$logs/$name.rc" 2>/dev/null || echo 1)
    if [ "$rc" -eq 0 ]; then
        echo "  ok    $name"
        continue
    fi
    failed=$((failed + 1))
    echo "  FAIL  $name (exit $rc); replay: $program --gtest_shuffle --gtest_repeat=$REPEAT --gtest_random_seed=$SEED"
    grep -E '^\[  FAILED  \]|Randomizing|Repeating all tests|Failure|Expected|Which is|Value of|Actual|Sanitizer|runtime error' \
        "$logs/$name.log" | head -60 | sed 's/^/        /'
done
if [ "$failed" -ne 0 ]; then
    echo "test-shuffle: $failed of ${#programs[@]} programs failed (seed $SEED)" >&2
    exit 1
fi
echo "test-shuffle: all ${#programs[@]} programs passed (seed $SEED)"
