"""The club-wide items of the later clubs, the boombox and the queue box, and the sparks that
fly when a day closes.

Neither item is carried to anybody: the heroine switches it on with a click and the club feels
it at once. The boombox sends one heart to the most impatient client at a place; the queue box
plays a tune that cheers everyone waiting in the queue. Each then recharges by itself for a
while. Both are sold in the shop from a middle day of their acts, never required (no client
asks for them), and a better model recharges sooner.
"""

# Resources: the heart the boombox sends and the queue box's tune. Their "HeartsBoost" is what
# each client they reach gains; the heroine gives the switch a short bob.
RESOURCES = [
    [("Name", "Boombox"), ("WaveIndex", 0), ("ActionAnimationName", "Drop"), ("ActionAnimationTime", 1200), ("ItemType", 5),
     ("HeartsBoost", 1.0)],
    [("Name", "QueueBox"), ("WaveIndex", 0), ("ActionAnimationName", "Drop"), ("ActionAnimationTime", 1600), ("ItemType", 4),
     ("HeartsBoost", 0.5)],
]

# The heroine stands on the side away from the bin (boombox) and from the queue (queue box).
BOOMBOX_HERO = (-64.0, 6.0)
QUEUE_BOX_HERO = (58.0, 4.0)


def _item(name, resource, recharge_ms, hero):
    return [("Name", name), ("StaffRechargeTime", 0), ("SelfRechargeTime", recharge_ms),
            ("HeroMountPoint", hero), ("StaffMountPoint", hero),
            ("ProvidedResources", [(resource, None, 1)]), ("RechargedCue", "Refilled")]


# Models by recharge time: one charge each, the better one ready again sooner.
LOCATIONS = [
    _item("Boombox1", "Boombox", 18000, BOOMBOX_HERO),
    _item("Boombox2", "Boombox", 11000, BOOMBOX_HERO),
    _item("QueueBox1", "QueueBox", 22000, QUEUE_BOX_HERO),
    _item("QueueBox2", "QueueBox", 14000, QUEUE_BOX_HERO),
]

# Where each item stands (level units, feet on the floor): the boombox between the heroine's
# start and the bin, the queue box beside the queue's front, below every waiting face.
PLACES = {"Boombox": (740.0, 700.0), "QueueBox": (390.0, 732.0)}
# The clubs that have each item.
SETTINGS_OF = {"Boombox": (2, 4), "QueueBox": (3, 4)}

# Purchases per act: (line, Type, day of the act (1 = its second level), price).
STEPS = {
    2: [("Boombox", "Boombox1", 3, 300), ("Boombox", "Boombox2", 7, 600)],
    3: [("QueueBox", "QueueBox1", 3, 400), ("QueueBox", "QueueBox2", 7, 700)],
    4: [("QueueBox", "QueueBox1", 3, 450), ("Boombox", "Boombox1", 5, 500),
        ("QueueBox", "QueueBox2", 7, 800), ("Boombox", "Boombox2", 8, 850)],
}


def places(setting):
    """(node name, position) of the items the setting's club has, in name order."""
    return [(name, PLACES[name]) for name in sorted(PLACES) if setting in SETTINGS_OF[name]]


def add_steps(setting, levels):
    """Adds the items' lines to an act's upgrade levels [(level, groups)]: the base step on the
    act's first level, each model on its day."""
    if setting not in STEPS:
        return
    first = levels[0][0]
    for line in sorted({line for line, _, _, _ in STEPS[setting]}):
        levels[0][1]["Locations"].append((line, None, 0, False, None))
    days = dict(levels)
    for line, step_type, day, price in STEPS[setting]:
        days[first + day]["Locations"].append((line, step_type, price, False, first + day))


# The walk grid: each item's footprint around its own cell.
def _block(x0, x1, y0, y1):
    return [(dx, dy, 255) for dy in range(y0, y1 + 1) for dx in range(x0, x1 + 1)]


AREAS = {"Boombox1": _block(-2, 1, -2, 0), "Boombox2": _block(-2, 1, -2, 0),
         "QueueBox1": _block(-1, 1, -2, 0), "QueueBox2": _block(-1, 1, -2, 0)}

# Templates: (atlas entry part, picture size, base offset). The setting's prefix is added.
TEMPLATES = {
    "Boombox1": ("Boombox1", (84, 80), (-42, -80)),
    "Boombox2": ("Boombox2", (84, 80), (-42, -80)),
    "QueueBox1": ("QueueBox1", (64, 76), (-32, -76)),
    "QueueBox2": ("QueueBox2", (64, 76), (-32, -76)),
}

# The boombox's hearts circle over its speakers; one charge sends one of them.
HEARTS_AT = (0.0, -92.0, 6.0)
HEARTS_ELLIPSE = (36.0, 10.0)
HEARTS_COUNT = 3
HEARTS_SPEED = (70.0, 110.0)

# The queue box's notes: rising with a wobble from over its horn, then fading.
NOTES = [(-14.0, -70.0), (0.0, -78.0), (14.0, -70.0), (-6.0, -64.0), (8.0, -62.0)]
NOTE_SIZE = (20, 24)
NOTE_FOLDER = "levels/common/Locations/QueueBox/MusicParticles/"
NOTE_COLOURS = {"Blue": "4FA8F0", "Green": "5CCB6A"}
NOTE_COUNT = 6

# The sparks of a closing day: they burst from the middle of the back wall when the last
# client is gone and the clock has run out. They fly just over the club's picture, behind
# everyone standing in it, so that no face is ever hidden by one.
SPARKS_AT = (512.0, 170.0)
SPARKS_DEPTH = 2.0
SPARK_COUNT = 10
SPARK_SIZE = (44, 14)

# Art: entry part -> (drawing, width, height, parameters), drawn in each club's sheet.
ART = {
    "Boombox1": ("boombox", 84, 80, {"model": 1}),
    "Boombox2": ("boombox", 84, 80, {"model": 2}),
    "QueueBox1": ("queuebox", 64, 76, {"model": 1}),
    "QueueBox2": ("queuebox", 64, 76, {"model": 2}),
}
# In the shared sheet: the spark of a closing day.
SHARED_ART = [("Loc_SpeedSpark", "speedspark", SPARK_SIZE[0], SPARK_SIZE[1], {})]


def art_entries(setting):
    """The setting sheet's entries of the items its club has."""
    entries = []
    for name, _ in places(setting):
        for type_name in sorted(ART):
            if type_name.startswith(name):
                kind, w, h, params = ART[type_name]
                entries.append(("S%d_%s" % (setting, type_name), kind, w, h, dict(params, setting=setting)))
    return entries


# The shop: each Type's name and what it does, and where its hint stands (clear of the item).
TYPE_TEXTS = {
    "Boombox1": ("Boombox", "Click it: a heart flies to the most impatient dancer."),
    "Boombox2": ("Party Boombox", "Bigger speakers: its heart is ready again much sooner."),
    "QueueBox1": ("Queue Jukebox", "Click it: a tune cheers up everyone in the queue."),
    "QueueBox2": ("Deluxe Jukebox", "A louder jukebox that is ready to play again sooner."),
}
HINT_PLACES = {"Boombox": (440, 470), "QueueBox": (440, 500)}

# Sounds: the boombox's beat as its heart leaves.
EFFECTS = [("BoomboxAction", 0, 0.9, False, 700, ("chime", [392.0, 523.25, 659.25, 783.99], 0.08))]
