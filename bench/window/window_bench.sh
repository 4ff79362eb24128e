#!/usr/bin/env bash
# window_bench.sh PAWLOR PAWLOR_TOOLS
# The game in its real window under Xvfb, on a busy shop (every room built, six stations
# each, the strongest promotion bringing customers):
#   start-up   launch to the first drawn frame, median of RUNS launches (goal: 300 ms) — as
#              the game logs it (from program load) and as seen from outside (from exec
#              until the log line appears, polled every 5 ms, so up to 5 ms late)
#   memory     resident memory of the game process while a player plays for SESSION
#              seconds: peak (VmHWM) and at the end (goal: under 200 MB)
# RUNS (default 7) and SESSION (default 30) come from the environment. The renderer is the
# one the game picks (under Xvfb: Mesa's software GL, whose start costs about 100 ms; with
# SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 SDL's software renderer).
set -u
pawlor="$1"
tools="$2"
runs="${RUNS:-7}"
session="${SESSION:-30}"
dir=$(mktemp -d)
xvfb=""
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  rm -rf "$dir"
}
trap cleanup EXIT

# Our own X server, started once, so its start-up is not counted.
display=""
for n in $(seq 90 130); do
  [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
  Xvfb ":$n" -screen 0 1280x2048x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
  if [ -e "/tmp/.X11-unix/X$n" ]; then display=":$n"; break; fi
  kill "$xvfb" 2>/dev/null
  xvfb=""
done
[ -n "$display" ] || { echo "no X display could be started"; exit 1; }
export DISPLAY="$display"

# The busy save: built with the console, then its rooms raised in the record.
data="$dir/busy"
"$pawlor" --headless --data-dir "$data" --seed 5 >/dev/null 2>&1 <<'EOF'
tutorial skip
lang en
grant coins 900000000000
quit
EOF
"$tools" save export --data-dir "$data" | "$tools" save decode >"$dir/record.json" || { echo "cannot read the save"; exit 1; }
python3 - "$dir/record.json" <<'EOF'
import json, sys
path = sys.argv[1]
record = json.load(open(path))
record["roomDatas"] = [{"id": str(i), "main_price_lv": 10, "main_carrierNum_lv": 3 if i == 1 else 6,
                        "main_speed_lv": 5} for i in range(1, 6)]
record["curMissionId"] = 5
record["maxMissionId"] = 5
# The strongest promotion, for hours: customers arrive twice as often as without one.
record["visitorRateId"] = 4
record["visitorBuffAllTime"] = 14400
open(path, "w").write(json.dumps(record, separators=(",", ":"), ensure_ascii=False))
EOF
"$tools" save encode <"$dir/record.json" >"$dir/record.b64" && "$tools" save import --data-dir "$data" "$dir/record.b64" >/dev/null ||
  { echo "cannot write the busy save"; exit 1; }
# Let the shop fill once, so every launch below starts on a full shop.
customers=$(printf 'advance 180\nstate\nquit\n' | "$pawlor" --headless --data-dir "$data" 2>/dev/null |
  sed -n 's/.*"customers":\([0-9]*\).*/\1/p' | head -1)
echo "busy shop: 5 rooms of 6 stations, the strongest promotion, ${customers:-?} customers in the shop"

median() { sort -n | awk '{a[NR]=$1} END {if (NR) print a[int((NR+1)/2)]; else print "?"}'; }

# Start-up.
printf 'wait 0.3\nquit\n' >"$dir/short.txt"
: >"$dir/inside.txt"
: >"$dir/outside.txt"
for i in $(seq "$runs"); do
  rm -f "$data/pawlor.log"
  start=$(date +%s%N)
  "$pawlor" --data-dir "$data" --input-script "$dir/short.txt" >/dev/null 2>&1 &
  game=$!
  seen=""
  for _ in $(seq 2000); do
    if grep -q "first frame drawn" "$data/pawlor.log" 2>/dev/null; then seen=$(date +%s%N); break; fi
    sleep 0.005
  done
  wait "$game"
  [ -n "$seen" ] || { echo "launch $i drew no frame"; exit 1; }
  echo $(((seen - start) / 1000000)) >>"$dir/outside.txt"
  sed -n 's/.*first frame drawn \([0-9]*\) ms after launch.*/\1/p' "$data/pawlor.log" | head -1 >>"$dir/inside.txt"
done
echo "start-up to the first drawn frame, median of $runs: $(median <"$dir/inside.txt") ms as logged," \
  "$(median <"$dir/outside.txt") ms from exec (goal 300 ms)"
echo "  logged: $(tr '\n' ' ' <"$dir/inside.txt")"
echo "  from exec: $(tr '\n' ' ' <"$dir/outside.txt")"

# Memory while playing: panels, the album scrolled, the camera dragged, upgrades bought.
{
  echo "wait 1"
  end=$((session / 10))
  [ "$end" -ge 1 ] || end=1
  for _ in $(seq "$end"); do
    cat <<'EOF'
click UIMainPanel/BtnGrowUp
wait 0.5
click UIGrowUpPanel/Bottom/Div/Price_BtnUp
wait 0.3
click UIGrowUpPanel/Change/BtnNext
wait 0.3
key esc
wait 0.3
click UIMainPanel/BtnCard
wait 0.5
wheel 768 1500 -8
wait 1
wheel 768 1500 8
wait 0.5
key esc
wait 0.3
click UIMainPanel/BtnManager
wait 0.5
key esc
wait 0.3
drag 900 1700 500 1300 0.15
wait 0.5
drag 500 1300 900 1700 0.15
wait 4.5
EOF
  done
  echo "quit"
} >"$dir/session.txt"
rm -f "$data/pawlor.log"
"$pawlor" --data-dir "$data" --input-script "$dir/session.txt" >/dev/null 2>&1 &
game=$!
peak=0
last=0
while kill -0 "$game" 2>/dev/null; do
  hwm=$(awk '/^VmHWM/ {print $2}' "/proc/$game/status" 2>/dev/null)
  rss=$(awk '/^VmRSS/ {print $2}' "/proc/$game/status" 2>/dev/null)
  [ -n "$hwm" ] && [ "$hwm" -gt "$peak" ] && peak=$hwm
  [ -n "$rss" ] && last=$rss
  sleep 0.2
done
wait "$game"
code=$?
failed=$(grep -c "\[error\] input script" "$data/pawlor.log" 2>/dev/null)
echo "resident memory over a ${session} s session on a busy shop: peak $((peak / 1024)) MB, at the end" \
  "$((last / 1024)) MB (goal under 200 MB); exit status $code, ${failed:-0} failed step(s)"
grep -m1 "renderer:" "$data/pawlor.log" || true
