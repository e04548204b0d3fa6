"""The dictionary "strings/Dictionary.xml": "s" elements keyed by "n", UTF-8 with a mark."""

import sys

from lib import out, xml
from tables.dictionary import ENTRIES as CLUB_ENTRIES
from tables.map import DICTIONARY as MAP_ENTRIES
from tables.playflow import DICTIONARY as PLAYFLOW_ENTRIES
from tables.results import DICTIONARY as RESULT_ENTRIES

# The map's texts live beside its geometry, which names the districts.
ENTRIES = CLUB_ENTRIES + MAP_ENTRIES + PLAYFLOW_ENTRIES + RESULT_ENTRIES


def main():
    out.init(sys.argv[1])
    keys = [k for k, _ in ENTRIES]
    if len(keys) != len(set(keys)):
        out.fail("dictionary: a key is listed twice")
    root = xml.Element("Dictionary")
    for key, text in ENTRIES:
        root.add("s", {"n": key}, text=text)
    out.write("strings/Dictionary.xml", xml.document(root))
    out.finish(sys.argv[2])


if __name__ == "__main__":
    main()
