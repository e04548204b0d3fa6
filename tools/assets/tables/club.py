"""The club of setting 1: where each place stands in "Level.zscn" (level units, 1024 x 768;
a position is where a thing touches the floor)."""

SCENE_SIZE = (1024, 768)

LOCATIONS = [
    # node name, template (the bought variant of level 1), position
    ("DancePad1", "DancePad1", (420.0, 480.0)),
    ("DancePad2", "DancePad1", (600.0, 480.0)),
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
