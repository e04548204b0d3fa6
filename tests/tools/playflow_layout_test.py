#!/usr/bin/python3
"""The built play flow as a player meets it: the HUD panel, the two pictures of the medal bar
and the club behind them are told apart at a glance; the HUD's groups stand on the panel side
by side without covering each other; every window, heroine and arrow of the levels' and the
shops' tutorials and of the upgrades' lies on the screen, and every text they show is in the
dictionary.
Usage: playflow_layout_test.py <assets folder>."""

import colorsys
import io
import os
import re
import sys
import unittest
import xml.etree.ElementTree as ET

from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools", "assets"))
from tables import kit as K  # noqa: E402
from tables import playflow as P  # noqa: E402
from tables import shop as S  # noqa: E402

ASSETS = None
# Two areas are told apart when some channel of their mean colours differs by this much.
DISTINCT = 60


def picture(path):
    return Image.open(os.path.join(ASSETS, path)).convert("RGBA")


def sheet_colour(path):
    """The colour of a "zimg" sheet: its JPEG part, which the file starts with."""
    with open(os.path.join(ASSETS, path), "rb") as f:
        data = f.read()
    return Image.open(io.BytesIO(data[data.find(b"\xff\xd8\xff"):])).convert("RGBA")


def mean(image, box=None):
    """The mean colour of the opaque pixels of the area."""
    area = image.crop(box) if box else image
    pixels = [p for p in area.getdata() if p[3] > 200]
    n = float(len(pixels))
    return tuple(sum(p[c] for p in pixels) / n for c in range(3))


def apart(a, b):
    return max(abs(x - y) for x, y in zip(a, b))


def document(path):
    with open(os.path.join(ASSETS, path), "rb") as f:
        data = f.read()
    text = data.decode("utf-16") if data.startswith(b"\xff\xfe") else data.decode("utf-8-sig")
    return ET.fromstring(text.split("?>", 1)[1])


def overlap(a, b):
    ax, ay, aw, ah = a
    bx, by, bw, bh = b
    return ax < bx + bw and bx < ax + aw and ay < by + bh and by < ay + ah


class HudLooks(unittest.TestCase):
    def test_panel_bar_and_club_are_told_apart(self):
        panel = mean(picture("scenes/images/Game/HudPanel.png"))
        back = mean(picture("scenes/images/Game/RankBarBack.png"))
        fill = mean(picture("scenes/images/Game/RankBarFill.png"))
        # The studio fills the top left of its sheet (the atlas places it at 0, 0).
        studio = sheet_colour("atlases/Setting1.zimg")
        w, h = P.HUD_SIZE
        # The part of the club the panel covers, and the club as a whole.
        for name, club in (("top", mean(studio, (0, 0, w, h))), ("whole", mean(studio, (0, 0, 1024, 768)))):
            self.assertGreater(apart(panel, club), DISTINCT, name)
        # The bar stands on the panel: its two pictures apart from each other and the panel.
        self.assertGreater(apart(back, fill), DISTINCT)
        self.assertGreater(apart(fill, panel), DISTINCT)
        self.assertGreater(apart(back, panel), DISTINCT / 4)

    def test_bar_pictures_share_the_bars_size(self):
        for name in ("RankBarBack", "RankBarFill"):
            self.assertEqual(picture("scenes/images/Game/%s.png" % name).size, tuple(P.RANK_BAR[2:]))


class HudLayout(unittest.TestCase):
    def groups(self):
        c = K.CLOCK
        bw, bh = K.BUTTON_SIZES["S"]
        return {
            "level": P.LEVEL_TEXT, "money": P.MONEY_TEXT, "goal": P.GOAL_TEXT, "bar": P.RANK_BAR,
            "medal": P.MEDAL, "clock": (P.CLOCK[0], P.CLOCK[1], c, c),
            "menu": (P.MENU_BUTTON[0], P.MENU_BUTTON[1], bw, bh),
        }

    def test_groups_stand_on_the_panel_apart(self):
        groups = self.groups()
        w, h = P.HUD_SIZE
        for name, (x, y, gw, gh) in groups.items():
            self.assertTrue(x >= 0 and y >= 0 and x + gw <= w and y + gh <= h, name)
        names = sorted(groups)
        for i, a in enumerate(names):
            for b in names[i + 1:]:
                self.assertFalse(overlap(groups[a], groups[b]), "%s covers %s" % (a, b))

    def test_skip_button_stands_below_the_panel_on_the_screen(self):
        x, y = P.SKIP_BUTTON
        bw, bh = K.BUTTON_SIZES["M"]
        self.assertGreaterEqual(y, P.HUD_SIZE[1])
        self.assertLessEqual(x + bw, P.DESIGN_SIZE[0])


class TutorialLayout(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        # Each built tutorial with the hints its table gives it.
        cls.tutorials = [("Level%d" % n, document("levels/tutorials/Level%d.xml" % n), P.LEVEL_TUTORIALS[n])
                         for n in sorted(P.LEVEL_TUTORIALS)]
        cls.tutorials += [("ShopLevel%d" % n, document("levels/tutorials/ShopLevel%d.xml" % n), S.TUTORIALS[n])
                          for n in sorted(S.TUTORIALS)]
        for name in sorted(P.UPGRADE_TUTORIALS):
            cls.tutorials.append((name, document("levels/tutorials/%s.xml" % name), P.UPGRADE_TUTORIALS[name]))
        cls.keys = {s.get("n") for s in document("strings/Dictionary.xml").iter("s")}

    def vector(self, element):
        return [float(v) for v in element.get("Value" if element.get("Value") is not None else "Position").split(";")]

    def test_windows_heroine_and_arrows_lie_on_the_screen(self):
        for name, tutorial, table in self.tutorials:
            hints = list(tutorial.iter("Hint"))
            self.assertEqual(len(hints), len(table), name)
            for i, hint in enumerate(hints):
                self.check_hint_on_screen(hint, "%s hint %d" % (name, i))

    def check_hint_on_screen(self, hint, where):
        sw, sh = P.DESIGN_SIZE
        ww, wh = P.WINDOW_SIZE
        vw = 300 * P.VELNA_SCALE
        vh = 520 * P.VELNA_SCALE
        x, y, _ = self.vector(hint.find("Position"))
        self.assertTrue(0 <= x and x + ww <= sw and 0 <= y and y + wh <= sh, where)
        velna = hint.find("VelnaPosition")
        if velna is not None:
            vx, vy, _ = self.vector(velna)
            self.assertTrue(0 <= vx and vx + vw <= sw and 0 <= vy and vy + vh <= sh, where)
        for arrow in hint.iter("Arrow"):
            ax, ay, _ = self.vector(arrow)
            self.assertTrue(0 <= ax <= sw and 0 <= ay <= sh, where)

    def test_every_text_is_in_the_dictionary(self):
        for name, tutorial, _ in self.tutorials:
            for hint in tutorial.iter("Hint"):
                for key in re.findall(r"%([^%]+)%", hint.find("Text").get("Value")):
                    self.assertIn(key, self.keys, name)



def hue(rgb):
    """The hue in degrees of an (r, g, b) colour of 0..255 channels."""
    return colorsys.rgb_to_hsv(*[c / 255.0 for c in rgb])[0] * 360.0


# Hue ranges (degrees) of the colour words the help uses for the club's signs.
HUES = {"orange": (15, 45), "yellow": (45, 70)}


class PlayerWords(unittest.TestCase):
    """What the texts tell a player matches the game: pads take the colour of their last dancer,
    a click on the bar refills it, and each sign of the club is named where a player looks."""

    @classmethod
    def setUpClass(cls):
        cls.texts = {s.get("n"): "".join(s.itertext()) for s in document("strings/Dictionary.xml").iter("s")}

    def shown(self, prefixes):
        return {k: v for k, v in self.texts.items() if k.startswith(prefixes)}

    def test_no_text_gives_a_pad_a_colour_of_its_own(self):
        # A pad wears its last dancer's colour: "the blue pad" is blue only until a red dancer
        # dances there.
        colours = r"(blue|red|green|magenta|purple|yellow)"
        fixed = [re.compile(r"\b%s (dance )?pads?\b" % colours, re.I),
                 re.compile(r"\b(every|each) (dance )?pad has\b", re.I)]
        for key, text in self.shown(("Help_", "Tutorial_", "Briefing", "Shop_Tutorial", "Map_Tutorial")).items():
            for rule in fixed:
                self.assertIsNone(rule.search(text), "%s: %s" % (key, text))
        # The colours page says where a pad's colour comes from.
        self.assertIn("colour of its last dancer", self.texts["Help_Page3"])

    def test_a_click_on_the_bar_is_told_as_the_refill_it_is(self):
        # The bar is stocked on the day its tutorials run, and a click on a stocked bar sends
        # Velna for a bottle: no hint waits for a press on the bar, and the bar's hints that
        # speak of a click on it tell of the refill, never of fetching water.
        told = set()
        for name in sorted(P.UPGRADE_TUTORIALS):
            for key, _, _, _, actions, _ in P.UPGRADE_TUTORIALS[name]:
                for action in actions:
                    self.assertFalse(action[0] == "ControlPress" and ("Names", "WaterBar") in action[1],
                                     key)
                if name.startswith("WaterBar") and re.search(r"(?i)\bclick it\b", self.texts[key]):
                    told.add(key)
        self.assertTrue(told)
        for key in told:
            self.assertIn("refill", self.texts[key], key)
            self.assertNotRegex(self.texts[key], r"(?i)fetch|bottle", key)

    def test_the_help_names_each_sign_of_the_club_in_its_colour(self):
        from generators import atlases as A
        arrow = A.render("arrow", 26, 26, {}).convert("RGBA")
        sector = P.CLOCK_SECTOR[2:]
        signs = [
            # sign, help page, the words that name it, its colour's word and its colour
            ("the day clock's wedge", "Help_Page10", "orange wedge", "orange",
             tuple(int(sector[i:i + 2], 16) for i in (0, 2, 4))),
            ("the arrow over a waiting dancer", "Help_Page1", "yellow arrow", "yellow", mean(arrow)),
            # A carried dancer lights up the places she may go to; none lit tells why.
            ("no place lit for a carried dancer", "Help_Page1", "light up", None, None),
        ]
        for sign, page, words, colour, rgb in signs:
            self.assertIn(words, self.texts[page], sign)
            if colour:
                low, high = HUES[colour]
                self.assertTrue(low <= hue(rgb) <= high, "%s: %s is no %s" % (sign, rgb, colour))


if __name__ == "__main__":
    ASSETS = sys.argv.pop(1)
    unittest.main()
