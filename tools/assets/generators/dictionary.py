"""The dictionary "strings/Dictionary.xml": "s" elements keyed by "n", UTF-8 with a mark."""

import sys

from lib import out, xml
from tables.briefings import BRIEFINGS
from tables.comics import DICTIONARY as COMIC_ENTRIES
from tables.dictionary import ENTRIES as CLUB_ENTRIES
from tables.map import CLICK_TEXTS as MAP_CLICKS
from tables.map import DICTIONARY as MAP_ENTRIES
from tables.playflow import CLICK_TEXTS as PLAYFLOW_CLICKS
from tables.playflow import DICTIONARY as PLAYFLOW_ENTRIES
from tables.results import DICTIONARY as RESULT_ENTRIES
from tables.shop import CLICK_TEXTS as SHOP_CLICKS
from tables.shop import DICTIONARY as SHOP_ENTRIES
from tables.shop import TYPE_TEXTS

# The map's texts live beside its geometry, which names the districts.
ENTRIES = CLUB_ENTRIES + MAP_ENTRIES + PLAYFLOW_ENTRIES + BRIEFINGS + RESULT_ENTRIES + SHOP_ENTRIES
ENTRIES += COMIC_ENTRIES
# An upgrade's name under its Type, what it does under the Type and "_Info".
for _type in sorted(TYPE_TEXTS):
    ENTRIES += [(_type, TYPE_TEXTS[_type][0]), (_type + "_Info", TYPE_TEXTS[_type][1])]
# "Click" on a text names what the text asks the player to click.
CLICKS = dict(list(MAP_CLICKS.items()) + list(PLAYFLOW_CLICKS.items()) + list(SHOP_CLICKS.items()))


def main():
    out.init(sys.argv[1])
    keys = [k for k, _ in ENTRIES]
    if len(keys) != len(set(keys)):
        out.fail("dictionary: a key is listed twice")
    root = xml.Element("Dictionary")
    if not set(CLICKS) <= set(keys):
        out.fail("dictionary: a click flag names no text")
    for key, text in ENTRIES:
        attrs = [("n", key)] + ([("Click", CLICKS[key])] if key in CLICKS else [])
        root.add("s", attrs, text=text)
    out.write("strings/Dictionary.xml", xml.document(root))
    out.finish(sys.argv[2])


if __name__ == "__main__":
    main()
