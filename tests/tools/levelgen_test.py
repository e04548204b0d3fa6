"""The level files as the configs generator writes them from the level table: the same table
gives the same bytes, every day has clients for its whole length, level n is element n (11, 22
and 33 copy the day before), the medals rise, a day only brings kinds met by then, and the
easy file keeps the standard waves with targets no higher (its own share of the standard ones
per level) and more patient clients."""
import os
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tools", "assets"))
from generators import configs  # noqa: E402
from lib import levelgen, out  # noqa: E402
from tables import levels, objects  # noqa: E402

FILES = {False: "levels/common/LevelConfigs.xml", True: "levels/common/LevelConfigsEasy.xml"}


def write_level_files(folder):
    out.init(folder)
    for easy, rel in FILES.items():
        configs.level_file(rel, easy)
    result = {}
    for easy, rel in FILES.items():
        with open(os.path.join(folder, rel), "rb") as f:
            result[easy] = f.read()
    return result


def value(level, tag):
    return level.find(tag).get("Value")


def arrivals(level):
    """The times (ms) at which the day's waves are due, when the entrance is free."""
    total, times = 0, []
    for entry in level.find("ClientsQueue"):
        total += int(entry.get("Time") if entry.tag == "Client" else entry.get("AT"))
        times.append(total)
    return times


def without_index(level):
    return [ET.tostring(child) for child in level if child.tag != "LevelIndex"]


def members(level):
    """(client kind, wish list or spelled orders) of every client of the day."""
    result = []
    for entry in level.find("ClientsQueue"):
        if entry.tag == "Client":
            result += [(entry.get("Name"), w) for w in entry.get("WishLists").split(";")]
        else:
            result += [(entry.get("CI"), [o.get("Res") for o in m]) for m in entry]
    return result


class LevelFiles(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.bytes = write_level_files(tempfile.mkdtemp())
        cls.roots = {easy: ET.fromstring(data.decode("utf-8-sig").split("?>", 1)[1])
                     for easy, data in cls.bytes.items()}
        cls.levels = {easy: root.findall("Level") for easy, root in cls.roots.items()}

    def test_the_same_table_gives_the_same_bytes(self):
        self.assertEqual(write_level_files(tempfile.mkdtemp()), self.bytes)

    def test_level_n_is_element_n_and_the_unused_slots_copy_the_day_before(self):
        for easy in FILES:
            found = self.levels[easy]
            self.assertEqual(len(found), 43)
            for n, level in enumerate(found, start=1):
                self.assertEqual(value(level, "LevelIndex"), str(n))
            for unused in (11, 22, 33):
                self.assertEqual(without_index(found[unused - 1]), without_index(found[unused - 2]), unused)

    def test_the_acts_have_their_settings(self):
        for n, level in enumerate(self.levels[False], start=1):
            self.assertEqual(value(level, "SettingIndex"), str((n - 1) // 11 + 1), n)

    def test_every_day_has_clients_for_its_whole_length(self):
        for n, level in enumerate(self.levels[False], start=1):
            day_ms = int(value(level, "LevelTime")) * 1000
            times = arrivals(level)
            # The last wave is due late in the day, yet early enough to be served.
            self.assertGreaterEqual(times[-1], day_ms * 0.7, n)
            self.assertLessEqual(times[-1], day_ms * 0.85, n)
            # No stretch of the day stands empty: no gap is more than a quarter of it.
            gaps = [b - a for a, b in zip([0] + times, times)]
            self.assertLessEqual(max(gaps), day_ms / 4, n)

    def test_a_generated_day_has_its_lines_waves_and_colours(self):
        for row in levels.LEVELS:
            line = dict(zip(levelgen.FIELDS, row))
            level = self.levels[False][line["level"] - 1]
            self.assertEqual(len(level.find("ClientsQueue")), line["waves"], line["level"])
            self.assertEqual(int(value(level, "ColorsCount")), line["colours"])
            for entry in level.find("ClientsQueue"):
                colours = ([int(c) for c in entry.get("Colors").split(";")] if entry.tag == "Client"
                           else [int(m.get("C")) for m in entry])
                for colour in colours:
                    self.assertTrue(1 <= colour <= line["colours"], line["level"])

    def test_the_medals_rise_and_gold_is_within_a_well_played_day(self):
        for n, level in enumerate(self.levels[False], start=1):
            bronze, silver, gold = (float(value(level, t)) for t in
                                    ("TargetMoney", "TargetExpertMoney", "TargetMasterMoney"))
            self.assertLess(0, bronze, n)
            self.assertLess(bronze, silver, n)
            self.assertLess(silver, gold, n)
            self.assertLessEqual(gold, levelgen.reference_money(levelgen.source_level(n)), n)

    def test_a_day_brings_only_kinds_met_by_then_and_shows_its_new_one(self):
        met = set()
        for n, level in enumerate(self.levels[False], start=1):
            new = level.find("NewClientName")
            if new is not None:
                met.add(new.get("Value"))
            kinds = {kind for kind, _ in members(level)}
            self.assertLessEqual(kinds, met, n)
            if new is not None:
                self.assertIn(new.get("Value"), kinds, n)

    def test_a_line_with_a_pattern_of_no_name_is_refused(self):
        row = dict(levelgen.line(3), pattern="rush-hour")
        with self.assertRaisesRegex(ValueError, "level 3: no pattern 'rush-hour'"):
            levelgen.generate(row)

    def test_a_wish_list_name_is_its_kind_and_shape(self):
        for level in self.levels[False]:
            for kind, wish in members(level):
                if isinstance(wish, str):
                    self.assertIn(wish[len(kind):], levels.WISH_SHAPES, wish)
                    self.assertTrue(wish.startswith(kind), wish)
                else:
                    self.assertIn(wish, list(levels.WISH_SHAPES.values()))

    def test_a_spelled_out_group_orders_what_its_wish_list_holds(self):
        for name, _, children in objects.WISH_LISTS:
            shape = levels.WISH_SHAPES[levelgen.shape_of(name)]
            self.assertEqual([child for child, _, _ in children], shape, name)

    def test_the_easy_file_has_the_standard_waves_lower_targets_and_more_patience(self):
        for n, (hard, easy) in enumerate(zip(self.levels[False], self.levels[True]), start=1):
            self.assertEqual(ET.tostring(easy.find("ClientsQueue")), ET.tostring(hard.find("ClientsQueue")), n)
            self.assertEqual(value(easy, "LevelTime"), value(hard, "LevelTime"), n)
            factor = levels.EASY_TARGET_FACTORS.get(levelgen.source_level(n), levels.EASY_TARGET_FACTOR)
            self.assertLessEqual(factor, 1.0, n)
            for tag in ("TargetMoney", "TargetExpertMoney", "TargetMasterMoney"):
                self.assertEqual(float(value(easy, tag)), float(int(float(value(hard, tag)) * factor)), (n, tag))
            self.assertEqual(float(value(easy, "ClientHappinessDecreaseMul")), 0.8, n)


class Economy(unittest.TestCase):
    def test_a_measured_level_takes_its_measured_money_times_its_factors(self):
        saved = dict(levelgen.economy.MONEY)
        saved_levels = list(levels.LEVELS)
        saved_easy = dict(levels.EASY_TARGET_FACTORS)
        try:
            levelgen.economy.MONEY[5] = 1000.0
            levels.LEVELS[:] = [row[:-1] + (1.0,) if row[0] == 5 else row for row in levels.LEVELS]
            levels.EASY_TARGET_FACTORS.pop(5, None)
            self.assertEqual(levelgen.targets(5), (550.0, 750.0, 950.0))
            self.assertEqual(levelgen.targets(5, easy=True), (440.0, 600.0, 760.0))
            levels.LEVELS[:] = [row[:-1] + (0.8,) if row[0] == 5 else row for row in levels.LEVELS]
            self.assertEqual(levelgen.targets(5), (440.0, 600.0, 760.0))
            levels.EASY_TARGET_FACTORS[5] = 1.0
            self.assertEqual(levelgen.targets(5, easy=True), (440.0, 600.0, 760.0))
        finally:
            levelgen.economy.MONEY.clear()
            levelgen.economy.MONEY.update(saved)
            levels.LEVELS[:] = saved_levels
            levels.EASY_TARGET_FACTORS.clear()
            levels.EASY_TARGET_FACTORS.update(saved_easy)

    def test_an_unmeasured_level_is_estimated_from_what_its_clients_pay(self):
        saved = dict(levelgen.economy.MONEY)
        try:
            levelgen.economy.MONEY.clear()
            # Day 1: twelve dancers, eight with a dance (20) and four with a dance and a towel
            # (25), each with the checkout (5); both colours have their pad.
            per_client = (8 * 25 + 4 * 30) * levelgen.economy.PAY_FACTOR + 12 * levelgen.economy.COLOUR_BONUS
            self.assertAlmostEqual(levelgen.estimate(1), per_client * levelgen.economy.SERVICE_FRACTION)
        finally:
            levelgen.economy.MONEY.update(saved)


if __name__ == "__main__":
    unittest.main()
