#!/usr/bin/env bash
# Compares `pawlor-tools calc --batch` with Python 3's decimal module on the same input:
# many lines of additions, subtractions, multiplications and comparisons of 20-digit
# integer coin amounts. Checks that both print the same results and reports both times.
#
# Usage: scripts/calc-speed-vs-python.sh [PATH/TO/pawlor-tools] [LINES]
#   defaults: build/pawlor-tools, 300000 lines (PAWLOR_TOOLS may also name the tool)
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
tools="${1:-${PAWLOR_TOOLS:-$here/../build/pawlor-tools}}"
lines="${2:-300000}"
if [[ ! -x "$tools" ]]; then
    echo "calc-speed-vs-python: no pawlor-tools at $tools (build it or pass its path)" >&2
    exit 2
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

python3 - "$lines" >"$work/input.txt" <<'PY'
import random, sys
random.seed(20261223)
count = int(sys.argv[1])
ops = ["+", "-", "x", "<", ">"]
lo, hi = 10 ** 19, 10 ** 20 - 1
out = []
for i in range(count):
    out.append(f"{random.randint(lo, hi)} {ops[i % len(ops)]} {random.randint(lo, hi)}")
out.append("")
sys.stdout.write("\n".join(out))
PY

now() { date +%s%N; }

start=$(now)
"$tools" calc --batch <"$work/input.txt" >"$work/tools.txt"
tools_ns=$(( $(now) - start ))

start=$(now)
python3 "$here/calc_speed_python.py" <"$work/input.txt" >"$work/python.txt"
python_ns=$(( $(now) - start ))

if ! cmp -s "$work/tools.txt" "$work/python.txt"; then
    echo "calc-speed-vs-python: the outputs differ:" >&2
    diff "$work/tools.txt" "$work/python.txt" | head -5 >&2
    exit 1
fi

python3 - "$lines" "$tools_ns" "$python_ns" <<'PY'
import sys
lines, tools_ns, python_ns = int(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3])
print(f"lines:          {lines} (outputs agree)")
print(f"pawlor-tools:   {tools_ns / 1e9:.3f} s")
print(f"python decimal: {python_ns / 1e9:.3f} s")
print(f"ratio:          {python_ns / tools_ns:.1f}x faster")
PY
