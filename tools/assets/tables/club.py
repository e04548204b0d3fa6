"""The clubs of the four settings: where each place stands in "Level.zscn" (level units,
1024 x 768; a position is where a thing touches the floor). Every club has the same floor
plan; its own picture, the look of its places and its environment decor are its own."""

SCENE_SIZE = (1024, 768)

LOCATIONS = [
    # node name, template (the bought variant of level 1), position
    ("DancePad1", "DancePad1", (420.0, 480.0)),
    ("DancePad2", "DancePad1", (600.0, 480.0)),
    # Pads the shop sells (levels 4 and 7), with the model they are sold as: unbought, the
    # level hides them; bought, it moves them onto the middle of a "DancePadsLayout" row.
    ("DancePad3", "DancePad1", (240.0, 480.0)),
    ("DancePad4", "DancePad1", (780.0, 480.0)),
    ("WaterBar", "WaterBar1", (880.0, 330.0)),
    ("TowelShelf", "TowelShelf1", (150.0, 330.0)),
    ("RecycleBin", "RecycleBin1", (930.0, 620.0)),
]

# The node class of a place that is more than a plain location: the bin takes whatever the
# heroine throws away (without it her hands could fill for good).
LOCATION_CLASSES = {"RecycleBin": "GRecycleNode"}

# Queue places in order: the first is the entrance where new waves appear. Two columns up the
# left side: side by side, a client's labels (her hearts row reaching 77 px to her left as a
# heart pops, her wish's bubbles 100 px to her right) clear her neighbour's; one above the
# other, the front client's wish (a bubble with two chips on top) stays below the face of the
# one behind and of a friend linked behind her. The right column's back place stands low enough
# that its bubble keeps clear of a client at the worker's place behind it. The entrance stands
# far enough in that a popping heart stays on the screen.
QUEUE_PLACES = [("Queue1", (82.0, 745.0)), ("Queue2", (264.0, 723.0)), ("Queue3", (82.0, 562.0)),
                ("Queue4", (264.0, 540.0))]
HERO_PLACE = (512.0, 640.0)

# Dance-pad rows: the pads take the middle children of the row chosen by their number.
PAD_LAYOUTS = {
    "DancePadsLayout4": [(240.0, 480.0), (420.0, 480.0), (600.0, 480.0), (780.0, 480.0)],
    "DancePadsLayout5": [(200.0, 480.0), (356.0, 480.0), (512.0, 480.0), (668.0, 480.0), (824.0, 480.0)],
    "DancePadsLayout6": [(180.0, 470.0), (312.0, 500.0), (444.0, 470.0), (576.0, 500.0), (708.0, 470.0),
                         (840.0, 500.0)],
}

# The colours of the five client tints, in index order 1..5 (ARGB), shown by the preview.
TINTS = ["FF0068F5", "FFF50000", "FF22CD00", "FFC200EB", "FF00C4D0"]

# The pads the level starts without: hidden and without a template in the scene file.
SOLD_LOCATIONS = {"DancePad3", "DancePad4"}

# The environment upgrades of "Bg": per Type, its pieces as (atlas entry, left, top, width,
# height). All stand on the back wall or at its foot, where nobody stands or waits: between
# the windows, over them, and on the floor beside the middle wall.
DECOR = {
    "Plants": [("S1_FloorPlant", 244, 140, 72, 124), ("S1_FloorPlant", 704, 140, 72, 124)],
    "Lights": [("S1_Garland", 256 * i, 0, 256, 44) for i in range(4)],
    "Mirrors": [("S1_Mirror", 248, 34, 64, 160), ("S1_Mirror", 708, 34, 64, 160)],
    "Posters": [("S1_Poster1", 12, 40, 64, 92), ("S1_Poster2", 948, 40, 64, 92)],
    "DiscoBall": [("S1_DiscoBall", 478, 0, 64, 112)],
    "Speakers": [("S1_Speaker", 430, 176, 44, 82), ("S1_Speaker", 550, 176, 44, 82)],
}


# Slots of the back wall the six environment lines fill, as setting 1 uses them: (left, top,
# width, height) of each piece. A club's decor Type takes a slot and draws its own pieces in it.
DECOR_SLOTS = {
    "floor": [(244, 140, 72, 124), (704, 140, 72, 124)],
    "string": [(256 * i, 0, 256, 44) for i in range(4)],
    "tall": [(248, 34, 64, 160), (708, 34, 64, 160)],
    "corner": [(12, 40, 64, 92), (948, 40, 64, 92)],
    "hanging": [(478, 0, 64, 112)],
    "pair": [(430, 176, 44, 82), (550, 176, 44, 82)],
}


def slot_decor(n, types):
    """Decor of setting n from (Type, slot, entries): the slot's pieces take the entries in
    turn, so a pair may show two different faces."""
    decor = {}
    for env_type, slot, entries in types:
        pieces = DECOR_SLOTS[slot]
        decor[env_type] = [("S%d_%s" % (n, entries[i % len(entries)]),) + pieces[i]
                           for i in range(len(pieces))]
    return decor


# Per setting: its name, the background's atlas entry and its environment decor. Setting 1's
# atlas entries of its places lie in the shared "Locations" sheet; the others' in their own.
CLUBS = {
    1: {"name": "Rooftop Studio", "background": "S1_Studio", "decor": DECOR},
    2: {"name": "Harbour Gym", "background": "S2_Harbour", "decor": slot_decor(2, [
        ("Kettlebells", "floor", ["Kettlebells"]),
        ("Flags", "string", ["Flags"]),
        ("Ropes", "tall", ["Rope"]),
        ("Lifebuoys", "corner", ["Lifebuoy"]),
        ("Lantern", "hanging", ["Lantern"]),
        ("Barrels", "pair", ["Barrel"]),
    ])},
    3: {"name": "Velvet Hall", "background": "S3_Hall", "decor": slot_decor(3, [
        ("Statues", "floor", ["Statue"]),
        ("Drapes", "string", ["Drape"]),
        ("Candelabras", "tall", ["Candelabra"]),
        ("Portraits", "corner", ["Portrait1", "Portrait2"]),
        ("MirrorBall", "hanging", ["MirrorBall"]),
        ("Spotlights", "pair", ["Spotlight"]),
    ])},
    4: {"name": "Sunset Pier", "background": "S4_Pier", "decor": slot_decor(4, [
        ("Palms", "floor", ["Palm"]),
        ("PaperLanterns", "string", ["PaperLanterns"]),
        ("Surfboards", "tall", ["Surfboard1", "Surfboard2"]),
        ("Starfish", "corner", ["Starfish"]),
        ("Chimes", "hanging", ["Chimes"]),
        ("TikiTorches", "pair", ["TikiTorch"]),
    ])},
}
SETTINGS = sorted(CLUBS)

# The atlas entries of the places' looks by template part; setting 1's are the shared ones.
PLACE_PARTS = ["DancePad", "DancePadRing", "WaterBar", "WaterBar2", "WaterBar3", "TowelShelf",
               "TowelShelf2", "TowelShelf3", "RecycleBin"]


def place_entry(n, part):
    return ("Loc_" if n == 1 else "S%d_" % n) + part
