"""Atlas sheets and their entries: name -> (drawing, width, height, parameters).

Entry names carry their owner's prefix: Ch_ characters, Loc_ locations, S1_ setting 1 (S2_ to
S4_ the later settings), UI_ interface pieces. Drawings are functions of generators/atlases.py.
"""

from tables import club, clubitems, machines, places_staff

SHEETS = {
    "Characters": (512, [
        ("Ch_Shadow", "shadow", 64, 22, {}),
        ("Ch_Newbie_Body", "body", 64, 112, {"skin": 0, "legs": "3D4A7A", "build": 1.0}),
        ("Ch_Newbie_Head", "head", 64, 112, {"skin": 0, "hair": 2, "style": "bob"}),
        ("Ch_Jogger_Body", "body", 64, 112, {"skin": 1, "legs": "2F2F38", "build": 0.9}),
        ("Ch_Jogger_Head", "head", 64, 112, {"skin": 1, "hair": 0, "style": "band"}),
        # The kinds after the first two: a cut of trousers, shoes and a head of their own.
        ("Ch_StreetDancer_Body", "dancer_body", 64, 112,
         {"skin": 2, "cut": "baggy", "legs": "5B6B3A", "build": 1.05, "shoe": "chunky",
          "shoes": "F08A2C", "bands": "F2F4FA"}),
        ("Ch_StreetDancer_Head", "dancer_head", 64, 112,
         {"skin": 2, "hair": 0, "style": "cap", "accent": "F08A2C"}),
        ("Ch_Chatter_Body", "dancer_body", 64, 112,
         {"skin": 0, "cut": "skirt", "legs": "8E3B74", "build": 0.95, "shoe": "boot",
          "shoes": "E8467C"}),
        ("Ch_Chatter_Head", "dancer_head", 64, 112,
         {"skin": 0, "hair": 1, "style": "curls"}),
        ("Ch_HipHop_Body", "dancer_body", 64, 112,
         {"skin": 1, "cut": "baggy", "legs": "3D5A8A", "build": 1.1, "shoe": "chunky",
          "shoes": "D83A3A", "stripe": "F2F4FA"}),
        ("Ch_HipHop_Head", "dancer_head", 64, 112,
         {"skin": 1, "hair": 0, "style": "beanie", "accent": "D83A3A", "neck": "chain"}),
        ("Ch_Tecktonik_Body", "dancer_body", 64, 112,
         {"skin": 0, "cut": "slim", "legs": "1E1E2A", "build": 0.85, "shoes": "B6F03A",
          "stripe": "B6F03A", "bands": "B6F03A"}),
        ("Ch_Tecktonik_Head", "dancer_head", 64, 112,
         {"skin": 0, "hair": 0, "hair_colour": "1E1E2A", "style": "crest", "shades": "3ED1B5",
          "neck": "headphones", "accent": "B6F03A"}),
        ("Ch_Cwalk_Body", "dancer_body", 64, 112,
         {"skin": 1, "cut": "shorts", "legs": "C9A36A", "build": 1.0, "socks": "F2F4FA",
          "shoes": "F2F4FA"}),
        ("Ch_Cwalk_Head", "dancer_head", 64, 112,
         {"skin": 1, "hair": 0, "style": "bandana", "accent": "2F5FD0", "shades": "2A2130"}),
        ("Ch_Trendsetter_Body", "dancer_body", 64, 112,
         {"skin": 2, "cut": "flared", "legs": "E8E0C8", "build": 0.9, "shoe": "boot",
          "shoes": "7A2E3A"}),
        ("Ch_Trendsetter_Head", "dancer_head", 64, 112,
         {"skin": 2, "hair": 2, "style": "hat", "accent": "C9A36A", "band": "E8467C",
          "shades": "F5C542", "neck": "scarf"}),
        ("Ch_ClientTop", "top", 64, 112, {}),
        ("Ch_Velna", "hero", 64, 120, {}),
        ("Ch_Velna2", "hero", 64, 120, {"shoes": "3ED1B5"}),
        ("Ch_Velna3", "hero", 64, 120, {"shoes": "F5C542", "stripe": "F5C542"}),
        ("Ch_Heart_Full", "heart", 22, 20, {"fill": 1.0}),
        ("Ch_Heart_Medium", "heart", 22, 20, {"fill": 0.5}),
        ("Ch_Heart_Empty", "heart", 22, 20, {"fill": 0.0}),
        # A wish's bubble holds the item's icon whole: its inside is a little larger than one.
        ("Ch_WishBubble", "bubble", 64, 62, {}),
        # Over a client: beside her head, its tail pointing down to it.
        ("Ch_SideBubble", "bubble", 64, 62, {"tail": "left"}),
        # A wish's later items, shown small on top of her first bubble: no tail of their own.
        ("Ch_WishChip", "wishchip", 56, 56, {}),
        ("Ch_ItemBubble", "itembubble", 64, 62, {}),
        ("Ch_ItemGlow", "itemglow", 80, 72, {}),
        ("Ch_BusyBubble", "busybubble", 44, 40, {}),
        ("Ch_WishPie", "pie", 48, 48, {}),
        # Ability marks over a client and on the floor of its place, and a talker's cloud.
        ("Ch_Mark_Talk", "mark", 26, 26, {"kind": "talk"}),
        ("Ch_Mark_Speed", "mark", 26, 26, {"kind": "speed"}),
        ("Ch_Mark_Gift", "mark", 26, 26, {"kind": "gift"}),
        ("Ch_Mark_Sixth", "mark", 26, 26, {"kind": "sixth"}),
        ("Ch_Mark_Block", "mark", 26, 26, {"kind": "block"}),
        ("Ch_Mark_Cwalk", "mark", 26, 26, {"kind": "cwalk"}),
        ("Ch_TalkCloud", "talkcloud", 44, 30, {}),
    ] + places_staff.figure_entries()),
    "Locations": (512, [
        ("Loc_DancePad", "pad", 150, 92, {}),
        ("Loc_DancePadRing", "ring", 156, 98, {}),
        ("Loc_WaterBar", "waterbar", 112, 124, {}),
        ("Loc_WaterBar2", "waterbar", 112, 124, {"model": 2}),
        ("Loc_WaterBar3", "waterbar", 112, 124, {"model": 3}),
        ("Loc_TowelShelf", "shelf", 100, 124, {}),
        ("Loc_TowelShelf2", "shelf", 100, 124, {"model": 2}),
        ("Loc_TowelShelf3", "shelf", 100, 124, {"model": 3}),
        ("Loc_RecycleBin", "bin", 72, 92, {}),
        ("Loc_QueueMark", "queuemark", 72, 30, {}),
        ("Loc_Glow", "glow", 160, 104, {}),
        # Round a place that can take the carried client; scaled to each place's size.
        ("Loc_DropFrame", "dropframe", 160, 136, {}),
        ("Loc_BarBack", "bar", 64, 12, {"fill": False}),
        ("Loc_BarFill", "bar", 64, 12, {"fill": True}),
        ("Loc_CapacityDot", "dot", 14, 14, {}),
        ("UI_Coin", "coin", 28, 28, {}),
        ("UI_Arrow", "arrow", 26, 26, {}),
        # The studio's environment upgrades (levels/setting1/Level.zscn, under "Bg").
        ("S1_Garland", "garland", 256, 44, {}),
        ("S1_Mirror", "mirror", 64, 160, {}),
        ("S1_DiscoBall", "discoball", 64, 112, {}),
        ("S1_Poster1", "poster", 64, 92, {"field": "E8467C", "accent": "F5C542"}),
        ("S1_Poster2", "poster", 64, 92, {"field": "3E7FB8", "accent": "3ED1B5"}),
        ("S1_Speaker", "speaker", 44, 82, {}),
        ("S1_FloorPlant", "floorplant", 72, 124, {}),
    ]),
    "Setting1": (1024, [
        ("S1_Studio", "studio", 1024, 768, {}),
    ]),
}

# How each decor piece of the later settings is drawn: entry suffix -> (drawing, parameters).
DECOR_DRAWINGS = {
    "Kettlebells": ("kettlebells", {}),
    "Flags": ("flags", {}),
    "Rope": ("rope", {}),
    "Lifebuoy": ("lifebuoy", {}),
    "Lantern": ("lantern", {}),
    "Barrel": ("barrel", {}),
    "Statue": ("statue", {}),
    "Drape": ("drape", {}),
    "Candelabra": ("candelabra", {}),
    "Portrait1": ("portrait", {"field": "8A2E5C", "figure": "F5D77A"}),
    "Portrait2": ("portrait", {"field": "2E4A8A", "figure": "E8C45A"}),
    "MirrorBall": ("mirrorball", {}),
    "Spotlight": ("spotlight", {}),
    "Palm": ("palm", {}),
    "PaperLanterns": ("paperlanterns", {}),
    "Surfboard1": ("surfboard", {"board": "FF7F6A", "stripe": "2FC0B8"}),
    "Surfboard2": ("surfboard", {"board": "2FC0B8", "stripe": "FFD23F"}),
    "Starfish": ("starfish", {}),
    "Chimes": ("chimes", {}),
    "TikiTorch": ("tikitorch", {}),
}

BACKGROUND_DRAWINGS = {2: "harbour", 3: "hall", 4: "pier"}


def setting_sheet(n):
    """The sheet of a later setting: its background, its look of every place and its decor."""
    size = club.SCENE_SIZE
    entries = [(club.CLUBS[n]["background"], BACKGROUND_DRAWINGS[n], size[0], size[1], {})]
    # The places take the studio's drawings and sizes, in the setting's own colours.
    studio = {name: rest for name, *rest in SHEETS["Locations"][1]}
    for part in club.PLACE_PARTS:
        kind, w, h, params = studio[club.place_entry(1, part)]
        entries.append((club.place_entry(n, part), kind, w, h, dict(params, setting=n)))
    entries += places_staff.sheet_entries(n)
    drawn = {}
    for pieces in club.CLUBS[n]["decor"].values():
        for entry, _, _, w, h in pieces:
            kind, params = DECOR_DRAWINGS[entry.split("_", 1)[1]]
            drawn[entry] = (entry, kind, w, h, dict(params, setting=n))
    return entries + [drawn[e] for e in sorted(drawn)] + machines.ART.get(n, [])


for _n in club.SETTINGS[1:]:
    SHEETS["Setting%d" % _n] = (1024, setting_sheet(_n) + clubitems.art_entries(_n))
SHEETS["Locations"][1].extend(clubitems.SHARED_ART)

# Sheets that go out as "zimg" (JPEG colour, PNG alpha) under their ".png" name.
PACKED_SHEETS = {"Setting%d" % n for n in club.SETTINGS}

ICONS = [
    # IconName, drawing
    ("Dance", "icon_dance"),
    ("Water", "icon_water"),
    ("Towel", "icon_towel"),
    ("Garbage", "icon_garbage"),
    ("CheckOut", "icon_checkout"),
] + places_staff.ICONS + machines.ICONS
ICON_SIZE = 48
