"""The clubs' machines: the super dance pad of the Velvet Hall (act 3) and the drinks machine
of the Sunset Pier (act 4). Their places, object configurations, wish lists, upgrade steps,
shop texts and pictures; the shared tables take them through small hooks.

The super pad comes on day 30 (the act's eighth): a dancer who still has four hearts asks to
dance on it after her pad dance, and the player plays the pad's button game for her. The
drinks machine comes on day 38 (the act's fifth): dancers ask for a drink after their dance,
choose the flavour on the panel over their head and help themselves at the machine.
"""

# Per setting: (node name, template of the bought step, position, node class).
PLACES = {
    # The front right floor between the heroine and the bin; its buttons stand on its right,
    # clear of both dancers' faces, hearts and bubbles. Low enough that the red pad's dancer's
    # bubbles stay above the column a stack of her own would take over a super dancer's head.
    3: [("SuperPad", "SuperPad1", (690.0, 700.0), "GSuperPadNode")],
    # The back middle floor, under the pads row: the pads' dancers stand in front of it.
    4: [("EnergyDrinkMachine", "EnergyDrinkMachine1", (512.0, 370.0), "GDrinksMachineNode")],
}

# Upgrade lines per setting, as the level files list them after the shared ones.
LINES = {3: ["SuperPad"], 4: ["EnergyDrinkMachine"]}

# The day each machine comes (and is needed from) and its Type. The club gives it on that day,
# as it gives the worker's places: its clients need it, so a shop budget spent on other offers
# must not leave them without it. The super pad waits two days after the massage tables, so
# that a day brings one new thing.
INTRODUCED = {3: 30, 4: 38}
STEPS = {
    3: ("SuperPad", "SuperPad1", 0),
    4: ("EnergyDrinkMachine", "EnergyDrinkMachine1", 0),
}


def setting_of(level):
    for setting, first in ((4, 34), (3, 23)):
        if level >= first:
            return setting
    return 1 if level <= 11 else 2


def lines(level):
    """The machine lines a level of the files lists."""
    return list(LINES.get(setting_of(level), []))


def add_steps(setting, levels):
    """Appends the machine's base step to the act's first level and its purchase to its day:
    levels is the list of (level, groups) of tables/upgrades.py."""
    if setting not in STEPS:
        return levels
    line, step_type, price = STEPS[setting]
    for level, groups in levels:
        if level == levels[0][0]:
            groups["Locations"].append((line, None, 0, False, None))
        if level == INTRODUCED[setting]:
            groups["Locations"].append((line, step_type, price, True, level))
    return sandwich.add_steps(setting, levels)


# ---- object configurations

RESOURCES = [
    # The pad's button game: the money is scaled by the share of buttons hit.
    [("Name", "SuperDance"), ("WaveIndex", 1), ("IconName", "SuperDance"),
     ("ActionAnimationName", "Dance"), ("ActionAnimationTime", 0), ("ActionCue", "PadBeat"),
     ("ItemType", 0), ("MoneyBoost", 25.0), ("HeartsBoost", 1.0), ("ChainType", "Dance")],
    # Three flavours; the one the client picks on her panel is served. The right pick (the
    # glowing button) cheers her up.
    [("Name", "Drink"), ("WaveIndex", 2), ("IconName", "Drink"), ("ActionAnimationName", "Drink"),
     ("ActionAnimationTime", 0), ("ActionCue", "ItemTaken"), ("ItemType", 0), ("MoneyBoost", 12.0),
     ("HeartsBoost", 0.5), ("ModificationsCount", 3),
     ("SpecificResources", "Drink1;Drink2;Drink3"), ("MiniGameHeartsBoost", 1.0),
     ("MiniGameHeartsBoostFail", 0.0), ("MiniGameServedByStaffTime", 0), ("ChainType", "Refresh")],
]

LOCATIONS = [
    [("Name", "SuperPad1"), ("StaffRechargeTime", 0), ("SelfRechargeTime", 0), ("ServingMul", 1.0),
     ("HeartsDecMul", 0.6), ("DirtyProbability", 0.0), ("MoneyMul", 1.0), ("MaxServingClients", 2),
     ("HeroMountPoint", (-90.0, 10.0)), ("StaffMountPoint", (-90.0, 10.0)),
     ("ProvidedResources", [("SuperDance", None, -1)]), ("ActionCue", "PadBeat"),
     ("ClientMountPoint", (0.0, -2.0)), ("ActionClientMountPoint", (0.0, -4.0, 0.0))],
    # A client helps herself in front of the machine, on its right; the heroine refills it
    # from its left.
    [("Name", "EnergyDrinkMachine1"), ("StaffRechargeTime", 1500), ("SelfRechargeTime", 3000),
     ("HeroMountPoint", (-70.0, 30.0)), ("StaffMountPoint", (-70.0, 30.0)),
     ("ClientMountPoint", (62.0, 24.0)), ("ActionClientMountPoint", (62.0, 24.0, 0.0)),
     ("ProvidedResources", [("Drink", None, -1)]), ("ActionCue", "ItemTaken")],
]

# (resource, served by staff ms, served by self ms) every client kind takes.
TIMINGS = [("SuperDance", 0, 4000), ("Drink", 0, 1500)]

# Wish shapes ("<Kind>" + suffix) and the days they come on: the pad dance, then the machine.
SHAPES = {"DanceSuper": ["Dance", "SuperDance"], "DanceDrink": ["Dance", "Drink"]}
SHAPE_SETTING = {"DanceSuper": 3, "DanceDrink": 4}
SHAPE_WEIGHT = 25


def wish_lists(kinds):
    return [(kind + suffix, "Sequental", [(name, None, []) for name in SHAPES[suffix]])
            for kind in kinds for suffix in sorted(SHAPES)]


def wish_weights(level, weights):
    """The wish mix of a generated day: from its machine's day on, its act's dancers ask for it."""
    setting = setting_of(level)
    extra = [(suffix, SHAPE_WEIGHT) for suffix, s in sorted(SHAPE_SETTING.items())
             if s == setting and level >= INTRODUCED[s]]
    return sandwich.wish_weights(level, list(weights) + extra)


def extend_objects(resources, locations, clients, wishes, kinds):
    """Adds the machines to the object tables of tables/objects.py."""
    resources.extend(RESOURCES)
    locations.extend(LOCATIONS)
    sandwich.extend_resources(resources)
    locations.extend(sandwich.LOCATIONS)
    for client in clients:
        for field, value in client:
            if field == "ResourceTimings":
                value.extend(TIMINGS)
    wishes.extend(wish_lists(kinds))


# ---- shop, texts and pictures

TYPE_TEXTS = {
    "SuperPad1": ("Super Dance Pad", "A light-up pad: hit its arrows in time and dancers pay more."),
    "EnergyDrinkMachine1": ("Drinks Machine", "Three fresh flavours: dancers pick one and help themselves."),
}

# Atlas entries per setting: (entry, drawing, width, height, parameters).
ART = {
    3: [("S3_SuperPad", "superpad", 140, 84, {"setting": 3}),
        ("S3_SuperPadTimer", "supertimer", 30, 30, {}),
        ("S3_SuperPadHit", "superanswer", 16, 16, {"hit": True}),
        ("S3_SuperPadMiss", "superanswer", 16, 16, {"hit": False})]
    + [("S3_SuperPadArrow" + d, "superarrow" + d, 30, 30, {}) for d in "URDL"]
    + [("S3_SuperPadArrowLit" + d, "superarrowlit" + d, 30, 30, {}) for d in "URDL"],
    4: [("S4_DrinksMachine", "drinksmachine", 96, 140, {"setting": 4})]
    + [("S4_DrinkButton%d" % k, "drinkbutton", 22, 22, {"flavour": k}) for k in (1, 2, 3)],
}

# Wish icons (levels/common/Icons): IconName, drawing.
ICONS = [("SuperDance", "icon_superdance"), ("Drink", "icon_drink0"), ("Drink1", "icon_drink1"),
         ("Drink2", "icon_drink2"), ("Drink3", "icon_drink3")]

# Shop icons: Type -> (atlas drawing, parameters, width, height) fitted into the icon's box.
SHOP_ICONS = {"SuperPad1": ("superpad", {"setting": 3}, 140, 84),
              "EnergyDrinkMachine1": ("drinksmachine", {"setting": 4}, 96, 140)}

# Where the shop's hint stands beside each machine (top-left corner).
HINT_PLACES = {"SuperPad": (330, 430), "EnergyDrinkMachine": (600, 200)}

# Walk-grid footprints (tables/walkgrid.py): the super pad's like a pad, the machine's foot.
AREAS = {
    "SuperPad1": [(dx, dy, 255) for dy in range(-2, 2) for dx in range(-3, 4)
                  if abs(dx) < 3 or dy in (-1, 0)],
    "EnergyDrinkMachine1": [(dx, dy, 255) for dy in range(-2, 1) for dx in range(-2, 3)],
}


# The pier's sandwich machines (tables/sandwich.py) join the tables above.
from tables import sandwich  # noqa: E402

PLACES[sandwich.SETTING] += sandwich.PLACES
LINES[sandwich.SETTING] += sandwich.LINES
TYPE_TEXTS.update(sandwich.TYPE_TEXTS)
ART[sandwich.SETTING] += sandwich.ART
ICONS += sandwich.ICONS
ICON_FILES = list(sandwich.ICON_FILES)
SHOP_ICONS.update(sandwich.SHOP_ICONS)
HINT_PLACES.update(sandwich.HINT_PLACES)
AREAS.update(sandwich.AREAS)
# Templates a machine given free on its day, or its upgrade, stands in: their footprints too.
GIVEN = {sandwich.SETTING: sorted(sandwich.AREAS)}
