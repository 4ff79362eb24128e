#!/usr/bin/env bash
# The game opens its portrait window under Xvfb, draws frames, and quits cleanly, saving,
# when it gets SIGTERM.
set -u
pawlor="$1"
# Under the sanitizers the window stack (D-Bus, X drivers) keeps allocations for the life of
# the process; leaks of our own code are caught by the other tests.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
xvfb-run -a -s "-screen 0 1080x1920x24" "$pawlor" --data-dir "$dir/data" >"$dir/out.log" 2>&1 &
runner=$!
# Wait for the first frame (the log says so), at most 20 s.
for _ in $(seq 200); do
  grep -q "first frame drawn" "$dir/data/pawlor.log" 2>/dev/null && break
  sleep 0.1
done
if ! grep -q "first frame drawn" "$dir/data/pawlor.log" 2>/dev/null; then
  echo "no frame was drawn"; cat "$dir/out.log"; kill "$runner" 2>/dev/null; exit 1
fi
sleep 1
game=$(pgrep -f -- "--data-dir $dir/data" | while read -r p; do [ "$(cat /proc/$p/comm)" = pawlor ] && echo "$p"; done | head -1)
if [ -z "$game" ]; then echo "the game is not running"; cat "$dir/out.log"; exit 1; fi
kill -TERM "$game"
wait "$runner"
code=$?
if [ "$code" -ne 0 ]; then echo "exit code $code"; cat "$dir/out.log"; exit 1; fi
grep -q "quit: saved" "$dir/data/pawlor.log" || { echo "the game did not save on SIGTERM"; cat "$dir/data/pawlor.log"; exit 1; }
echo "window smoke test passed"
