#!/usr/bin/python3
"""The built level result, awards, comic, credits and help scenes as a player meets them: every
text key they show is in the dictionary, the award hint bubble stays on screen beside its award,
the comic's texts stay inside their panels, the award emblems are lit when won and grey when not,
and each counter of the result counts in its own way and starts when its medal state has shown
it. Usage: results_layout_test.py <assets folder>."""

import os
import re
import sys
import unittest
import xml.etree.ElementTree as ET

import numpy as np
from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools", "assets"))
from tables import comics as C  # noqa: E402
from tables import results as R  # noqa: E402

ASSETS = None
COMICS = ["ComicsScene%d" % (i + 1) for i in range(len(C.COMICS))]
SCENES = ["LevelCompletedScene", "NewAwardScene", "AwardsScene", "CreditsScene", "HelpScene"] + COMICS


def read_xml(rel):
    with open(os.path.join(ASSETS, rel), "rb") as f:
        data = f.read()
    if data.startswith(b"\xff\xfe"):
        text = data[2:].decode("utf-16-le")
    else:
        text = data.decode("utf-8-sig")
    return ET.fromstring(text.split("?>", 1)[1])


def props(node):
    bag = node.find("Properties")
    return {} if bag is None else {p.get("Name"): p.get("Value") for p in bag}


def name_of(node):
    return props(node).get("Name")


def child(node, name):
    for c in node.findall("SceneNode"):
        if name_of(c) == name:
            return c
    return None


def vec(text):
    return [float(v) for v in text.split(";")]


def states(node):
    block = node.find("States")
    return {} if block is None else {s.get("Name"): s for s in block.findall("State")}


class ResultsLayoutTest(unittest.TestCase):
    def test_every_text_key_is_in_the_dictionary(self):
        keys = {s.get("n") for s in read_xml("strings/Dictionary.xml").iter("s")}
        for scene in SCENES:
            with open(os.path.join(ASSETS, "scenes", scene + ".zscn"), encoding="utf-8-sig") as f:
                text = f.read()
            for key in re.findall(r'Value="%([A-Za-z0-9_]+)%"', text):
                self.assertIn(key, keys, "%s shows %%%s%%" % (scene, key))
        # The texts the scenes' code builds from numbers.
        for i in range(1, R.AWARD_COUNT + 1):
            self.assertIn("AwardBefore_%d" % i, keys)
            self.assertIn("AwardAfter_%d" % i, keys)
        for i in range(1, 6):
            self.assertIn("LevelCompleted_Greeting%d" % i, keys)
        for i in range(1, 3):
            self.assertIn("LevelCompleted_Fail%d" % i, keys)

    def test_hint_bubble_stays_on_screen_and_off_its_award(self):
        scene = child(read_xml("scenes/AwardsScene.zscn"), "Scene")
        awards = child(scene, "AchievementsNode")
        origin = vec(props(awards)["Position"])
        hint = child(scene, "HintNode")
        hw, hh = vec(props(hint)["Bounds"])[:2]
        placements = states(hint)
        for award in awards.findall("SceneNode"):
            name = name_of(award)
            x, y = [a + b for a, b in zip(origin[:2], vec(props(award)["Position"])[:2])]
            w, h = vec(props(award)["Bounds"])[:2]
            place = placements[name].find("StartAnimator")
            hx, hy = vec(place.find("vector3d").get("Value"))[:2]
            self.assertGreaterEqual(hx, 0, name)
            self.assertGreaterEqual(hy, 0, name)
            self.assertLessEqual(hx + hw, R.DESIGN_SIZE[0], name)
            self.assertLessEqual(hy + hh, R.DESIGN_SIZE[1], name)
            overlap = hx < x + w and x < hx + hw and hy < y + h and y < hy + hh
            self.assertFalse(overlap, "%s's bubble covers the award" % name)

    def test_comic_texts_stay_inside_their_panels_and_wait_hidden(self):
        self.assertEqual(len(COMICS), 4)
        kinds = {"TextBg", "TextBgShowAtStart", "TextBgNoWait", "TextBgNoDisappear"}
        for comic, pages_table in zip(COMICS, C.COMICS):
            parts = child(child(read_xml("scenes/%s.zscn" % comic), "Scene"), "Parts")
            pages = parts.findall("SceneNode")
            self.assertEqual(len(pages), len(pages_table), comic)
            for page in pages:
                where = "%s/%s" % (comic, name_of(page))
                pw, ph = vec(props(page)["Bounds"])[:2]
                px, py = vec(props(page)["Position"])[:2]
                # On the design area, above the buttons' row.
                self.assertTrue(0 <= px and px + pw <= R.DESIGN_SIZE[0] and 0 <= py and
                                py + ph <= R.COMIC_BUTTONS[0][3][1] - 8, where)
                bg = child(page, "Bg")
                texts = bg.findall("SceneNode")
                self.assertTrue(texts, where)
                boxes = []
                for part in texts:
                    self.assertIn(name_of(part), kinds, where)
                    self.assertEqual(props(part).get("Visible"), "false", where)
                    x, y = vec(props(part)["Position"])[:2]
                    w, h = vec(props(part)["Bounds"])[:2]
                    self.assertTrue(0 <= x and x + w <= pw and 0 <= y and y + h <= ph,
                                    "%s/%s leaves its panel" % (where, name_of(part)))
                    for state in ("OnAppear", "OnDisappear"):
                        self.assertIn(state, states(part), where)
                    box = (x, y, x + w, y + h)
                    # A text that stays shown is never covered by the ones after it.
                    for b in boxes:
                        self.assertFalse(box[0] < b[2] and b[0] < box[2] and box[1] < b[3] and b[1] < box[3],
                                         "%s: %s covers a text that stays" % (where, name_of(part)))
                    if name_of(part) == "TextBgNoDisappear":
                        boxes.append(box)

    def test_a_click_anywhere_on_the_comic_reaches_it(self):
        # The pages and their texts take no clicks: the paper under them is what the player
        # clicks to reveal the next text.
        for comic in COMICS:
            scene = child(read_xml("scenes/%s.zscn" % comic), "Scene")
            paper = child(scene, "Paper")
            self.assertIsNotNone(paper, comic)
            self.assertNotEqual(props(paper).get("CanBeHit"), "false", comic)
            self.assertEqual(vec(props(paper)["Bounds"])[:2], [float(v) for v in R.DESIGN_SIZE], comic)

    def test_award_emblems_are_lit_when_won_and_grey_when_not(self):
        lit = []
        for i in range(1, R.AWARD_COUNT + 1):
            for on in (True, False):
                path = os.path.join(ASSETS, "scenes/images/Awards/Award%02d_%s.png" % (i, "On" if on else "Off"))
                rgba = np.asarray(Image.open(path).convert("RGBA")).astype(int)
                shown = rgba[..., 3] > 200
                rgb = rgba[..., :3][shown]
                saturation = (rgb.max(axis=1) - rgb.min(axis=1)).mean()
                if on:
                    self.assertGreater(saturation, 40, "award %d on" % i)
                    lit.append(rgba.tobytes())
                else:
                    self.assertLess(saturation, 20, "award %d off" % i)
        self.assertEqual(len(set(lit)), R.AWARD_COUNT, "every award has its own emblem")

    def test_counters_count_in_their_modes_once_shown(self):
        scene = child(read_xml("scenes/LevelCompletedScene.zscn"), "Scene")
        for key, name, kind, mode, _ in R.RESULT_ROWS:
            node = child(scene, name)
            self.assertIsNotNone(node, name)
            if kind != "counter":
                self.assertEqual(node.get("Type"), "TextNode", name)
                continue
            self.assertEqual(node.get("ClassOverride"), "GCounterTextNode", name)
            self.assertEqual(props(node).get("ValueDisplayMode"), str(mode), name)
            for medal in R.MEDAL_STATES:
                end = states(node)[medal].find("EndAnimator")
                self.assertIsNotNone(end, "%s:%s" % (name, medal))
                flag = [b for b in end.iter("bool") if b.get("Name") == "StartCounting"]
                self.assertEqual([b.get("Value") for b in flag], ["true"], "%s:%s" % (name, medal))
        # Time counts as minutes and seconds, money as money.
        self.assertEqual(props(child(scene, "SolveTimeText"))["ValueDisplayMode"], "2")
        self.assertEqual(props(child(scene, "MoneyText"))["ValueDisplayMode"], "1")
        self.assertEqual(props(child(scene, "ServedText"))["ValueDisplayMode"], "0")

    def test_help_has_a_page_and_a_button_per_tab(self):
        tabs = child(child(read_xml("scenes/HelpScene.zscn"), "Scene"), "TabScene")
        count = int(props(tabs)["TabsCount"])
        self.assertEqual(count, len(R.HELP_PAGES))
        for i in range(1, count + 1):
            tab = child(tabs, "Tab%d" % i)
            self.assertIsNotNone(tab)
            self.assertIsNotNone(child(tabs, "Tab%dButton" % i))
            # Only the first page shows before the first switch.
            self.assertEqual(props(tab).get("Visible"), None if i == 1 else "false")
            page = child(tab, "Page")
            for a in range(1, count + 1):
                for b in range(1, count + 1):
                    if a != b:
                        self.assertIn("%dTo%d" % (a, b), states(page))


if __name__ == "__main__":
    ASSETS = sys.argv.pop(1)
    unittest.main()
