#!/usr/bin/env bash
# The balance lab as a designer uses it: many seeds at once, the same runs fanned out with
# GNU parallel and combined, what-if tables, and two runs compared.
# Usage: sim_lab_test.sh PATH/TO/pawlor-tools PATH/TO/pawlor
set -u
tools="$1"
game="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
run() {  # run CODE ARGS...: the tool's exit code must be CODE
    local want="$1"
    shift
    "$tools" "$@" >"$work/out" 2>"$work/err"
    local got=$?
    [[ "$got" == "$want" ]] || fail "$* exited $got, not $want: $(cat "$work/err")"
}
common=(--hours 0.2 --skip-tutorial)

# Three seeds at once are, seed for seed, the three runs alone.
run 0 sim "${common[@]}" --seeds 3-5 --jobs 2 --keep "$work/keep" --csv "$work/all.csv" --svg "$work/all.svg"
cp "$work/out" "$work/seeds.txt"
for k in 3 4 5; do
    run 0 sim "${common[@]}" --seed "$k" --csv "$work/alone$k.csv"
    cmp -s "$work/alone$k.csv" "$work/keep/$k.csv" || fail "seed $k of --seeds differs from its run alone"
done
grep -q "^sim: 3 runs combined" "$work/seeds.txt" || fail "no combined summary: $(cat "$work/seeds.txt")"
grep -q "^room 3 Grooming Area: reached by 3 of 3 runs, opened at p10 " "$work/seeds.txt" || fail "no room 3 spread"
head -1 "$work/all.csv" | grep -q "^minute,seconds,runs,coins_p10,coins_p50,coins_p90,coins_earned_p10," || fail "bad header"
[[ $(wc -l <"$work/all.csv") == 14 ]] || fail "expected minutes 0 … 12 under the header"
awk -F, 'NR > 1 && !($4 <= $5 && $5 <= $6 && $3 == 3) { bad = 1 } END { exit bad }' "$work/all.csv" ||
    fail "percentiles out of order or runs missing"
grep -q "<polygon" "$work/all.svg" || fail "the combined chart has no shaded bands"
if command -v xmllint >/dev/null; then xmllint --noout "$work/all.svg" || fail "the combined chart is not well-formed"; fi
# No progress line when standard error is not a terminal.
[[ ! -s "$work/err" ]] || fail "--seeds wrote on a non-terminal: $(cat "$work/err")"

# The same runs fanned out with GNU parallel, then combined: the same table and summary.
if command -v parallel >/dev/null; then
    mkdir "$work/out-dir"
    parallel --will-cite -j 3 "$tools" sim "${common[@]}" --seed {} --csv "$work/out-dir/{}.csv" ::: 3 4 5 >/dev/null ||
        fail "parallel runs failed"
    run 0 sim combine "$work"/out-dir/*.csv --csv "$work/fanned.csv" --svg "$work/fanned.svg"
    cmp -s "$work/all.csv" "$work/fanned.csv" || fail "combine differs from --seeds"
    cmp -s "$work/seeds.txt" "$work/out" || fail "the combined summaries differ"
else
    fail "GNU parallel is missing (scripts/install-deps.sh installs it)"
fi
run 2 sim combine "$work/all.csv"          # a combined table is not a run
grep -q "all.csv:1:1: expected the table of one run" "$work/err" || fail "combine took a combined table"
printf 'minute,seconds\n' >"$work/wrong.csv"
run 2 sim combine "$work/wrong.csv"
grep -q "wrong.csv:1:" "$work/err" || fail "a foreign table gives no place: $(cat "$work/err")"
# An output that is an input is refused, and the input kept.
cp "$work/keep/3.csv" "$work/three.csv"
run 2 sim combine "$work/three.csv" --csv "$work/three.csv"
cmp -s "$work/keep/3.csv" "$work/three.csv" || fail "combine overwrote its input"
run 2 sim compare "$work/three.csv" "$work/all.csv" --svg "$work/all.csv"
run 2 sim --seeds 5-3
run 2 sim --seeds 1,1
run 2 sim --seeds 1-2 --data-dir "$work/d"

# Every table dumped and loaded back plays the very same game.
mkdir "$work/dumped"
"$tools" tables list | while read -r name count; do "$tools" tables dump "$name" >"$work/dumped/$name.csv"; done
run 0 sim "${common[@]}" --seed 3 --tables "$work/dumped" --csv "$work/dumped.csv"
cmp -s "$work/alone3.csv" "$work/dumped.csv" || fail "the dumped table set changed the game"

# Room 3 at half its price opens earlier.
mkdir "$work/cheap"
"$tools" tables dump MissionTemplate | sed 's/^3,\(.*\),5000$/3,\1,2500/' >"$work/cheap/MissionTemplate.csv"
grep -q '^3,.*,2500$' "$work/cheap/MissionTemplate.csv" || fail "the what-if edit did not apply"
run 0 sim "${common[@]}" --seeds 3-5 --tables "$work/cheap" --csv "$work/cheap.csv"
median() { sed -n "s/^room 3 Grooming Area: .* p50 \([0-9:]*\),.*/\1/p" "$1"; }
before=$(median "$work/seeds.txt")
after=$(median "$work/out")
[[ -n "$before" && -n "$after" && "$after" < "$before" ]] || fail "half price: room 3 at $after, before at $before"

# A malformed table stops the run (and the game) with its line and column.
mkdir "$work/bad"
"$tools" tables dump MissionTemplate | sed 's/^2,1008,1009,/2,1008,oops,/' >"$work/bad/MissionTemplate.csv"
run 2 sim "${common[@]}" --tables "$work/bad"
grep -q "bad/MissionTemplate.csv:3:8: column mission_des: expected a 32-bit integer" "$work/err" ||
    fail "no line and column: $(cat "$work/err")"
run 2 sim "${common[@]}" --seeds 1-2 --tables "$work/bad" --keep "$work/none"
[[ ! -e "$work/none" ]] || fail "runs started on a bad table"
"$game" --headless --tables "$work/bad" --data-dir "$work/game" </dev/null >"$work/out" 2>"$work/err"
[[ $? == 2 ]] || fail "the game started on a bad table"
grep -q "MissionTemplate.csv:3:8:" "$work/err" || fail "the game did not say where: $(cat "$work/err")"

# Two runs side by side.
run 0 sim compare "$work/all.csv" "$work/cheap.csv" --svg "$work/compare.svg"
grep -q "^room 3 Grooming Area: A .*, B .*, B earlier by " "$work/out" || fail "compare: $(cat "$work/out")"
run 0 sim compare "$work/alone3.csv" "$work/all.csv"
grep -q "^compare: A = .*alone3.csv (one run), B = .*all.csv (median of 3 runs)$" "$work/out" || fail "compare: $(cat "$work/out")"
grep -q "stroke-dasharray=\"7,4\"" "$work/compare.svg" || fail "the second run is not dashed"

[[ $failures == 0 ]] || exit 1
echo "sim lab: all checks passed"
