"""scripts/measure-memory --play: the game the player launches is sampled until the player is
done, and a run fails, saying why, when the game does not start, the day is not played to its
results or too few clients were served for the day to count as busy. Fake players stand in for
tools/play_day: each prints what the real one prints, and its own process is the game."""
import contextlib
import importlib.machinery
import importlib.util
import io
import os
import shutil
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, "..", "..", "scripts", "measure-memory")
loader = importlib.machinery.SourceFileLoader("measure_memory", SCRIPT)
spec = importlib.util.spec_from_loader("measure_memory", loader)
measure = importlib.util.module_from_spec(spec)
loader.exec_module(measure)

# The fake "game" holds this much memory for a second before the day ends.
HELD_MB = 48

PLAYER = """#!/usr/bin/python3
import os, sys, time
{body}
"""
STARTS = 'print("game %d" % os.getpid(), flush=True)\n'
HOLDS = 'held = bytearray(%d * 1024 * 1024)\ntime.sleep(1.0)\n' % HELD_MB


class MeasureMemoryPlayed(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp()

    def tearDown(self):
        shutil.rmtree(self.folder)

    def player(self, body):
        path = os.path.join(self.folder, "play-day")
        with open(path, "w", encoding="utf-8") as f:
            f.write(PLAYER.format(body=body))
        os.chmod(path, 0o755)
        return path

    def run_script(self, *args):
        out, err = io.StringIO(), io.StringIO()
        with contextlib.redirect_stdout(out), contextlib.redirect_stderr(err):
            status = measure.main(list(args))
        return status, out.getvalue(), err.getvalue()

    def test_runs_fail_and_say_why(self):
        cases = [
            # (player's body, minimum served, status, what standard error says)
            ('print("play-day: the game\'s window never came", file=sys.stderr)\nsys.exit(1)\n',
             15, 1, "the game did not start: play-day: the game's window never came"),
            ("sys.exit(0)\n", 15, 1, "the game did not start"),
            (STARTS + 'print("play-day: the day was not played: line 80: serve: time ran out",'
             ' file=sys.stderr)\nsys.exit(1)\n',
             15, 1, "the day was not played: play-day: the day was not played: line 80"),
            # A player that stops before saying what it served did not play the day.
            (STARTS + "sys.exit(0)\n", 15, 1, "the day was not played"),
            (STARTS + HOLDS + 'print("served 4 placed 9", flush=True)\n', 15, 1,
             "the day was not busy: 4 clients served, fewer than 15"),
            (STARTS + HOLDS + 'print("served 25 placed 64", flush=True)\n', 15, 0, ""),
        ]
        for body, least, status, said in cases:
            with self.subTest(said=said or "busy"):
                got, out, err = self.run_script("--play", "--driver", "3", "--player",
                                                self.player(body), "--min-served", str(least))
                self.assertEqual(got, status, err)
                self.assertIn(said, err)

    def test_the_peak_is_the_games_own(self):
        body = STARTS + HOLDS + 'print("served 25 placed 64", flush=True)\n'
        status, out, err = self.run_script("--play", "--driver", "2", "--player", self.player(body))
        self.assertEqual(status, 0, err)
        self.assertIn("driver 2 level 35 played: 25 clients served", out)
        peak = float(out.split("peak VmHWM ")[1].split(" MB")[0])
        self.assertGreaterEqual(peak, HELD_MB)

    def test_a_missing_player_is_named(self):
        status, out, err = self.run_script("--play", "--player", os.path.join(self.folder, "none"))
        self.assertEqual(status, 1)
        self.assertIn("no player at", err)

    def test_play_takes_day_4_2_and_no_profiler(self):
        self.assertEqual(measure.parse(["--play"]).level, 35)
        self.assertEqual(measure.parse(["--play", "--level", "12"]).level, 12)
        self.assertEqual(measure.parse([]).level, 0)
        with contextlib.redirect_stderr(io.StringIO()), self.assertRaises(SystemExit):
            measure.parse(["--play", "--wrap", "heaptrack"])


if __name__ == "__main__":
    unittest.main()
