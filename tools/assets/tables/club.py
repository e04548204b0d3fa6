"""The club of setting 1: where each place stands in "Level.zscn" (level units, 1024 x 768;
a position is where a thing touches the floor)."""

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
# heart pops, two wish bubbles 100 px to her right) clear her neighbour's; one above the other,
# the front client's bubble stays below the face of the one behind. The entrance stands far
# enough in that a popping heart stays on the screen.
QUEUE_PLACES = [("Queue1", (82.0, 745.0)), ("Queue2", (264.0, 705.0)), ("Queue3", (82.0, 590.0)),
                ("Queue4", (264.0, 550.0))]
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
