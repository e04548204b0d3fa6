#!/usr/bin/python3
"""The built shop screen as a player meets it over the club: its panels, list and buttons keep
off every place of the club (in every row the pads can take), off Velna and off the studio's
decor, so each can still be previewed and clicked; the offer hint stands on the screen beside the object it describes
without covering it; the text that says there is nothing new to buy takes the empty list's
place.
Usage: shop_layout_test.py <assets folder>."""

import os
import sys
import unittest
import xml.etree.ElementTree as ET

from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools", "assets"))
from tables import club as C  # noqa: E402

ASSETS = None
SCREEN = (0, 0, 1024, 768)

# What the club's pictures cover around the point where each stands on the floor, as drawn:
# (left, top, right, bottom) offsets from that point.
FOOTPRINTS = {
    "DancePad": (-78, -55, 78, 48),
    "WaterBar": (-55, -125, 55, 0),
    "TowelShelf": (-50, -125, 50, 0),
    "RecycleBin": (-35, -90, 35, 2),
    "Hero": (-32, -145, 32, 6),
}


def document(path):
    with open(os.path.join(ASSETS, path), "rb") as f:
        data = f.read()
    return ET.fromstring(data.decode("utf-8-sig").split("?>", 1)[1])


def prop(node, name):
    bag = node.find("Properties")
    for entry in bag if bag is not None else []:
        if entry.get("Name") == name:
            return entry.get("Value")
    return None


def vector(text):
    return [float(v) for v in text.split(";")]


def child(node, name):
    for c in node.findall("SceneNode"):
        if prop(c, "Name") == name:
            return c
    return None


def find(root, path):
    node = root
    for part in path.split("/"):
        node = child(node, part)
        if node is None:
            raise AssertionError("no node " + path)
    return node


def rect_of(node, origin=(0.0, 0.0)):
    x, y = vector(prop(node, "Position") or "0;0;0")[:2]
    w, h = vector(prop(node, "Bounds") or "0;0;0")[:2]
    return (origin[0] + x, origin[1] + y, w, h)


def overlap(a, b):
    ax, ay, aw, ah = a
    bx, by, bw, bh = b
    return ax < bx + bw and bx < ax + aw and ay < by + bh and by < ay + ah


def inside(a, b):
    ax, ay, aw, ah = a
    bx, by, bw, bh = b
    return bx <= ax and by <= ay and ax + aw <= bx + bw and ay + ah <= by + bh


def footprint(kind, point):
    left, top, right, bottom = FOOTPRINTS[kind]
    return (point[0] + left, point[1] + top, right - left, bottom - top)


def pad_points():
    points = [p for name, _, p in C.LOCATIONS if name.startswith("DancePad")]
    for row in C.PAD_LAYOUTS.values():
        points += row
    return points


def objects():
    """(hint place, footprint) of every object the shop can preview, where it can stand."""
    result = []
    for point in pad_points():
        for n in range(1, 5):
            result.append(("DancePad%d" % n, footprint("DancePad", point)))
    for name, _, point in C.LOCATIONS:
        if not name.startswith("DancePad"):
            result.append((name, footprint(name, point)))
    result.append(("Hero", footprint("Hero", C.HERO_PLACE)))
    return result


class ShopOverTheClub(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.root = document("scenes/GameShopScene.zscn")
        menu = find(cls.root, "Scene/Menu")
        origin = vector(prop(menu, "Position") or "0;0;0")[:2]
        cls.panels = {}
        for name in ("Money", "ContinueButton", "MenuButton", "SkipTutorialButton", "ItemsList"):
            node = find(menu, name)
            if name == "Money":
                # The group has no bounds of its own: its panel picture does.
                panel = child(node, "Panel")
                x, y = vector(prop(node, "Position"))[:2]
                cls.panels[name] = rect_of(panel, (origin[0] + x, origin[1] + y))
                cls.panels[name] = cls.panels[name][:2] + cls.money_size()
            else:
                cls.panels[name] = rect_of(node, origin)
        # The list's arrows stand beside it, as its template places them.
        template = document("scenes/templates/%s.zscn" % prop(find(menu, "ItemsList"), "TemplateName"))
        for name in ("PrevButton", "NextButton"):
            cls.panels[name] = rect_of(child(template, name), cls.panels["ItemsList"][:2])

    @staticmethod
    def money_size():
        with Image.open(os.path.join(ASSETS, "scenes/images/GameMenu/ShopMoneyPanel.png")) as image:
            return (float(image.width), float(image.height))

    def test_panels_keep_off_every_place_and_velna(self):
        for panel, rect in sorted(self.panels.items()):
            self.assertTrue(inside(rect, SCREEN), panel)
            for place, foot in objects():
                self.assertFalse(overlap(rect, foot), "%s covers %s at %s" % (panel, place, foot))

    def test_panels_keep_off_the_studios_decor(self):
        # The skip button shows only while the shop's tutorial runs, over the wall's corner.
        for panel, rect in sorted(self.panels.items()):
            if panel == "SkipTutorialButton":
                continue
            for decor, pieces in sorted(C.DECOR.items()):
                for _, x, y, w, h in pieces:
                    self.assertFalse(overlap(rect, (x, y, w, h)), "%s covers %s" % (panel, decor))

    def test_panels_keep_off_each_other(self):
        names = sorted(self.panels)
        for i, a in enumerate(names):
            for b in names[i + 1:]:
                self.assertFalse(overlap(self.panels[a], self.panels[b]), a + " and " + b)

    def test_hint_stands_beside_its_object_on_the_screen(self):
        hint = find(self.root, "Scene/HintNode")
        w, h = vector(prop(hint, "Bounds"))[:2]
        pivot = vector(prop(hint, "PivotPoint") or "0;0")
        places = {}
        for state in hint.find("States"):
            for action in state.findall("StartAnimator"):
                for entry in action:
                    if entry.get("Name") == "Position":
                        x, y, _ = vector(entry.get("Value"))
                        places[state.get("Name")] = (x - pivot[0], y - pivot[1], w, h)
        for place, foot in objects():
            self.assertIn(place, places)
            self.assertTrue(inside(places[place], SCREEN), place)
            self.assertFalse(overlap(places[place], foot), "%s's hint covers it at %s" % (place, foot))
            # Nor does it hide under the shop's own panels.
            for panel, rect in self.panels.items():
                if panel != "SkipTutorialButton":
                    self.assertFalse(overlap(places[place], rect), place + " under " + panel)

    def test_bought_text_takes_the_lists_place(self):
        bought = find(self.root, "Scene/BoughtText")
        self.assertEqual(prop(bought, "Visible"), "false")
        self.assertTrue(inside(rect_of(bought), self.panels["ItemsList"]))


if __name__ == "__main__":
    ASSETS = sys.argv.pop(1)
    unittest.main()
