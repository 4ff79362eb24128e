#!/usr/bin/env bash
# Runs the number tools of pawlor-tools as a player would and checks output and exit code.
# Usage: tools_test.sh PATH/TO/pawlor-tools
set -u
tools="$1"
failures=0

# check EXPECTED_RC EXPECTED_STDOUT EXPECTED_STDERR_PART ARGS...  (standard input from $input)
input=""
check() {
    local rc_want="$1" out_want="$2" err_want="$3"
    shift 3
    local out err rc
    err_file=$(mktemp)
    out=$(printf '%s' "$input" | "$tools" "$@" 2>"$err_file")
    rc=$?
    err=$(cat "$err_file")
    rm -f "$err_file"
    if [[ "$rc" != "$rc_want" || "$out" != "$out_want" || "$err" != *"$err_want"* ]]; then
        echo "FAIL: $* (stdin: ${input:0:60})"
        echo "  exit $rc (want $rc_want)"
        echo "  stdout: $out"
        echo "  want:   $out_want"
        echo "  stderr: $err (want to contain: $err_want)"
        failures=$((failures + 1))
    fi
}

# calc: results exactly as BigDecimal writes them
check 0 "3.50" "" calc 1.50 + 2
check 0 "-2" "" calc -5 + 3
check 0 "-0.05" "" calc 0.01 - 0.06
check 0 "-8" "" calc -5 - 3
check 0 "3.3750" "" calc 1.5 x 2.25
check 0 "-0" "" calc -1 '*' 0
check 0 "0.1250" "" calc -.5 x -0.25
check 0 "3.33" "" calc 10 / 3
check 0 "-0.33" "" calc -1 / 3
check 0 "false" "" calc 3.0 '<' 3
check 0 "true" "" calc 2 '>' 1.99
check 0 "false" "" calc 2.00 == 2
check 0 "true" "" calc 2.00 '!=' 2
check 0 "100000000000000000000000000000000000000000" "" calc 99999999999999999999999999999999999999999 + 1
check 1 "" "DivideByZeroError" calc 1 / 0
check 1 "" "DivideByZeroError" calc 1 / -0.0
check 2 "" "malformed decimal text \"1,5\"" calc 1,5 + 1
check 2 "" "malformed decimal text \"\"" calc "" + 1
check 2 "" "malformed decimal text \"abc\"" calc abc == abc
check 2 "" "unknown operator \"%\"" calc 1 % 2
check 2 "" "expects A OP B" calc 1 +
check 2 "" "expects A OP B" calc 1 + 2 3

# calc --batch: one result per line, in order; stops at the first bad line
input=$'1 + 2\n3 x 4\n\t5  /  2 \r\n-0.01 - 0.06\n7 != 7\n2 < 10'
check 0 $'3\n12\n2.50\n-0.07\nfalse\ntrue' "" calc --batch
input=$'1 + 2\n3 / 0\n4 + 4\n'
check 1 "3" "line 2: DivideByZeroError" calc --batch
input=$'1 + 2\n4 + 4\n1 + 2.5.1\n'
check 2 $'3\n8' "line 3: malformed decimal text \"2.5.1\"" calc --batch
input=$'1 + 2\n\n'
check 2 "3" "line 2: expected \"A OP B\"" calc --batch
input=$'1 ^ 2'
check 2 "" "line 1: unknown operator \"^\"" calc --batch
input=""
check 0 "" "" calc --batch
check 2 "" "takes no arguments" calc --batch 1 + 2

# units
check 0 "1.23k" "" units convert 1234
check 0 "15.00b" "" units convert 1.5E+10
check 0 "3.14" "" units display 3.14159
check 0 "-1.23m" "" units display -1234567
check 0 "700" "" units integer 700.0
check 0 "1.23k" "" units integer 1234.5
check 0 "0.000025" "" units sci 2.5E-05
check 0 "1234568000000" "" units sci 1.234568E+12
check 0 "1.23e90" "" units convert "123$(printf '%088d' 0)"
check 2 "" "not a decimal number" units sci 1.5E+
check 2 "" "not a decimal number" units convert 12a
check 2 "" "unknown mode" units round 1
check 2 "" "expects MODE TEXT" units convert

# float
check 0 "2500000000000" "" float fixed 2.5e12
check 0 "1234568" "" float fixed 1234567.8
check 0 "0.1" "" float fixed 0.1
check 0 "-0.5" "" float fixed -.5
check 0 "1.5E+07" "" float short 1.5e7
check 0 "2.5E-05" "" float short 0.000025
check 0 "123.4567" "" float short 123.4567
check 0 "0" "" float short nan
check 2 "" "not a number in float range" float fixed 1e50
check 2 "" "not a number in float range" float fixed 1,5
check 2 "" "unknown mode" float long 1

# clock
check 0 "01:02:05" "" clock 3725.5
check 0 "99:59:59" "" clock 359999
check 0 "100:00:00" "" clock 360000
check 0 "00:00:00" "" clock -5
check 2 "" "expects SECONDS" clock 1:00
check 2 "" "expects SECONDS" clock

if ((failures > 0)); then
    echo "$failures tool check(s) failed"
    exit 1
fi
echo "all tool checks passed"
