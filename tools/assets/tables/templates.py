"""Animation tables of the level templates: state names with their key frames.

A state is (name, kind, frames, loops): kind names the animated property; frames are
(t ms, value text, easing); loops jumps back to the first frame at the end. States the game
waits for never loop.
"""

# Client poses: a gentle breathing scale, reactions as hops and shakes.
CLIENT_STATES = [
    # A walk starts with a small lean before the directional animation takes over.
    ("Start", "Rotation", [(0, "0;0;0", -1), (100, "0;0;-3", 0), (100, "0;0;0", 0)], False),
    ("Stand", "Scale", [(0, "1;1;1", -1), (700, "1;1.03;1", 0), (700, "1;1;1", 0)], True),
    ("Stand1", "Rotation", [(0, "0;0;0", -1), (250, "0;0;-4", 0), (500, "0;0;4", 0), (250, "0;0;0", 0)], False),
    ("Less2Hearts", "Scale", [(0, "1;1;1", -1), (500, "1;0.97;1", 0), (500, "1;1;1", 0)], True),
    ("Less2Hearts1", "Rotation", [(0, "0;0;0", -1), (150, "0;0;6", 0), (300, "0;0;-6", 0), (150, "0;0;0", 0)], False),
    ("Less2HeartsTo", "Scale", [(0, "1;1;1", -1), (300, "1;0.95;1", 0), (300, "1;1;1", 0)], False),
    ("Happy", "Scale", [(0, "1;1;1", -1), (150, "1.08;0.92;1", 0), (200, "0.95;1.1;1", 0), (200, "1;1;1", 0)], False),
    ("Upset", "Rotation", [(0, "0;0;0", -1), (100, "0;0;-8", 0), (200, "0;0;8", 0), (100, "0;0;0", 0)], False),
    ("HappyMusic", "Rotation", [(0, "0;0;0", -1), (300, "0;0;10", 0), (600, "0;0;-10", 0), (300, "0;0;0", 0)], False),
    # Asking for an item during her service: she hops on the spot until it is brought.
    ("WantItem", "Scale", [(0, "1;1;1", -1), (160, "1.07;0.9;1", 0), (160, "0.95;1.1;1", 0),
                           (160, "1;1;1", 0), (520, "1;1;1", 0)], True),
    ("MouseOver", "Scale", [(0, "1;1;1", -1), (120, "1.06;1.06;1", 0)], False),
    ("MouseOverKill", "Scale", [(0, "1.06;1.06;1", -1), (120, "1;1;1", 0)], False),
    ("KillFocus", "Scale", [(0, "1;1;1", -1), (60, "1;1;1", 0)], False),
    # Leaving: a hop and a wave, or a slump, then the client shrinks away into her spot (her
    # top keeps the colour the game tints it with, so no part fades by its tint).
    ("GoodBye", "Scale", [(0, "1;1;1", -1), (120, "1.08;0.92;1", 0), (160, "0.94;1.1;1", 0),
                          (320, "0;0;1", 0)], False),
    ("GoodByeSad", "Scale", [(0, "1;1;1", -1), (300, "1.04;0.9;1", 0), (200, "1.04;0.9;1", -1),
                             (300, "0;0;1", 0)], False),
    # Three dances: a sway, a bounce and a spin-step; the game picks one per service. Each
    # moves the whole figure by several pixels at the head, so a dancer is seen dancing.
    ("Dance1", "Rotation", [(0, "0;0;0", -1), (250, "0;0;12", 0), (500, "0;0;-12", 0), (250, "0;0;0", 0)], True),
    ("Dance2", "Scale", [(0, "1;1;1", -1), (180, "1.1;0.86;1", 0), (180, "0.92;1.12;1", 0), (180, "1;1;1", 0)], True),
    ("Dance3", "Rotation", [(0, "0;0;0", -1), (300, "0;0;-15", 0), (150, "0;0;0", 0), (300, "0;0;15", 0), (150, "0;0;0", 0)], True),
    ("Drink", "Scale", [(0, "1;1;1", -1), (300, "1;1.04;1", 0), (300, "1;1;1", 0)], False),
    ("Wipe", "Rotation", [(0, "0;0;0", -1), (200, "0;0;5", 0), (200, "0;0;0", 0)], False),
    ("Pay", "Scale", [(0, "1;1;1", -1), (200, "1.04;1.04;1", 0), (200, "1;1;1", 0)], False),
]

WALK_DIRECTIONS = ["MoveUp", "MoveDown", "MoveLeft", "MoveRight", "MoveLeftUp", "MoveRightUp",
                   "MoveLeftDown", "MoveRightDown"]
WALK_FRAMES = [(0, "0;0;0", -1), (150, "0;0;3", 0), (300, "0;0;-3", 0), (150, "0;0;0", 0)]

# The heroine carries up to two items: stand and walk states for empty hands, left, right, both.
HERO_HAND_SUFFIXES = ["", "L", "R", "LR"]
HERO_SERVICES = ["Dance", "Dance1", "Dance2", "Dance3", "Drink", "Wipe", "Pay", "Drop"]


def hero_states():
    """The heroine's states: her walk's lean, breathing and walking with each pair of hands,
    and a short bob for each service she gives."""
    start = next(st for st in CLIENT_STATES if st[0] == "Start")
    states = [start]
    for suffix in HERO_HAND_SUFFIXES:
        states.append(("Stand" + suffix, "Scale", [(0, "1;1;1", -1), (800, "1;1.02;1", 0), (800, "1;1;1", 0)], True))
        for walk in WALK_DIRECTIONS:
            states.append((walk + suffix, "Rotation", WALK_FRAMES, True))
    for service in HERO_SERVICES:
        states.append((service, "Scale", [(0, "1;1;1", -1), (250, "1.05;0.95;1", 0), (250, "1;1;1", 0)], False))
    return states


# The wish's item bubbles, first among the children of "Icons".
WISH_ITEM_NAMES = ["Wish1", "Wish2", "Wish3"]

LOCATION_STATES = ["Normal", "Action", "StopAction", "Dirty", "WantRecharge", "Recharging",
                   "RechargeEnded", "HLDraggingOn", "HLPlacedOn", "HLOff", "Show", "Hide",
                   "ShopAppear", "ShopDisappear"]
CAPACITY_MAX = 6
# The most a place holds (the third towel shelf): past six, the six dots all show.
STOCK_MAX = 12


# The services of the places that come with a worker.
from tables import places_staff  # noqa: E402

CLIENT_STATES += places_staff.CLIENT_STATES
HERO_SERVICES += places_staff.SERVICES
