#!/usr/bin/env bash
# pawlor-tools save, run as a player or support would run it, on a temporary data dir.
# Usage: save_tool_test.sh TOOL CASE
set -u
TOOL=$1
CASE=$2
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
unset PAWLOR_SAVE_KEY PAWLOR_SAVE_IV PAWLOR_DATA_DIR
export XDG_DATA_HOME="$WORK/xdg" HOME="$WORK/home"

fail() { echo "FAIL ($CASE): $*" >&2; exit 1; }
# expect_rc RC COMMAND...: runs COMMAND, keeps its stdout in $OUT and stderr in $ERR.
expect_rc() {
    local want=$1; shift
    "$@" >"$WORK/out" 2>"$WORK/err"
    local rc=$?
    OUT=$(cat "$WORK/out"); ERR=$(cat "$WORK/err")
    [ "$rc" -eq "$want" ] || fail "exit $rc, expected $want: $* | stdout: $OUT | stderr: $ERR"
}

RECORD='{"totalCoin":"5000","totalCoin_gain":"9000","totalExp":0.0,"gem":70,"hireManagerLv":-1.0,"curTasks":["2001","\u4E2D"]}'
printf '%s' "$RECORD" >"$WORK/record.json"

case "$CASE" in
roundtrip)
    expect_rc 0 "$TOOL" save encode <"$WORK/record.json"
    printf '%s\n' "$OUT" >"$WORK/backup.txt"
    [[ "$OUT" =~ ^[A-Za-z0-9+/]+=*$ ]] || fail "not one line of Base64: $OUT"
    expect_rc 0 "$TOOL" save decode <"$WORK/backup.txt"
    [ "$OUT" = "$RECORD" ] || fail "decode gave $OUT"
    ;;
import_show_export)
    "$TOOL" save encode <"$WORK/record.json" >"$WORK/backup.txt" || fail "encode"
    expect_rc 0 "$TOOL" save import "$WORK/backup.txt" --data-dir "$WORK/data"
    expect_rc 0 "$TOOL" save show --data-dir "$WORK/data"
    [[ "$OUT" == *$'\n  "gem": 70,\n'* ]] || fail "show lacks the gem line: $OUT"
    [[ "$OUT" == *'"中"'* ]] || fail "show lacks the readable task key: $OUT"
    expect_rc 0 "$TOOL" save export --data-dir "$WORK/data"
    [ "$OUT" = "$(cat "$WORK/backup.txt")" ] || fail "export differs from the imported backup"
    ;;
bad_import_keeps_save)
    "$TOOL" save encode <"$WORK/record.json" >"$WORK/backup.txt" || fail "encode"
    expect_rc 0 "$TOOL" save import "$WORK/backup.txt" --data-dir "$WORK/data"
    echo 'this is no backup' >"$WORK/garbage.txt"
    "$TOOL" save --key 'Another-key-of-24-chars!' encode <"$WORK/record.json" >"$WORK/otherkey.txt" || fail "encode"
    expect_rc 2 "$TOOL" save import "$WORK/garbage.txt" --data-dir "$WORK/data"
    [[ "$ERR" == *"not changed"* ]] || fail "no clear message: $ERR"
    expect_rc 2 "$TOOL" save import "$WORK/otherkey.txt" --data-dir "$WORK/data"
    expect_rc 2 "$TOOL" save import "$WORK/record.json" --data-dir "$WORK/data"
    expect_rc 2 "$TOOL" save import "$WORK/missing.txt" --data-dir "$WORK/data"
    expect_rc 0 "$TOOL" save export --data-dir "$WORK/data"
    [ "$OUT" = "$(cat "$WORK/backup.txt")" ] || fail "the previous save was touched"
    ;;
bad_input)
    echo 'garbage!' >"$WORK/garbage.txt"
    expect_rc 2 "$TOOL" save decode <"$WORK/garbage.txt"
    [ -z "$OUT" ] || fail "decode printed $OUT"
    echo 'not json' >"$WORK/notjson.txt"
    expect_rc 2 "$TOOL" save encode <"$WORK/notjson.txt"
    echo '[1,2]' >"$WORK/list.json"
    expect_rc 2 "$TOOL" save encode <"$WORK/list.json"
    expect_rc 2 "$TOOL" save --key 'my-secret-key' encode <"$WORK/record.json"
    [[ "$ERR" == *"24 characters"* && "$ERR" != *"my-secret-key"* ]] || fail "key message: $ERR"
    expect_rc 2 "$TOOL" save --iv 'secret-vector' decode <"$WORK/garbage.txt"
    [[ "$ERR" != *"secret-vector"* ]] || fail "vector shown: $ERR"
    expect_rc 1 "$TOOL" save show --data-dir "$WORK/nothing"
    [ ! -e "$WORK/nothing" ] || fail "show created a data dir"
    ;;
cipher_from_environment)
    PAWLOR_SAVE_KEY='Another-key-of-24-chars!' PAWLOR_SAVE_IV='12345678' "$TOOL" save encode \
        <"$WORK/record.json" >"$WORK/backup.txt" || fail "encode"
    expect_rc 2 "$TOOL" save decode <"$WORK/backup.txt"
    expect_rc 0 "$TOOL" save --key 'Another-key-of-24-chars!' --iv 12345678 decode <"$WORK/backup.txt"
    [ "$OUT" = "$RECORD" ] || fail "decode gave $OUT"
    ;;
cipher_from_settings_file)
    mkdir -p "$WORK/data"
    printf 'save.key = Another-key-of-24-chars!\nsave.iv = 12345678\n' >"$WORK/data/pawlor.ini"
    "$TOOL" save --key 'Another-key-of-24-chars!' --iv 12345678 encode <"$WORK/record.json" >"$WORK/backup.txt" ||
        fail "encode"
    expect_rc 0 "$TOOL" save import "$WORK/backup.txt" --data-dir "$WORK/data"
    expect_rc 0 "$TOOL" save show --data-dir "$WORK/data"
    [[ "$OUT" == *'"gem": 70'* ]] || fail "show: $OUT"
    [[ "$ERR" != *"Another-key"* ]] || fail "key shown: $ERR"
    ;;
default_data_dir)
    "$TOOL" save encode <"$WORK/record.json" >"$WORK/backup.txt" || fail "encode"
    expect_rc 0 "$TOOL" save import "$WORK/backup.txt"
    [ -e "$WORK/xdg/pawlor/pawlor.db" ] || fail "not saved under \$XDG_DATA_HOME/pawlor"
    PAWLOR_DATA_DIR="$WORK/explicit" "$TOOL" save import "$WORK/backup.txt" 2>/dev/null || fail "import"
    [ -e "$WORK/explicit/pawlor.db" ] || fail "not saved under \$PAWLOR_DATA_DIR"
    unset XDG_DATA_HOME
    "$TOOL" save import "$WORK/backup.txt" 2>/dev/null || fail "import"
    [ -e "$WORK/home/.local/share/pawlor/pawlor.db" ] || fail "not saved under ~/.local/share/pawlor"
    ;;
*)
    fail "unknown case"
    ;;
esac
echo "ok ($CASE)"
