"""Upgrades of setting 1: per level, the steps that become available (Locations, Staff, Env).

A step is (line name, Type, price, required, recommended level or None); the Type None is the
line's base step, which owns nothing. Level 1 owns the first two pads, the bar, the shelf, the
bin and Velna for free; every other line starts from its base step and is bought in the shop
from the level its step belongs to: better bar and shelf at 3, a third pad at 4 (required: the
days after it need three pads), Velna's faster trainers at 5, and so on to level 10. The six
environment lines Up1 to Up6 dress the studio.
"""

NONE = None

UPGRADES = [
    (1, {"Locations": [("DancePad1", "DancePad1", 0, True, None),
                       ("DancePad2", "DancePad1", 0, True, None),
                       ("DancePad3", NONE, 0, False, None),
                       ("DancePad4", NONE, 0, False, None),
                       ("WaterBar", "WaterBar1", 0, True, None),
                       ("TowelShelf", "TowelShelf1", 0, True, None),
                       ("RecycleBin", "RecycleBin1", 0, True, None)],
         "Staff": [("Hero", "Hero1", 0, True, None)],
         "Env": [("Up%d" % n, NONE, 0, False, None) for n in range(1, 7)]}),
    (2, {"Locations": [], "Staff": [], "Env": [("Up1", "Plants", 120, False, 3)]}),
    (3, {"Locations": [("WaterBar", "WaterBar2", 300, False, 3),
                       ("TowelShelf", "TowelShelf2", 250, False, 3)],
         "Staff": [], "Env": [("Up2", "Lights", 200, False, 4)]}),
    (4, {"Locations": [("DancePad3", "DancePad1", 450, True, 4)], "Staff": [], "Env": []}),
    (5, {"Locations": [], "Staff": [("Hero", "Hero2", 400, False, 5)],
         "Env": [("Up3", "Mirrors", 300, False, 6)]}),
    (6, {"Locations": [("WaterBar", "WaterBar3", 550, False, 7)], "Staff": [], "Env": []}),
    (7, {"Locations": [("DancePad4", "DancePad1", 600, True, 7)], "Staff": [],
         "Env": [("Up4", "Posters", 250, False, 8)]}),
    (8, {"Locations": [("TowelShelf", "TowelShelf3", 500, False, 8)], "Staff": [], "Env": []}),
    (9, {"Locations": [], "Staff": [], "Env": [("Up5", "DiscoBall", 650, False, 10)]}),
    (10, {"Locations": [], "Staff": [("Hero", "Hero3", 800, False, 10)],
          "Env": [("Up6", "Speakers", 700, False, 11)]}),
]

EASY_PRICE_FACTOR = 0.75


def shop_types():
    """Every Type the shop sells, with its line and kind ("location", "staff" or "env"), in
    table order."""
    kinds = {"Locations": "location", "Staff": "staff", "Env": "env"}
    result = []
    for _, groups in UPGRADES:
        for group, kind in kinds.items():
            for line, step_type, price, _, _ in groups[group]:
                if step_type is not None and price > 0 and (step_type, line) not in \
                        [(t, l) for t, l, _ in result]:
                    result.append((step_type, line, kind))
    return result
