"""Expands the lines of tables/levels.py into the game's level records: a day's client queue
from its line (seeded by the level number or its SEEDS entry, so the same table gives the same
queue), the money targets from tables/economy.py, and the 43 elements of a level file (11, 22
and 33 copy the day before, so that level n stays at element n)."""

import math
import random

from tables import economy, levels, machines, objects, places_staff

levels.WISH_SHAPES.update(machines.SHAPES)

FIELDS = ("level", "setting", "time", "colours", "new", "kinds", "waves", "pattern", "asks", "happiness",
          "target_factor")
PATTERNS = ("steady", "pairs", "noon-rush", "late-crowd", "hand")
# The first arrival, and the share of the day by which the last wave is due: the rest is left
# for serving the last clients (a wave also waits while the entrance is taken).
FIRST_ARRIVAL_MS = 1000
LAST_ARRIVAL_SHARE = 0.8
MIN_GAP_MS = 2000
ELEMENTS = 43


def line(level):
    for row in levels.LEVELS:
        if row[0] == level:
            return dict(zip(FIELDS, row))
    return None


def playable():
    return [row[0] for row in levels.LEVELS]


def source_level(element):
    """The level an element of the files holds: itself, or the day before for 11, 22, 33."""
    return element - 1 if element % 11 == 0 else element


def _pick(rng, weighted):
    """A weighted choice of (item, weight) pairs, drawn with one number of the generator."""
    total = sum(w for _, w in weighted)
    point = rng.random() * total
    for item, weight in weighted:
        point -= weight
        if point < 0:
            return item
    return weighted[-1][0]


def _gap_weight(pattern, position):
    """Relative gap before a wave at a position of the day from 0 to 1."""
    if pattern == "noon-rush":
        return 0.5 if 1.0 / 3 <= position < 2.0 / 3 else 1.0
    if pattern == "late-crowd":
        return 1.5 - position
    return 1.0


def is_pair(pattern, index):
    return pattern == "pairs" and index % 3 == 2


def generate(row):
    """The queue entries of a generated line: (kind, client, time ms, wish lists, colours)."""
    if row["pattern"] not in PATTERNS or row["pattern"] == "hand":
        raise ValueError("level %d: no pattern %r" % (row["level"], row["pattern"]))
    rng = random.Random(7919 * levels.SEEDS.get(row["level"], row["level"]) + 17)
    waves = row["waves"]
    kinds = sorted(row["kinds"].items())
    mix = machines.wish_weights(row["level"], levels.WISH_WEIGHTS)
    dances = [(suffix, w) for suffix, w in mix if "Dance" in levels.WISH_SHAPES[suffix][0]]
    weights = places_staff.wish_weights(row["level"], row["setting"], mix)
    entries = []
    for index in range(waves):
        client = row["new"] if index == 0 and row["new"] else _pick(rng, kinds)
        members = 2 if is_pair(row["pattern"], index) else 1
        # A pair dances together: both want the pads first.
        wishes = [client + _pick(rng, dances if members > 1 else weights) for _ in range(members)]
        colours = [1 + int(rng.random() * row["colours"]) for _ in range(members)]
        kind = "Client" if rng.random() < row["asks"] else "Plain"
        entries.append([kind, client, 0, wishes, colours])
    # Gaps: the pattern's shape with a little jitter, scaled so that the last wave is due at
    # the planned share of the day; a pair counts as much as two waves.
    weights = []
    for index in range(1, waves):
        position = index / max(1, waves - 1)
        weight = _gap_weight(row["pattern"], position) * rng.uniform(0.85, 1.15)
        if is_pair(row["pattern"], index):
            weight *= 1.6
        weights.append(weight)
    span = row["time"] * 1000 * LAST_ARRIVAL_SHARE - FIRST_ARRIVAL_MS
    total = sum(weights) or 1.0
    entries[0][2] = FIRST_ARRIVAL_MS
    for index, weight in enumerate(weights, start=1):
        entries[index][2] = max(MIN_GAP_MS, int(round(span * weight / total / 100.0)) * 100)
    return [tuple(e) for e in entries]


def queue(level):
    row = line(level)
    if row["pattern"] == "hand":
        return list(levels.QUEUES[level])
    return generate(row)


def clients(entries):
    return sum(len(wishes) for _, _, _, wishes, _ in entries)


# --- Economy -----------------------------------------------------------------------------

def _money_boost(resource):
    for rec in objects.RESOURCES:
        fields = dict(rec)
        if fields["Name"] == resource:
            return fields.get("MoneyBoost", 0.0)
    return 0.0


def pads_owned(level):
    """Pads a player has on a level, as the model assumes them: two at an act's start, a third
    from its third day (act 1: its fourth, where the studio sells it), a fourth from its sixth
    (act 1: its seventh)."""
    position = (level - 1) % 11 + 1
    third, fourth = (4, 7) if level <= 11 else (3, 6)
    return 2 + (position >= third) + (position >= fourth)


def estimate(level):
    """The money of a well-played day by the model of tables/economy.py."""
    row = line(level)
    entries = queue(level)
    pads = pads_owned(level)
    # Dancers whose colour has a pad of its own (pads are coloured 1 to 4).
    matched = min(1.0, float(min(pads, 4)) / row["colours"])
    money = 0.0
    for kind, _, _, wishes, _ in entries:
        for wish in wishes:
            shape = levels.WISH_SHAPES[shape_of(wish)]
            purse = sum(_money_boost(r) for r in shape) + _money_boost("CheckOut")
            dancer = "Dance" in shape
            if dancer and kind == "Client":
                purse += _money_boost("Towel")
            value = purse * economy.PAY_FACTOR
            if dancer:
                value += economy.COLOUR_BONUS * matched
            money += value
    return money * economy.SERVICE_FRACTION


def shape_of(wish):
    """The suffix of a wish list's name that names its shape ("NewbieDanceTowel": "DanceTowel")."""
    return max((s for s in levels.WISH_SHAPES if wish.endswith(s)), key=len)


def reference_money(level):
    """The well-played money the targets are shares of: measured when it has been, else the
    model's estimate; times the line's target factor."""
    row = line(level)
    money = economy.MONEY.get(level)
    if money is None:
        money = estimate(level)
    return money * row["target_factor"]


def targets(level, easy=False):
    money = reference_money(level)
    bronze, silver, gold = levels.MEDAL_SHARES
    result = [5 * round(money * bronze / 5), 5 * round(money * silver / 5), 5 * math.floor(money * gold / 5)]
    if easy:
        factor = levels.EASY_TARGET_FACTORS.get(level, levels.EASY_TARGET_FACTOR)
        result = [int(t * factor) for t in result]
    return tuple(float(t) for t in result)


def hearts(level, entries):
    if level in levels.HEARTS:
        return levels.HEARTS[level]
    count = clients(entries)
    return (5 * round(count * 1.0 / 5), 5 * round(count * 1.8 / 5))


def record(element, easy=False):
    """The record of an element of a level file: a dict of the level's fields."""
    level = source_level(element)
    row = line(level)
    entries = queue(level)
    return {"LevelIndex": element, "SettingIndex": row["setting"], "ColorsCount": row["colours"],
            "LevelTime": row["time"], "Targets": targets(level, easy), "Hearts": hearts(level, entries),
            "HeroType": levels.HERO_TYPE, "NewClientName": row["new"],
            "ClientHappinessDecreaseMul": levels.EASY_HAPPINESS_MUL if easy else row["happiness"],
            "Upgrades": (levels.UPGRADE_LINES[:2] + levels.UPGRADE_LINES[4:8] if level <= 2
                         else list(levels.UPGRADE_LINES) + places_staff.upgrade_lines(row["setting"])
                         + machines.lines(level)),
            "LocationTypes": levels.LOCATION_TYPES_FIRST if level <= 2 else levels.LOCATION_TYPES,
            "Queue": entries}


def records(easy=False):
    return [record(element, easy) for element in range(1, ELEMENTS + 1)]
