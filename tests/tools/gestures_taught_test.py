"""Each gesture a day's wishes need is taught by a tutorial on that day or an earlier one, over
every day of the four acts. The gestures: carrying a dancer to the place that serves her wish
(a pad, the water bar, the towel shelf, a machine), bringing her an item she asks for during her
service (a click on its place, then on her), and the click that takes her money."""
import os
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tools", "assets"))
from generators import configs  # noqa: E402
from lib import out  # noqa: E402
from tables import objects, playflow  # noqa: E402

CARRY, BRING, PAY = "carry her to a place", "bring her an item", "take her money"
# Client states the tutorials wait on: at a place, asking for an item, waiting to pay.
AT_PLACE, WANTS_ITEM, PAYING = "2", "7", "11"


def level_elements():
    folder = tempfile.mkdtemp()
    out.init(folder)
    rel = "levels/common/LevelConfigs.xml"
    configs.level_file(rel, False)
    with open(os.path.join(folder, rel), "rb") as f:
        text = f.read().decode("utf-8-sig").split("?>", 1)[1]
    return ET.fromstring(text).findall("Level")


def wish_resources():
    """Every wish list's resources, depth first."""
    def flatten(children):
        names = []
        for name, _, nested in children:
            names.append(name)
            names += flatten(nested)
        return names
    return {name: flatten(children) for name, _, children in objects.WISH_LISTS}


def additional_items():
    """The items each resource's orders ask for during the service."""
    result = {}
    for record in objects.RESOURCES:
        fields = dict(record)
        result[fields["Name"]] = [item[0] for item in fields.get("AdditionalItems", [])]
    return result


def needed(level, lists, extras):
    """The gestures the day's clients need, with the wish that needs each first."""
    gestures = {PAY: "every client pays"}
    for entry in level.find("ClientsQueue"):
        if entry.tag == "Client":
            # A client's orders take every additional item their resources list.
            for wish in entry.get("WishLists").split(";"):
                for resource in lists[wish]:
                    gestures.setdefault(CARRY, resource)
                    if extras.get(resource):
                        gestures.setdefault(BRING, "%s during %s" % (extras[resource][0], resource))
        else:
            # A pair's orders are spelled out and ask for nothing more.
            for member in entry:
                for order in member:
                    if order.get("Res") != "CheckOut":
                        gestures.setdefault(CARRY, order.get("Res"))
    return gestures


def taught(tutorial):
    """The gestures a tutorial has the player do: a hint that waits for a client at a place
    teaches carrying; a press after the wait for an item request, bringing; a press after the
    wait for payment, paying."""
    gestures = set()
    waited = None
    for _, _, _, _, actions, _ in tutorial:
        for kind, fields, *_ in actions:
            fields = dict(fields)
            if kind == "ClientStateChanged":
                if fields.get("State") == AT_PLACE:
                    gestures.add(CARRY)
                waited = fields.get("State")
            elif kind == "ControlPress" and waited == WANTS_ITEM:
                gestures.add(BRING)
            elif kind == "ControlPress" and waited == PAYING:
                gestures.add(PAY)
    return gestures


class GesturesTaught(unittest.TestCase):
    def test_the_first_two_tutorials_teach_the_three_gestures(self):
        self.assertEqual(taught(playflow.LEVEL_TUTORIALS[1]), {CARRY, PAY})
        self.assertEqual(taught(playflow.LEVEL_TUTORIALS[2]), {CARRY, BRING})

    def test_each_gesture_a_day_needs_is_taught_on_that_day_or_before(self):
        lists, extras = wish_resources(), additional_items()
        known = set()
        levels = level_elements()
        self.assertEqual(len(levels), 43)
        for n, level in enumerate(levels, start=1):
            known |= taught(playflow.LEVEL_TUTORIALS.get(n, []))
            for gesture, why in needed(level, lists, extras).items():
                self.assertIn(gesture, known, "day %d (%d.%d) needs '%s' (%s) before a tutorial "
                              "teaches it" % (n, (n - 1) // 11 + 1, (n - 1) % 11 + 1, gesture, why))


if __name__ == "__main__":
    unittest.main()
