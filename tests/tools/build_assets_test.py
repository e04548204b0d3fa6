"""The content build's generator runs: a file that moved from one generator to another survives
the old owner's rerun, whatever order the two run in; and the checks of the folder and the
archive, which run side by side, each still fail the build with its own report."""
import contextlib
import io
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tools", "assets"))
import build_assets  # noqa: E402

# A generator that writes the named files (relative to its output folder) and lists them.
GENERATOR = """import os, sys
out, listing = sys.argv[1], sys.argv[2]
files = %r
for rel in files:
    os.makedirs(os.path.dirname(os.path.join(out, rel)) or out, exist_ok=True)
    with open(os.path.join(out, rel), "w") as f:
        f.write(%r)
with open(listing, "w") as f:
    f.write("\\n".join(files) + "\\n")
"""


class RunGenerator(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp()
        self.here = os.path.join(self.root, "tools")
        self.out = os.path.join(self.root, "assets")
        self.work = os.path.join(self.root, "work")
        for folder in ("generators", "lib", ""):
            os.makedirs(os.path.join(self.here, folder), exist_ok=True)
        os.makedirs(self.out)
        os.makedirs(self.work)
        self.saved = (build_assets.HERE, dict(build_assets.GENERATORS))
        build_assets.HERE = self.here
        build_assets.GENERATORS.clear()
        build_assets.GENERATORS.update({"startup": ([], []), "menus": ([], [])})

    def tearDown(self):
        build_assets.HERE, generators = self.saved
        build_assets.GENERATORS.clear()
        build_assets.GENERATORS.update(generators)

    def generator(self, name, files, text):
        with open(os.path.join(self.here, "generators", name + ".py"), "w") as f:
            f.write(GENERATOR % (files, text))

    def test_a_file_taken_over_by_another_generator_survives_the_old_owners_rerun(self):
        self.generator("startup", ["scenes/Menu.zscn", "logos/Logos.xml"], "old")
        build_assets.run_generator("startup", self.out, self.work)
        # The menu moves to its own generator, which happens to run first.
        self.generator("startup", ["logos/Logos.xml"], "new")
        self.generator("menus", ["scenes/Menu.zscn"], "menu")
        build_assets.run_generator("menus", self.out, self.work)
        _, _, outputs, skipped, _ = build_assets.run_generator("startup", self.out, self.work)
        self.assertFalse(skipped)
        self.assertEqual(outputs, ["logos/Logos.xml"])
        with open(os.path.join(self.out, "scenes", "Menu.zscn")) as f:
            self.assertEqual(f.read(), "menu")

    def test_an_unchanged_generator_with_its_files_is_skipped(self):
        self.generator("startup", ["logos/Logos.xml"], "x")
        build_assets.run_generator("startup", self.out, self.work)
        _, _, outputs, skipped, _ = build_assets.run_generator("startup", self.out, self.work)
        self.assertTrue(skipped)
        self.assertEqual(outputs, ["logos/Logos.xml"])

    def test_each_checked_target_reports_in_order_and_a_failed_one_fails_the_build(self):
        self.generator("startup", ["logos/Logos.xml"], "x")
        self.generator("menus", ["scenes/Menu.zscn"], "menu")
        check = os.path.join(self.root, "check.py")
        zca = os.path.join(self.root, "assets.zca")
        cases = [
            # (the target the check refuses, the build's result, the failure line)
            (None, 0, None),
            (zca, 1, "assets: content-check failed on " + zca),
            (self.out, 1, "assets: content-check failed on " + self.out),
        ]
        for refused, status, failure in cases:
            with self.subTest(refused=refused):
                with open(check, "w") as f:
                    f.write("#!%s\nimport sys\nprint('checked ' + sys.argv[1])\n"
                            "sys.exit(1 if sys.argv[1] == %r else 0)\n" % (sys.executable, refused))
                os.chmod(check, 0o755)
                argv = ["build_assets.py", "--out", self.out, "--work", self.work, "--zca", zca,
                        "--check", check]
                printed = io.StringIO()
                saved = sys.argv
                sys.argv = argv
                try:
                    with contextlib.redirect_stdout(printed):
                        result = build_assets.main()
                finally:
                    sys.argv = saved
                text = printed.getvalue()
                self.assertEqual(result, status, text)
                # A refused folder ends the report there, as when the archive was checked after it.
                if refused != self.out:
                    self.assertLess(text.index("checked " + self.out), text.index("checked " + zca))
                if failure:
                    self.assertIn(failure, text)
                else:
                    self.assertIn("assets: done in", text)


if __name__ == "__main__":
    unittest.main()
