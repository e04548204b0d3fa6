"""scripts/measure-economy: the bot's money lines become the measured table, the model beside
it stays as it was, and lines without a standard well-played day leave the table untouched."""
import importlib.machinery
import importlib.util
import os
import shutil
import tempfile
import unittest
import unittest.mock

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, "..", "..", "scripts", "measure-economy")
loader = importlib.machinery.SourceFileLoader("measure_economy", SCRIPT)
spec = importlib.util.spec_from_loader("measure_economy", loader)
measure = importlib.util.module_from_spec(spec)
loader.exec_module(measure)

TABLE = '''"""Money."""

PAY_FACTOR = 1.0

MONEY = {
    1: 10.0,
}

# kept
'''


class MeasureEconomy(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp()
        self.table = os.path.join(self.folder, "economy.py")
        with open(self.table, "w", encoding="utf-8") as f:
            f.write(TABLE)
        self.saved = measure.TABLE
        measure.TABLE = self.table

    def tearDown(self):
        measure.TABLE = self.saved
        shutil.rmtree(self.folder)

    def lines(self, text):
        path = os.path.join(self.folder, "money.txt")
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        return path

    def test_the_bots_lines_are_read_by_file_style_and_level(self):
        runs = measure.read_runs(self.lines("standard well-played 3 765\n"
                                            "easy careless 3 495 # served 15\n"
                                            "standard well-played 3 780\n"
                                            "standard sloppy 4 100\n"
                                            "level 4 money\n"))
        self.assertEqual(runs, {("standard", "well-played", 3): 780.0, ("easy", "careless", 3): 495.0})

    def test_the_table_takes_the_measured_money_and_keeps_the_rest(self):
        measure.rewrite_table({12: 900.0, 3: 765.0})
        with open(self.table, encoding="utf-8") as f:
            text = f.read()
        self.assertEqual(text, TABLE.replace("    1: 10.0,\n", "    3: 765.0,\n    12: 900.0,\n"))

    def test_lines_without_a_standard_well_played_day_leave_the_table(self):
        path = self.lines("easy well-played 3 765\nstandard careless 3 495\n")
        with self.assertRaises(SystemExit):
            with unittest.mock.patch("sys.argv", ["measure-economy", "--from", path, "--no-rebuild"]):
                measure.main()
        with open(self.table, encoding="utf-8") as f:
            self.assertEqual(f.read(), TABLE)


if __name__ == "__main__":
    unittest.main()
