# -*- coding: utf-8 -*-
"""The play flow's screens: the level loading screen, the game-play HUD, the briefing and
new-client cards, the money and medal templates, the tutorial templates and the level-1
tutorial. Positions are top-left corners in the 1024 x 768 design area; colours "RRGGBB"."""

DESIGN_SIZE = (1024, 768)

# ---- the HUD panel across the top of the club

HUD_SIZE = (1024, 84)
HUD_FACE = "263252"
HUD_EDGE = "F2C14E"
# Where each group of the panel stands (x, y, width, height).
LEVEL_LABEL = (14, 6, 84, 22)
LEVEL_TEXT = (14, 30, 84, 40)
MONEY_TEXT = (104, 28, 190, 40)
MONEY_LABEL = (104, 6, 190, 22)
GOAL_LABEL = (300, 6, 200, 22)
GOAL_TEXT = (300, 28, 200, 40)
# The medal bar: two pictures of this size, the second filling the first up to the value.
RANK_BAR = (508, 34, 232, 24)
RANK_BAR_BACK = "1B2036"
RANK_BAR_FILL = "F2C14E"
MEDAL = (744, 14, 48, 48)
CLOCK = (802, 6)  # the kit's day clock, 72 x 72
CLOCK_SECTOR = "FFF08A2C"  # what is left of the day, over the clock face
MENU_BUTTON = (884, 20)  # Button_BlueS
SKIP_BUTTON = (724, 92)  # Button_OrangeL, below the panel, 12 px from the right edge
# The rim under the panel takes the colour of the next medal.
RIM = (0, 78, 1024, 6)
MEDAL_COLOURS = {"Bronze": "CD7F32", "Silver": "C9D1DA", "Gold": "FFD23F"}
# Depths inside the play scene: the level lies at -4000 beneath all of them.
DEPTH_HUD = 100
DEPTH_POPUPS = 200
DEPTH_DARK = 500

# ---- the cards

CARD_PANEL = (212, 134, 600, 500)
BRIEFING_GOALS = [
    # node, medal star, label key
    ("BronzeGoal", "UI_BronzeStar", "Briefing_Bronze"),
    ("SilverGoal", "UI_SilverStar", "Briefing_Silver"),
    ("GoldGoal", "UI_GoldStar", "Briefing_Gold"),
]
# Dark enough to read as body text on the light card.
PATIENCE_STATES = [("Impatient", "B8243A"), ("Moderate", "9A520E"), ("Patient", "1F6B35")]

# ---- the loading screen

LOADING_BAR = (312, 560, 400, 16)

# Templates of the UI collection, one file each under "scenes/templates/".
UI_TEMPLATES = ["SwapText", "MoneySpawnerEffect", "GoalText", "ExpertText", "MasterText",
                "TutorialArrow", "TutorialWindow", "TutorialIconWindow"]

# ---- money, coins and medal pop-ups

COIN = 24
# Coins burst from where the money was earned and rise towards the money counter: the end
# offset of each, reached after COIN_MS.
COIN_FLIGHTS = [(-70, -150), (-36, -190), (0, -170), (30, -200), (-10, -130)]
COIN_MS = 1800
POPUPS = [
    # template, medal star, text key
    ("GoalText", "UI_BronzeStar", "Game_GoalReached"),
    ("ExpertText", "UI_SilverStar", "Game_ExpertReached"),
    ("MasterText", "UI_GoldStar", "Game_MasterReached"),
]
POPUP_MS = 2200
SWAP_TINT = "FF9FE8FF"

# Particle emitters of "scenes/ParticleCollection.xml": name, kind, properties.
EMITTERS = [
    ("CoinSparkle", "PointEmitter", [
        ("vector2d", "PPSRange", (40, 60)), ("vector2d", "LifeTimeRange", (400, 800)),
        ("vector2d", "VelocityXRange", (-60, 60)), ("vector2d", "VelocityYRange", (-140, -40)),
        ("vector2d", "AccelerationXRange", (0, 0)), ("vector2d", "AccelerationYRange", (120, 180)),
        ("color", "ColorStart", "FFFFE27A"), ("color", "ColorEnd", "00FFB020"),
        ("float", "ColorVariation", 0.1), ("vector2d", "ScaleRange", (0.5, 1.0)),
        ("vector2d", "RadiusRange", (0, 12))]),
    ("MedalConfetti", "RectangleEmitter", [
        ("vector2d", "PPSRange", (60, 90)), ("vector2d", "LifeTimeRange", (900, 1500)),
        ("vector2d", "VelocityXRange", (-120, 120)), ("vector2d", "VelocityYRange", (-260, -120)),
        ("vector2d", "AccelerationXRange", (0, 0)), ("vector2d", "AccelerationYRange", (260, 320)),
        ("vector2d", "AngleRange", (0, 360)), ("vector2d", "AngVelocityRange", (-180, 180)),
        ("color", "ColorStart", "FFF2C14E"), ("color", "ColorEnd", "00E8467C"),
        ("float", "ColorVariation", 0.5), ("vector2d", "ScaleRange", (0.6, 1.2)),
        ("vector2d", "XRange", (-140, 140)), ("vector2d", "YRange", (-20, 10))]),
    ("ShineSparkle", "RectangleEmitter", [
        ("vector2d", "PPSRange", (30, 40)), ("vector2d", "LifeTimeRange", (300, 600)),
        ("vector2d", "VelocityXRange", (-20, 20)), ("vector2d", "VelocityYRange", (-40, -10)),
        ("color", "ColorStart", "FFFFFFFF"), ("color", "ColorEnd", "00F2C14E"),
        ("vector2d", "ScaleRange", (0.4, 0.8)),
        ("vector2d", "XRange", (0, 190)), ("vector2d", "YRange", (0, 30))]),
]

# ---- the tutorial's windows

WINDOW_SIZE = (460, 156)
ICON_SIZE = 96
VELNA_SCALE = 0.3  # of the kit's 300 x 520 heroine
# The tip is at the arrow's position; unturned it points down, turned 90 it points left.
ARROW_SIZE = (48, 64)

# ---- the level-1 tutorial: names are the level's own (its places and its clients, which the
# waves name "1", "2", ... in queue order). Client states: 2 at a place, 4 served by the
# heroine, 5 served alone, 11 paying. The hints wait on states, which come whichever way the
# player clicks or drags.
# The upper window ends above the wish bubbles of dancers on the pads, which the hints talk
# about, and left of the skip button.
TUTORIAL_WINDOW = (262, 92)
TUTORIAL_LOW_WINDOW = (282, 560)
# The heroine stands in the window's left part, her head above its edge but below the HUD's
# boxes.
VELNA_OFFSET = (12, -20)
VELNA_DEPTH = 2  # above the window's panel and text
ARROW_DEPTH = 1500
LEVEL1_TUTORIAL = [
    # text key, window position, heroine shown, picture, actions, arrows ((x, y), rotation)
    ("Tutorial_L1_Welcome", TUTORIAL_WINDOW, True, "",
     [("MouseClick", []), ("PauseGenerate", [])], []),
    # The first dancer is let in; the next hint waits for her with the same words.
    ("Tutorial_L1_FirstClient", TUTORIAL_WINDOW, True, "",
     [("NextClient", [("AllowNext", "0")])], []),
    ("Tutorial_L1_FirstClient", TUTORIAL_WINDOW, True, "",
     # Only the hints that are read pause the day: a stopped day clock holds the waves and the
     # services. The hint ends once she stands on a pad, however she got there.
     [("ClientStateChanged", [("Names", "1"), ("State", "2"), ("CheckCurrent", "true")])],
     # At the dancer from her right side and at the pad's front rim from below: an arrow from
     # above would sit on her face.
     [((120, 700), 90.0), ((452, 528), 180.0)]),
    # Served by the heroine (4) after a click on the pad, or dancing alone (5) without one.
    ("Tutorial_L1_StartDance", TUTORIAL_WINDOW, True, "",
     [("ClientStateChanged", [("Names", "1"), ("State", "4"), ("CheckCurrent", "true")]),
      ("ClientStateChanged", [("Names", "1"), ("State", "5"), ("CheckCurrent", "true")])],
     [((452, 528), 180.0)]),
    # The window closes while she dances and opens again once she waits to pay (11).
    ("", TUTORIAL_WINDOW, False, "",
     [("ClientStateChanged", [("Names", "1"), ("State", "11"), ("CheckCurrent", "true")])], []),
    # Paying needs the player's click on her: the hint stays until that click.
    ("Tutorial_L1_Pay", TUTORIAL_WINDOW, True, "",
     [("ControlPress", [("Names", "1")])],
     [((384, 420), -90.0)]),
    ("Tutorial_L1_Hearts", TUTORIAL_LOW_WINDOW, False, "Hearts.png",
     [("MouseClick", []), ("PauseGenerate", [])], []),
    ("Tutorial_L1_Goal", TUTORIAL_WINDOW, True, "",
     [("MouseClick", []), ("PauseGenerate", [])], [((400, 60), 180.0)]),
    # An empty text closes the window; the day runs on its own from here.
    ("", TUTORIAL_WINDOW, False, "", [("NextClient", [("AllowNext", "1")])], []),
]

# ---- the tutorials of the upgrades act 1 sells: one per Type the shop announces when it is
# bought (places and the heroine's shoes; the decor explains itself). Each shows the new thing
# in the running club, lets the player use it (the bar's tells of its refill instead), and ends,
# after which the day starts afresh.
# Positions follow the studio's floor plan (tables/club.py): the bar stands at 880;330 and the
# shelf at 150;330 (both drawn upwards from there), the heroine at 512;640, and a third pad, the
# last of the three in the middle of the five-pad row, at 668;480.
# The arrow's tip: at the bar from its left, at the shelf from above (a side arrow there would
# reach under the window), at the heroine from her right side (from above it sits on her face),
# at the new pad's front rim from below, at the queue's first place from the right.
BAR_ARROW = ((818, 270), -90.0)
SHELF_ARROW = ((150, 200), 0.0)
HEROINE_ARROW = ((552, 590), 90.0)
NEW_PAD_ARROW = ((700, 528), 180.0)
QUEUE_ARROW = ((120, 700), 90.0)
# A dancer of her own for the new pad, so the step does not depend on the day's queue: the
# tutorial's queue names her "1". (client kind, colour, resources of her orders)
PAD_GUEST = [("Newbie", 3, ["Dance"])]
# Client states: 2 at a place, 4 served by the heroine, 5 served alone.
CLIENT_AT_PLACE = "2"
CLIENT_SERVED = "4"
CLIENT_DANCING_ALONE = "5"  # served without the heroine: also at the bar


def upgrade_tutorial(intro_key, arrow, try_key, try_actions, try_arrows):
    """Read about it (the day held), try it (the day running), then the closing word."""
    return [
        (intro_key, TUTORIAL_WINDOW, True, "", [("MouseClick", []), ("PauseGenerate", [])], [arrow]),
        (try_key, TUTORIAL_WINDOW, True, "", try_actions, try_arrows),
        # No pause here: the heroine finishes what the player just asked of her.
        ("Tutorial_Up_Done", TUTORIAL_WINDOW, True, "", [("MouseClick", [])], []),
    ]


def try_shelf(key):
    return upgrade_tutorial(key, SHELF_ARROW, "Tutorial_Up_TryShelf",
                            [("ControlPress", [("Names", "TowelShelf")])], [SHELF_ARROW])


def tell_bar(key):
    """The bar is full on the fresh day, and a click on a stocked bar sends the heroine for a
    bottle, not to refill it: the refill a dry bar gets from a click cannot be tried here, so the
    tutorial tells of it and ends with that hint (its click is the hint's own)."""
    return [
        (key, TUTORIAL_WINDOW, True, "", [("MouseClick", []), ("PauseGenerate", [])], [BAR_ARROW]),
        ("Tutorial_Up_BarRefill", TUTORIAL_WINDOW, True, "", [("MouseClick", [])], [BAR_ARROW]),
    ]


def try_shoes(key):
    return upgrade_tutorial(key, HEROINE_ARROW, "Tutorial_Up_TryRun",
                            [("ControlPress", [("Names", "TowelShelf")])], [SHELF_ARROW])


UPGRADE_TUTORIALS = {
    "WaterBar2": tell_bar("Tutorial_Up_WaterBar2"),
    "WaterBar3": tell_bar("Tutorial_Up_WaterBar3"),
    "TowelShelf2": try_shelf("Tutorial_Up_TowelShelf2"),
    "TowelShelf3": try_shelf("Tutorial_Up_TowelShelf3"),
    "Hero2": try_shoes("Tutorial_Up_Hero2"),
    "Hero3": try_shoes("Tutorial_Up_Hero3"),
    "DancePad1": [
        ("Tutorial_Up_DancePad", TUTORIAL_WINDOW, True, "", [("MouseClick", []), ("PauseGenerate", [])],
         [NEW_PAD_ARROW]),
        # The guest comes in at once; the next hint waits for her with the same words.
        ("Tutorial_Up_TryPad", TUTORIAL_WINDOW, True, "",
         [("InsertClientsQueue", [], PAD_GUEST), ("NextClient", [("AllowNext", "0")])], []),
        # Done once she stands on a pad, however she got there; the arrows point at the new one.
        ("Tutorial_Up_TryPad", TUTORIAL_WINDOW, True, "",
         [("ClientStateChanged", [("Names", "1"), ("State", CLIENT_AT_PLACE), ("CheckCurrent", "true")])],
         [QUEUE_ARROW, NEW_PAD_ARROW]),
        # Served by the heroine after a click on the pad, or dancing alone without one.
        ("Tutorial_L1_StartDance", TUTORIAL_WINDOW, True, "",
         [("ClientStateChanged", [("Names", "1"), ("State", CLIENT_SERVED), ("CheckCurrent", "true")]),
          ("ClientStateChanged", [("Names", "1"), ("State", CLIENT_DANCING_ALONE), ("CheckCurrent", "true")])],
         [NEW_PAD_ARROW]),
        ("Tutorial_Up_Done", TUTORIAL_WINDOW, True, "", [("MouseClick", [])], []),
    ],
}

# ---- the level-2 tutorial: joggers come, dancers ask for a towel during the dance, and a
# jogger goes to the water bar after it. Its first jogger ("1") wears the red pad's colour, asks
# for his towel on the pad and for water once he has danced (tables/levels.py). Client states:
# 1 waits for a place, 2 at a place, 7 asks for an item.
# The red pad stands at 600;480; its dancer's face is above the pad's middle, so the arrow at
# him comes from his left, at chest height. The shelf's and the bar's arrows are the upgrades'.
RED_PAD_ARROW = ((632, 528), 180.0)
RED_PAD_CLIENT_ARROW = ((564, 420), -90.0)
CLIENT_WAITS_FOR_PLACE = "1"
CLIENT_WANTS_ITEM = "7"
LEVEL2_TUTORIAL = [
    ("Tutorial_L2_Welcome", TUTORIAL_WINDOW, True, "",
     [("MouseClick", []), ("PauseGenerate", [])], []),
    ("Tutorial_L2_FirstClient", TUTORIAL_WINDOW, True, "",
     [("NextClient", [("AllowNext", "0")])], []),
    ("Tutorial_L2_FirstClient", TUTORIAL_WINDOW, True, "",
     [("ClientStateChanged", [("Names", "1"), ("State", CLIENT_AT_PLACE), ("CheckCurrent", "true")])],
     [((120, 700), 90.0), RED_PAD_ARROW]),
    ("Tutorial_L1_StartDance", TUTORIAL_WINDOW, True, "",
     [("ClientStateChanged", [("Names", "1"), ("State", CLIENT_SERVED), ("CheckCurrent", "true")]),
      ("ClientStateChanged", [("Names", "1"), ("State", CLIENT_DANCING_ALONE), ("CheckCurrent", "true")])],
     [RED_PAD_ARROW]),
    # The window closes while he dances and opens again when he asks for his towel.
    ("", TUTORIAL_WINDOW, False, "",
     [("ClientStateChanged", [("Names", "1"), ("State", CLIENT_WANTS_ITEM), ("CheckCurrent", "true")])], []),
    ("Tutorial_L2_Towel", TUTORIAL_WINDOW, True, "",
     [("ControlPress", [("Names", "TowelShelf")])], [SHELF_ARROW]),
    ("Tutorial_L2_Give", TUTORIAL_WINDOW, True, "",
     [("ControlPress", [("Names", "1")])], [RED_PAD_CLIENT_ARROW]),
    # Closed again until, danced out, he waits for the bar.
    ("", TUTORIAL_WINDOW, False, "",
     [("ClientStateChanged", [("Names", "1"), ("State", CLIENT_WAITS_FOR_PLACE), ("CheckCurrent", "true")])], []),
    # Done once he is at the bar, however he got there: dropped there, he pours his own water at
    # once (5) unless the bar is empty (2).
    ("Tutorial_L2_Water", TUTORIAL_WINDOW, True, "",
     [("ClientStateChanged", [("Names", "1"), ("State", CLIENT_AT_PLACE)]),
      ("ClientStateChanged", [("Names", "1"), ("State", CLIENT_DANCING_ALONE)])], [BAR_ARROW]),
    ("Tutorial_L2_Go", TUTORIAL_WINDOW, True, "",
     [("MouseClick", []), ("PauseGenerate", [])], []),
    ("", TUTORIAL_WINDOW, False, "", [("NextClient", [("AllowNext", "1")])], []),
]

# The levels' own tutorials by level number (the game looks for "Level" + number). The first
# days of acts 2 to 4 need none: their new dancers have their own card, and the club works as
# the studio did.
LEVEL_TUTORIALS = {1: LEVEL1_TUTORIAL, 2: LEVEL2_TUTORIAL}

# ---- texts

# Texts that ask the player for a click, with what is to be clicked: "Any" (anywhere),
# "Client", "Location" or "Control". A hint showing one must end on that click.
CLICK_TEXTS = {
    "Tutorial_L1_Welcome": "Any",
    "Tutorial_L1_Pay": "Client",
    "Tutorial_L1_Hearts": "Any",
    "Tutorial_L1_Goal": "Any",
    "Tutorial_Up_WaterBar2": "Any",
    "Tutorial_Up_WaterBar3": "Any",
    "Tutorial_Up_TowelShelf2": "Any",
    "Tutorial_Up_TowelShelf3": "Any",
    "Tutorial_Up_Hero2": "Any",
    "Tutorial_Up_Hero3": "Any",
    "Tutorial_Up_DancePad": "Any",
    "Tutorial_Up_BarRefill": "Any",
    "Tutorial_Up_TryShelf": "Location",
    "Tutorial_Up_TryRun": "Location",
    "Tutorial_Up_Done": "Any",
    "Tutorial_L2_Welcome": "Any",
    "Tutorial_L2_Towel": "Location",
    "Tutorial_L2_Give": "Client",
    "Tutorial_L2_Go": "Any",
}

DICTIONARY = [
    ("Loading_Text", "Getting the studio ready…"),
    ("Game_Level", "Level"),
    ("Game_Money", "Money"),
    ("Game_Goal", "Bronze goal"),
    ("Game_GoalExpert", "Silver goal"),
    ("Game_GoalMaster", "Gold goal"),
    ("Game_Menu", "Menu"),
    ("Game_SkipTutorial", "Skip tutorial"),
    ("Game_Closed", "Closed"),
    # The floating money of a colour match reads "%Color% x2".
    ("Color", "Colours"),
    ("Game_GoalReached", "Bronze medal!"),
    ("Game_ExpertReached", "Silver medal!"),
    ("Game_MasterReached", "Gold medal!"),
    ("Briefing_Goals", "Earn before closing time:"),
    ("Briefing_Bronze", "Bronze"),
    ("Briefing_Silver", "Silver"),
    ("Briefing_Gold", "Gold"),
    ("Briefing_Start", "Let’s dance!"),
    ("Briefing1.1", "Opening night at the Rooftop Studio! Velna has polished the floor and "
                    "lit the lamps. Welcome the first dancers and send them home happy."),
    ("Briefing1.2", "Word has spread: joggers are dropping in after their evening run. "
                    "They dance hard and are always thirsty."),
    ("Briefing1.3", "A full house tonight: both pads will be busy. Send each dancer to a pad "
                    "that shows her colour, and keep the water and towels coming."),
    ("NewClient_Title", "A new dancer!"),
    ("NewClient_Features", "Likes:"),
    ("NewClient_Impatient", "Patience: short"),
    ("NewClient_Moderate", "Patience: fair"),
    ("NewClient_Patient", "Patience: long"),
    ("NewClient_Ok", "Got it"),
    ("Newbie", "Newbie"),
    ("Newbie_D", "Her very first time on a dance floor: a little nervous, but keen to learn."),
    ("Newbie_F", "A dance on a pad of her colour, sometimes a towel afterwards."),
    ("Jogger", "Jogger"),
    ("Jogger_D", "Runs here, dances, runs home again. Never without his trainers."),
    ("Jogger_F", "A dance and a glass of water; a towel when he is hot."),
    ("StreetDancer", "Pavement Star"),
    ("StreetDancer_D", "He learned his moves on the pavement. Whoever dances on the pad beside "
                       "him keeps up with his pace and is done sooner."),
    ("StreetDancer_F", "A dance, then a drink or a towel."),
    ("Chatter", "Chatterbox"),
    ("Chatter_D", "Leave her waiting and she starts to talk: the dancer beside her loses "
                  "patience fast while she does."),
    ("Chatter_F", "A dance and a chat; water when her throat is dry."),
    ("HipHop", "Groove Giver"),
    ("HipHop_D", "Generous with his good mood: he hands a heart to whoever dances on the pad "
                 "beside him."),
    ("HipHop_F", "A dance with company on the next pad."),
    ("Tecktonik", "Electro Dancer"),
    ("Tecktonik_D", "Her neon moves lift the dancer beside her, who gets a sixth heart. She has "
                    "little patience herself."),
    ("Tecktonik_F", "A quick dance, then a towel."),
    ("Cwalk", "Shuffle Walker"),
    ("Cwalk_D", "Talk goes right past him: a chatterbox on the next pad cannot wear down his "
                "patience."),
    ("Cwalk_F", "A long dance and a cool drink."),
    ("Trendsetter", "Trendsetter"),
    ("Trendsetter_D", "She sets the style: beside her, nobody’s special moves work, not even a "
                      "chatterbox’s talk. Impatient, too."),
    ("Trendsetter_F", "A dance where everyone can see her, then water."),
    ("Tutorial_L1_Welcome", "Hello, I’m Velna! Tonight my studio opens its doors. "
                            "Let me show you how we keep dancers happy. Click to go on."),
    # Carrying is told for both ways the player may carry (Options, "Drag by clicking").
    # A pad wears the colour of its last dancer (at first its own); the same colour again pays.
    ("Tutorial_L1_FirstClient", "Our first dancer! Click her, then click the pad in her colour. "
                                "(“Drag by clicking” off? Drag her there.)"),
    ("Tutorial_L1_StartDance", "Now click the pad: I’ll hurry over, and the dance goes faster "
                               "with me. The pad takes her colour: the same colour next pays a "
                               "bonus."),
    ("Tutorial_L1_Pay", "When her dance is over she waits to pay. Click her and I’ll take "
                        "the money."),
    ("Tutorial_L1_Hearts", "The hearts over a dancer show her mood. They fade while she waits, "
                           "so serve everyone quickly! Click to go on."),
    ("Tutorial_L1_Goal", "A dancer who wants a towel after her dance goes to the towel shelf, "
                         "the way you took her to the pad. Reach the goal up here by closing "
                         "time to win a medal! Click to start."),
    ("Tutorial_Up_WaterBar2", "Our new Cool Water Bar holds more bottles and fills up again "
                              "sooner. Thirsty dancers won’t wait long! Click to go on."),
    ("Tutorial_Up_WaterBar3", "The Juice Bar is in! It holds the most bottles of all and "
                              "is full again in no time. Click to go on."),
    ("Tutorial_Up_TowelShelf2", "Look, a Towel Rack! It holds more towels and fills "
                                "itself sooner. Click to go on."),
    ("Tutorial_Up_TowelShelf3", "Our Towel Cabinet has fresh towels for everyone, and it "
                                "refills in a blink. Click to go on."),
    ("Tutorial_Up_Hero2", "New trainers! In these light shoes I cross the club much faster. "
                          "Click to go on."),
    ("Tutorial_Up_Hero3", "Pro trainers, my fastest shoes ever: nobody waits for me now! "
                          "Click to go on."),
    ("Tutorial_Up_DancePad", "A brand-new dance pad! Now one more dancer can dance at the "
                             "same time. Click to go on."),
    # A click sends the heroine to refill a bar that has run dry; dancers still help themselves.
    ("Tutorial_Up_BarRefill", "When the bar runs dry, click it and I’ll refill it, quicker than "
                              "ever. Now the day starts again: click when you’re ready."),
    ("Tutorial_Up_TryShelf", "Try it: click the shelf and I’ll grab a towel."),
    ("Tutorial_Up_TryRun", "Try them: click the towel shelf and watch me run!"),
    ("Tutorial_Up_TryPad", "Here comes a dancer. Click her, then click the new pad (or drag "
                           "her there) and let her dance!"),
    ("Tutorial_Up_Done", "Lovely! Now the day starts again from the beginning. Click when "
                         "you’re ready."),
    ("Tutorial_L2_Welcome", "Joggers drop in tonight! They dance hard and get thirsty, and some "
                            "dancers want a towel while they dance. Click to go on."),
    ("Tutorial_L2_FirstClient", "Here comes a jogger. His shirt is red: take him to the pad "
                                "that shows red, as you took the dancers yesterday."),
    ("Tutorial_L2_Towel", "He’s asking for a towel while he dances! Click the towel shelf and "
                          "I’ll grab one."),
    ("Tutorial_L2_Give", "Now click him and I’ll hand it over."),
    ("Tutorial_L2_Water", "Danced out, he’s thirsty: take him to the water bar, as you took "
                          "him to the pad, and he’ll help himself. A towel after a dance: the "
                          "shelf, the same way."),
    ("Tutorial_L2_Go", "Watch the bubbles over the dancers and bring what they ask for. "
                       "Click to start."),
]
