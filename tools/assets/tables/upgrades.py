"""Upgrades of the four settings: per level, the steps that become available (Locations,
Staff, Env), in each setting's own file (its "Level Index" is the global level number).

A step is (line name, Type, price, required, recommended level or None); the Type None is the
line's base step, which owns nothing. Level 1 owns the first two pads, the bar, the shelf, the
bin and Velna for free; every other line starts from its base step and is bought in the shop
from the level its step belongs to: better bar and shelf at 3, a third pad at 4 (required: the
days after it need three pads), Velna's faster trainers at 5, and so on to level 10. The six
environment lines Up1 to Up6 dress the studio.

The later acts follow one plan (act_upgrades): the act's first level owns the same free set,
and each next day sells one more step, the lines in the studio's order, at prices that rise
from act to act. Pads 3 and 4 stay required: the acts' later days need four pads.
"""

from tables import club, clubitems, machines, places_staff

NONE = None


def first_steps():
    """The free set the first level of an act owns, with every other line at its base."""
    return {"Locations": [("DancePad1", "DancePad1", 0, True, None),
                          ("DancePad2", "DancePad1", 0, True, None),
                          ("DancePad3", NONE, 0, False, None),
                          ("DancePad4", NONE, 0, False, None),
                          ("WaterBar", "WaterBar1", 0, True, None),
                          ("TowelShelf", "TowelShelf1", 0, True, None),
                          ("RecycleBin", "RecycleBin1", 0, True, None)],
            "Staff": [("Hero", "Hero1", 0, True, None)],
            "Env": [("Up%d" % n, NONE, 0, False, None) for n in range(1, 7)]}


STUDIO = [
    (1, first_steps()),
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


# The later acts' purchases by day of the act (1 = the second level): (group, line, Type or
# the index of the environment Type, base price, required, recommended day).
ACT_PLAN = [
    (1, "Locations", "WaterBar", "WaterBar2", 300, False, 1),
    (1, "Env", "Up1", 0, 150, False, 2),
    (2, "Locations", "TowelShelf", "TowelShelf2", 250, False, 2),
    (2, "Env", "Up2", 1, 200, False, 3),
    (3, "Locations", "DancePad3", "DancePad1", 450, True, 3),
    (4, "Staff", "Hero", "Hero2", 400, False, 4),
    (4, "Env", "Up3", 2, 300, False, 5),
    (5, "Locations", "WaterBar", "WaterBar3", 550, False, 5),
    (6, "Locations", "DancePad4", "DancePad1", 600, True, 6),
    (6, "Env", "Up4", 3, 250, False, 7),
    (7, "Locations", "TowelShelf", "TowelShelf3", 500, False, 7),
    (8, "Env", "Up5", 4, 650, False, 8),
    (9, "Staff", "Hero", "Hero3", 800, False, 9),
    (9, "Env", "Up6", 5, 700, False, 9),
]
# What an act's prices are of the base prices: a later club costs more to fit out.
PRICE_FACTORS = {2: 1.5, 3: 2.0, 4: 2.5}
# The first level of each act (the levels of an act run on from it, 10 in all).
FIRST_LEVELS = {1: 1, 2: 12, 3: 23, 4: 34}
LEVELS_PER_ACT = 10


def act_upgrades(n):
    first = FIRST_LEVELS[n]
    env_types = list(club.CLUBS[n]["decor"])
    levels = [(first, first_steps())]
    for day in range(1, LEVELS_PER_ACT):
        groups = {"Locations": [], "Staff": [], "Env": []}
        for step_day, group, line, kind, price, required, recommended in ACT_PLAN:
            if step_day != day:
                continue
            step_type = env_types[kind] if group == "Env" else kind
            # Prices in tens, so the shop shows round figures.
            cost = int(round(price * PRICE_FACTORS[n] / 10.0)) * 10
            groups[group].append((line, step_type, cost, required, first + recommended))
        levels.append((first + day, groups))
    return levels


UPGRADES = {1: STUDIO}
for _n in club.SETTINGS[1:]:
    UPGRADES[_n] = machines.add_steps(_n, act_upgrades(_n))
    clubitems.add_steps(_n, UPGRADES[_n])
places_staff.add_upgrades(UPGRADES)

EASY_PRICE_FACTOR = 0.8


def easy_price(price):
    return int(round(price * EASY_PRICE_FACTOR))


def shop_types(setting=1):
    """Every Type the setting's shop sells, with its line and kind ("location", "staff" or
    "env"), in table order."""
    kinds = {"Locations": "location", "Staff": "staff", "Env": "env"}
    result = []
    for _, groups in UPGRADES[setting]:
        for group, kind in kinds.items():
            for line, step_type, price, _, _ in groups[group]:
                if step_type is not None and price > 0 and (step_type, line) not in \
                        [(t, l) for t, l, _ in result]:
                    result.append((step_type, line, kind))
    return result
