"""Object configurations of the first setting: resources, locations, staff, clients and their
wish lists. Each record is a list of (field, value) in file order; nested lists are the list
elements of the configuration files."""

RESOURCES = [
    [("Name", "Dance"), ("WaveIndex", 1), ("IconName", "Dance"), ("ActionAnimationName", "Dance"),
     ("ActionAnimationTime", 0), ("ActionCue", "PadBeat"), ("ItemType", 0), ("MoneyBoost", 20.0),
     ("ChainType", "Dance"),
     # A dancer may ask for a towel when she has danced 50 to 80 per cent of her own part.
     ("AdditionalItems", [("Towel", (50, 80), 1.0)])],
    [("Name", "Water"), ("WaveIndex", 2), ("IconName", "Water"), ("ActionAnimationName", "Drink"),
     ("ActionAnimationTime", 600), ("ActionCue", "WaterPour"), ("ItemType", 1), ("MoneyBoost", 5.0),
     ("HeartsBoost", 1.0), ("ChainType", "Refresh")],
    [("Name", "Towel"), ("WaveIndex", 2), ("IconName", "Towel"), ("ActionAnimationName", "Wipe"),
     ("ActionAnimationTime", 400), ("ActionCue", "TowelFlap"), ("ItemType", 1), ("MoneyBoost", 5.0),
     ("HeartsBoost", 0.5), ("ChainType", "Refresh")],
    [("Name", "Garbage"), ("WaveIndex", 0), ("IconName", "Garbage"), ("ActionAnimationName", "Drop"),
     ("ActionCue", "BinDrop"), ("ItemType", 2), ("RecycleMoneyPenalty", 5.0)],
    [("Name", "CheckOut"), ("WaveIndex", 9), ("IconName", "CheckOut"), ("ActionAnimationName", "Pay"),
     ("ActionCue", "Checkout"), ("ItemType", 6), ("MoneyBoost", 5.0)],
]

# Provided resources: (name, initial amount or None, maximum amount).
LOCATIONS = [
    [("Name", "DancePad1"), ("ColorMatchBonus", 5.0), ("ColorMatchHeartsBonus", 0.5),
     ("StaffRechargeTime", 0), ("SelfRechargeTime", 0), ("ServingMul", 1.0), ("HeartsDecMul", 0.8),
     ("DirtyProbability", 0.0), ("MoneyMul", 1.0), ("MaxServingClients", 1),
     # The heroine serves from the pad's right, beside the dancer rather than in front of her,
     # with her progress icon clear of both dancers' hearts and bubbles.
     ("HeroMountPoint", (88.0, 10.0)), ("StaffMountPoint", (88.0, 10.0)),
     ("ProvidedResources", [("Dance", None, -1)]), ("ActionCue", "PadBeat"),
     ("ClientMountPoint", (0.0, -6.0)), ("ActionClientMountPoint", (0.0, -8.0, 0.0)),
     ("ClientMountPoint@Jogger", (2.0, -4.0))],
    # A client helping herself stands in front of the counter (not behind it, hidden), the
    # heroine on its other side; low and far enough from the right edge that her bubble clears
    # the play scene's top right corner, where the tutorial's skip button stands.
    [("Name", "WaterBar1"), ("StaffRechargeTime", 1500), ("SelfRechargeTime", 2500),
     ("HeroMountPoint", (-52.0, 50.0)), ("StaffMountPoint", (-52.0, 50.0)),
     ("ClientMountPoint", (20.0, 40.0)), ("ActionClientMountPoint", (20.0, 40.0, 0.0)),
     ("ItemMountPoint", [(-20.0, -40.0), (20.0, -40.0)]),
     ("ProvidedResources", [("Water", None, 4)]), ("ActionCue", "ItemTaken"),
     ("RechargingCue", "Refill"), ("RechargedCue", "Refilled")],
    [("Name", "TowelShelf1"), ("StaffRechargeTime", 1500), ("SelfRechargeTime", 2000),
     ("HeroMountPoint", (48.0, 50.0)), ("StaffMountPoint", (48.0, 50.0)),
     ("ClientMountPoint", (-45.0, 30.0)), ("ActionClientMountPoint", (-45.0, 30.0, 0.0)),
     ("ProvidedResources", [("Towel", None, 6)]), ("ActionCue", "ItemTaken"),
     ("RechargingCue", "Refill"), ("RechargedCue", "Refilled")],
    # The bar and the shelf the shop sells: each model holds more and refills faster than the
    # one before; clients and the heroine keep their places at the counter.
    [("Name", "WaterBar2"), ("StaffRechargeTime", 1100), ("SelfRechargeTime", 1900),
     ("HeroMountPoint", (-52.0, 50.0)), ("StaffMountPoint", (-52.0, 50.0)),
     ("ClientMountPoint", (20.0, 40.0)), ("ActionClientMountPoint", (20.0, 40.0, 0.0)),
     ("ItemMountPoint", [(-28.0, -40.0), (0.0, -40.0), (28.0, -40.0)]),
     ("ProvidedResources", [("Water", None, 6)]), ("ActionCue", "ItemTaken"),
     ("RechargingCue", "Refill"), ("RechargedCue", "Refilled")],
    [("Name", "WaterBar3"), ("StaffRechargeTime", 800), ("SelfRechargeTime", 1400),
     ("HeroMountPoint", (-52.0, 50.0)), ("StaffMountPoint", (-52.0, 50.0)),
     ("ClientMountPoint", (20.0, 40.0)), ("ActionClientMountPoint", (20.0, 40.0, 0.0)),
     ("ItemMountPoint", [(-30.0, -40.0), (-10.0, -40.0), (10.0, -40.0), (30.0, -40.0)]),
     ("ProvidedResources", [("Water", None, 8)]), ("ActionCue", "ItemTaken"),
     ("RechargingCue", "Refill"), ("RechargedCue", "Refilled")],
    [("Name", "TowelShelf2"), ("StaffRechargeTime", 1100), ("SelfRechargeTime", 1500),
     ("HeroMountPoint", (48.0, 50.0)), ("StaffMountPoint", (48.0, 50.0)),
     ("ClientMountPoint", (-45.0, 30.0)), ("ActionClientMountPoint", (-45.0, 30.0, 0.0)),
     ("ProvidedResources", [("Towel", None, 9)]), ("ActionCue", "ItemTaken"),
     ("RechargingCue", "Refill"), ("RechargedCue", "Refilled")],
    [("Name", "TowelShelf3"), ("StaffRechargeTime", 800), ("SelfRechargeTime", 1100),
     ("HeroMountPoint", (48.0, 50.0)), ("StaffMountPoint", (48.0, 50.0)),
     ("ClientMountPoint", (-45.0, 30.0)), ("ActionClientMountPoint", (-45.0, 30.0, 0.0)),
     ("ProvidedResources", [("Towel", None, 12)]), ("ActionCue", "ItemTaken"),
     ("RechargingCue", "Refill"), ("RechargedCue", "Refilled")],
    [("Name", "RecycleBin1"), ("StaffRechargeTime", 0), ("SelfRechargeTime", 0),
     ("HeroMountPoint", (0.0, 40.0)), ("StaffMountPoint", (0.0, 40.0)),
     ("ProvidedResources", [("Garbage", None, -1)]), ("ActionCue", "BinDrop")],
]

STAFF = [
    [("Name", "Hero1"), ("Template", "Hero1"), ("Level", 1), ("Velocity", 260.0),
     ("StandAnimationsCount", 1), ("ProvidedResources", [("Dance", -1, 1), ("CheckOut", -1, 1)])],
    # Velna in better trainers: the same services, quicker on her feet.
    [("Name", "Hero2"), ("Template", "Hero2"), ("Level", 2), ("Velocity", 320.0),
     ("StandAnimationsCount", 1), ("ProvidedResources", [("Dance", -1, 1), ("CheckOut", -1, 1)])],
    [("Name", "Hero3"), ("Template", "Hero3"), ("Level", 3), ("Velocity", 390.0),
     ("StandAnimationsCount", 1), ("ProvidedResources", [("Dance", -1, 1), ("CheckOut", -1, 1)])],
]

# Resource timings: (resource, served by staff ms, served by self ms).
CLIENTS = [
    [("Name", "Newbie"), ("TemplateName", "ClientNewbie"), ("InitialHearts", 5.0),
     ("SecondsPerHeartQueue", 14.0), ("SecondsPerHeartScene", 18.0), ("SuperPadMinHearts", 4.0),
     ("SuperPadClicks", 3), ("PatienceLevel", 1),
     ("ResourceTimings", [("Dance", 1500, 5000), ("Water", 0, 1500), ("Towel", 0, 1200),
                          ("CheckOut", 800, 0)]),
     ("IsMan", 0)],
    [("Name", "Jogger"), ("TemplateName", "ClientJogger"), ("InitialHearts", 5.0),
     ("SecondsPerHeartQueue", 11.0), ("SecondsPerHeartScene", 15.0), ("SuperPadMinHearts", 4.0),
     ("SuperPadClicks", 3), ("PatienceLevel", 0),
     ("ResourceTimings", [("Dance", 1200, 4000), ("Water", 0, 1200), ("Towel", 0, 1000),
                          ("CheckOut", 800, 0)]),
     ("IsMan", 1)],
    # Speeds up the service of whoever dances on the pad beside him.
    [("Name", "StreetDancer"), ("TemplateName", "ClientStreetDancer"), ("InitialHearts", 5.0),
     ("SecondsPerHeartQueue", 12.0), ("SecondsPerHeartScene", 16.0), ("SuperPadMinHearts", 4.0),
     ("SuperPadClicks", 3), ("PatienceLevel", 0),
     ("ResourceTimings", [("Dance", 1300, 4500), ("Water", 0, 1300), ("Towel", 0, 1100),
                          ("CheckOut", 800, 0)]),
     ("NeigbhoursServMul", 1.5), ("IsMan", 1)],
    # Talks once she has waited a while at her place, and her neighbours lose patience while
    # she does. She holds nobody's order: everyone finishes a dance alone, and a held order
    # would wait on her.
    [("Name", "Chatter"), ("TemplateName", "ClientChatter"), ("InitialHearts", 5.0),
     ("SecondsPerHeartQueue", 13.0), ("SecondsPerHeartScene", 17.0), ("SuperPadMinHearts", 4.0),
     ("SuperPadClicks", 3), ("PatienceLevel", 1),
     ("ResourceTimings", [("Dance", 1500, 5000), ("Water", 0, 1500), ("Towel", 0, 1200),
                          ("CheckOut", 800, 0)]),
     ("TalkActions", (4000, [(kind, 6.0, False) for kind in
                             ("Newbie", "Jogger", "StreetDancer", "Chatter", "HipHop",
                              "Tecktonik", "Trendsetter")])),
     ("IsMan", 0)],
    # Hands hearts to his neighbours (the levels' neighbours' gifts).
    [("Name", "HipHop"), ("TemplateName", "ClientHipHop"), ("InitialHearts", 5.0),
     ("SecondsPerHeartQueue", 12.0), ("SecondsPerHeartScene", 16.0), ("SuperPadMinHearts", 4.0),
     ("SuperPadClicks", 3), ("PatienceLevel", 0),
     ("ResourceTimings", [("Dance", 1400, 4500), ("Water", 0, 1300), ("Towel", 0, 1100),
                          ("CheckOut", 800, 0)]),
     ("IsMan", 1)],
    # Opens a sixth heart for her neighbours; she herself has little patience.
    [("Name", "Tecktonik"), ("TemplateName", "ClientTecktonik"), ("InitialHearts", 5.0),
     ("SecondsPerHeartQueue", 10.0), ("SecondsPerHeartScene", 14.0), ("SuperPadMinHearts", 4.0),
     ("SuperPadClicks", 3), ("PatienceLevel", -1),
     ("ResourceTimings", [("Dance", 1200, 4000), ("Water", 0, 1200), ("Towel", 0, 1000),
                          ("CheckOut", 800, 0)]),
     ("IsMan", 0)],
    # Talk leaves him cold: no talker's action names him, so he shows it off instead.
    [("Name", "Cwalk"), ("TemplateName", "ClientCwalk"), ("InitialHearts", 5.0),
     ("SecondsPerHeartQueue", 14.0), ("SecondsPerHeartScene", 18.0), ("SuperPadMinHearts", 4.0),
     ("SuperPadClicks", 3), ("PatienceLevel", 1),
     ("ResourceTimings", [("Dance", 1500, 5000), ("Water", 0, 1400), ("Towel", 0, 1200),
                          ("CheckOut", 800, 0)]),
     ("IsMan", 1)],
    # Switches off the abilities of the dancers beside her.
    [("Name", "Trendsetter"), ("TemplateName", "ClientTrendsetter"), ("InitialHearts", 5.0),
     ("SecondsPerHeartQueue", 10.0), ("SecondsPerHeartScene", 13.0), ("SuperPadMinHearts", 4.0),
     ("SuperPadClicks", 3), ("PatienceLevel", -1),
     ("ResourceTimings", [("Dance", 1400, 4500), ("Water", 0, 1300), ("Towel", 0, 1100),
                          ("CheckOut", 800, 0)]),
     ("CanDiscardNeigbhoursAbilities", 1), ("IsMan", 0)],
]

KINDS = ["Newbie", "Jogger", "StreetDancer", "Chatter", "HipHop", "Tecktonik", "Cwalk",
         "Trendsetter"]

# Wish lists: name, filter, nested resources (name, filter, children).
WISH_LISTS = [
    ("NewbieDance", "Sequental", [("Dance", None, [])]),
    ("NewbieDanceTowel", "Sequental", [("Dance", None, []), ("Towel", None, [])]),
    ("JoggerDanceWater", "Sequental", [("Dance", None, []), ("Water", None, [])]),
    ("JoggerRefresh", "Any", [("Water", None, []), ("Towel", None, [])]),
]


def kind_wish_lists(kind):
    """Every kind's four lists: a dance, a dance then a towel or water, and a refreshment."""
    return [(kind + "Dance", "Sequental", [("Dance", None, [])]),
            (kind + "DanceTowel", "Sequental", [("Dance", None, []), ("Towel", None, [])]),
            (kind + "DanceWater", "Sequental", [("Dance", None, []), ("Water", None, [])]),
            (kind + "Refresh", "Any", [("Water", None, []), ("Towel", None, [])])]


# The first two kinds keep their lists in their order and gain the ones they lacked.
WISH_LISTS += [wish for kind in KINDS for wish in kind_wish_lists(kind)
               if wish[0] not in {name for name, _, _ in WISH_LISTS}]

# The club-wide items of the later clubs.
from tables import clubitems  # noqa: E402

RESOURCES += clubitems.RESOURCES
LOCATIONS += clubitems.LOCATIONS

# The places that come with a worker: their resources, places and workers; every client can be
# served there, and Velna serves there too until a worker is hired.
from tables import places_staff  # noqa: E402

RESOURCES += places_staff.resources()
LOCATIONS += places_staff.locations()
for _hero in STAFF:
    dict(_hero)["ProvidedResources"][-1:-1] = places_staff.served_by_hero()
STAFF += places_staff.staff()
for _client in CLIENTS:
    dict(_client)["ResourceTimings"][-1:-1] = places_staff.timings()
WISH_LISTS += places_staff.wish_lists(KINDS)
# The clubs' machines (tables/machines.py) add their own records.
from tables import machines  # noqa: E402

machines.extend_objects(RESOURCES, LOCATIONS, CLIENTS, WISH_LISTS, KINDS)


def pays_colour_bonus(name):
    """Whether the place of this configuration pays for a run of one colour: only such a place
    counts the run where the player sees it."""
    for record in LOCATIONS:
        fields = dict(record)
        if fields["Name"] == name:
            return fields.get("ColorMatchBonus", 0.0) > 0.0
    return False
