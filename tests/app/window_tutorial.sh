#!/usr/bin/env bash
# window_tutorial.sh PAWLOR
# A new player's first seconds in the real window under Xvfb: the greeting step holds the
# game; Esc during a step closes no panel under it and asks whether to leave, and that
# question answers clicks over the step's mask; Next walks on, and the next step comes with
# the first customer. Leave quits, saving.
set -u
pawlor="$1"
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
export LP_NUM_THREADS="${LP_NUM_THREADS:-2}"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; [ -f "$dir/data/pawlor.log" ] && tail -40 "$dir/data/pawlor.log"; exit 1; }

cat >"$dir/session.txt" <<'EOF2'
wait 2
expect open UIGameGuidePanel
key esc
wait 0.5
expect open UIGameGuidePanel
expect open UIQuitDialogPanel
click UIQuitDialogPanel/Card/BtnStay
wait 0.4
expect closed UIQuitDialogPanel
expect open UIGameGuidePanel
click UIGameGuidePanel/BtnNext
wait 0.8
expect open UIGameGuidePanel
click UIGameGuidePanel/BtnNext
wait 3
expect open UIGameGuidePanel
key esc
wait 0.4
click UIQuitDialogPanel/Card/BtnLeave
EOF2

PAWLOR_LANGUAGE=english timeout 120 xvfb-run -a -s "-screen 0 1280x2048x24" "$pawlor" --data-dir "$dir/data" \
  --input-script "$dir/session.txt" >"$dir/out.log" 2>&1
code=$?
[ "$code" -eq 0 ] || { cat "$dir/out.log"; fail "the session ended with status $code"; }
grep -q "input script: finished, 0 failed" "$dir/data/pawlor.log" || fail "the input script did not finish cleanly"
if grep -q "\[error\]" "$dir/data/pawlor.log"; then fail "errors in the log: $(grep "\[error\]" "$dir/data/pawlor.log" | head -5)"; fi
grep -q "quit: saved" "$dir/data/pawlor.log" || fail "the game did not save on quit"
grep -q "打开了引导：3" "$dir/data/pawlor.log" || fail "the first customer's step did not open"
echo "window tutorial session passed"
