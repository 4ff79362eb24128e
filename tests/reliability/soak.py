#!/usr/bin/env python3
"""Seven game days of a busy shop in one headless life, checked as it goes.

The shop is made busy the way a player would: every room built, each room's price,
machines and speed upgraded, a flyer bought whenever none runs, and every skill the main
panel offers taken with a watched video. The run then advances in steps of a few game
minutes and after each step reads `stats` and `state`:

- resident size: the growth from the end of the first game hour to any later point must
  stay below 5 MB;
- timer list, event handlers, scene nodes, panels and the HUD widget lists stay bounded;
- coins are exact: the record's coins equal the coins at the start of the step plus every
  gain minus every payment the coin ledger reported in the step, digit for digit
  (Python's Decimal), and no gain or payment is negative.

Prints the figures it checked. SOAK_DAYS and SOAK_FRAME_DT change the length and frame;
SOAK_TRACE=1 prints resident size and heap every six game hours; SOAK_WRAPPER (say
"heaptrack -o FILE") runs the game under a profiler, and SOAK_KILL=1 ends it with SIGKILL
so the profiler sees every allocation still alive.
"""
import json
import os
import signal
import subprocess
import sys
import tempfile
import time
from decimal import Decimal, getcontext

getcontext().prec = 200  # coin amounts are exact decimals of any length

DAYS = float(os.environ.get("SOAK_DAYS", "7"))
FRAME_DT = os.environ.get("SOAK_FRAME_DT", "0.25")
TRACE = os.environ.get("SOAK_TRACE") == "1"  # resident size and heap every six game hours
STEP_S = 600               # game seconds between checks
# Growth allowed after the first hour; 0 leaves it unchecked (sanitizer builds, whose
# quarantine and shadow memory grow by design).
RSS_LIMIT_KB = int(os.environ.get("SOAK_RSS_LIMIT_KB", str(5 * 1024)))
BOUNDS = {"timers": 200, "eventHandlers": 400, "sceneNodes": 5000, "panels": 12, "behaviours": 2000}
HUD_BOUND = 200            # widgets in any one HUD container or list


class Game:
    def __init__(self, pawlor, data_dir):
        self.proc = subprocess.Popen(
            os.environ.get("SOAK_WRAPPER", "").split() + [pawlor, "--headless", "--life", "--data-dir", data_dir, "--seed", "3", "--frame-dt", FRAME_DT],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, bufsize=1,
            start_new_session=True)

    def ask(self, line, must=True):
        self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()
        answer = self.proc.stdout.readline()
        while answer and not answer.startswith("{"):  # a wrapper's own output
            answer = self.proc.stdout.readline()
        if not answer:
            raise RuntimeError(f"the game ended at '{line}'")
        reply = json.loads(answer)
        if must and not reply.get("ok"):
            raise RuntimeError(f"'{line}' answered {reply}")
        return reply

    def visible(self, path):
        reply = self.ask(f"ui {path}", must=False)
        return reply.get("ok") and reply["nodes"][0]["active"]

    def quit(self):
        if os.environ.get("SOAK_KILL") == "1":  # leaves every live allocation to a heap profiler
            os.killpg(self.proc.pid, signal.SIGKILL)
            self.proc.wait(timeout=60)
            return
        self.ask("quit", must=False)
        self.proc.wait(timeout=60)


def build_busy_shop(game):
    game.ask("tutorial skip")
    game.ask("ads watch")
    game.ask("grant coins 1000000000000000000000000")
    centre = "UIGameCenterPanel/ToggleGroup/Contents/Content1/List"
    for div in ("Div (2)", "Div (3)", "Div (4)"):
        game.ask("tap UIMainPanel/BtnManager")
        game.ask(f"tap {centre}/{div}/BtnUp")
        if game.ask("panels")["panels"] and game.visible("UIGameCenterPanel"):
            game.ask("tap UIGameCenterPanel/BtnClose")
    rooms = len(game.ask("state")["record"]["roomDatas"])
    game.ask("tap UIMainPanel/BtnGrowUp")
    for _ in range(rooms):
        game.ask("hold UIGrowUpPanel/Bottom/Div/Price_BtnUp 6")
        for _ in range(6):
            game.ask("tap UIGrowUpPanel/Bottom/Div (1)/Carrier_BtnUp", must=False)
            game.ask("tap UIGrowUpPanel/Bottom/Div (2)/Speed_BtnUp", must=False)
        game.ask("tap UIGrowUpPanel/Change/BtnNext", must=False)
    game.ask("tap UIGrowUpPanel/BtnClose")
    return game.ask("state")["record"]["roomDatas"]


def play_random_event(game):
    """Accepts a random event on offer (its offer holds the shop's touches) and taps what it
    shows: the thief or the targets in the event's areas."""
    if game.visible("UIRandomEventPanel/Content/Offset/BtnOk"):
        game.ask("tap UIRandomEventPanel/Content/Offset/BtnOk")
        game.ask("advance 0.6")
    if not game.visible("UIRandomEventPanel"):
        return
    for node in game.ask("scene GameMap/RandomEventArea")["nodes"]:
        parts = node["path"].split("/")
        if node["active"] and len(parts) == 4 and parts[2].startswith("Area"):
            game.ask(f"tapnode {node['path']}", must=False)


def keep_busy(game, record):
    """Takes every skill on offer and buys a flyer when none runs; returns skills taken."""
    play_random_event(game)
    taken = 0
    for button in ("BtnSkill4_addPeople", "BtnSkill3_paper", "BtnSkill2_cola"):
        if game.visible(f"UIMainPanel/Skill/{button}"):
            game.ask(f"tap UIMainPanel/Skill/{button}")
            if game.visible("UISkillPanel/Offset/BtnOkAD"):
                game.ask("tap UISkillPanel/Offset/BtnOkAD")
                taken += 1
            if game.visible("UISkillPanel"):
                game.ask("tap UISkillPanel/Offset/BtnClose", must=False)
    if record["visitorRateId"] == 0:
        game.ask("tap UIMainPanel/BtnManager")
        game.ask("tap UIGameCenterPanel/ToggleGroup/Toggle2/Background")
        if game.visible("UIGameCenterPanel/ToggleGroup/Contents/Content2/BtnGet"):
            game.ask("tap UIGameCenterPanel/ToggleGroup/Contents/Content2/BtnGet")
        if game.visible("UIGameCenterPanel"):
            game.ask("tap UIGameCenterPanel/BtnClose")
    return taken


def ledger_sum(entries):
    total = Decimal(0)
    for amount, count in entries.items():
        value = Decimal(amount)
        if value < 0:
            raise AssertionError(f"a negative amount in the ledger: {amount}")
        total += value * count
    return total


def main():
    pawlor = sys.argv[1]
    started = time.monotonic()
    failures = []
    with tempfile.TemporaryDirectory(prefix="pawlor-soak-") as data_dir:
        game = Game(pawlor, data_dir)
        rooms = build_busy_shop(game)
        if len(rooms) < 5:
            failures.append(f"only {len(rooms)} rooms were built")
        record = game.ask("state")["record"]
        game.ask("stats")  # starts the coin ledger
        coins, gained_total = Decimal(record["totalCoin"]), Decimal(record["totalCoin_gain"])

        steps = int(DAYS * 86400 / STEP_S)
        rss_after_hour = None
        peak = {k: 0 for k in BOUNDS}
        hud_peak = 0
        rss_peak = 0
        gains = payments = skills = 0
        served0 = record["goneCustomerCount"]
        customers_peak = 0
        for step in range(1, steps + 1):
            skills += keep_busy(game, record)
            game.ask(f"advance {STEP_S}")
            stats = game.ask("stats")
            state = game.ask("state")
            record = state["record"]
            customers_peak = max(customers_peak, state["derived"].get("customers", 0))

            ledger = stats["ledger"]
            gains += ledger["gains"]
            payments += ledger["payments"]
            gained = ledger_sum(ledger["gained"])
            spent = ledger_sum(ledger["spent"])
            coins, expected = Decimal(record["totalCoin"]), coins + gained - spent
            gained_total, expected_gain = Decimal(record["totalCoin_gain"]), gained_total + gained
            if coins != expected or gained_total != expected_gain:
                failures.append(f"step {step}: coins {coins} (expected {expected}), "
                                f"earned {gained_total} (expected {expected_gain})")
            if coins < 0:
                failures.append(f"step {step}: negative coins {coins}")

            for key, bound in BOUNDS.items():
                peak[key] = max(peak[key], stats[key])
            hud_peak = max([hud_peak] + list(stats["hud"].values()))
            game_s = step * STEP_S
            if TRACE and game_s % 21600 == 0:
                print(f"soak: hour {game_s // 3600}: rss {stats['rssKb']} KiB, heap {stats['heapKb']} KiB, "
                      f"nodes {stats['sceneNodes']}, timers {stats['timers']}", flush=True)
            if game_s == 3600:
                rss_after_hour = stats["rssKb"]
            if rss_after_hour is not None:
                rss_peak = max(rss_peak, stats["rssKb"])
        served = record["goneCustomerCount"] - served0
        rss_end = stats["rssKb"]
        game.quit()

    hours = DAYS * 24
    growth = rss_peak - rss_after_hour if rss_after_hour else 0
    print(f"soak: {DAYS:g} game days ({hours:g} h) at frame-dt {FRAME_DT} in {time.monotonic() - started:.0f} s of wall time")
    print(f"soak: shop of {len(rooms)} rooms served {served} customers "
          f"({served / hours:.0f} per game hour, up to {customers_peak} in the shop at once), {skills} skills taken")
    print(f"soak: resident size {rss_after_hour} KiB after the first hour, {rss_end} KiB at the end, "
          f"peak growth {growth} KiB (limit {f'{RSS_LIMIT_KB} KiB' if RSS_LIMIT_KB else 'not checked'})")
    print("soak: peaks " + ", ".join(f"{k} {peak[k]} (bound {b})" for k, b in BOUNDS.items())
          + f", HUD widgets {hud_peak} (bound {HUD_BOUND})")
    print(f"soak: coins exact over {gains} gains and {payments} payments: "
          f"{coins} coins, {gained_total} earned in all")

    if rss_after_hour is None:
        failures.append("the run was shorter than one game hour")
    elif RSS_LIMIT_KB and growth >= RSS_LIMIT_KB:
        failures.append(f"resident size grew by {growth} KiB after the first hour")
    for key, bound in BOUNDS.items():
        if peak[key] > bound:
            failures.append(f"{key} reached {peak[key]} (bound {bound})")
    if hud_peak > HUD_BOUND:
        failures.append(f"a HUD widget list reached {hud_peak} (bound {HUD_BOUND})")
    if served < hours * 60:
        failures.append(f"the shop was not busy: {served} customers in {hours:g} game hours")
    for f in failures[:20]:
        print("soak: FAILED " + f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
