#!/usr/bin/env bash
# window_placement.sh PAWLOR LAYOUT_COMPARE
# The window's size and place as a player meets them, launch after launch under Xvfb: on a
# 1366 x 768 laptop it opens wholly on the screen with the whole main screen, bottom bar
# included; moved, resized and taken fullscreen with F11 it comes back so; opened on a
# 1920 x 1080 monitor and left where a laptop has no room, it is brought onto the laptop's
# screen; a window.ini that is not the game's is ignored with a log line.
set -u
pawlor="$1"
compare="$2"
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
export LP_NUM_THREADS="${LP_NUM_THREADS:-2}"
dir=$(mktemp -d)
# PAWLOR_KEEP_SHOTS=DIR keeps the screenshots there for a look.
trap '[ -n "${PAWLOR_KEEP_SHOTS:-}" ] && mkdir -p "$PAWLOR_KEEP_SHOTS" && cp "$dir"/*.png "$PAWLOR_KEEP_SHOTS"/; rm -rf "$dir"' EXIT
data="$dir/data"

fail() { echo "FAIL: $*"; [ -f "$data/pawlor.log" ] && tail -30 "$data/pawlor.log"; exit 1; }

# launch SCREEN SCRIPT-TEXT: one launch of the game in a window on a screen of that size.
launch() {
  local screen="$1"
  printf '%s\n' "$2" >"$dir/script.txt"
  : >"$data/pawlor.log"
  local try
  for try in 1 2 3; do
    timeout 120 xvfb-run -a -s "-screen 0 ${screen}x24" "$pawlor" --data-dir "$data" --input-script "$dir/script.txt" \
      >"$dir/out.log" 2>&1 && break
    # Tests started at once may race for the same free display number; that is no fault of ours.
    grep -q "xvfb-run: error" "$dir/out.log" || { cat "$dir/out.log"; fail "the game on a $screen screen ended with an error"; }
    [ "$try" -lt 3 ] || { cat "$dir/out.log"; fail "Xvfb did not start"; }
    sleep 1
  done
  grep -q "input script: finished, 0 failed" "$data/pawlor.log" || fail "a step of the script on $screen failed"
}
logged() { grep -qF -- "$1" "$data/pawlor.log" || fail "the log does not say: $1"; }
size_of() { python3 -c 'import struct,sys; b=open(sys.argv[1],"rb").read(24); print("%dx%d" % struct.unpack(">II", b[16:24]))' "$1"; }
shot_is() { [ "$(size_of "$dir/$1")" = "$2" ] || fail "$1 is $(size_of "$dir/$1"), not $2"; }
kept_is() {
  local got
  got=$(grep -v '^#' "$data/window.ini" | tr -d ' ' | tr '\n' ' ')
  [ "$got" = "$1" ] || fail "window.ini holds '$got', not '$1'"
}

"$pawlor" --headless --data-dir "$data" --seed 3 >"$dir/prepare.log" 2>&1 <<'EOF' || fail "the shop could not be prepared"
tutorial skip
lang en
quit
EOF

# Window systems take their time over a new size or place, the more so on a busy machine:
# the steps after one wait a while.

# A first launch on the laptop: the largest 9:16 window with room for a title bar, and the
# same main screen as at 540 x 960.
launch 1366x768 "wait 1.5
expect windowed
screenshot $dir/laptop_first.png
resize 540 960
wait 2
screenshot $dir/main_540.png
resize 450 700
move 60 40
wait 2
quit"
logged "window: 396x704 at 485,16, fitted to the usable area 1366x768 at 0,0"
shot_is laptop_first.png 396x704
"$compare" "$dir/laptop_first.png" "$dir/main_540.png" --max-cells 0.12 || fail "the first window does not show the whole main screen"
logged "window: size and place kept (450x700)"
kept_is "x=60 y=40 width=450 height=700 fullscreen=0 "

# Back as it was left; F11 goes fullscreen, and fullscreen is kept with the windowed place.
# A bare Xvfb has no window manager to carry out fullscreen on the X side, so only the
# shot's size is checked: the game draws for the whole screen once SDL calls it fullscreen.
launch 1366x768 "wait 1
screenshot $dir/laptop_second.png
key f11
wait 2
expect fullscreen
screenshot $dir/laptop_fullscreen.png
quit"
logged "window: 450x700 at 60,40, as it was left"
shot_is laptop_second.png 450x700
shot_is laptop_fullscreen.png 1366x768
kept_is "x=60 y=40 width=450 height=700 fullscreen=1 "

launch 1366x768 "wait 1
expect fullscreen
key f11
wait 2
expect windowed
screenshot $dir/laptop_windowed_again.png
quit"
logged "window: 450x700 at 60,40, as it was left, on x11, fullscreen"
shot_is laptop_windowed_again.png 450x700
kept_is "x=60 y=40 width=450 height=700 fullscreen=0 "

# A first launch on a larger monitor; the window left low on its right, then the laptop.
rm "$data/window.ini"
launch 1920x1080 "wait 1
screenshot $dir/monitor_first.png
resize 500 900
move 1400 300
wait 2
quit"
logged "window: 549x976 at 685,29, fitted to the usable area 1920x1080 at 0,0"
shot_is monitor_first.png 549x976
kept_is "x=1400 y=300 width=500 height=900 fullscreen=0 "
launch 1366x768 "wait 1
screenshot $dir/laptop_after_monitor.png
quit"
logged "window: 391x704 at 975,64, brought onto the display (it was left 500x900 at 1400,300)"
shot_is laptop_after_monitor.png 391x704

# Not the game's file: ignored, said so, and replaced on quit.
printf 'x = 10\nwidth = lots\n' >"$data/window.ini"
launch 1366x768 "wait 1
quit"
logged "window.ini is ignored (line 2: width must be a whole number from 180 to 16384); the window opens at its first-launch size"
logged "window: 396x704 at 485,16, fitted to the usable area"
kept_is "x=485 y=16 width=396 height=704 fullscreen=0 "
echo "window placement passed"
