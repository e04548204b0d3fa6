"""The sound pack: every cue with its group, volume, loop flag, length and recipe.

Groups: 0 level effects and clicks, 1 music, 2 client voices. Group 3 is paused whenever the map
is not shown, so it holds only the map's sounds. Lengths are in milliseconds; the check decodes
every file and compares its length with this table.
"""

RATE = 22050
PEAK_DB = -6.0

# name, group, volume, loop, length ms, recipe
EFFECTS = [
    ("DayStarted", 0, 1.0, False, 1200, ("chime", [523.25, 659.25, 783.99, 1046.5], 0.12)),
    ("DayOver", 0, 1.0, False, 1400, ("chime", [783.99, 659.25, 523.25, 392.0], 0.16)),
    ("NewClient", 0, 0.9, False, 500, ("chime", [880.0, 1174.66], 0.1)),
    ("Money", 0, 0.9, False, 400, ("chime", [1318.5, 1567.98], 0.06)),
    ("Money2", 0, 0.9, False, 400, ("chime", [1567.98, 2093.0], 0.06)),
    ("Checkout", 0, 1.0, False, 600, ("chime", [1046.5, 1318.5, 1567.98], 0.07)),
    ("BonusSwap", 0, 1.0, False, 700, ("sweep", 400.0, 1600.0)),
    ("BonusColor1", 0, 1.0, False, 400, ("chime", [659.25, 987.77], 0.08)),
    ("BonusColor2", 0, 1.0, False, 450, ("chime", [739.99, 1108.73], 0.08)),
    ("BonusColor3", 0, 1.0, False, 500, ("chime", [830.61, 1244.51], 0.08)),
    ("HeroSteps", 0, 0.6, True, 300, ("steps",)),
    ("HeroServingStarted", 0, 0.8, False, 300, ("sweep", 600.0, 900.0)),
    ("HeroLocationsQueueBroken", 0, 0.8, False, 350, ("sweep", 500.0, 250.0)),
    ("ItemTaken", 0, 0.8, False, 250, ("chime", [1396.91], 0.05)),
    ("ClientHeartPlus", 0, 0.8, False, 300, ("sweep", 700.0, 1400.0)),
    ("ClientHeartMinus", 0, 0.8, False, 300, ("sweep", 700.0, 350.0)),
    ("PadBeat", 0, 0.8, False, 800, ("beat", 4)),
    ("WaterPour", 0, 0.8, False, 600, ("noise", 0.35)),
    ("TowelFlap", 0, 0.8, False, 400, ("noise", 0.15)),
    ("BinDrop", 0, 0.8, False, 400, ("thud", 90.0)),
    ("Refill", 0, 0.8, False, 500, ("sweep", 300.0, 600.0)),
    ("Refilled", 0, 0.8, False, 400, ("chime", [987.77, 1318.5], 0.06)),
    # The shop: a bright rising chord for a purchase, a short low knock for a refusal.
    ("ShopBought", 0, 1.0, False, 700, ("chime", [783.99, 1046.5, 1318.5, 2093.0], 0.07)),
    ("ShopCantBought", 0, 0.9, False, 250, ("thud", 140.0)),
    # Neighbours' abilities: a babble for a talker, a slide for the one who ignores it, a
    # double kick for the dancer who speeds others up, a falling pair for abilities switched
    # off, a bright chord for a heart given and a rising zap for a sixth heart.
    ("WaverAction", 0, 0.85, False, 450, ("voice", 330.0, 1.35)),
    ("CwalkAction", 0, 0.85, False, 400, ("sweep", 1200.0, 500.0)),
    ("StreetDancerAction", 0, 0.85, False, 450, ("beat", 2)),
    ("UrbanDancerAction", 0, 0.85, False, 500, ("chime", [392.0, 311.13], 0.12)),
    ("HipHopAction", 0, 0.85, False, 600, ("chime", [659.25, 880.0, 1318.5], 0.06)),
    ("TecktonikAction", 0, 0.85, False, 350, ("sweep", 900.0, 2400.0)),
    ("ClientClick", 0, 0.7, False, 120, ("click", 1800.0)),
    ("LocationClick", 0, 0.7, False, 140, ("click", 1200.0)),
    ("ClientHappyM", 2, 0.9, False, 600, ("voice", 150.0, 1.25)),
    ("ClientHappyW", 2, 0.9, False, 600, ("voice", 260.0, 1.25)),
    ("ClientSadM", 2, 0.9, False, 650, ("voice", 140.0, 0.75)),
    ("ClientSadW", 2, 0.9, False, 650, ("voice", 240.0, 0.75)),
    ("ClientAngryM", 2, 0.9, False, 500, ("voice", 120.0, 0.9)),
    ("ClientAngryW", 2, 0.9, False, 500, ("voice", 220.0, 0.9)),
    ("ClientOverM", 2, 0.8, False, 350, ("voice", 160.0, 1.1)),
    ("ClientOverW", 2, 0.8, False, 350, ("voice", 270.0, 1.1)),
    ("ClientGoneAngryM", 2, 0.9, False, 700, ("voice", 130.0, 0.6)),
    ("ClientGoneAngryW", 2, 0.9, False, 700, ("voice", 230.0, 0.6)),
]

from tables import clubitems  # noqa: E402

EFFECTS += clubitems.EFFECTS
