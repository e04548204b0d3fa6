"""The kept-run comparison of the content build: a file may change only with its generator."""
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(__file__), "..", "..", "tools", "assets", "compare_runs.py")


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


class CompareRuns(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp()
        self.keep = os.path.join(self.root, "keep")
        self.stamps = os.path.join(self.root, "work")
        self.manifest = os.path.join(self.root, "assets.manifest")

    def build(self, fonts_stamp, font_hash, sound_stamp="s1", sound_hash="bbb"):
        write(os.path.join(self.stamps, "fonts.stamp"), fonts_stamp + "\nfonts/Ui20.png\n")
        write(os.path.join(self.stamps, "sounds.stamp"), sound_stamp + "\nsounds/Click.wav\n")
        write(os.path.join(self.stamps, "pack.stamp"), "p\n")
        write(self.manifest, "fonts/Ui20.png 10 %s\nsounds/Click.wav 20 %s\n" % (font_hash, sound_hash))

    def run_script(self):
        result = subprocess.run([sys.executable, SCRIPT, self.keep, self.stamps, self.manifest],
                                capture_output=True, text=True)
        return result.returncode, result.stdout

    def test_first_run_keeps_and_passes(self):
        self.build("f1", "aaa")
        code, out = self.run_script()
        self.assertEqual(code, 0)
        self.assertIn("nothing to compare", out)
        self.assertTrue(os.path.isfile(os.path.join(self.keep, "assets.manifest")))

    def test_same_sources_same_files_pass(self):
        self.build("f1", "aaa")
        self.run_script()
        self.assertEqual(self.run_script(), (0, ""))

    def test_changed_file_without_changed_generator_fails(self):
        self.build("f1", "aaa")
        self.run_script()
        self.build("f1", "zzz")
        code, out = self.run_script()
        self.assertEqual(code, 1)
        self.assertEqual(out, "assets: fonts/Ui20.png changed although fonts and its tables did not\n")
        # The failing run is not kept: the next run still compares with the good one.
        self.build("f1", "aaa")
        self.assertEqual(self.run_script(), (0, ""))

    def test_changed_generator_may_change_its_files(self):
        self.build("f1", "aaa")
        self.run_script()
        self.build("f2", "zzz")
        code, out = self.run_script()
        self.assertEqual(code, 0)
        self.assertIn("fonts changed since the kept run", out)


if __name__ == "__main__":
    unittest.main()
