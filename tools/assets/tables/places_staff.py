"""The places that come with a worker of their own: the harbour gym's exercise bikes with the
fitness coach, the velvet hall's massage tables with the masseur.

Each club sets its pair of places on the free floor in front of the middle of its back wall,
behind the pad row: a client there stands higher up the screen than the dancers, so her hearts
and bubbles clear theirs. The worker waits between the two places and serves from their right.
The places come free on a middle day of the act; the worker is hired in the shop from that day.
Until then (or when the player keeps her money) Velna serves the places herself.
"""

# setting -> what the club has. Level numbers are global.
CLUBS = {
    2: {"places": ("FitnessPlace1", "FitnessPlace2"), "type": "ExerciseBike",
        "resource": "Fitness", "animation": "Exercise", "cue": "PadBeat", "money": 30.0,
        "line": "Fitness", "staff": "Coach1", "figure": "Coach", "day": 17, "price": 600,
        # wish shapes the act's clients take from that day, with their weights
        "wishes": [("Fitness", ["Fitness"], 14), ("FitnessWater", ["Fitness", "Water"], 10)]},
    3: {"places": ("MassageTable1", "MassageTable2"), "type": "MassageTable",
        "resource": "Massage", "animation": "Massage", "cue": "TowelFlap", "money": 35.0,
        "line": "Masseur", "staff": "Masseur1", "figure": "Masseur", "day": 28, "price": 900,
        "wishes": [("Massage", ["Massage"], 14), ("MassageTowel", ["Massage", "Towel"], 10)]},
}
LAST_LEVEL = {2: 21, 3: 32}

# Where the pair stands (level units, foot points), and where its worker waits.
PLACE_POSITIONS = [(410.0, 336.0), (614.0, 336.0)]
STAFF_PLACE = (512.0, 318.0)
# The worker (and Velna, when she serves there) stands right of the place.
SERVE_AT = (78.0, 8.0)

# Texts: (key, text). The shop shows the Type's name and what it does.
TYPE_TEXTS = {
    "ExerciseBike": ("Exercise Bikes", "Two bikes by the back wall: clients pedal off the day."),
    "Coach1": ("Fitness Coach", "Brann sets up every bike ride, so Velna can keep dancing."),
    "MassageTable": ("Massage Tables", "Two soft tables where tired dancers get a massage."),
    "Masseur1": ("Masseur", "Ilo gives every massage, so Velna can look after the floor."),
}
DICTIONARY = [
    ("LocExerciseBike", "Exercise Bike"),
    ("LocMassageTable", "Massage Table"),
    ("ResFitness", "Workout"),
    ("ResMassage", "Massage"),
    ("StaffCoach", "Brann"),
    ("StaffMasseur", "Ilo"),
]

# Client service times (ms): the worker's part, then the client's own. The coach only starts
# a ride; the masseur gives the massage, then the client rests. Short worker parts, so one
# worker keeps both places going and hiring him pays.
TIMINGS = {"Fitness": (1000, 4500), "Massage": (1500, 3500)}

# Poses the client figures take for the services (the sheets have no pose of their own for
# them: the figure's parts move). A ride bobs quickly as if pedalling; a massaged client
# sinks and rises slowly.
CLIENT_STATES = [
    ("Exercise", "Scale", [(0, "1;1;1", -1), (160, "1.03;0.93;1", 0), (160, "1;1;1", 0)], True),
    ("Massage", "Rotation", [(0, "0;0;0", -1), (700, "0;0;-5", 0), (700, "0;0;0", 0)], True),
]
# Velna and the workers serve with a short bob, like her other services.
SERVICES = ["Exercise", "Massage"]

# A worker's figure: a client-sized body of its own in the club's sheet.
FIGURES = {"Coach": {"top": "F08A2C", "legs": "2E3F52", "skin": 1, "hair": "2A2130"},
           "Masseur": {"top": "F2F4FA", "legs": "4E2766", "skin": 2, "hair": "1E1E2A"}}
FIGURE_SIZE = (64, 120)
PLACE_SIZES = {"ExerciseBike": (120, 104), "MassageTable": (150, 84)}

# Walk-grid footprints of the places (cells around the place's cell).
AREAS = {
    "ExerciseBike": [(dx, dy, 255) for dy in range(-3, 1) for dx in range(-2, 2)],
    "MassageTable": [(dx, dy, 255) for dy in range(-2, 1) for dx in range(-3, 3)],
}


def club_of(setting):
    return CLUBS.get(setting)


def level_club(level, setting):
    """The club's places when the level is one of the act's days from their day on."""
    club = CLUBS.get(setting)
    if club and club["day"] <= level <= LAST_LEVEL[setting]:
        return club
    return None


def resources():
    return [[("Name", c["resource"]), ("WaveIndex", 3), ("IconName", c["resource"]),
             ("ActionAnimationName", c["animation"]), ("ActionAnimationTime", 0),
             ("ActionCue", c["cue"]), ("ItemType", 0), ("MoneyBoost", c["money"])]
            for _, c in sorted(CLUBS.items())]


def locations():
    result = []
    for _, c in sorted(CLUBS.items()):
        result.append([("Name", c["type"]), ("ColorMatchBonus", 0.0), ("StaffRechargeTime", 0),
                       ("SelfRechargeTime", 0), ("ServingMul", 1.0), ("HeartsDecMul", 0.8),
                       ("DirtyProbability", 0.0), ("MoneyMul", 1.0), ("MaxServingClients", 1),
                       ("HeroMountPoint", SERVE_AT), ("StaffMountPoint", SERVE_AT),
                       ("ProvidedResources", [(c["resource"], None, -1)]), ("ActionCue", c["cue"]),
                       ("ClientMountPoint", (0.0, -4.0)), ("ActionClientMountPoint", (0.0, -8.0, 0.0))])
    return result


def staff():
    return [[("Name", c["staff"]), ("Template", c["staff"]), ("Level", 1), ("Velocity", 320.0),
             ("StandAnimationsCount", 1), ("ProvidedResources", [(c["resource"], -1, 1)])]
            for _, c in sorted(CLUBS.items())]


def served_by_hero():
    """What Velna serves besides her own: the places work before their worker is hired."""
    return [(c["resource"], -1, 1) for _, c in sorted(CLUBS.items())]


def timings():
    return [(name, staff_ms, own_ms) for name, (staff_ms, own_ms) in sorted(TIMINGS.items())]


def wish_shapes():
    return {suffix: shape for c in CLUBS.values() for suffix, shape, _ in c["wishes"]}


def wish_lists(kinds):
    return [(kind + suffix, "Sequental", [(r, None, []) for r in shape])
            for kind in kinds for _, c in sorted(CLUBS.items()) for suffix, shape, _ in c["wishes"]]


def wish_weights(level, setting, weights):
    """The act's wish mix of the level: the club's own wishes join from their day on."""
    club = level_club(level, setting)
    if not club:
        return weights
    return list(weights) + [(suffix, weight) for suffix, _, weight in club["wishes"]]


def upgrade_lines(setting):
    """The lines a level of the setting lists besides every club's own."""
    club = CLUBS.get(setting)
    return list(club["places"]) + [club["line"]] if club else []


def add_upgrades(upgrades):
    """Extends the settings' upgrade plans: the act's first day holds the base steps, the
    club's day gives the places (required: its clients wish for them) and sells the worker."""
    for setting, c in sorted(CLUBS.items()):
        days = dict(upgrades[setting])
        first = days[min(days)]
        for place in c["places"]:
            first["Locations"].append((place, None, 0, False, None))
        first["Staff"].append((c["line"], None, 0, False, None))
        day = days[c["day"]]
        for place in c["places"]:
            day["Locations"].append((place, c["type"], 0, True, None))
        day["Staff"].append((c["line"], c["staff"], c["price"], False, c["day"]))


def place_entry(setting, part):
    return "S%d_%s" % (setting, part)


def sheet_entries(setting):
    """The club's atlas entries: (entry, drawing, width, height, parameters)."""
    club = CLUBS.get(setting)
    if not club:
        return []
    w, h = PLACE_SIZES[club["type"]]
    return [(place_entry(setting, club["type"]), club["type"].lower(), w, h, {"setting": setting})]


def figure_entry(club):
    return "Ch_" + club["figure"]


def figure_entries():
    """The workers' figures, in the characters' sheet: any club's level may hire any worker."""
    fw, fh = FIGURE_SIZE
    return [(figure_entry(c), "worker", fw, fh, dict(FIGURES[c["figure"]], kind=c["figure"]))
            for _, c in sorted(CLUBS.items())]


# Service icons: (IconName, drawing).
ICONS = [("Fitness", "icon_fitness"), ("Massage", "icon_massage")]


# The briefings of the places' days say what the day brings.
BRIEFINGS = {
    "Briefing2.6": "Two exercise bikes by the back wall! Hire Brann the coach in the shop, "
                   "or Velna serves them herself.",
    "Briefing3.6": "Two massage tables for tired dancers! Hire Ilo the masseur in the shop, "
                   "or Velna serves them herself.",
}


def briefings(entries):
    return [(key, BRIEFINGS.get(key, text)) for key, text in entries]


# Where the shop's hint stands beside a worker (its top-left corner): right of his waiting
# place, above the second place, clear of his face.
HINT_PLACES = {"Fitness": (548, 150), "Masseur": (548, 150)}
