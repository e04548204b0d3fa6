"""Upgrades of setting 1: per level, the steps that become available (Locations, Staff, Env).

A step is (line name, Type, price, required, recommended level or None). Level 1 owns the
first pad, the bar, the shelf, the bin and Velna for free; the second pad is a free step too.
"""

UPGRADES = [
    (1, {"Locations": [("DancePad1", "DancePad1", 0, True, None),
                       ("DancePad2", "DancePad1", 0, True, None),
                       ("WaterBar", "WaterBar1", 0, True, None),
                       ("TowelShelf", "TowelShelf1", 0, True, None),
                       ("RecycleBin", "RecycleBin1", 0, True, None)],
         "Staff": [("Hero", "Hero1", 0, True, None)],
         "Env": []}),
    (2, {"Locations": [], "Staff": [], "Env": [("Up1", "Plants", 120, False, 3)]}),
    (3, {"Locations": [], "Staff": [], "Env": [("Up2", "Lights", 200, False, 4)]}),
]

EASY_PRICE_FACTOR = 0.75
