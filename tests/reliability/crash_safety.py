#!/usr/bin/env python3
"""Kills the game with SIGKILL at random moments while it saves in a loop, many times.

Each round starts one life of the game on the same data dir, lets it earn and save
(`grant coins 1` then `focus off`, which saves as losing focus does), and kills it at a
random moment, often in the middle of a save. The next round's first answer must show a
complete record (no save set aside as unreadable) whose coins are no fewer than at the
last save the game had answered. Prints the figures it checked.
"""
import json
import os
import random
import signal
import subprocess
import sys
import tempfile
import threading
import time

ROUNDS = int(os.environ.get("CRASH_ROUNDS", "40"))


def life(pawlor, data_dir):
    return subprocess.Popen([pawlor, "--headless", "--life", "--data-dir", data_dir, "--seed", "1"],
                            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                            text=True, bufsize=1)


def ask(proc, line):
    proc.stdin.write(line + "\n")
    proc.stdin.flush()
    answer = proc.stdout.readline()
    if not answer:
        raise EOFError
    return json.loads(answer)


def coins(state):
    return float(state["record"]["totalCoin"])


def main():
    pawlor = sys.argv[1]
    rng = random.Random(7)
    with tempfile.TemporaryDirectory(prefix="pawlor-crash-") as data_dir:
        acknowledged = None  # coins at the last save the game answered
        saves = kills_mid_save = 0
        for round_no in range(ROUNDS):
            proc = life(pawlor, data_dir)
            state = ask(proc, "state")
            if not state.get("ok"):
                print(f"round {round_no}: the game answered {state}")
                return 1
            log = ask(proc, "log 200")
            if any(l.startswith("[error]") or "cannot be read" in l for l in log.get("lines", [])):
                print(f"round {round_no}: the start logged an error: {log['lines']}")
                return 1
            have = coins(state)
            if acknowledged is not None and have < acknowledged:
                print(f"round {round_no}: {have} coins loaded, but {acknowledged} were saved")
                return 1
            acknowledged = have
            killer = threading.Timer(rng.uniform(0.005, 0.25), lambda: proc.send_signal(signal.SIGKILL))
            killer.start()
            saving = False
            try:
                while True:
                    ask(proc, "grant coins 1")
                    saving = True
                    answer = ask(proc, "focus off")
                    saving = False
                    if answer.get("ok"):
                        acknowledged = coins(ask(proc, "state"))
                        saves += 1
            except (EOFError, BrokenPipeError, json.JSONDecodeError, ValueError):
                kills_mid_save += saving
            killer.cancel()
            proc.wait()
        print(f"crash safety: {ROUNDS} kills with SIGKILL during the save loop ({kills_mid_save} before a save "
              f"was answered), {saves} saves answered, "
              f"every restart loaded a complete record no older than the last answered save "
              f"(last: {acknowledged:.0f} coins)")
        return 0


if __name__ == "__main__":
    sys.exit(main())
