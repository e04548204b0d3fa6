"""Configuration files: the five object configurations, both level files (their records from
lib/levelgen.py), the upgrades of every setting and the three mini-game configurations. Records,
list containers and levels always get an end tag; every value element carries "Value"."""

import sys

from lib import levelgen, out, xml
from lib.xml import Element
from tables import levels, minigames, objects, upgrades


def text_of(value):
    if isinstance(value, bool):
        return "1" if value else "0"
    if isinstance(value, int):
        return str(value)
    if isinstance(value, float):
        return xml.fmt_float(value)
    if isinstance(value, tuple):
        return xml.fmt_vec(*value)
    return str(value)


def provided(parent, entries):
    box = parent.add("ProvidedResources")
    for name, initial, maximum in entries:
        attrs = [("Name", name)]
        if initial is not None:
            attrs.append(("InitialAmount", str(initial)))
        attrs.append(("MaxAmount", str(maximum)))
        box.add("Resource", attrs, leaf=True)


def record(tag, fields):
    rec = Element(tag)
    for field, value in fields:
        if field == "ProvidedResources":
            provided(rec, value)
        elif field == "AdditionalItems":
            box = rec.add("AdditionalItems")
            for name, (low, high), probability in value:
                box.add("Item", [("Name", name), ("TimeRange", "%d;%d" % (low, high)),
                                 ("Probability", xml.fmt_float(probability))], leaf=True)
        elif field == "ResourceTimings":
            box = rec.add("ResourceTimings")
            for name, staff, own in value:
                box.add("Resource", [("Name", name), ("ServedByStaffTime", str(staff)),
                                     ("ServedBySelfTime", str(own))], leaf=True)
        elif field == "TalkActions":
            wait, actions = value
            box = rec.add("TalkActions", [("TalksWaitTime", str(wait))])
            for kind, seconds, stop in actions:
                attrs = [("Client", kind), ("SecondsPerHeart", xml.fmt_float(seconds))]
                box.add("Client", attrs + ([("Stop", "1")] if stop else []), leaf=True)
        elif field == "ItemMountPoint":
            for point in value:
                rec.value("ItemMountPoint", text_of(point))
        elif "@" in field:
            name, kind = field.split("@")
            rec.add(name, [("Value", text_of(value)), ("Client", kind)], leaf=True)
        else:
            rec.value(field, text_of(value))
    return rec


def wish_node(parent, tag, name, filt, children):
    attrs = [("Name", name)] + ([("Filter", filt)] if filt else [])
    node = parent.add(tag, attrs, leaf=not children)
    for child_name, child_filter, grandchildren in children:
        wish_node(node, "Resource", child_name, child_filter, grandchildren)
    return node


def object_file(rel, tag, records):
    root = Element("ObjectConfigurations")
    for fields in records:
        root.append(record(tag, fields))
    out.write(rel, xml.document(root))


def wish_file(rel):
    root = Element("ObjectConfigurations")
    for name, filt, children in objects.WISH_LISTS:
        wish_node(root, "ClientWishList", name, filt, children)
    out.write(rel, xml.document(root))


def plain_group(queue, name, delay, wishes, colours):
    """A group whose orders are spelled out without additional items, so that nobody of it
    asks for anything during a service. Its super-pad values come from the client's kind."""
    group = queue.add("Pair", [("CI", name), ("AT", str(delay))])
    for index, wish in enumerate(wishes):
        colour = colours[index] if index < len(colours) else 0
        member = group.add("Client", [("C", str(colour)), ("SD", "1"), ("ClD", "1")])
        for resource in levels.WISH_SHAPES[levelgen.shape_of(wish)]:
            member.add("Order", [("Res", resource)], leaf=True)


def level_file(rel, easy):
    root = Element("LevelsConfiguration", [("SwapBonus", xml.fmt_float(levels.SWAP_BONUS)),
                                           ("SuperDanceClickWaitTime", str(levels.SUPER_DANCE_CLICK_WAIT_TIME))])
    chains = root.add("ChainBonuses")
    for name, text, money in levels.CHAIN_BONUSES:
        chains.add("Chain", [("Name", name), ("Text", text), ("Money", xml.fmt_float(money))], leaf=True)
    boosts = root.add("NextClientPlaceBoosts")
    for name1, name2, hearts1, hearts2, probability in levels.NEXT_CLIENT_PLACE_BOOSTS:
        boosts.add("Client", [("Name1", name1), ("Name2", ";".join(name2)), ("Hearts1", xml.fmt_float(hearts1)),
                              ("Hearts2", xml.fmt_float(hearts2)), ("Probability", xml.fmt_float(probability))],
                   leaf=True)
    for level in levelgen.records(easy):
        node = root.add("Level")
        node.value("LevelIndex", str(level["LevelIndex"]))
        node.value("SettingIndex", str(level["SettingIndex"]))
        node.value("ColorsCount", str(level["ColorsCount"]))
        node.value("LevelTime", str(level["LevelTime"]))
        for field, value in zip(("TargetMoney", "TargetExpertMoney", "TargetMasterMoney"), level["Targets"]):
            node.value(field, xml.fmt_float(value))
        node.value("TargetHearts", str(level["Hearts"][0]))
        node.value("TargetExpertHearts", str(level["Hearts"][1]))
        node.value("HeroType", level["HeroType"])
        if level["NewClientName"]:
            node.value("NewClientName", level["NewClientName"])
        node.value("ClientHappinessDecreaseMul", xml.fmt_float(level["ClientHappinessDecreaseMul"]))
        node.value("Upgrades", ";".join(level["Upgrades"]))
        kinds = node.add("LocationTypes")
        for place, template, colour in level["LocationTypes"]:
            kinds.add("Location", [("Place", place), ("Template", template), ("Color", str(colour))], leaf=True)
        queue = node.add("ClientsQueue")
        for kind, name, delay, wishes, colours in level["Queue"]:
            if kind == "Plain":
                plain_group(queue, name, delay, wishes, colours)
                continue
            queue.add("Client", [("Name", name), ("Time", str(delay)), ("WishLists", ";".join(wishes)),
                                 ("Colors", ";".join(str(c) for c in colours))], leaf=True)
    out.write(rel, xml.document(root))


def upgrades_file(rel, setting, easy):
    root = Element("Upgrades")
    for index, groups in upgrades.UPGRADES[setting]:
        level = root.add("Level", {"Index": str(index)})
        for group in ("Locations", "Staff", "Env"):
            box = level.add(group)
            for line, kind, price, required, recommended in groups[group]:
                if easy:
                    price = upgrades.easy_price(price)
                # A base step owns nothing: it has no Type.
                attrs = [("Name", line)] + ([("Type", kind)] if kind is not None else [])
                attrs += [("Price", str(price)), ("Required", "1" if required else "0")]
                if recommended is not None:
                    attrs.append(("RecommendedLevel", str(recommended)))
                box.add("U", attrs, leaf=True)
    out.write(rel, xml.document(root))


def minigame_file(rel, records, list_fields):
    root = Element("MiniGame")
    for rec in records:
        level = root.add("level")
        for field, value in rec.items():
            values = value if field in list_fields else [value]
            for v in values:
                level.add(field, {"value": str(v)}, leaf=True)
    out.write(rel, xml.document(root))


def main():
    out.init(sys.argv[1])
    object_file("levels/common/ResourceConfigs.xml", "Resource", objects.RESOURCES)
    object_file("levels/common/LocationConfigs.xml", "Location", objects.LOCATIONS)
    object_file("levels/common/StaffConfigs.xml", "Staff", objects.STAFF)
    object_file("levels/common/ClientConfigs.xml", "Client", objects.CLIENTS)
    wish_file("levels/common/ClientWishListConfigs.xml")
    level_file("levels/common/LevelConfigs.xml", False)
    level_file("levels/common/LevelConfigsEasy.xml", True)
    for setting in sorted(upgrades.UPGRADES):
        upgrades_file("levels/setting%d/Upgrades.xml" % setting, setting, False)
        upgrades_file("levels/setting%d/UpgradesEasy.xml" % setting, setting, True)
    minigame_file("levels/minigames/balls/MiniGameConfiguration.xml", minigames.BALLS, {"ImageFilenames"})
    minigame_file("levels/minigames/dance/MiniGameConfiguration.xml", minigames.DANCE, {"BlockWidths"})
    minigame_file("levels/minigames/roul/MiniGameConfiguration.xml", minigames.ROULETTE, set())
    out.finish(sys.argv[2])


if __name__ == "__main__":
    main()
