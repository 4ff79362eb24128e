#!/usr/bin/env bash
# A save key or vector of the wrong length, set in pawlor.ini or the environment: the game
# (headless and windowed) and the save tool refuse to start with exit 2 and a message that
# names the setting, and the data dir stays byte for byte as it was. With the right pair the
# next start loads the save as it was.
# Usage: bad_save_settings.sh PAWLOR PAWLOR_TOOLS
set -u
PAWLOR=$1
TOOLS=$2
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
unset PAWLOR_SAVE_KEY PAWLOR_SAVE_IV PAWLOR_DATA_DIR DISPLAY WAYLAND_DISPLAY
export XDG_DATA_HOME="$WORK/xdg" HOME="$WORK/home"
DATA="$WORK/data"
KEY='quomvabzilwedhoxfungar58'  # the game's own pair
IV='90713524'

fail() { echo "FAIL: $*" >&2; exit 1; }
# Every entry of the data dir, and every file's checksum.
snapshot() { (cd "$DATA" && find . | sort && find . -type f -print0 | sort -z | xargs -0 sha256sum); }
coins_after_start() {
    printf 'state\nquit\n' | "$PAWLOR" --headless --data-dir "$DATA" 2>/dev/null |
        python3 -c 'import json,sys; print(json.loads(sys.stdin.readline())["record"]["totalCoin"])'
}

# A save of a played game, and a backup of it for the import case.
printf 'tutorial skip\ngrant coins 123456\nquit\n' | "$PAWLOR" --headless --data-dir "$DATA" >/dev/null 2>&1 ||
    fail "the first game did not run"
SAVED=$(coins_after_start)
[ -n "$SAVED" ] && [ "$SAVED" != "0" ] || fail "no coins saved: '$SAVED'"
"$TOOLS" save export --data-dir "$DATA" >"$WORK/backup.txt" 2>/dev/null || fail "export"

# SOURCE SETTING VALUE: one short, one long, and the vector one short.
CASES=(
    "ini save.key ${KEY:0:23}" "ini save.key ${KEY}x" "ini save.iv ${IV:0:7}"
    "env save.key ${KEY:0:23}" "env save.iv ${IV}9"
)
for case in "${CASES[@]}"; do
    read -r source setting value <<<"$case"
    environment=(env)
    if [ "$source" = ini ]; then
        printf '%s = %s\n' "$setting" "$value" >"$DATA/pawlor.ini"
    elif [ "$setting" = save.key ]; then
        environment=(env "PAWLOR_SAVE_KEY=$value")
    else
        environment=(env "PAWLOR_SAVE_IV=$value")
    fi
    before=$(snapshot)
    for program in headless window tool_show tool_import; do
        case $program in
        headless) cmd=("$PAWLOR" --headless --data-dir "$DATA") ;;
        window) cmd=("$PAWLOR" --data-dir "$DATA") ;;
        tool_show) cmd=("$TOOLS" save show --data-dir "$DATA") ;;
        tool_import) cmd=("$TOOLS" save import "$WORK/backup.txt" --data-dir "$DATA") ;;
        esac
        what="$setting of ${#value} characters from $source ($program)"
        printf 'state\nquit\n' | "${environment[@]}" "${cmd[@]}" >"$WORK/out" 2>"$WORK/err"
        rc=$?
        err=$(cat "$WORK/err")
        [ "$rc" -eq 2 ] || fail "$what: exit $rc, expected 2 | $err"
        [[ "$err" == *"($setting) must be"* ]] || fail "$what: the message does not name $setting: $err"
        [[ "$err" != *"$value"* ]] || fail "$what: the message shows the secret: $err"
        [ ! -s "$WORK/out" ] || fail "$what: printed $(cat "$WORK/out")"
        [ "$(snapshot)" = "$before" ] || fail "$what: the data dir changed"
    done
    rm -f "$DATA/pawlor.ini"
done

# The right pair again: the save is the one of before, with the coins it had.
[ "$(coins_after_start)" = "$SAVED" ] || fail "the save did not survive: $(coins_after_start) coins, $SAVED saved"
echo "ok"
