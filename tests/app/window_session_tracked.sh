#!/usr/bin/env bash
# window_session_tracked.sh PAWLOR PAWLOR_TOOLS
# A player's session in the real window under Xvfb, reported to `pawlor-tools collector` on
# loopback: the window minimised and restored, then hidden and shown. Each time out of sight
# closes the session ("background", "sessionRecord") and each return opens the next
# ("login"), once per change however many reports the window system sends, and the new
# window's own shown-hidden-shown is no pause. The channel's outside trackers hear each
# return too: the ad-revenue tracker on its channel, the social tracker elsewhere.
set -u
pawlor="$1"
tools="$2"
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
export LP_NUM_THREADS="${LP_NUM_THREADS:-2}"
dir=$(mktemp -d)
collector_pid=""
cleanup() {
  [ -n "$collector_pid" ] && kill "$collector_pid" 2>/dev/null
  rm -rf "$dir"
}
trap cleanup EXIT
log=""
fail() { echo "FAIL: $*"; [ -f "$log" ] && tail -40 "$log"; exit 1; }

export PAWLOR_APP_KEY="5a6b7c8d9e0f1a2b"
export PAWLOR_NETWORK="wifi"

# Each pause comes at least a second into its session, so each has a session record.
cat >"$dir/session.txt" <<'EOF2'
wait 2
minimise
wait 1.5
restore
wait 1.5
hide
wait 1.5
show
wait 1.5
expect open UIMainPanel
quit
EOF2

# play CHANNEL: a shop past the tutorial, then the window session; leaves the collector's
# records in $dir/CHANNEL/list and the game's log in $dir/CHANNEL/data/pawlor.log.
play() {
  local work="$dir/$1"
  mkdir -p "$work"
  log="$work/data/pawlor.log"
  "$tools" collector --port 0 --db "$work/collector.db" --stop-after 300 >"$work/collector.out" 2>"$work/collector.err" &
  collector_pid=$!
  local port=""
  for _ in $(seq 100); do
    port=$(sed -n 's/^collector listening on 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$work/collector.out")
    [ -n "$port" ] && break
    sleep 0.05
  done
  [ -n "$port" ] || fail "the collector did not start: $(cat "$work/collector.err")"
  export PAWLOR_TRACKING_URL="http://127.0.0.1:$port" PAWLOR_INSTALL_URL="http://127.0.0.1:$port" PAWLOR_CHANNEL="$1"

  printf 'tutorial skip\nquit\n' | "$pawlor" --headless --data-dir "$work/data" --seed 5 >"$work/prepare.log" 2>&1 ||
    fail "the shop could not be prepared"
  timeout 120 xvfb-run -a -s "-screen 0 1280x2048x24" "$pawlor" --data-dir "$work/data" --input-script "$dir/session.txt" \
    >"$work/out.log" 2>&1
  local code=$?
  [ "$code" -eq 0 ] || { cat "$work/out.log"; fail "$1: the session ended with status $code"; }
  grep -q "input script: finished, 0 failed" "$log" || fail "$1: the input script did not finish cleanly"

  kill -TERM "$collector_pid"
  wait "$collector_pid"
  collector_pid=""
  grep -q " 0 already stored" "$work/collector.out" || fail "$1: a message arrived twice: $(cat "$work/collector.out")"
  "$tools" collector --db "$work/collector.db" --list >"$work/list" || fail "$1: the collector's records cannot be listed"

  local actions
  actions=$(python3 -c '
import json, sys
events = [e for e in map(json.loads, open(sys.argv[1])) if e["kind"] == "event"]
print(" ".join(e["action"] for e in events if e["action"] in ("background", "sessionRecord", "login")))
' "$work/list")
  local expected="background sessionRecord login background sessionRecord login"
  [ "$actions" = "$expected" ] || fail "$1: session events '$actions', expected '$expected'"

  local stored
  stored=$(python3 -c '
import sqlite3, sys, time
db = sqlite3.connect(sys.argv[1])
def value(key):
    row = db.execute("SELECT value FROM kv WHERE key = ?", (key,)).fetchone()
    return str(row[0]) if row else "none"
over = value("SessionOver")
print(value("SessionIndex"), "recent" if over.isdigit() and abs(int(over) - time.time()) < 300 else over)
' "$work/data/pawlor.db")
  # The last pause is stamped; both returns came within a minute, so the index stays.
  [ "$stored" = "0 recent" ] || [ "$stored" = "none recent" ] || fail "$1: SessionIndex and SessionOver: $stored"
}

# How often the window's life (the log after its script began) logged TEXT.
in_window() { sed -n '/input script: /,$p' "$log" | grep -c "$1"; }
play YD_TOUTIAO
[ "$(in_window "Time Since Last App Start")" -eq 2 ] || fail "the ad-revenue tracker did not hear both returns"
play GOOGLE_PLAY
[ "$(in_window "Facebook: app activated")" -eq 2 ] || fail "the social tracker did not hear both returns"
echo "window session tracked passed"
