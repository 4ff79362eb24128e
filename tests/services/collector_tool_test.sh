#!/usr/bin/env bash
# Runs `pawlor-tools collector` as an operator would: serve on a free loopback port, take
# signed, badly signed and malformed requests, stop, then list what was stored.
# Usage: collector_tool_test.sh PATH/TO/pawlor-tools
set -u
tools="$1"
work=$(mktemp -d)
collector_pid=""
cleanup() {
    [[ -n "$collector_pid" ]] && kill "$collector_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

key="00112233aabbccdd"
export PAWLOR_APP_KEY="$key"
export PAWLOR_DATA_DIR="$work/data"

"$tools" collector --port 0 --db "$work/c.db" --stop-after 30 >"$work/out" 2>"$work/err" &
collector_pid=$!
port=""
for _ in $(seq 100); do
    port=$(sed -n 's/^collector listening on 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$work/out")
    [[ -n "$port" ]] && break
    sleep 0.05
done
[[ -n "$port" ]] || { fail "collector did not start: $(cat "$work/err")"; exit 1; }

post() {  # BODY SIGN -> HTTP status
    curl -s --noproxy '*' -o /dev/null -w '%{http_code}' -X POST -H 'Content-Type: application/json' \
        -H "sign: $2" --data-binary "$1" "http://127.0.0.1:$port/track.do"
}
sign() { printf '%s%s' "$1" "$key" | md5sum | cut -d' ' -f1; }

body='{"app":"1150","client":"Android","uid":"dev-1","ver":"0.1.0","confVersion":1010,"fbid":null,"events":[{"action":"task","level":1,"time":"1700000000","v1":"0","v2":"task_1"}]}'
[[ $(post "$body" "$(sign "$body")") == 200 ]] || fail "signed message not accepted"
[[ $(post "$body" "$(sign "$body")") == 200 ]] || fail "repeated message not answered 200"
[[ $(post "$body" "0000") == 401 ]] || fail "bad signature not refused with 401"
[[ $(post '{"app":' "$(sign '{"app":')") == 400 ]] || fail "malformed body not refused with 400"
target='/installs.do/loft/1150?id=dev-1&network=CH&country=CN&deviceName=Pixel%207&osName=android&osVersion=13'
status=$(curl -s --noproxy '*' -o /dev/null -w '%{http_code}' -H "sign: $(sign "$target")" "http://127.0.0.1:$port$target")
[[ "$status" == 200 ]] || fail "install ping not accepted ($status)"

kill -TERM "$collector_pid"
wait "$collector_pid"
collector_pid=""
grep -q "collector stopped: 2 stored, 1 already stored, 2 refused" "$work/out" || fail "summary: $(cat "$work/out")"
grep -q "$key" "$work/out" "$work/err" && fail "the key was printed"

list=$("$tools" collector --db "$work/c.db" --list)
[[ $(printf '%s\n' "$list" | wc -l) == 2 ]] || fail "list: $list"
[[ "$list" == *'"kind":"event"'*'"uid":"dev-1"'*'"action":"task"'*'"values":["0","task_1"]'* ]] || fail "event line: $list"
[[ "$list" == *'"kind":"install"'*'"deviceName":"Pixel 7"'* ]] || fail "install line: $list"

"$tools" collector --db "$work/none.db" --list >/dev/null 2>"$work/err2"
rc=$?
[[ $rc == 1 && $(cat "$work/err2") == *"cannot read"* ]] || fail "missing database: exit $rc, $(cat "$work/err2")"
"$tools" collector --db "$work/c.db" >/dev/null 2>"$work/err3"
rc=$?
[[ $rc == 2 && $(cat "$work/err3") == *"--port"* ]] || fail "serving without a port: exit $rc"

if [[ $failures -gt 0 ]]; then
    echo "$failures failure(s)"
    exit 1
fi
echo "collector tool: all checks passed"
