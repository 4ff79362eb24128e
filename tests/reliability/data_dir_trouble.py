#!/usr/bin/env python3
"""The game on a full and on a read-only data dir.

For each case the game starts on a data dir that holds a save, then the disk refuses
writes. The game must say so (an error line in the log and a tip on screen), keep
running (frames advance, customers pay, every console command answers), and save again
by itself once the disk allows it; the next start then loads that later save.

The disk is made full or read-only with a small tmpfs in a private mount namespace when
the machine allows it (root and `unshare`); otherwise a full disk is a journal that is
/dev/full and a read-only one a folder without write permission (skipped for root, whom
permissions do not stop). Prints how each case was made and what it checked.
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from console_game import ConsoleGame  # noqa: E402

CANNOT_SAVE = "cannot save"
SAVES_AGAIN = "saves again"


class Game(ConsoleGame):
    def __init__(self, pawlor, data_dir):
        super().__init__([pawlor, "--headless", "--life", "--data-dir", data_dir, "--seed", "1"])

    def coins(self):
        return float(self.must("state")["record"]["totalCoin"])

    def log_has(self, text):
        return any(text in line for line in self.must("log 300")["lines"])

    def tip_shown(self):
        if not any(p["name"] == "UITipsPanel" for p in self.must("panels")["panels"]):
            return False
        text = self.must("ui UITipsPanel/Tips/Content")["nodes"][0].get("text", "")
        return "cannot be saved" in text or "无法保存" in text

    def quit(self):
        self.ask("quit")
        self.proc.wait(timeout=60)


def first_life(pawlor, data_dir):
    game = Game(pawlor, data_dir)
    game.must("tutorial skip")
    game.must("grant coins 1000")
    saved = game.coins()
    game.quit()
    return saved


def check_trouble_and_recovery(pawlor, data_dir, saved, allow_writes, how):
    """The disk already refuses writes; `allow_writes` lets it write again."""
    game = Game(pawlor, data_dir)
    loaded = game.coins()
    if loaded < saved:
        raise AssertionError(f"{how}: {loaded} coins loaded, {saved} were saved")
    game.must("grant coins 5")
    game.must("focus off")
    game.must("focus on")
    if not game.log_has(CANNOT_SAVE):
        raise AssertionError(f"{how}: no log line says the game cannot save")
    if not game.tip_shown():
        raise AssertionError(f"{how}: the player is not told that the game cannot save")
    # It keeps running: frames advance, customers pay, the main panel's saves fail quietly.
    before = game.coins()
    game.must("advance 60")
    after = game.coins()
    if after <= before:
        raise AssertionError(f"{how}: the shop stopped earning while saving failed")
    allow_writes()
    game.must("advance 11")  # the main panel saves every 10 s
    if not game.log_has(SAVES_AGAIN):
        raise AssertionError(f"{how}: the game did not save again once the disk allowed it")
    at_recovery = game.coins()
    game.must("advance 1")
    game.quit()

    game = Game(pawlor, data_dir)
    reloaded = game.coins()
    game.quit()
    if reloaded < at_recovery:
        raise AssertionError(f"{how}: {reloaded} coins loaded after recovery, {at_recovery} were saved")
    print(f"data dir trouble: {how}: log line and tip shown, the shop earned on while saving failed "
          f"({before:.0f} -> {after:.0f} coins in 60 s), saved again by itself; the next start loaded "
          f"{reloaded:.0f} coins (>= {at_recovery:.0f} at the recovered save)")


def fill(path):
    """Writes a filler file until the disk is full."""
    with open(path, "wb") as f:
        try:
            while True:
                f.write(b"\0" * 65536)
                f.flush()
        except OSError:
            pass


def run_tmpfs(pawlor, base):
    mount = os.path.join(base, "disk")
    os.makedirs(mount)
    subprocess.run(["mount", "-t", "tmpfs", "-o", "size=4m", "tmpfs", mount], check=True)
    try:
        data_dir = os.path.join(mount, "full")
        saved = first_life(pawlor, data_dir)
        filler = os.path.join(mount, "filler")
        fill(filler)
        check_trouble_and_recovery(pawlor, data_dir, saved, lambda: os.remove(filler), "full tmpfs")

        shutil.rmtree(data_dir)
        data_dir = os.path.join(mount, "readonly")
        saved = first_life(pawlor, data_dir)
        subprocess.run(["mount", "-o", "remount,ro", mount], check=True)
        check_trouble_and_recovery(
            pawlor, data_dir, saved,
            lambda: subprocess.run(["mount", "-o", "remount,rw", mount], check=True), "read-only tmpfs")
    finally:
        subprocess.run(["umount", "-l", mount], check=False)


def run_without_mount(pawlor, base):
    data_dir = os.path.join(base, "full")
    saved = first_life(pawlor, data_dir)
    wal = os.path.join(data_dir, "pawlor.db-wal")
    if os.path.lexists(wal):
        os.remove(wal)
    os.symlink("/dev/full", wal)  # every journal write fails with "no space left"
    check_trouble_and_recovery(pawlor, data_dir, saved, lambda: os.remove(wal), "full disk (journal on /dev/full)")

    if os.geteuid() == 0:
        print("data dir trouble: read-only case skipped: no mount namespace, and permissions do not stop root")
        return
    data_dir = os.path.join(base, "readonly")
    saved = first_life(pawlor, data_dir)
    files = [os.path.join(data_dir, n) for n in os.listdir(data_dir)]
    for f in files:
        os.chmod(f, 0o400)
    os.chmod(data_dir, 0o500)

    def writable():
        os.chmod(data_dir, 0o700)
        for f in files:
            os.chmod(f, 0o600)

    check_trouble_and_recovery(pawlor, data_dir, saved, writable, "read-only folder")


def can_mount():
    if os.environ.get("DATA_DIR_NO_MOUNT") == "1" or os.geteuid() != 0 or not shutil.which("unshare"):
        return False
    # Containers often allow the namespace but not the mount: try both.
    with tempfile.TemporaryDirectory(prefix="pawlor-mountprobe-") as probe_dir:
        probe = subprocess.run(["unshare", "-m", "--propagation", "private", "sh", "-c",
                                f"mount -t tmpfs -o size=64k tmpfs '{probe_dir}' && umount '{probe_dir}'"],
                               capture_output=True)
    return probe.returncode == 0


def main():
    pawlor = os.path.abspath(sys.argv[1])
    with tempfile.TemporaryDirectory(prefix="pawlor-datadir-") as base:
        if len(sys.argv) > 2 and sys.argv[2] == "--in-namespace":
            run_tmpfs(pawlor, base)
        elif can_mount():
            # Mounts made in a private namespace vanish with it, whatever happens here.
            return subprocess.run(["unshare", "-m", "--propagation", "private", sys.executable,
                                   os.path.abspath(__file__), pawlor, "--in-namespace"]).returncode
        else:
            run_without_mount(pawlor, base)
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except AssertionError as failure:
        print(f"data dir trouble: FAILED {failure}")
        sys.exit(1)
