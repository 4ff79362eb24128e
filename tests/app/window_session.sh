#!/usr/bin/env bash
# window_session.sh PAWLOR LAYOUT_COMPARE [ROUNDS]
# A player's session in the real window under Xvfb, its input injected as window events by
# --input-script: panels opened by click and closed with Esc, upgrades bought, the album
# scrolled with the wheel, the camera dragged, a room tapped, the sound muted with M, a
# screenshot taken with F12, the window resized. The session must play without a failed
# step or a logged error and quit saving; its screenshots at 540 x 960 and 1080 x 1920 (and
# the canvas of a letterboxed 800 x 960 window) must show the same layout.
# ROUNDS (default 2, about 15 s each) makes the session longer: 12 is a three-minute game.
set -u
pawlor="$1"
compare="$2"
rounds="${3:-${PAWLOR_SESSION_ROUNDS:-2}}"
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
# Mesa's software GL under Xvfb starts a thread per core; two are plenty for a test.
export LP_NUM_THREADS="${LP_NUM_THREADS:-2}"
dir=$(mktemp -d)
# PAWLOR_KEEP_SHOTS=DIR keeps the screenshots there for a look.
trap '[ -n "${PAWLOR_KEEP_SHOTS:-}" ] && mkdir -p "$PAWLOR_KEEP_SHOTS" && cp "$dir"/shots/*.png "$PAWLOR_KEEP_SHOTS"/; rm -rf "$dir"' EXIT
shots="$dir/shots"
mkdir -p "$shots"

fail() { echo "FAIL: $*"; [ -f "$dir/data/pawlor.log" ] && tail -40 "$dir/data/pawlor.log"; exit 1; }

# A shop past the tutorial with every room built, as a player has it after a while.
"$pawlor" --headless --data-dir "$dir/data" --seed 3 >"$dir/prepare.log" 2>&1 <<'EOF' || fail "the shop could not be prepared"
tutorial skip
lang en
grant coins 900000000000
grant gems 500
tap UIMainPanel/BtnManager
tap UIGameCenterPanel/ToggleGroup/Contents/Content1/List/Div (2)/BtnUp
tap UIMainPanel/BtnManager
tap UIGameCenterPanel/ToggleGroup/Contents/Content1/List/Div (3)/BtnUp
tap UIMainPanel/BtnManager
tap UIGameCenterPanel/ToggleGroup/Contents/Content1/List/Div (4)/BtnUp
quit
EOF
grep -q '"ok":false' "$dir/prepare.log" && fail "preparing the shop: $(grep '"ok":false' "$dir/prepare.log" | head -3)"

{
  echo "wait 2"
  echo "expect open UIMainPanel"
  for _ in $(seq "$rounds"); do
    cat <<'EOF'
click UIMainPanel/BtnGrowUp
wait 0.6
expect open UIGrowUpPanel
click UIGrowUpPanel/Bottom/Div/Price_BtnUp
wait 0.3
click UIGrowUpPanel/Bottom/Div (2)/Speed_BtnUp
wait 0.3
click UIGrowUpPanel/Change/BtnNext
wait 0.4
click UIGrowUpPanel/Bottom/Div (1)/Carrier_BtnUp
wait 0.3
key esc
wait 0.5
expect closed UIGrowUpPanel
click UIMainPanel/BtnCard
wait 0.6
expect open UICardPanel
wheel 768 1500 -6
wait 0.8
wheel 768 1500 3
wait 0.5
key esc
wait 0.5
expect closed UICardPanel
click UIMainPanel/BtnTask
wait 0.6
expect open UITaskPanel
key esc
wait 0.4
click UIMainPanel/BtnManager
wait 0.6
expect open UIGameCenterPanel
key esc
wait 0.4
# A tap on the cleaning room opens its upgrade panel; quick drags pan the camera and
# open nothing.
click 845 1100
wait 0.6
expect open UIGrowUpPanel
key esc
wait 0.4
drag 900 1700 600 1300 0.15
wait 0.6
drag 600 1300 900 1700 0.15
wait 0.3
expect closed UIGrowUpPanel
wait 0.6
key m
wait 0.2
expect muted
key m
wait 0.2
expect unmuted
wait 3
EOF
  done
  # The same screens at two sizes of the same aspect, and letterboxed.
  cat <<EOF
resize 540 960
wait 1.2
screenshot $shots/main_540.png
click UIMainPanel/BtnGrowUp
wait 0.8
screenshot $shots/upgrade_540.png
resize 1080 1920
wait 1.2
screenshot $shots/upgrade_1080.png
key esc
wait 0.6
screenshot $shots/main_1080.png
resize 800 960
wait 1.2
click UIMainPanel/BtnCard
wait 0.8
screenshot $shots/album_800.png
resize 540 960
wait 1.2
screenshot $shots/album_540.png
key esc
wait 0.5
key f12
key f12
wait 0.5
# Esc on the main screen asks whether to leave: Esc again (or Stay) keeps playing, Leave
# quits, saving.
key esc
wait 0.4
expect open UIQuitDialogPanel
key esc
wait 0.4
expect closed UIQuitDialogPanel
expect open UIMainPanel
key esc
wait 0.4
click UIQuitDialogPanel/Card/BtnStay
wait 0.4
expect closed UIQuitDialogPanel
key esc
wait 0.4
screenshot $shots/quit_540.png
click UIQuitDialogPanel/Card/BtnLeave
EOF
} >"$dir/session.txt"

timeout 600 xvfb-run -a -s "-screen 0 1280x2048x24" "$pawlor" --data-dir "$dir/data" --input-script "$dir/session.txt" \
  >"$dir/out.log" 2>&1
code=$?
[ "$code" -eq 0 ] || { cat "$dir/out.log"; fail "the session ended with status $code"; }
grep -q "input script: finished, 0 failed" "$dir/data/pawlor.log" || fail "the input script did not finish cleanly"
if grep -q "\[error\]" "$dir/data/pawlor.log"; then fail "errors in the log: $(grep "\[error\]" "$dir/data/pawlor.log" | head -5)"; fi
grep -q "quit: saved" "$dir/data/pawlor.log" || fail "the game did not save on quit"
[ "$(ls "$dir/data"/screenshot-*.png 2>/dev/null | wc -l)" -eq 2 ] || fail "two presses of F12 did not keep two screenshots"

# The sponsor strip's band makes the game's part a little smaller than the window, so the
# panel's small texts land on the 540 grid's cells less evenly than before.
"$compare" "$shots/upgrade_540.png" "$shots/upgrade_1080.png" --max-cells 0.08 || fail "the upgrade panel differs between 540 and 1080 wide"
"$compare" "$shots/main_540.png" "$shots/main_1080.png" --max-cells 0.12 || fail "the main screen differs between 540 and 1080 wide"
"$compare" "$shots/album_540.png" "$shots/album_800.png" --canvas || fail "the letterboxed album differs"
# A picture that is not the same screen must not pass as one.
if "$compare" "$shots/upgrade_540.png" "$shots/album_540.png" >/dev/null; then fail "the comparison cannot tell screens apart"; fi
echo "window session passed ($rounds rounds)"
