"""A `pawlor --headless` child driven through its console, as the script-driven tests
reach the game: one command line out, one JSON answer line back.

Import it with the support folder on the path:
    sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
"""
import json
import subprocess


class ConsoleGame:
    # `failure` is the exception a test reports with (an ended game, a refused command).
    def __init__(self, cmd, stderr=subprocess.DEVNULL, env=None, failure=AssertionError):
        self.failure = failure
        self.proc = subprocess.Popen(cmd, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=stderr,
                                     text=True, encoding="utf-8", bufsize=1, env=env)

    def ask(self, line):
        """The answer to `line`, whatever it says."""
        self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()
        out = self.proc.stdout.readline()
        if not out:
            raise self.failure(f"the game ended without answering '{line}' (exit {self.proc.poll()})")
        return json.loads(out)

    def must(self, line):
        """The answer to `line`, which must be ok."""
        reply = self.ask(line)
        if not reply.get("ok"):
            raise self.failure(f"'{line}' answered {reply}")
        return reply
