"""The sandwich machines of the Sunset Pier (act 4): a main machine and its partner, given on
day 40 (the act's seventh), two days after the drinks machine, so that a day brings one new
thing. A dancer who stops at the drinks machine asks for a sandwich while she drinks; the player
puts it together on the machine's panel (a bread on the left, a filling on the right), the
machine makes it and the heroine hands it over. The machines take the ways of tables/machines.py,
which merges these tables into its own.
"""

SETTING = 4
INTRODUCED = 40

# (node name, template of the bought step, position, node class). The main machine stands left
# of the drinks machine, its partner right of it, both against the back rail: their panels (to
# the right of each foot) stay above the bubbles and hearts of the dancers on the pads.
PLACES = [("SandwichMachine", "SandwichMachine1", (346.0, 284.0), "GSandwichMachineNode"),
          ("SandwichMachine2", "SandwichMachine2", (586.0, 284.0), "GSandwichMachineNode")]
LINES = ["SandwichMachine", "SandwichMachine2"]

# Both machines come free on their day; the faster pair is sold from the next day on, priced
# like the act's other late offers.
FREE_STEPS = [("SandwichMachine", "SandwichMachine1"), ("SandwichMachine2", "SandwichMachine2")]
SOLD_STEP = ("SandwichMachine", "SandwichMachine3", 1500, INTRODUCED + 1, INTRODUCED + 2)


def add_steps(setting, levels):
    """Appends the lines' base steps to the act's first level, the free machines to their day
    and the upgrade to the day after: levels is the list of (level, groups) of tables/upgrades.py."""
    if setting != SETTING:
        return levels
    line3, type3, price3, day3, recommended3 = SOLD_STEP
    for level, groups in levels:
        if level == levels[0][0]:
            groups["Locations"] += [(line, None, 0, False, None) for line in LINES]
        if level == INTRODUCED:
            groups["Locations"] += [(line, kind, 0, True, level) for line, kind in FREE_STEPS]
        if level == day3:
            groups["Locations"].append((line3, type3, price3, False, recommended3))
    return levels


# ---- object configurations

# The base sandwich: three breads by three fillings make the nine products S11..S33, each with
# the base's money, hearts and an icon of its own (the configurations number the variants).
RESOURCES = [
    [("Name", "S"), ("WaveIndex", 2), ("IconName", "S"), ("ActionAnimationName", "Drink"),
     ("ActionAnimationTime", 0), ("ActionCue", "ItemTaken"), ("ItemType", 1), ("MoneyBoost", 8.0),
     ("HeartsBoost", 0.5), ("ModificationsCount", "3;3"), ("ChainType", "Refresh")],
]


def _machine(name, recharge, own):
    # The heroine takes the sandwich from the machine's left side.
    return [("Name", name), ("StaffRechargeTime", recharge), ("SelfRechargeTime", own),
            ("HeroMountPoint", (-48.0, 26.0)), ("StaffMountPoint", (-48.0, 26.0)),
            ("ProvidedResources", [("S", None, 1)]), ("ActionCue", "ItemTaken"),
            ("RechargingCue", "Refill"), ("RechargedCue", "Refilled")]


LOCATIONS = [_machine("SandwichMachine1", 0, 2500), _machine("SandwichMachine2", 0, 2500),
             _machine("SandwichMachine3", 0, 1500)]

# A drinker asks for her sandwich early in her drink (per cent of her own part).
REQUEST = ("S", (10, 30), 1.0)


def extend_resources(resources):
    resources.extend(RESOURCES)
    for resource in resources:
        if dict(resource).get("Name") == "Drink":
            for field, value in resource:
                if field == "AdditionalItems":
                    value.append(REQUEST)
                    break
            else:
                resource.append(("AdditionalItems", [REQUEST]))


# From the machines' day on, more dancers take a drink (and with it a sandwich).
SHAPE_WEIGHT = 20


def wish_weights(level, weights):
    if level < INTRODUCED or level > 43:
        return list(weights)
    return list(weights) + [("DanceDrink", SHAPE_WEIGHT)]


# ---- shop, texts and pictures

TYPE_TEXTS = {
    "SandwichMachine1": ("Sandwich Bar", "Pick a bread and a filling: the machine makes the sandwich a dancer asks for."),
    "SandwichMachine2": ("Second Sandwich Bar", "A partner machine: what you pick on the first one shows on both."),
    "SandwichMachine3": ("Quick Sandwich Bars", "Both sandwich bars toast in half the time."),
}

BREADS = ["F2C27B", "B5763A", "E9D9B0"]      # white, rye, oat
FILLINGS = ["7BC83A", "E2533E", "F5D142"]    # leaf, tomato, cheese

ART = [("S4_SandwichMachine", "sandwichmachine", 150, 170, {"setting": 4}),
       ("S4_SandwichBack", "sandwichback", 150, 40, {"setting": 4}),
       ("S4_SandwichBody", "sandwichbody", 68, 50, {}),
       ("S4_SandwichCursor", "sandwichcursor", 26, 26, {}),
       ("S4_SandwichMake", "sandwichmake", 56, 22, {})] \
    + [("S4_SandwichBread%d" % k, "sandwichbread", 24, 24, {"kind": k}) for k in (1, 2, 3)] \
    + [("S4_SandwichFilling%d" % k, "sandwichfilling", 24, 24, {"kind": k}) for k in (1, 2, 3)]

PRODUCTS = ["S%d%d" % (i, j) for i in (1, 2, 3) for j in (1, 2, 3)]
# Wish icons (levels/common/Icons) and the machine's own product icons.
ICONS = [("S", "icon_s")] + [(name, "icon_" + name.lower()) for name in PRODUCTS]
ICON_FILES = [("levels/common/Locations/SandwichMachine/Icons/%s.png" % name, "icon_" + name.lower())
              for name in PRODUCTS]

SHOP_ICONS = {t: ("sandwichmachine", {"setting": 4}, 150, 170) for t in TYPE_TEXTS}
HINT_PLACES = {"SandwichMachine": (300, 110), "SandwichMachine2": (560, 110)}

# A machine's foot: two rows of cells under its body.
AREAS = {t: [(dx, dy, 255) for dy in range(-2, 1) for dx in range(-1, 4)]
         for t in ("SandwichMachine1", "SandwichMachine2", "SandwichMachine3",
                   "SandwichMachine3_1", "SandwichMachine3_2")}
