"""The map of levels: Saltreach, an invented seaside city of four districts, one per act.

One set of geometry feeds both the map picture and the four path files, so the traffic keeps
to what is drawn. Coordinates are map units: the 1024 x 768 design area, origin top left, y
down; the map scene's layers stand at the origin, so map units are the walkers' own.
"""

MAP_SIZE = (1024, 768)
# Scooters and the airplane may start and end this far beyond the edges, out of sight.
OFF_EDGE = 200

# Districts, one per act, in act order: (dictionary key, name, ground colour, x0, y0, x1, y1).
DISTRICTS = [
    ("Map_District1", "Harbour Steps", "D9C7A3", 0, 262, 512, 560),
    ("Map_District2", "Lantern Town", "D8B8A0", 0, 0, 512, 262),
    ("Map_District3", "Fig Gardens", "B9D39A", 512, 0, 1024, 262),
    ("Map_District4", "Bay Lights", "C9C4D8", 512, 262, 1024, 560),
]

# The sea lies below this coast line; a beach band runs along it on the land side.
COAST = [(0, 548), (180, 556), (400, 590), (640, 604), (860, 586), (1024, 566)]
BEACH_WIDTH = 22

# Roads: centre lines from edge to edge. Corners are rounded with CORNER_RADIUS before use.
ROADS = [
    ("CoastRoad", [(0, 462), (300, 474), (560, 500), (800, 496), (1024, 478)]),
    ("MiddleAvenue", [(0, 262), (400, 262), (620, 244), (1024, 244)]),
    ("NorthStreet", [(0, 96), (1024, 96)]),
    ("MarketStreet", [(170, 0), (170, 330), (120, 384), (0, 396)]),
    ("CentralStreet", [(512, 0), (512, 370), (600, 414), (1024, 410)]),
    ("HillRoad", [(862, 0), (862, 196), (902, 300), (1024, 334)]),
]
CORNER_RADIUS = 40.0
ROAD_WIDTH = 28.0  # asphalt, both lanes
PAVEMENT_WIDTH = 12.0  # on each side of the asphalt
LANE_OFFSET = 7.0  # cars keep right of the centre line
# Pedestrians walk the middle of a pavement; a passing walker is shifted by up to this much.
WALK_OFFSET = ROAD_WIDTH / 2 + PAVEMENT_WIDTH / 2
WALK_SPREAD = 2.0
# Where a pavement walk crosses another road, a raised crossing this wide is painted.
CROSSING_WIDTH = 14.0

# The seafront promenade: a wide walk of its own between the coast road and the beach.
PROMENADE = [(0, 508), (190, 516), (400, 548), (640, 560), (860, 544), (1024, 526)]
PROMENADE_WIDTH = 22.0
PROMENADE_SPREAD = 5.0

# Car and walk path points are written this far apart along their curves.
PATH_STEP = 16.0

# Water scooters: one path across the bay (the map uses the first path of the file).
SCOOTER_PATH = [(-60, 668), (120, 660), (300, 684), (480, 666), (660, 690), (840, 668),
                (1000, 680), (1090, 660)]
# The airplane: across the whole map, high over the districts, in ten legs.
PLANE_PATH = [(-160, 190), (0, 170), (130, 150), (260, 136), (400, 130), (540, 134),
              (680, 146), (820, 166), (960, 192), (1090, 222), (1190, 240)]
PLANE_SCALE = 1.0

# Pixel classes of the map picture, exact colours inside every band.
COLOURS = {
    "sea": "3C8DBC",
    "sea_deep": "2F76A3",
    "foam": "E6F3F8",
    "beach": "EED9A4",
    "asphalt": "4A4E58",
    "marking": "E8E2C8",
    "pavement": "BDB6AA",
    "crossing": "E9D9A8",
    "promenade": "C7B49A",
    "park": "7DB36A",
    "tree": "3F7F45",
    "roof": ["B85C4A", "C97B3C", "8C6BAA", "5C8FA6", "D1A24A", "A8584F"],
    "wall": "F1E7D6",
    "pier": "8A6442",
    "outline": "2A2130",
}
ROAD_CLASSES = ("asphalt", "crossing")  # the centre marking is no lane
WALK_CLASSES = ("pavement", "crossing", "promenade")
WATER_CLASSES = ("sea", "sea_deep", "foam")

# Parks: (x, y, w, h) rectangles of lawn, kept clear of the roads.
PARKS = [(560, 120, 140, 96), (700, 300, 120, 82), (40, 120, 100, 110)]
# Buildings are scattered on this grid where nothing else lies.
BLOCK_GRID = 36
BLOCK_SEED = 23

# Level buttons: one row over the sea; the results star lands on (219 + 70 x slot, 712).
LEVEL_SLOTS = 10
LEVEL_BUTTON_CENTRE = (219, 712)
LEVEL_BUTTON_STEP = 70
LEVEL_BUTTON_SIZE = 64
ACT_BUTTONS_POS = (24, 20)
ACT_BUTTON_SIZE = (150, 40)
ACT_BUTTON_STEP = 160
PLAY_BUTTON = (888, 690, 120, 48)
BACK_BUTTON = (24, 690, 120, 48)
HINT_SIZE = (220, 150)
# The tutorial window's top-left corner: above the level row and the hovered level's hint.
TUTORIAL_WINDOW = (282, 330)
# The arrow's depth: in front of the map picture and its buttons (10 to 12), behind the hovered
# level's hint panel (15), which opens over the arrow once the player rests on the level it names.
TUTORIAL_ARROW_DEPTH = 13

# Medal star pictures (bronze, silver, gold): (file, face colour).
STARS = [
    ("scenes/images/Map/BronzeStar.png", "C8803C"),
    ("scenes/images/Map/SilverStar.png", "C9D1DA"),
    ("scenes/images/Map/GoldStar.png", "F2C230"),
]
STAR_SIZE = 28

# Walker templates and their looks.
HUMANS = [("Human1", "E8467C"), ("Human2", "3FA7D6"), ("Human3", "F2C14E"),
          ("Human4", "5C8F4E"), ("Human5", "8C6BAA"), ("Human6", "E07A3F")]
CARS = [("MapCar1", "D64545"), ("MapCar2", "2F6FB5"), ("MapCar3", "F0D04A")]
CAR_FRAMES = 36
# Every map template, one file each under "scenes/templates/", which the UI template
# collection includes.
TEMPLATES = (["MapButton", "MapButtonCurrent", "MapTextButton", "MapScooter1", "MapScooter2", "MapAirplane"] +
             [name for name, _ in HUMANS] + [name for name, _ in CARS] + ["MapGull"])

# Texts that ask for a click (see tables/playflow.py).
CLICK_TEXTS = {"Map_Tutorial2": "Control"}

DICTIONARY = [
    ("Map_Act", "Act #p"),
    ("Map_Level", "Level #p"),
    ("Map_Goal", "Bronze:"),
    ("Map_GoalEx", "Silver:"),
    ("Map_GoalMaster", "Gold:"),
    ("Map_Play", "Play"),
    ("Map_Back", "Menu"),
    ("Map_Tutorial1", "This is Saltreach. Each district of the city is one act of the story."),
    ("Map_Tutorial2", "Pick a level on the row below, then press Play."),
]
DICTIONARY += [(key, name) for key, name, _, _, _, _, _ in DISTRICTS]

# ---- decorations: balloons, gulls, waves and jumping rows
#
# The map's backdrop ("Bg", with its decorations and walkers) draws as one item at depth 0,
# under the level buttons (depth 10), the hint (15) and the flying star (20); inside it, its
# depths order what it holds. Balloons set their own depth from their remaining life (a
# hundredth of a millisecond each), so they climb above the rest of the backdrop; they rise only
# in the two side columns, clear of the act buttons, the hint's reach, the level row and the
# star's flight, so that no balloon hides behind a control either.
BALLOON_DEPTH = 600  # over every walker (depth = map y) while a balloon's life is <= 36 s
BALLOON_COLOURS = ["E8467C", "F2C14E", "3FA7D6", "8C6BAA"]
BALLOON_SIZE = (18, 30)
# (x, y, colour, life ms): released from the Harbour Steps beach (west) and from Bay Lights'
# edge (east). West ones fade before they reach the act buttons' row.
BALLOONS_WEST = [(44, 492, 0, 14000), (66, 470, 1, 12500), (36, 430, 2, 11000)]
BALLOONS_EAST = [(948, 462, 1, 24000), (978, 440, 3, 22000), (1000, 402, 0, 20000),
                 (940, 360, 2, 18000), (986, 318, 1, 16000)]
BALLOON_MOTION = {
    "ScaleRange": (0.85, 1.1), "WidthRange": (8, 14), "XVelocityRange": (5, 9),
    "YVelocityRange": (-13, -18), "YAccelRange": (-1, -2), "YAccelTimeRange": (2000, 4000),
    "DisappearTime": 3000,
}
# Columns the balloons must keep to (x0, x1), and the highest a west balloon may climb.
BALLOON_COLUMNS = [(0, 105), (905, 1024)]
BALLOON_WEST_TOP = 80

# A sailboat cruising the bay on a slow loop: (centre x, centre y), the two ellipses' radii and
# their angular velocities; it sails under the gulls and over the waves.
SAILBOAT = {"pos": (740, 652), "ellipse1": (70, 12), "ellipse2": (18, 6), "velocity1": 6.0,
            "velocity2": 27.0}
SAILBOAT_SIZE = (30, 30)
SAILBOAT_DEPTH = 3

GULL_TEMPLATE = "MapGull"
GULL_SIZE = (24, 16)
GULL_DEPTH = 9  # over the beach and its rows, under the level buttons
# (centre x, centre y, ellipse 1, ellipse 2, angular velocity 1, angular velocity 2): they
# circle clockwise (positive second velocity), which the turning states are drawn for.
GULLS = [(170, 600, (46, 10), (30, 16), 6.0, 40.0),
         (330, 612, (60, 12), (24, 14), -5.0, 48.0),
         (600, 618, (50, 10), (34, 16), 4.0, 36.0),
         (800, 596, (40, 14), (28, 14), -7.0, 44.0)]

WAVE_DEPTH = 1
WAVE_SIZES = [(30, 8), (22, 7)]
# An hour of the map on screen: as good as for ever, and still faded in as a wave should be.
WAVE_SWELL_LIFE = 3600000
# Swells that stay: (x, y, shape, period ms of their roll).
WAVE_SWELLS = [(40, 640, 0, 3600), (176, 626, 1, 4200), (310, 648, 0, 3900), (456, 634, 1, 4600),
               (530, 652, 0, 4100), (706, 640, 1, 3700), (880, 650, 0, 4400), (980, 628, 1, 4000),
               (60, 756, 1, 3800), (330, 758, 1, 4300), (690, 757, 1, 3900), (960, 756, 1, 4100)]
# Crests that drift along the bay and go: (x, y, shape, x velocity, life ms).
WAVE_DRIFTS = [(120, 652, 0, 6.0, 42000), (620, 628, 1, -5.0, 56000), (840, 622, 0, -7.0, 48000)]

# Jumping rows: a beach workout class and a pod of dolphins in the bay.
DANCER_COLOURS = ["E8467C", "F2C14E", "3FA7D6", "5C8F4E", "E07A3F", "8C6BAA"]
DANCER_SIZE = (10, 16)
ROW_DEPTH = 5
BEACH_CLASS = {"pos": (468, 614), "step": 17, "count": 6,
               "VelocityYRange": (-60, -80), "AccelYRange": (300, 300),
               "JumpTimeRange": (600, 2500), "ActionTimeRange": (4000, 9000)}
DOLPHIN_SIZE = (26, 14)
DOLPHINS = {"pos": (598, 650), "step": 30, "count": 3,
            "VelocityYRange": (-70, -95), "AccelYRange": (220, 220),
            "JumpTimeRange": (2500, 7000), "ActionTimeRange": (6000, 12000)}
