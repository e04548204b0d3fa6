# -*- coding: utf-8 -*-
"""The upgrade shop's screen: "scenes/GameShopScene.zscn", the offer list and the four offer
looks of the UI collection, the offer icons and the shop's texts. Positions are top-left corners
in the 1024 x 768 design area, over the club drawn beneath (see tables/club.py); colours
"RRGGBB". The club's lower-left corner (the queue) is empty in the shop and takes the panels;
the list runs along the floor's front edge, below the heroine's feet."""

from tables import machines

DESIGN_SIZE = (1024, 768)

# ---- the menu

# The budget and the level, over the empty queue corner.
MONEY_PANEL = (12, 560, 216, 88)
LEVEL_LABEL = (8, 8, 72, 24)
LEVEL_TEXT = (8, 36, 72, 42)
MONEY_LABEL = (86, 8, 122, 24)
MONEY_TEXT = (86, 36, 122, 42)
MENU_BUTTON = (48, 704)  # Button_BlueS, below the budget
CONTINUE_BUTTON = (804, 700)  # Button_GreenM, in the lower-right corner below the bin
SKIP_BUTTON = (724, 12)  # Button_OrangeL, shown only while the shop's tutorial runs
# Said over the list's place when the list is empty.
BOUGHT_TEXT = (240, 668, 524, 80)

# ---- the offer list

# The list's bounds: its width holds LIST_ELEMENTS elements side by side.
ELEMENT = (108, 108)
LIST_ELEMENTS = 5
LIST = (232, 656, ELEMENT[0] * LIST_ELEMENTS, ELEMENT[1])
ARROW = (28, 56)
# An offer's parts inside its element: the icon's box and the price's box.
ICON = (72, 64)
ICON_AT = (18, 8)
PRICE = (4, 74, 100, 28)
LIST_TEMPLATE = "Shop_ItemsList"
# Offer looks by what is offered: card face, frame, the face the pointer brings.
CARDS = {
    "Shop_Item1Button": ("E9E0FA", "7B5BC2", "FFFFFF", False),   # an environment upgrade
    "Shop_Item1RButton": ("E9E0FA", "E0A21A", "FFFFFF", True),   # the same, recommended
    "Shop_Item2Button": ("DDF0F8", "2F7FB0", "FFFFFF", False),   # an object upgrade
    "Shop_Item2RButton": ("DDF0F8", "E0A21A", "FFFFFF", True),   # the same, recommended
}
CARD_DISABLED = ("C9C9CF", "8C8C99")
# Templates of the UI collection, one file each under "scenes/templates/".
TEMPLATES = [LIST_TEMPLATE] + sorted(CARDS)
# The recommended ribbon over a card's top edge.
RIBBON = (22, -12, 64, 22)
RIBBON_FACE = "F2C14E"
# An offer that cannot be paid: its icon and price fade to grey.
DISABLED_TINT = "A0FFFFFF"
DISABLED_ICON_TINT = "90B0B0B8"
PRICE_TINT = "FFFFE27A"
PRICE_DISABLED_TINT = "FFB8B8C0"

# ---- the hint

HINT_SIZE = (300, 118)
HINT_TITLE = (16, 10, 268, 30)
HINT_TEXT = (16, 42, 268, 66)
# Where the hint stands beside each object it can describe (top-left corner), clear of the
# object itself: the pads' hint above the pad row (a pad may stand anywhere in it), the bar's
# and the shelf's beside them towards the middle, the bin's above it and left of it, the
# heroine's to her right at her height, short of the bin.
HINT_PLACES = {
    "DancePad1": (262, 260),
    "DancePad2": (450, 260),
    "DancePad3": (262, 260),
    "DancePad4": (450, 260),
    "WaterBar": (500, 130),
    "TowelShelf": (230, 140),
    "RecycleBin": (700, 400),
    "Hero": (570, 520),
}

# ---- the icons

ICON_FOLDER = "scenes/images/GameMenu/ShopIcons/"
SETTINGS = [1, 2, 3, 4]

# ---- the tutorial of the first shop (before level 3): the budget, a purchase from the list,
# then Continue. Its window stands at the top of the wall, left of the skip button; the arrows
# come from above at the budget, the list's first card and Continue.
TUTORIAL_WINDOW = (252, 24)
TUTORIALS = {
    3: [
        # text key, window position, heroine shown, picture, actions, arrows ((x, y), rotation)
        ("Shop_Tutorial_Budget", TUTORIAL_WINDOW, True, "", [("MouseClick", [])],
         [((MONEY_PANEL[0] + MONEY_PANEL[2] // 2, MONEY_PANEL[1] - 4), 0.0)]),
        # Any card of the list will do, also one the budget cannot pay: the shop says so itself.
        ("Shop_Tutorial_Buy", TUTORIAL_WINDOW, True, "", [("ListItemPress", [("Name", "ItemsList")])],
         [((LIST[0] + ELEMENT[0] // 2, LIST[1] - 4), 0.0)]),
        # Further purchases from the list still go through; the tutorial ends with the shop.
        ("Shop_Tutorial_Continue", TUTORIAL_WINDOW, True, "", [("ControlPress", [("Names", "ContinueButton")])],
         [((CONTINUE_BUTTON[0] + 104, CONTINUE_BUTTON[1] - 4), 0.0)]),
    ],
}
# Texts that ask for a click (see tables/playflow.py).
CLICK_TEXTS = {"Shop_Tutorial_Budget": "Any", "Shop_Tutorial_Buy": "Control",
               "Shop_Tutorial_Continue": "Control"}

# ---- texts

DICTIONARY = [
    ("Shop_Continue", "Play"),
    ("Shop_Map", "Map"),
    ("Shop_SkipTutorial", "Skip tutorial"),
    ("Shop_Bought", "Nothing new to buy before this day. Enjoy the club!"),
    ("Shop_Recommended", "Best"),
    ("Shop_Level", "Level"),
    ("Shop_Money", "Budget"),
    ("Shop_Tutorial_Budget", "Welcome to the shop! Before each day you can spend what you "
                             "earned on the club. Your budget is down here. Click to go on."),
    ("Shop_Tutorial_Buy", "Pick an upgrade from the list and click it to buy it. Point at one "
                          "first to read what it does."),
    ("Shop_Tutorial_Continue", "Well spent! Buy more if your budget allows, then press Play to "
                               "open the club."),
]

# Every Type the shop sells: its name and what it does, one short sentence.
TYPE_TEXTS = {
    "DancePad1": ("Dance Pad", "One more pad: one more dancer on the floor at once."),
    "WaterBar2": ("Cool Water Bar", "More bottles on the bar and quicker refills."),
    "WaterBar3": ("Juice Bar", "The fullest bar: dancers drink and go back dancing."),
    "TowelShelf2": ("Towel Rack", "More towels, and the rack fills itself sooner."),
    "TowelShelf3": ("Towel Cabinet", "Fresh towels for everyone, refilled in a blink."),
    "Hero2": ("Quick Trainers", "Light trainers: Velna runs across the club faster."),
    "Hero3": ("Pro Trainers", "Velna's fastest shoes: she is everywhere at once."),
    "Plants": ("Green Corner", "Potted palms make the studio fresh and friendly."),
    "Lights": ("Stage Lights", "Coloured spotlights make the dance floor glow."),
    "Mirrors": ("Wall Mirrors", "Dancers love to watch their moves in big mirrors."),
    "Posters": ("Dance Posters", "Bright posters of dance stars on the walls."),
    "DiscoBall": ("Disco Ball", "A glittering ball that sparkles over the floor."),
    "Speakers": ("Big Speakers", "Bigger sound for the music: everyone feels the beat."),
    # Harbour Gym
    "Kettlebells": ("Weight Rack", "A rack of kettlebells for a proper harbour workout."),
    "Flags": ("Signal Flags", "A line of ship's flags cheers up the steel hall."),
    "Ropes": ("Climbing Ropes", "Thick ropes to climb: the gym looks ready for sailors."),
    "Lifebuoys": ("Lifebuoys", "Orange rings on the walls, straight from the quay."),
    "Lantern": ("Ship Lantern", "An old brass lantern glows warmly over the floor."),
    "Barrels": ("Harbour Drums", "Bright drums from the docks, and a beat to match."),
    # Velvet Hall
    "Statues": ("Gold Dancers", "Gold dancer figures on stands make the hall shine."),
    "Drapes": ("Velvet Swags", "Rich velvet and gold tassels along the ceiling."),
    "Candelabras": ("Candelabras", "Tall gold candlesticks give the hall a soft glow."),
    "Portraits": ("Ballroom Portraits", "Framed pictures of dancing couples in gold frames."),
    "MirrorBall": ("Mirror Ball", "A spinning ball of mirrors scatters stars over the hall."),
    "Spotlights": ("Spotlights", "Stage lights pick out the best dancers on the floor."),
    # Sunset Pier
    "Palms": ("Palm Pots", "Little palms in bright pots: the pier feels like a holiday."),
    "PaperLanterns": ("Paper Lanterns", "Round paper lanterns swing in the sea breeze."),
    "Surfboards": ("Surfboards", "Colourful boards on the railing, waiting for the waves."),
    "Starfish": ("Starfish", "Sea stars hang by the railing for good luck."),
    "Chimes": ("Wind Chimes", "Chimes that sing in the evening wind over the floor."),
    "TikiTorches": ("Tiki Torches", "Torches light up the deck as the sun goes down."),
}

from tables import clubitems  # noqa: E402

TYPE_TEXTS.update(clubitems.TYPE_TEXTS)
HINT_PLACES.update(clubitems.HINT_PLACES)

# The places that come with a worker, and the workers.
from tables import places_staff  # noqa: E402

TYPE_TEXTS.update(places_staff.TYPE_TEXTS)
HINT_PLACES.update(places_staff.HINT_PLACES)
TYPE_TEXTS.update(machines.TYPE_TEXTS)
HINT_PLACES.update(machines.HINT_PLACES)
