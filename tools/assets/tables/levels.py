"""The forty days of the four acts, the chain bonuses and neighbours' gifts.

Every playable level is one line of LEVELS (elements 11, 22 and 33 of the level files are
copies of the day before, written by the generator). A line holds:
  level, setting, day length (s), colours, new client ("" when none), client kinds with their
  weights, wave count, pattern, asks, happiness multiplier, target factor.
"asks" is the share of dancers who ask for a towel during the dance (the others' orders are
spelled out without it); the happiness multiplier is "ClientHappinessDecreaseMul" (patience
runs out faster above 1). The target factor scales the money of a well-played day (measured,
or estimated: tables/economy.py) before the medals take their shares of it: set from the bots'
runs, so that gold lies between the careless and the well-played day, as far from each, and
careless play keeps 8 % over bronze (lower where a careless day is near a good one).

Patterns (how the waves of a generated day are spaced; lib/levelgen.py):
  steady      even gaps all day;
  pairs       even gaps, every third wave a pair of the same kind that arrives together;
  noon-rush   the middle third of the day gets its waves twice as close as its ends;
  late-crowd  the gaps shrink steadily, the last third of the day is the busiest.

Tutorial days (1, 2 and the first of each act) have hand-written queues in QUEUES instead.
Queue entries: (kind, name, time ms, wish lists, colours). A "Client" entry's orders take
every additional item their resources list (a dancer asks for a towel during her dance); a
"Plain" entry is the same group with orders that ask for nothing more. The time counts from
the arrival of the entry before, so the times of a level add up to the arrival of its last
group.
Colours: 1 Blue, 2 Red, 3 Green, 4 Magenta, 5 Yellow; 0 lets the wave choose.
"""

SWAP_BONUS = 10.0
SUPER_DANCE_CLICK_WAIT_TIME = 5000

CHAIN_BONUSES = [("Dance", "ChainDance", 5.0), ("Refresh", "ChainRefresh", 3.0)]

NEXT_CLIENT_PLACE_BOOSTS = [("Jogger", ["Newbie"], 0.5, 0.25, 0.5),
                            # A hip-hop dancer always gives his neighbour a heart and is
                            # cheered by the giving.
                            ("HipHop", ["Newbie", "Jogger", "StreetDancer", "Chatter",
                                        "Tecktonik", "Cwalk", "Trendsetter"], 0.5, 1.0, 1.0)]

# The first two days colour only the two pads they have; later days colour all four.
LOCATION_TYPES_FIRST = [("DancePad1", "DancePad1", 1), ("DancePad2", "DancePad1", 2)]
LOCATION_TYPES = LOCATION_TYPES_FIRST + [("DancePad3", "DancePad1", 3), ("DancePad4", "DancePad1", 4)]

# The shape every kind's four wish lists have ("<Kind>" + suffix): the resources in the order
# the game reads them. A "Plain" entry spells its orders out from it.
WISH_SHAPES = {"Dance": ["Dance"], "DanceTowel": ["Dance", "Towel"], "DanceWater": ["Dance", "Water"],
               "Refresh": ["Water", "Towel"]}
# How often a generated client wants each of them (the machines' days add theirs, lib/levelgen.py).
WISH_WEIGHTS = [("Dance", 35), ("DanceTowel", 25), ("DanceWater", 25), ("Refresh", 15)]

HERO_TYPE = "Hero1"
# Upgrade lines every setting's club has; a level lists them all.
UPGRADE_LINES = ["DancePad1", "DancePad2", "DancePad3", "DancePad4", "WaterBar", "TowelShelf", "RecycleBin",
                 "Hero", "Up1", "Up2", "Up3", "Up4", "Up5", "Up6"]

N, J, SD, CH, HH, TK, CW, TS = ("Newbie", "Jogger", "StreetDancer", "Chatter", "HipHop", "Tecktonik", "Cwalk",
                                "Trendsetter")
ACT1 = {N: 1, J: 1}
ACT1_SD = {N: 1, J: 1, SD: 1}
ACT1_ALL = {N: 1, J: 1, SD: 1, CH: 1}
ACT2 = {N: 1, J: 1, SD: 1, CH: 1, HH: 1}
ACT2_ALL = {N: 1, J: 1, SD: 1, CH: 1, HH: 1, TK: 1}
ACT3 = {N: 1, J: 1, SD: 1, CH: 1, HH: 1, TK: 1, CW: 1}
ALL = {N: 1, J: 1, SD: 1, CH: 1, HH: 1, TK: 1, CW: 1, TS: 1}

# A new kind comes more often on its first day, so that the player meets it.
def new(kinds, kind):
    return dict(kinds, **{kind: 2})


# level, setting, day s, colours, new, kinds, waves, pattern, asks, happiness, target factor
LEVELS = [
    (1, 1, 150, 2, N, {N: 1}, 12, "hand", 0.0, 1.0, 0.96),
    # The second day is still a beginner's: its medals ask much less of a good day's money, so
# that a new player's first tries with the mouse win it. Careless play reaches gold on it in
# the easy file, the one day where it does.
    (2, 1, 180, 2, J, ACT1, 14, "hand", 1.0, 1.0, 0.69),
    (3, 1, 200, 2, "", ACT1, 15, "steady", 0.5, 1.0, 0.9),
    (4, 1, 210, 3, "", ACT1, 20, "steady", 0.6, 1.0, 0.89),
    (5, 1, 220, 3, SD, new(ACT1_SD, SD), 18, "noon-rush", 0.6, 1.05, 0.73),
    (6, 1, 230, 3, "", ACT1_SD, 21, "late-crowd", 0.7, 1.05, 0.93),
    (7, 1, 240, 4, "", ACT1_SD, 26, "steady", 0.7, 1.1, 0.9),
    (8, 1, 240, 4, CH, new(ACT1_ALL, CH), 28, "noon-rush", 0.8, 1.1, 0.86),
    (9, 1, 250, 4, "", ACT1_ALL, 26, "late-crowd", 0.9, 1.15, 0.97),
    (10, 1, 260, 4, "", ACT1_ALL, 28, "steady", 1.0, 1.2, 0.94),
    (12, 2, 160, 2, HH, ACT2, 22, "hand", 1.0, 1.1, 0.96),
    (13, 2, 200, 2, "", ACT2, 47, "steady", 1.0, 0.95, 0.97),
    (14, 2, 210, 3, "", ACT2, 28, "noon-rush", 1.0, 1.0, 0.93),
    (15, 2, 220, 3, "", ACT2, 38, "pairs", 1.0, 1.25, 0.96),
    (16, 2, 230, 3, TK, new(ACT2_ALL, TK), 31, "steady", 1.0, 0.9, 0.98),
    (17, 2, 240, 4, "", ACT2_ALL, 44, "late-crowd", 1.0, 0.9, 0.96),
    (18, 2, 240, 4, "", ACT2_ALL, 48, "pairs", 1.0, 0.9, 0.79),
    (19, 2, 250, 4, "", ACT2_ALL, 33, "noon-rush", 1.0, 0.9, 0.95),
    (20, 2, 260, 4, "", ACT2_ALL, 46, "late-crowd", 1.0, 0.9, 0.9),
    (21, 2, 270, 4, "", ACT2_ALL, 40, "pairs", 1.0, 0.85, 0.96),
    (23, 3, 155, 2, CW, ACT3, 19, "hand", 1.0, 1.0, 0.74),
    (24, 3, 210, 3, "", ACT3, 25, "steady", 1.0, 0.9, 0.89),
    (25, 3, 220, 3, "", ACT3, 32, "noon-rush", 1.0, 1.05, 1.0),
    (26, 3, 230, 4, "", ACT3, 32, "pairs", 1.0, 1.05, 0.94),
    (27, 3, 240, 4, TS, new(ALL, TS), 52, "steady", 1.0, 0.9, 0.96),
    (28, 3, 240, 4, "", ALL, 56, "late-crowd", 1.0, 0.93, 0.94),
    (29, 3, 250, 5, "", ALL, 42, "pairs", 1.0, 0.95, 0.9),
    (30, 3, 260, 5, "", ALL, 59, "noon-rush", 1.0, 0.9, 0.9),
    (31, 3, 270, 5, "", ALL, 48, "late-crowd", 1.0, 0.9, 0.86),
    (32, 3, 280, 5, "", ALL, 56, "pairs", 1.0, 1.25, 0.72),
    (34, 4, 200, 3, "", ALL, 17, "hand", 1.0, 1.2, 0.95),
    (35, 4, 220, 3, "", ALL, 37, "steady", 1.0, 0.85, 0.92),
    (36, 4, 230, 4, "", ALL, 30, "noon-rush", 1.0, 0.9, 0.85),
    (37, 4, 240, 4, "", ALL, 50, "pairs", 1.0, 1.35, 0.72),
    (38, 4, 250, 4, "", ALL, 46, "late-crowd", 1.0, 0.8, 0.75),
    (39, 4, 260, 5, "", ALL, 50, "noon-rush", 1.0, 0.85, 0.72),
    (40, 4, 270, 5, "", ALL, 37, "pairs", 1.0, 0.85, 0.81),
    (41, 4, 280, 5, "", ALL, 41, "late-crowd", 1.0, 0.85, 0.74),
    (42, 4, 290, 5, "", ALL, 45, "noon-rush", 1.0, 0.85, 0.67),
    (43, 4, 300, 5, "", ALL, 39, "late-crowd", 1.0, 0.85, 0.72),
]

# A generated day draws its queue with its level number as the seed; a day whose draw played
# too easily or too harshly against the bot draws with another number here.
SEEDS = {3: 103, 4: 104, 5: 205, 6: 106, 7: 207, 10: 510, 13: 213, 37: 137}

# Hand-written days. The first day teaches placing, the heroine's dance and the payment: no
# dancer asks for anything during her dance (twelve dancers, the last at 116 s of 150). On
# the second, joggers come and dancers ask for a towel during the dance (fourteen clients,
# the last at 133 s of 180). Both stay sparse, for a new player who reads each wish first.
# The first days of acts 2 and 3 bring their clients as close as a generated day does, in the
# two colours of the two pads the club has then, so that serving the neediest on her own
# colour pays. On the first days of acts 1 and 4 most dancers wear the second pad's colour:
# filling the nearest pad first, as a hurried player does, misses its colour bonus.
QUEUES = {
    1: [("Plain", "Newbie", 1000, ["NewbieDance"], [1]),
        ("Plain", "Newbie", 6000, ["NewbieDance"], [2]),
        ("Plain", "Newbie", 8000, ["NewbieDanceTowel"], [2]),
        ("Plain", "Newbie", 9000, ["NewbieDance"], [2]),
        ("Plain", "Newbie", 9000, ["NewbieDanceTowel"], [1]),
        ("Plain", "Newbie", 10000, ["NewbieDance"], [2]),
        ("Plain", "Newbie", 10000, ["NewbieDance"], [2]),
        ("Plain", "Newbie", 11000, ["NewbieDanceTowel"], [1]),
        ("Plain", "Newbie", 12000, ["NewbieDance"], [2]),
        ("Plain", "Newbie", 12000, ["NewbieDanceTowel"], [2]),
        ("Plain", "Newbie", 14000, ["NewbieDance"], [1]),
        ("Plain", "Newbie", 14000, ["NewbieDance"], [2])],
    2: [("Client", "Jogger", 1000, ["JoggerDanceWater"], [2]),
        ("Client", "Newbie", 5000, ["NewbieDance"], [1]),
        ("Client", "Jogger", 7000, ["JoggerDanceWater"], [2]),
        ("Client", "Newbie", 9000, ["NewbieDanceTowel"], [1]),
        ("Client", "Jogger", 9000, ["JoggerDanceWater"], [1]),
        ("Client", "Newbie", 10000, ["NewbieDance"], [2]),
        ("Client", "Jogger", 10000, ["JoggerRefresh"], [1]),
        ("Client", "Newbie", 10000, ["NewbieDanceTowel"], [2]),
        ("Client", "Jogger", 11000, ["JoggerDanceWater"], [2]),
        ("Client", "Newbie", 11000, ["NewbieDance"], [1]),
        ("Client", "Jogger", 12000, ["JoggerDanceWater"], [2]),
        ("Client", "Newbie", 12000, ["NewbieDanceTowel"], [1]),
        ("Client", "Jogger", 13000, ["JoggerDanceWater"], [1]),
        ("Client", "Newbie", 13000, ["NewbieDance"], [2])],
    # The harbour gym's first day brings the hip-hop dancer, who gives hearts to whoever
    # dances beside her: she comes first and every third client after (twenty-two clients,
    # the last at 120 s of 160).
    12: [("Client", "HipHop", 1000, ["HipHopDance"], [1]),
         ("Client", "Newbie", 5000, ["NewbieDance"], [2]),
         ("Client", "Jogger", 5000, ["JoggerDanceWater"], [1]),
         ("Client", "HipHop", 5000, ["HipHopDanceTowel"], [2]),
         ("Client", "StreetDancer", 5000, ["StreetDancerDance"], [1]),
         ("Client", "Newbie", 5000, ["NewbieDanceTowel"], [2]),
         ("Client", "HipHop", 6000, ["HipHopDanceWater"], [1]),
         ("Client", "Chatter", 5000, ["ChatterRefresh"], [2]),
         ("Client", "Jogger", 5000, ["JoggerDanceWater"], [2]),
         ("Client", "HipHop", 6000, ["HipHopDance"], [1]),
         ("Client", "Newbie", 5000, ["NewbieDance"], [2]),
         ("Client", "StreetDancer", 6000, ["StreetDancerDanceTowel"], [1]),
         ("Client", "HipHop", 5000, ["HipHopDance"], [2]),
         ("Client", "Jogger", 6000, ["JoggerRefresh"], [1]),
         ("Client", "Chatter", 5000, ["ChatterDance"], [2]),
         ("Client", "HipHop", 6000, ["HipHopDanceTowel"], [1]),
         ("Client", "Newbie", 6000, ["NewbieDanceWater"], [2]),
         ("Client", "StreetDancer", 6000, ["StreetDancerDance"], [1]),
         ("Client", "HipHop", 6000, ["HipHopDanceWater"], [2]),
         ("Client", "Jogger", 6000, ["JoggerDanceWater"], [1]),
         ("Client", "Newbie", 6000, ["NewbieDance"], [2]),
         ("Client", "HipHop", 6000, ["HipHopDance"], [1])],
    # The velvet hall's first day brings the c-walker, who shrugs a talker off: a chatter
    # comes right after the first one, so the player sees it (nineteen clients, the last at
    # 115 s of 155).
    23: [("Client", "Cwalk", 1000, ["CwalkDance"], [1]),
         ("Client", "Chatter", 5000, ["ChatterDance"], [2]),
         ("Client", "Newbie", 6000, ["NewbieDanceTowel"], [2]),
         ("Client", "Cwalk", 6000, ["CwalkDanceWater"], [1]),
         ("Client", "HipHop", 6000, ["HipHopDance"], [1]),
         ("Client", "Tecktonik", 6000, ["TecktonikDance"], [2]),
         ("Client", "Cwalk", 6000, ["CwalkDanceTowel"], [1]),
         ("Client", "Jogger", 7000, ["JoggerRefresh"], [2]),
         ("Client", "Chatter", 6000, ["ChatterDanceWater"], [1]),
         ("Client", "Cwalk", 6000, ["CwalkDance"], [2]),
         ("Client", "StreetDancer", 7000, ["StreetDancerDance"], [2]),
         ("Client", "Newbie", 6000, ["NewbieDance"], [1]),
         ("Client", "Cwalk", 7000, ["CwalkRefresh"], [1]),
         ("Client", "Jogger", 6000, ["JoggerDanceWater"], [2]),
         ("Client", "Cwalk", 7000, ["CwalkDance"], [1]),
         ("Client", "Tecktonik", 6000, ["TecktonikDanceWater"], [2]),
         ("Client", "Chatter", 7000, ["ChatterDanceTowel"], [1]),
         ("Client", "Cwalk", 7000, ["CwalkDanceTowel"], [2]),
         ("Client", "HipHop", 7000, ["HipHopDanceWater"], [2])],
    # The pier's first day brings no new kind: every kind comes once or twice, gently spaced.
    34: [("Client", "Trendsetter", 1000, ["TrendsetterDance"], [1]),
         ("Client", "HipHop", 5000, ["HipHopDance"], [2]),
         ("Client", "Jogger", 7000, ["JoggerDanceWater"], [2]),
         ("Client", "Cwalk", 8000, ["CwalkDance"], [1]),
         ("Client", "Chatter", 8000, ["ChatterRefresh"], [2]),
         ("Client", "Tecktonik", 9000, ["TecktonikDanceTowel"], [2]),
         ("Client", "StreetDancer", 9000, ["StreetDancerDance"], [3]),
         ("Client", "Newbie", 9000, ["NewbieDanceWater"], [2]),
         ("Client", "HipHop", 9000, ["HipHopDanceTowel"], [2]),
         ("Client", "Trendsetter", 10000, ["TrendsetterDanceWater"], [1]),
         ("Client", "Jogger", 10000, ["JoggerRefresh"], [2]),
         ("Client", "Cwalk", 10000, ["CwalkDanceTowel"], [2]),
         ("Client", "Chatter", 10000, ["ChatterDance"], [1]),
         ("Client", "StreetDancer", 10000, ["StreetDancerDanceWater"], [2]),
         ("Client", "Tecktonik", 11000, ["TecktonikDance"], [3]),
         ("Client", "Newbie", 11000, ["NewbieDance"], [2]),
         ("Client", "HipHop", 11000, ["HipHopDance"], [2])],
}

# The medals' shares of a well-played day's money.
MEDAL_SHARES = (0.55, 0.75, 0.95)
# The easy file gives the same days with lower targets and more patient clients.
EASY_TARGET_FACTOR = 0.8
# Days whose careless play, with the easy file's patient clients, earns nearly what a good day
# earns: their easy targets are a larger share of the standard ones (at most the same).
EASY_TARGET_FACTORS = {
    3: 1.0,
    4: 1,
    7: 1.0,
    8: 1,
    14: 1.0,
    15: 1,
    16: 1.0,
    18: 1,
    19: 0.95,
    20: 1.0,
    24: 1,
    25: 1.0,
    26: 1,
    29: 1.0,
    31: 1,
    32: 1.0,
    34: 1,
    35: 1.0,
    36: 1,
    37: 1.0,
    39: 1,
    40: 0.99,
    41: 1.0,
    42: 1,
    43: 1.0,
}
EASY_HAPPINESS_MUL = 0.8
# Tutorial days are for learning: their hearts targets are the hand-set ones.
HEARTS = {1: (10, 20), 2: (15, 25)}


# The wishes of the places that come with a worker (their days mix them in: lib/levelgen.py).
from tables import places_staff  # noqa: E402

WISH_SHAPES.update(places_staff.wish_shapes())
