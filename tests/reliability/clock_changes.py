#!/usr/bin/env python3
"""The wall clock turned back or forward between two runs, by seconds up to decades.

One run saves a record with running cool-downs (welfare video, mini-game), an active
flyer and no welfare video left; for each clock change the next run starts on a copy of
that data dir with its wall clock moved, and the record must follow the elapsed-time
rules of the start-up:

- elapsed = whole seconds from the last save to now (negative when turned back);
- each positive cool-down and the flyer's time lose `elapsed` (so they grow when the
  clock went back); a flyer at or below 0 ends (id 0, time 0);
- no welfare video left and a cool-down at or below 0 gives one video again;
- the offline reward panel opens only when elapsed > 300 s; it pays for the elapsed
  seconds capped at 120 minutes, never a negative amount, and closing it adds exactly that.

The game must never crash nor lose coins. Prints a row of figures per clock change.
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from console_game import ConsoleGame  # noqa: E402

T0 = 1_800_000_000          # wall clock of the first run, seconds since the epoch
LIMIT_S = 120 * 60          # offline limit without a manager
DAY = 86400
YEAR = 365 * DAY
START = {"welfareWatchAdsNum": 0, "welfareCDTime": 600.0, "babyGameBallCDTime": 600.0,
         "visitorRateId": 1, "visitorBuffTime": 900.0, "visitorBuffAllTime": 1800.0}
CHANGES = [-30 * YEAR, -3 * DAY, -1, 0, 200, 300, 301, 900, 2 * DAY, 80 * YEAR]


class Game(ConsoleGame):
    def __init__(self, pawlor, data_dir, clock_at):
        super().__init__(
            [pawlor, "--headless", "--life", "--data-dir", data_dir, "--seed", "1", "--clock-at", str(clock_at)],
            env=dict(os.environ, TZ="UTC"))  # local time without daylight-saving jumps between the runs

    def quit(self):
        self.must("quit")
        if self.proc.wait(timeout=60) != 0:
            raise AssertionError(f"the game exited with {self.proc.returncode}")


def tools(tools_bin, data_dir, *args, stdin=None):
    done = subprocess.run([tools_bin, "save", *args, "--data-dir", data_dir], input=stdin,
                          capture_output=True, text=True)
    if done.returncode != 0:
        raise AssertionError(f"pawlor-tools save {args[0]}: {done.stderr.strip()}")
    return done.stdout


def prepare(pawlor, tools_bin, data_dir):
    """A saved record at T0 with the cool-downs and the flyer of START."""
    game = Game(pawlor, data_dir, T0)
    game.must("tutorial skip")
    game.quit()
    record = json.loads(tools(tools_bin, data_dir, "show"))
    record.update(START)
    text = subprocess.run([tools_bin, "save", "encode"], input=json.dumps(record, separators=(",", ":")),
                          capture_output=True, text=True, check=True).stdout
    backup = os.path.join(data_dir, "..", "backup.txt")
    with open(backup, "w") as f:
        f.write(text)
    tools(tools_bin, data_dir, "import", backup)
    return record


def expected(change):
    def spent(value):
        return value - change if value > 0 else value
    welfare, game_cd, buff = spent(START["welfareCDTime"]), spent(START["babyGameBallCDTime"]), spent(START["visitorBuffTime"])
    rate = START["visitorRateId"]
    if START["visitorBuffTime"] > 0 and buff <= 0:
        rate, buff = 0, 0.0
    videos = 1 if START["welfareWatchAdsNum"] == 0 and welfare <= 0 else START["welfareWatchAdsNum"]
    return {"welfareCDTime": welfare, "babyGameBallCDTime": game_cd, "visitorBuffTime": buff,
            "visitorRateId": rate, "welfareWatchAdsNum": videos}


def close(a, b):
    return abs(a - b) <= max(1e-3, abs(b) * 1e-6)  # the record keeps floats


def check(pawlor, base, saved_dir, change, coins_saved):
    data_dir = os.path.join(base, f"clock{change}")
    shutil.copytree(saved_dir, data_dir)
    game = Game(pawlor, data_dir, T0 + change)
    state = game.must("state")
    record = state["record"]
    income = float(state["derived"]["incomeSec"])
    coins = float(record["totalCoin"])
    failures = []
    for key, want in expected(change).items():
        if not close(float(record[key]), float(want)):
            failures.append(f"{key} {record[key]} (expected {want})")
    if coins < coins_saved:
        failures.append(f"coins {coins} fell below the saved {coins_saved}")
    panel = any(p["name"] == "UIOfflineRewardPanel" for p in game.must("panels")["panels"])
    paid_s = min(change, LIMIT_S)
    reward = 0.0
    if panel != (change > 300):
        failures.append(f"the offline reward panel is {'open' if panel else 'closed'}")
    if panel:
        away = game.must("ui UIOfflineRewardPanel")
        texts = " ".join(n.get("text", "") for n in away["nodes"])
        game.must("tap UIOfflineRewardPanel/Offset/BtnClose")
        reward = float(game.must("state")["record"]["totalCoin"]) - coins
        want = paid_s * income
        if reward < 0:
            failures.append(f"the offline reward paid {reward}")
        elif abs(reward - want) > max(1.0, want * 0.01):
            failures.append(f"the offline reward paid {reward:.0f} for {paid_s} s at {income}/s "
                            f"(expected {want:.0f}); the panel said: {texts}")
    game.must("advance 5")
    game.quit()
    label = f"{change:+d} s" if abs(change) < DAY else f"{change / DAY:+g} days"
    print(f"clock changes: {label:>14}: welfare cd {float(record['welfareCDTime']):.0f} s, mini-game cd "
          f"{float(record['babyGameBallCDTime']):.0f} s, flyer {record['visitorRateId']}/"
          f"{float(record['visitorBuffTime']):.0f} s, videos {record['welfareWatchAdsNum']}, offline panel "
          f"{'paid ' + format(reward, '.0f') + ' coins for ' + str(paid_s) + ' s' if panel else 'closed'}, "
          f"coins {coins:.0f}")
    return [f"{label}: {f}" for f in failures]


def main():
    pawlor, tools_bin = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    failures = []
    with tempfile.TemporaryDirectory(prefix="pawlor-clock-") as base:
        saved_dir = os.path.join(base, "saved")
        record = prepare(pawlor, tools_bin, saved_dir)
        coins_saved = float(record["totalCoin"])
        for change in CHANGES:
            failures += check(pawlor, base, saved_dir, change, coins_saved)
    for f in failures:
        print("clock changes: FAILED " + f)
    return 1 if failures else 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except AssertionError as failure:
        print(f"clock changes: FAILED {failure}")
        sys.exit(1)
