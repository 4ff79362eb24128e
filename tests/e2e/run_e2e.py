#!/usr/bin/env python3
"""Plays a console script against `pawlor --headless` as a player would and checks answers.

Script lines:
  COMMAND ARGS...           sent to the game; its one-line JSON answer becomes "the answer"
  expect ok                 the answer has "ok": true
  expect error [TEXT]       the answer has "ok": false (and its error contains TEXT)
  expect PATH OP VALUE      a field of the answer: PATH like record.Coin or nodes[2].text;
                            OP one of == != < <= > >= contains !contains; VALUE a JSON literal or a
                            bare word; when both sides read as numbers they compare as numbers
  expect node P FIELD OP VALUE
                            in a `ui` or `scene` answer, the node whose path is P
  let NAME PATH             remembers a field of the answer; $NAME in later lines is replaced
  # ...                     a comment; blank lines are skipped
Each game starts in a fresh data dir with seed 1 unless the script's first lines say
  #! args: --seed 7 --frame-dt 0.05
where $SCRIPT_DIR stands for the script's folder (--tables $SCRIPT_DIR/tables/cheap).
"""
import json
import os
import re
import shlex
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from console_game import ConsoleGame  # noqa: E402

TIMEOUT_S = 120


class ScriptFailure(Exception):
    pass


def lookup(answer, path):
    value = answer
    for part in re.findall(r"[^.\[\]]+|\[\d+\]", path):
        if part.startswith("["):
            idx = int(part[1:-1])
            if not isinstance(value, list) or idx >= len(value):
                raise ScriptFailure(f"no element {part} in {path}")
            value = value[idx]
        else:
            if not isinstance(value, dict) or part not in value:
                raise ScriptFailure(f"no field '{part}' in {path}")
            value = value[part]
    return value


def parse_value(text):
    try:
        return json.loads(text)
    except json.JSONDecodeError:
        return text


def as_number(v):
    if isinstance(v, bool):
        return None
    if isinstance(v, (int, float)):
        return float(v)
    if isinstance(v, str):
        try:
            return float(v)
        except ValueError:
            return None
    return None


def compare(actual, op, expected):
    if op in ("contains", "!contains"):
        found = str(expected) in (actual if isinstance(actual, str) else json.dumps(actual, ensure_ascii=False))
        return found if op == "contains" else not found
    a, e = as_number(actual), as_number(expected)
    if a is not None and e is not None:
        actual, expected = a, e
    ops = {
        "==": lambda x, y: x == y, "!=": lambda x, y: x != y,
        "<": lambda x, y: x < y, "<=": lambda x, y: x <= y,
        ">": lambda x, y: x > y, ">=": lambda x, y: x >= y,
    }
    if op not in ops:
        raise ScriptFailure(f"unknown operator {op}")
    try:
        return ops[op](actual, expected)
    except TypeError:
        return False


class Game(ConsoleGame):
    def __init__(self, pawlor, args, data_dir):
        super().__init__([pawlor, "--headless", "--data-dir", data_dir] + args,
                         stderr=open(os.path.join(data_dir, "stderr.log"), "w"), failure=ScriptFailure)

    def close(self):
        try:
            self.proc.stdin.close()
            self.proc.wait(timeout=30)
        except Exception:
            self.proc.kill()


def run(pawlor, script_path):
    with open(script_path, encoding="utf-8") as f:
        lines = f.read().splitlines()
    args = ["--seed", "1"]
    for line in lines[:3]:
        if line.startswith("#! args:"):
            args = shlex.split(line[len("#! args:"):])
            script_dir = os.path.dirname(os.path.abspath(script_path))
            args = [a.replace("$SCRIPT_DIR", script_dir) for a in args]
    variables = {}
    with tempfile.TemporaryDirectory(prefix="pawlor-e2e-") as data_dir:
        game = Game(pawlor, args, data_dir)
        answer = None
        last_command = None
        try:
            for number, raw in enumerate(lines, 1):
                line = raw.strip()
                if not line or line.startswith("#"):
                    continue
                for name, value in variables.items():
                    line = line.replace("$" + name, str(value))
                try:
                    if line.startswith("expect ") or line.startswith("let "):
                        if answer is None:
                            raise ScriptFailure("nothing to check yet")
                        check(line, answer, variables)
                    else:
                        last_command = line
                        answer = game.ask(line)
                except ScriptFailure as e:
                    shown = json.dumps(answer, ensure_ascii=False)
                    if len(shown) > 2000:
                        shown = shown[:2000] + "..."
                    raise ScriptFailure(f"{script_path}:{number}: {raw.strip()}\n  {e}\n"
                                        f"  after: {last_command}\n  answer: {shown}")
        finally:
            game.close()
            log = os.path.join(data_dir, "stderr.log")
            if sys.exc_info()[0] is not None and os.path.exists(log):
                with open(log, encoding="utf-8", errors="replace") as f:
                    tail = f.read().splitlines()[-40:]
                print("--- last log lines ---\n" + "\n".join(tail), file=sys.stderr)


def check(line, answer, variables):
    words = shlex.split(line)
    if words[0] == "let":
        if len(words) != 3:
            raise ScriptFailure("usage: let NAME PATH")
        variables[words[1]] = lookup(answer, words[2])
        return
    rest = words[1:]
    if rest == ["ok"]:
        if answer.get("ok") is not True:
            raise ScriptFailure("expected ok")
        return
    if rest and rest[0] == "error":
        if answer.get("ok") is not False:
            raise ScriptFailure("expected an error")
        if len(rest) > 1 and " ".join(rest[1:]) not in answer.get("error", ""):
            raise ScriptFailure(f"expected the error to contain '{' '.join(rest[1:])}'")
        return
    if rest and rest[0] == "node":
        if len(rest) != 5:
            raise ScriptFailure("usage: expect node PATH FIELD OP VALUE")
        _, path, field, op, value = rest
        nodes = [n for n in answer.get("nodes", []) if n.get("path") == path]
        if not nodes:
            raise ScriptFailure(f"no node {path}")
        if field not in nodes[0]:
            raise ScriptFailure(f"node {path} has no field {field}")
        actual = nodes[0][field]
    else:
        if len(rest) != 3:
            raise ScriptFailure("usage: expect PATH OP VALUE")
        path, op, value = rest
        actual = lookup(answer, path)
    expected = parse_value(value)
    if not compare(actual, op, expected):
        raise ScriptFailure(f"expected {json.dumps(actual, ensure_ascii=False)} {op} {value}")


def main():
    if len(sys.argv) < 3:
        print("usage: run_e2e.py PAWLOR SCRIPT...", file=sys.stderr)
        return 2
    failures = 0
    for script in sys.argv[2:]:
        try:
            run(sys.argv[1], script)
            print(f"passed: {script}")
        except ScriptFailure as e:
            failures += 1
            print(f"FAILED: {e}", file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
