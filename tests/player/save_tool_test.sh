#!/usr/bin/env bash
# pawlor-tools save, run as a player or support would run it, on a temporary data dir.
# Usage: save_tool_test.sh TOOL CASE [GAME]
set -u
TOOL=$1
CASE=$2
GAME=${3:-}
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

# A whole record as the game writes it: import takes nothing less.
RECORD='{"totalCoin":"5000","totalCoin_gain":"9000","totalExp":0.0,"gem":70,"cumulativeTime":12.5,"cumulativeOpenEggNum":3,"isOpenGuide":true,"lastLeaveDate":"12/23/2026 08:15:30","lastSignInDate":"01/01/0001 00:00:00","signInNum":0,"welfareWatchAdsNum":1,"welfareCDTime":0.0,"babyGameBallCDTime":0.0,"isFirstEnterGame":false,"isGetFirstFreeAd":false,"isGetFirstFreeCard":true,"removeAds":false,"isOkGuideStep1":true,"isOkGuideStep2":false,"isOkGuideStep3":false,"isOkGuideStep4":false,"isOkGuideAllOK":false,"isHireManager":false,"hireManagerLv":-1.0,"goneCustomerCount":4,"condition_qiandao_num":0,"condition_lixian_num":0,"condition_shipin_num":0,"curMissionId":2,"maxMissionId":1,"missionClearDatas":[],"customerCards":[{"Id":1,"Exp":0,"Level":0,"IsDefault":true},{"Id":2,"Exp":0,"Level":0,"IsDefault":true},{"Id":101,"Exp":1,"Level":2,"IsDefault":false},{"Id":1005,"Exp":1,"Level":0,"IsDefault":false}],"roomDatas":[{"id":"1","main_price_lv":30,"main_carrierNum_lv":4,"main_speed_lv":5},{"id":"2","main_price_lv":1,"main_carrierNum_lv":2,"main_speed_lv":1}],"curTasks":["2001","\u4E2D"],"sentedTaskKeys":[],"babyGameBallNewGrade":0.0,"visitorRateId":0,"visitorBuffTime":0.0,"visitorBuffAllTime":0.0,"totalGetCoinWithPig":0.0,"isOpenLannes":false}'
printf '%s' "$RECORD" >"$WORK/record.json"
# backup_with SED_EXPR FILE: the record changed by a sed expression, encoded as a backup.
backup_with() {
    sed -e "$1" "$WORK/record.json" | "$TOOL" save encode >"$2" || fail "encode for $1"
}
# Holds the data dir's lock like a player's game: a headless game waiting on its input.
start_game() {
    mkfifo "$WORK/game.in"
    "$GAME" --headless --data-dir "$1" <"$WORK/game.in" >"$WORK/game.out" 2>"$WORK/game.err" &
    GAME_PID=$!
    exec 3>"$WORK/game.in"
    echo state >&3
    for _ in $(seq 100); do [ -s "$WORK/game.out" ] && return; sleep 0.1; done
    fail "the game did not answer: $(tail -3 "$WORK/game.err")"
}
stop_game() { echo quit >&3; exec 3>&-; wait "$GAME_PID"; }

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
import_refuses_what_the_game_would_repair)
    "$TOOL" save encode <"$WORK/record.json" >"$WORK/backup.txt" || fail "encode"
    expect_rc 0 "$TOOL" save import "$WORK/backup.txt" --data-dir "$WORK/data"
    printf '{"gem":5}' | "$TOOL" save encode >"$WORK/bad1.txt" || fail "encode"
    backup_with 's/"totalCoin":"5000"/"totalCoin":"abc"/' "$WORK/bad2.txt"
    backup_with 's/"gem":70/"gem":-50/' "$WORK/bad3.txt"
    backup_with 's/"gem":70/"gem":"70"/' "$WORK/bad4.txt"
    backup_with 's/"id":"2"/"id":"4"/' "$WORK/bad5.txt"
    backup_with 's/{"Id":101,/{"Id":9999,/' "$WORK/bad6.txt"
    backup_with 's/"main_speed_lv":5/"main_speed_lv":0/' "$WORK/bad7.txt"
    backup_with 's/,"isOpenLannes":false//' "$WORK/bad8.txt"
    # file | what the message must name
    while IFS='|' read -r file says; do
        expect_rc 2 "$TOOL" save import "$WORK/$file" --data-dir "$WORK/data"
        [[ "$ERR" == *"$says"* && "$ERR" == *"the save was not changed"* ]] || fail "$file: $ERR"
    done <<'TABLE'
bad1.txt|it has no totalCoin, totalCoin_gain, totalExp
bad2.txt|"totalCoin" = "abc" is not a number
bad3.txt|"gem" = -50 is negative
bad4.txt|"gem" holds string where an integer is expected
bad5.txt|"roomDatas[1]" has the id "4"
bad6.txt|card 9999, which does not exist
bad7.txt|"roomDatas[0].main_speed_lv" = 0 is below 1
bad8.txt|it has no isOpenLannes
TABLE
    expect_rc 0 "$TOOL" save export --data-dir "$WORK/data"
    [ "$OUT" = "$(cat "$WORK/backup.txt")" ] || fail "a refused import touched the save"
    expect_rc 1 "$TOOL" save export --previous --data-dir "$WORK/data"
    [[ "$ERR" == *"no import has replaced a save"* ]] || fail "previous: $ERR"
    expect_rc 2 "$TOOL" save import "$WORK/bad3.txt" --data-dir "$WORK/new"
    [ ! -e "$WORK/new" ] || fail "a refused import made a data dir"
    ;;
import_keeps_the_replaced_save)
    # The game's own save, then two imports over it: each replaced save can be had back.
    printf 'grant gems 33\nquit\n' | "$GAME" --headless --data-dir "$WORK/data" >/dev/null 2>"$WORK/game.err" ||
        fail "game: $(tail -3 "$WORK/game.err")"
    expect_rc 0 "$TOOL" save export --data-dir "$WORK/data"
    GAME_SAVE=$OUT
    "$TOOL" save encode <"$WORK/record.json" >"$WORK/backup.txt" || fail "encode"
    expect_rc 0 "$TOOL" save import "$WORK/backup.txt" --data-dir "$WORK/data"
    [[ "$ERR" == *'under "myUserData4_replaced_1"; "pawlor-tools save export --previous" prints it'* ]] ||
        fail "import does not say where the replaced save is: $ERR"
    expect_rc 0 "$TOOL" save export --previous --data-dir "$WORK/data"
    [ "$OUT" = "$GAME_SAVE" ] || fail "export --previous is not the replaced save"
    [[ "$("$TOOL" save decode <<<"$OUT")" == *'"gem":53,'* ]] || fail "the replaced save lost its diamonds"
    # The imported record is what the game then plays.
    printf 'state\nquit\n' | "$GAME" --headless --data-dir "$WORK/data" >"$WORK/state.txt" 2>/dev/null || fail "game"
    grep -q '"gem":70,' "$WORK/state.txt" && grep -q '"isFirstEnterGame":false' "$WORK/state.txt" ||
        fail "the game did not load the import: $(head -c 400 "$WORK/state.txt")"
    backup_with 's/"gem":70/"gem":71/' "$WORK/second.txt"
    expect_rc 0 "$TOOL" save import "$WORK/second.txt" --data-dir "$WORK/data"
    [[ "$ERR" == *'"myUserData4_replaced_2"'* ]] || fail "second import: $ERR"
    expect_rc 0 "$TOOL" save export --previous --data-dir "$WORK/data"
    [[ "$("$TOOL" save decode <<<"$OUT")" == *'"gem":70,'* ]] || fail "previous is not the first import"
    expect_rc 0 "$TOOL" save import "$WORK/backup.txt" --data-dir "$WORK/fresh"
    [[ "$ERR" == *"there was no save to replace"* ]] || fail "import into a new data dir: $ERR"
    ;;
summary)
    "$TOOL" save encode <"$WORK/record.json" >"$WORK/backup.txt" || fail "encode"
    expect_rc 0 "$TOOL" save import "$WORK/backup.txt" --data-dir "$WORK/data"
    TZ=CET-1CEST expect_rc 0 "$TOOL" save show --summary --data-dir "$WORK/data"
    for line in 'rooms: 2 built' '  room 1: price level 30, machines level 4, speed level 5' \
        '  room 2: price level 1, machines level 2, speed level 1' 'coins: 5000 (5.00k)' 'diamonds: 70' \
        'tutorial: at step 3 of 24 (part 2 of 4 not finished; it starts again there)' \
        'cards owned: 3 (2 starting): 101 Lv.2' \
        'last leave: 12/23/2026 08:15:30 local time, UTC+01:00 (CET) on this machine' \
        'quarantined save: none'; do
        grep -qxF -- "$line" "$WORK/out" || fail "summary lacks \"$line\": $OUT"
    done
    # A save the game cannot read is set aside at the next launch; the summary says so.
    python3 - "$WORK/data/pawlor.db" <<'PY' || fail "could not break the save"
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.execute("UPDATE kv SET value = 'no save at all' WHERE key = 'myUserData4'")
db.commit()
PY
    printf 'quit\n' | "$GAME" --headless --data-dir "$WORK/data" >/dev/null 2>&1 || fail "game"
    expect_rc 0 "$TOOL" save show --summary --data-dir "$WORK/data"
    grep -qxF 'quarantined save: yes, 1 kept (pawlor-tools save export --broken N prints one)' "$WORK/out" ||
        fail "summary after quarantine: $OUT"
    grep -qxF 'tutorial: at step 1 of 24 (part 1 of 4 not finished; it starts again there)' "$WORK/out" ||
        fail "the game's fresh record: $OUT"
    backup_with 's/"isOkGuideAllOK":false/"isOkGuideAllOK":true/' "$WORK/done.txt"
    expect_rc 0 "$TOOL" save import "$WORK/done.txt" --data-dir "$WORK/data"
    expect_rc 0 "$TOOL" save show --summary --data-dir "$WORK/data"
    grep -qxF 'tutorial: done' "$WORK/out" || fail "finished tutorial: $OUT"
    grep -qxF 'replaced by an import: 1 kept (pawlor-tools save export --previous prints the latest)' "$WORK/out" ||
        fail "replaced saves: $OUT"
    ;;
read_while_the_game_runs)
    "$TOOL" save encode <"$WORK/record.json" >"$WORK/backup.txt" || fail "encode"
    expect_rc 0 "$TOOL" save import "$WORK/backup.txt" --data-dir "$WORK/data"
    start_game "$WORK/data"
    echo 'grant gems 5' >&3  # diamonds are saved at once
    for _ in $(seq 100); do [ "$(wc -l <"$WORK/game.out")" -ge 2 ] && break; sleep 0.1; done
    # The files and the store's content. The -shm file is SQLite's shared memory, where a
    # reader of a running game's WAL marks what it reads; it holds no data.
    listing() { (cd "$WORK/data" && ls && sha256sum pawlor.db pawlor.db-wal 2>/dev/null); }
    before=$(listing)
    expect_rc 0 "$TOOL" save show --summary --data-dir "$WORK/data"
    grep -qxF 'diamonds: 75' "$WORK/out" || fail "show does not see the running game's save: $OUT"
    expect_rc 0 "$TOOL" save show --data-dir "$WORK/data"
    expect_rc 0 "$TOOL" save export --data-dir "$WORK/data"
    [[ "$("$TOOL" save decode <<<"$OUT")" == *'"gem":75,'* ]] || fail "export: $OUT"
    expect_rc 1 "$TOOL" save import "$WORK/backup.txt" --data-dir "$WORK/data"
    [[ "$ERR" == *"in use by another Pawlor process"* ]] || fail "import while the game runs: $ERR"
    [ "$(listing)" = "$before" ] || fail "the read-only commands changed the data dir: $before / $(listing)"
    stop_game
    # With no game running, reading leaves no trace either.
    before=$(listing)
    expect_rc 0 "$TOOL" save show --summary --data-dir "$WORK/data"
    expect_rc 0 "$TOOL" save export --data-dir "$WORK/data"
    [ "$(listing)" = "$before" ] || fail "reading a closed data dir changed it: $before / $(listing)"
    ;;
*)
    fail "unknown case"
    ;;
esac
echo "ok ($CASE)"
