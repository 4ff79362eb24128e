#!/usr/bin/env python3
"""Tracking end to end, as a player's machine runs it: `pawlor --headless` against
`pawlor-tools collector` on loopback.

1. A first session while the collector is down: every message waits in the store's queue.
2. A second session, with another signing key, while the collector is up (the newer half
   of the queue moved into the single value older versions kept): the queued
   messages arrive in their order, each once, with the times they were made and
   signatures made afresh with the key of the sending session; new events come after.
3. A session on an ad-revenue channel: the outside trackers record the client start, an
   app start on resume and the impression of a watched video.
4. A first launch that quits while its first message is still under way, against a server
   that counts every request: the next launch sends what waited in the queue, and not the
   message that was already on its way.

Usage: tracking_console_test.py PATH/TO/pawlor PATH/TO/pawlor-tools
"""
import hashlib
import http.server
import json
import os
import re
import signal
import socket
import sqlite3
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from console_game import ConsoleGame  # noqa: E402

KEY_DOWN = "0a1b2c3d4e5f6a7b"  # the key of the session that queues
KEY_UP = "f0e1d2c3b4a59687"    # the key of the session that sends
TOLVAR_KEY = "TolvarKeyForTests00001"
PELMO_KEY = "PelmoKeyForTests000001"

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL: " + message)
    return condition


class Game(ConsoleGame):
    def __init__(self, pawlor, data_dir, env, log_name):
        self.log_path = os.path.join(data_dir, log_name)
        super().__init__([pawlor, "--headless", "--data-dir", data_dir, "--seed", "1"],
                         stderr=open(self.log_path, "w"), env=env, failure=RuntimeError)

    def quit(self):
        self.must("quit")
        self.proc.stdin.close()
        self.proc.wait(timeout=30)

    def log_text(self):
        with open(self.log_path, encoding="utf-8", errors="replace") as f:
            return f.read()


class Collector:
    def __init__(self, tools, db, port, env):
        self.proc = subprocess.Popen([tools, "collector", "--port", str(port), "--db", db],
                                     stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, env=env)
        line = self.proc.stdout.readline()
        if not re.match(r"collector listening on 127\.0\.0\.1:\d+", line):
            raise RuntimeError("collector did not start: " + line + self.proc.stderr.read())

    def stop(self):
        self.proc.send_signal(signal.SIGTERM)
        out, _ = self.proc.communicate(timeout=30)
        return out


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


ENTRY_PREFIX = "QZJsonName."  # one key per queued message, by its sequence number
OLD_QUEUE_KEY = "QZJsonName"   # older versions: the whole queue in one value


def stored_queue(data_dir):
    """The queued messages in the store, in the order the game reads them: the keyed ones
    by number, then an older version's single value."""
    db = sqlite3.connect(os.path.join(data_dir, "pawlor.db"))
    try:
        rows = db.execute("SELECT key, value FROM kv WHERE substr(key, 1, ?) = ?",
                          (len(ENTRY_PREFIX), ENTRY_PREFIX)).fetchall()
        row = db.execute("SELECT value FROM kv WHERE key = ?", (OLD_QUEUE_KEY,)).fetchone()
    finally:
        db.close()
    keyed = [value for _, value in sorted(rows, key=lambda r: int(r[0][len(ENTRY_PREFIX):]))]
    text = row[0] if row else ""
    return keyed + [part for part in text.split("+++") if part]


def move_tail_to_older_form(data_dir, count):
    """Turns the last `count` keyed messages into the single value an older version
    wrote, as a file kept partly by such a version would hold them."""
    db = sqlite3.connect(os.path.join(data_dir, "pawlor.db"))
    try:
        rows = db.execute("SELECT key, value FROM kv WHERE substr(key, 1, ?) = ?",
                          (len(ENTRY_PREFIX), ENTRY_PREFIX)).fetchall()
        tail = sorted(rows, key=lambda r: int(r[0][len(ENTRY_PREFIX):]))[-count:]
        with db:
            db.executemany("DELETE FROM kv WHERE key = ?", [(key,) for key, _ in tail])
            db.execute("INSERT INTO kv(key, kind, value) VALUES(?, 0, ?)",
                       (OLD_QUEUE_KEY, "".join(value + "+++" for _, value in tail)))
    finally:
        db.close()


def listed_events(tools, db):
    out = subprocess.run([tools, "collector", "--db", db, "--list"], capture_output=True, text=True, check=True)
    return [e for e in (json.loads(line) for line in out.stdout.splitlines()) if e["kind"] == "event"]


def wait_for_collector(game, tools, db, count):
    """Runs frames until the collector holds `count` events and the game has had its
    answers (they come in real time, while headless frames run as fast as they can)."""
    deadline = time.monotonic() + 60
    while len(listed_events(tools, db)) < count and time.monotonic() < deadline:
        game.must("advance 0.5")
        time.sleep(0.05)
    for _ in range(10):
        game.must("advance 0.5")
        time.sleep(0.05)


def sign(text, key):
    return hashlib.md5((text + key).encode("utf-8")).hexdigest()


def game_env(port, key, channel):
    env = dict(os.environ)
    env["PAWLOR_TRACKING_URL"] = f"http://127.0.0.1:{port}"
    env["PAWLOR_INSTALL_URL"] = f"http://127.0.0.1:{port}"
    env["PAWLOR_APP_KEY"] = key
    env["PAWLOR_CHANNEL"] = channel
    env["PAWLOR_APPSFLYER_TOLVAR_KEY"] = TOLVAR_KEY
    env["PAWLOR_APPSFLYER_PELMO_KEY"] = PELMO_KEY
    env.pop("PAWLOR_NETWORK", None)
    return env


def offline_then_online(pawlor, tools, work):
    data_dir = os.path.join(work, "game")
    os.makedirs(data_dir)
    db = os.path.join(work, "collector.db")
    port = free_port()  # nothing listens there during the first session

    # 1. The collector is down. Yesterday's clock, so the made-times stand apart.
    game = Game(pawlor, data_dir, game_env(port, KEY_DOWN, "GOOGLE_PLAY"), "first.log")
    launched = game.must("clock +0")["now"]  # the install facts are made at launch
    made_from = game.must("clock -86400")["now"]
    game.must("tutorial skip")
    game.must("advance 3")
    game.must("pause on")
    game.must("clock +120")
    game.must("pause off")
    game.must("advance 5")
    game.must("pause on")
    game.must("pause off")
    trackers = game.must("trackers")
    check(trackers["channel"] == "GOOGLE_PLAY", f"channel: {trackers['channel']}")
    fb_calls = [c["call"] for c in trackers["facebook"]]
    check(fb_calls[:2] == ["init", "activateApp"], f"facebook start: {fb_calls}")
    check(fb_calls.count("activateApp") == 3, f"an activation per resume: {fb_calls}")
    init = [c for c in trackers["appsflyer"] if c["call"] == "initSDK"]
    check(len(init) == 1 and init[0]["devKey"] == "***" + TOLVAR_KEY[-4:], f"attribution start: {trackers['appsflyer']}")
    check(game.ask("trackers nosuch").get("ok") is False, "an unknown tracker is an error")
    game.must("advance 2")
    made_until = game.must("clock +0")["now"]
    game.quit()
    first_log = game.log_text()
    check("QZ error is :" in first_log, "the sends failed while the collector was down")

    queued = stored_queue(data_dir)
    actions = [json.loads(t)["events"][0]["action"] for t in queued]
    check(actions[:2] == ["install", "deviceinfo"], f"queued first: {actions}")
    check(actions.count("login") == 2 and actions.count("background") == 2, f"queued sessions: {actions}")
    for text in queued:
        made = int(json.loads(text)["events"][0]["time"])
        check(made_from - 1 <= made <= made_until + 1 or abs(made - launched) <= 1,
              f"made-time {made} outside the first session")

    # 2. The collector is up; the game now signs with another key. The newer half of the
    #    queue is in an older version's single value: it must follow the keyed half.
    move_tail_to_older_form(data_dir, len(queued) // 2)
    check(stored_queue(data_dir) == queued, "the moved queue reads as before")
    collector = Collector(tools, db, port, dict(os.environ, PAWLOR_APP_KEY=KEY_UP))
    game = Game(pawlor, data_dir, game_env(port, KEY_UP, "GOOGLE_PLAY"), "second.log")
    started = game.must("clock +0")["now"]
    wait_for_collector(game, tools, db, len(queued))
    game.must("pause on")
    game.must("pause off")
    wait_for_collector(game, tools, db, len(queued) + 3)
    game.quit()
    summary = collector.stop()
    second_log = game.log_text()

    events = listed_events(tools, db)
    check(len(events) == len(queued) + 3, f"{len(events)} arrived for {len(queued)} queued and 3 new")
    for i, (text, event) in enumerate(zip(queued, events)):
        message = json.loads(text)["events"][0]
        where = f"message {i + 1} ({message['action']})"
        check(event["action"] == message["action"], f"{where}: arrived as {event['action']}, out of order")
        check(event["time"] == int(message["time"]), f"{where}: time {event['time']} is not its made-time")
        check(event["sign"] == sign(text, KEY_UP), f"{where}: not signed afresh with the sending key")
        check(event["sign"] != sign(text, KEY_DOWN), f"{where}: carries the old signature")
    check([e["action"] for e in events[len(queued):]] == ["background", "sessionRecord", "login"],
          f"new events after the queue: {[e['action'] for e in events[len(queued):]]}")
    check(all(e["time"] >= int(started) for e in events[len(queued):]), "new events carry this session's time")
    check(len({e["sign"] for e in events}) == len(events), "an event stored twice")
    check(" 0 already stored" in summary, f"collector summary: {summary.strip()}")
    check(stored_queue(data_dir) == [], "the queue is empty once everything arrived")
    db_conn = sqlite3.connect(os.path.join(data_dir, "pawlor.db"))
    try:
        left = db_conn.execute("SELECT count(*) FROM kv WHERE key LIKE 'QZJsonName%'").fetchone()[0]
    finally:
        db_conn.close()
    check(left == 0, f"{left} queue keys left in the store")
    for log in (first_log, second_log):
        for secret in (KEY_DOWN, KEY_UP, TOLVAR_KEY, PELMO_KEY):
            check(secret not in log, "a key was logged")


def revenue_channel(pawlor, work):
    data_dir = os.path.join(work, "pelmo")
    os.makedirs(data_dir)
    env = game_env(free_port(), KEY_DOWN, "YD_TOUTIAO")
    env["PAWLOR_TRACKING_URL"] = ""
    env["PAWLOR_INSTALL_URL"] = ""
    game = Game(pawlor, data_dir, env, "pelmo.log")
    game.must("tutorial skip")
    game.must("pause on")
    game.must("pause off")
    # The horn skill is offered after 40 s; its video is watched to the end.
    game.must("advance 41")
    game.must("ads watch")
    game.must("tap UIMainPanel/Skill/BtnSkill4_addPeople")
    game.must("tap UISkillPanel/Offset/BtnOkAD")
    game.must("advance 1")
    af = game.must("trackers appsflyer")["calls"]
    calls = [c["call"] for c in af]
    check(calls[:6] == ["setAppsFlyerKey", "setAppID", "initSDK", "setCollectIMEI", "setCollectAndroidID",
                        "setMinTimeBetweenSessions"], f"revenue channel start: {calls}")
    check(af[2]["devKey"] == "***" + PELMO_KEY[-4:], "the revenue channel's key")
    sent = [c for c in af if c["call"] == "trackRichEvent"]
    names = [c["name"] for c in sent]
    check(names == ["w_app_start", "ad_impression"], f"revenue events: {names}")
    if len(sent) == 2:
        check(sent[1]["params"] == {"description": "Default", "ecpm": "0", "item_id": "1",
                                    "pid": "GetAdsRewardInSkill4Addpeople", "sdk_name": "desktop_sponsor",
                                    "type": "rewardedVideo"}, f"impression: {sent[1]['params']}")
    check(game.must("trackers facebook")["calls"] == [], "nothing goes to the social tracker on this channel")
    game.quit()
    check(PELMO_KEY not in game.log_text(), "the revenue channel's key was logged")


class CountingServer:
    """Answers every tracking POST with 200, after `delay` seconds, and counts each request
    by its action as it arrives: nothing is merged, so a message sent twice counts twice."""

    def __init__(self):
        self.delay = 0.0
        self.counts = {}
        self.lock = threading.Lock()
        outer = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_POST(self):
                body = self.rfile.read(int(self.headers.get("Content-Length", 0)))
                try:
                    action = json.loads(body)["events"][0]["action"]
                except (ValueError, KeyError, IndexError):
                    action = "?"
                with outer.lock:
                    outer.counts[action] = outer.counts.get(action, 0) + 1
                time.sleep(outer.delay)
                self.send_response(200)
                self.send_header("Content-Length", "0")
                self.end_headers()

            def do_GET(self):
                self.send_response(200)
                self.send_header("Content-Length", "0")
                self.end_headers()

            def log_message(self, *args):
                pass

        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.server.daemon_threads = True
        self.port = self.server.server_address[1]
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()

    def count(self, action):
        with self.lock:
            return self.counts.get(action, 0)

    def stop(self):
        self.server.shutdown()
        self.server.server_close()


def under_way_at_quit(pawlor, work):
    data_dir = os.path.join(work, "underway")
    os.makedirs(data_dir)
    server = CountingServer()
    try:
        env = game_env(server.port, KEY_DOWN, "GOOGLE_PLAY")
        # The first launch's install message goes out at once; its answer is held back past
        # the quit. The device facts wait behind it in the queue.
        server.delay = 4.0
        game = Game(pawlor, data_dir, env, "underway1.log")
        deadline = time.monotonic() + 20
        while server.count("install") == 0 and time.monotonic() < deadline:
            game.must("advance 0.1")
            time.sleep(0.02)
        check(server.count("install") == 1, "the install message reached the server")
        game.quit()
        check(server.count("deviceinfo") == 0, "the device facts waited in the queue")

        server.delay = 0.0
        game = Game(pawlor, data_dir, env, "underway2.log")
        deadline = time.monotonic() + 20
        while server.count("deviceinfo") == 0 and time.monotonic() < deadline:
            game.must("advance 0.1")
            time.sleep(0.02)
        for _ in range(10):
            game.must("advance 0.1")
            time.sleep(0.02)
        game.quit()
        check(server.count("deviceinfo") == 1, f"the queued device facts arrived once: {server.counts}")
        check(server.count("install") == 1, f"the install message under way at the quit was sent again: {server.counts}")
    finally:
        server.stop()


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    pawlor, tools = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory(prefix="pawlor-tracking-") as work:
        try:
            offline_then_online(pawlor, tools, work)
            revenue_channel(pawlor, work)
            under_way_at_quit(pawlor, work)
        except Exception as e:  # a game that stops answering, a collector that does not start
            failures.append(str(e))
            print("FAIL: " + str(e))
        if failures:
            for name in ("first.log", "second.log", "pelmo.log", "underway1.log", "underway2.log"):
                for sub in ("game", "pelmo", "underway"):
                    path = os.path.join(work, sub, name)
                    if os.path.exists(path):
                        with open(path, encoding="utf-8", errors="replace") as f:
                            tail = f.read().splitlines()[-30:]
                        print(f"--- {sub}/{name} ---\n" + "\n".join(tail))
    if failures:
        print(f"{len(failures)} failure(s)")
        return 1
    print("tracking console test: all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
