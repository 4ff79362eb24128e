#!/usr/bin/env bash
# Runs `pawlor-tools sim` as a designer would: short games with a seed, the table and the
# chart it writes, the two policies, and the answers to wrong options.
# Usage: sim_tool_test.sh PATH/TO/pawlor-tools
set -u
tools="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

expect_exit() {  # expect_exit CODE ARGS...
    local want="$1"
    shift
    "$tools" sim "$@" >"$work/out" 2>"$work/err"
    local got=$?
    [[ "$got" == "$want" ]] || fail "sim $* exited $got, not $want: $(cat "$work/err")"
}

# Six game minutes, twice with the same seed: the same table to the byte.
expect_exit 0 --hours 0.1 --seed 5 --skip-tutorial --csv "$work/a.csv" --svg "$work/a.svg"
grep -q "^room 1 Reception Area: open from the start$" "$work/out" || fail "summary lacks room 1: $(cat "$work/out")"
grep -q "^coins at the end: " "$work/out" || fail "summary lacks the coins: $(cat "$work/out")"
expect_exit 0 --hours 0.1 --seed 5 --skip-tutorial --csv "$work/b.csv"
cmp -s "$work/a.csv" "$work/b.csv" || fail "two runs with seed 5 wrote different tables"

# One row per game minute (0 … 6) under the header, 22 columns each.
[[ $(wc -l <"$work/a.csv") == 8 ]] || fail "expected 8 lines, got $(wc -l <"$work/a.csv")"
head -1 "$work/a.csv" | grep -q "^minute,seconds,coins,income_per_sec,room1_price_lv," || fail "bad header"
awk -F, 'NR > 1 && NF != 22 { bad = 1 } END { exit bad }' "$work/a.csv" || fail "a row without 22 fields"
awk -F, 'NR == 2 && ($1 != 0 || $3 != 700) { bad = 1 } NR == 8 && $1 != 6 { bad = 1 } END { exit bad }' "$work/a.csv" ||
    fail "the first row is not the fresh shop at minute 0 or the last not minute 6"
# The greedy bot spends: the reception's price level rises.
awk -F, 'END { exit !($5 > 1) }' "$work/a.csv" || fail "greedy bought no price level"

grep -q "^<svg " "$work/a.svg" && grep -q "<polyline" "$work/a.svg" || fail "the chart is not an SVG with lines"
if command -v xmllint >/dev/null; then xmllint --noout "$work/a.svg" || fail "the chart is not well-formed XML"; fi

# Another seed is another game; the idle bot buys nothing in its own data dir.
expect_exit 0 --hours 0.1 --seed 6 --skip-tutorial --csv "$work/c.csv"
cmp -s "$work/a.csv" "$work/c.csv" && fail "seeds 5 and 6 gave the same table"
expect_exit 0 --hours 0.05 --policy idle --skip-tutorial --data-dir "$work/data" --csv "$work/idle.csv"
awk -F, 'NR > 1 && ($5 != 1 || $8 != 1 || $20 != 2) { bad = 1 } END { exit bad }' "$work/idle.csv" ||
    fail "the idle bot bought something"
[[ -f "$work/data/pawlor.db" ]] || fail "--data-dir was not used for the store"
# Without the shortcut the bot starts as a new player does.
expect_exit 0 --hours 0.02 --seed 5

# Interrupted, a long run keeps what was played and leaves no temporary data dir behind.
mkdir -p "$work/tmp"
TMPDIR="$work/tmp" "$tools" sim --hours 24 --skip-tutorial --csv "$work/cut.csv" >"$work/out" 2>"$work/err" &
sim_pid=$!
sleep 1
kill -INT "$sim_pid"
wait "$sim_pid"
code=$?
[[ "$code" == 1 ]] || fail "an interrupted run exited $code, not 1"
grep -q "^interrupted after " "$work/out" || fail "the summary does not tell the interruption: $(cat "$work/out")"
[[ $(wc -l <"$work/cut.csv") -ge 2 ]] || fail "an interrupted run wrote no table"
[[ -z "$(ls -A "$work/tmp")" ]] || fail "an interrupted run left $(ls "$work/tmp")"

# Wrong options: exit 2, nothing simulated.
expect_exit 2 --hours 0
expect_exit 2 --hours -1
expect_exit 2 --hours abc
expect_exit 2 --hours 100000
expect_exit 2 --frame-dt 0
expect_exit 2 --frame-dt 2
expect_exit 2 --policy lazy
expect_exit 2 --seed -1
expect_exit 2 --hours 0.01 --csv "$work/no/such/dir/x.csv"
expect_exit 2 --unknown-option

"$tools" sim --help >"$work/help" 2>&1
grep -q -- "--policy" "$work/help" && grep -q -- "--skip-tutorial" "$work/help" || fail "--help does not list the options"

[[ $failures == 0 ]] || exit 1
echo "sim tool: all checks passed"
