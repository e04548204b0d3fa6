# -*- coding: utf-8 -*-
"""The level result, the awards, the first comic, the credits and the help: layouts in the
1024 x 768 design area (top-left corners), the award emblems, the comic's pages and every text
these screens show, by dictionary key."""

DESIGN_SIZE = (1024, 768)

# ---- level result

RESULT_PANEL = (152, 56, 720, 656)
# The medal states the result plays, by stars: 0 lost, 1 to 3 won.
MEDAL_STATES = ["Looser", "Goal", "Expert", "Master"]
# The big star of each medal state (none for a lost level), its atlas entry in the kit.
MEDAL_STARS = {"Goal": "UI_BronzeStar", "Expert": "UI_SilverStar", "Master": "UI_GoldStar"}
STAR_POS = (560, 84)
STAR_SCALE = 2.0
GREETING = (40, 86, 560, 40)
MEDAL_TEXT = (40, 132, 400, 36)
# Rows of the result: label key, value node, kind, display mode, when it starts (ms).
# "counter" rows count up; "text" rows are filled once.
RESULT_ROWS = [
    ("LevelCompleted_Time", "SolveTimeText", "counter", 2, 200),
    ("LevelCompleted_Money", "MoneyText", "counter", 1, 400),
    ("LevelCompleted_Hearts", "HeartsText", "text", None, 0),
    ("LevelCompleted_Served", "ServedText", "counter", 0, 600),
    ("LevelCompleted_Lost", "LostText", "counter", 0, 700),
    ("LevelCompleted_MoneyClients", "MoneyClientsText", "counter", 1, 900),
    ("LevelCompleted_MoneyColors", "MoneyColorsText", "counter", 1, 1000),
    ("LevelCompleted_MoneyChain", "MoneyChainText", "text", None, 0),
    ("LevelCompleted_MoneySwap", "MoneySwapText", "text", None, 0),
    ("LevelCompleted_MoneyLost", "MoneyLostText", "counter", 1, 1100),
]
ROWS_TOP = 196
ROW_STEP = 34
LABEL_X, LABEL_W = 56, 340
VALUE_X, VALUE_W = 420, 220
COUNTING_MS = 900
RESULT_BUTTONS = [
    # name, template, text key, x in the panel
    ("MapButton", "Button_BlueM", "LevelCompleted_ToMap", 0),
    ("RestartButton", "Button_OrangeM", "LevelCompleted_Restart", 1),
    ("NextButton", "Button_GreenM", "LevelCompleted_Next", 2),
]
RESULT_BUTTONS_Y = 572
# Shown only when the level was won.
WON_ONLY_BUTTONS = ("NextButton",)

# ---- awards

AWARD_COUNT = 17
AWARD_SIZE = 96
# Colours of each emblem's disc and the picture drawn on it.
AWARDS = [
    # disc, ring, symbol, pips (a count of small dots under the symbol)
    ("F2C14E", "B8860B", "crown", 0),  # 1 the whole game
    ("E8467C", "9E2450", "star", 3),  # 2 thirty master levels
    ("3E7BD6", "24508F", "star", 2),  # 3 thirty expert levels
    ("8E5BD6", "5A3590", "chain", 3),  # 4 chain of eight
    ("8E5BD6", "5A3590", "chain", 2),  # 5 chain of six
    ("8E5BD6", "5A3590", "chain", 1),  # 6 chain of five
    ("3FAE5A", "2A7A3E", "drops", 3),  # 7 nine colour matches
    ("3FAE5A", "2A7A3E", "drops", 2),  # 8 seven colour matches
    ("3FAE5A", "2A7A3E", "drops", 1),  # 9 five colour matches
    ("F08A2C", "A85A14", "coin", 1),  # 10 money of 10,000
    ("F08A2C", "A85A14", "coin", 2),  # 11 money of 12,500
    ("F08A2C", "A85A14", "coin", 3),  # 12 money of 15,000
    ("E8354F", "9A1E30", "pad", 0),  # 13 the super dance pad
    ("3FA7D6", "22708F", "bag", 0),  # 14 thirty orders
    ("F7C873", "B58A3A", "heart", 0),  # 15 no client lost
    ("5BC8B0", "2F8574", "swap", 0),  # 16 swaps
    ("9BC53D", "5E7D1E", "leaf", 0),  # 17 nothing recycled
]
OFF_DISC, OFF_RING, OFF_SYMBOL = "9A9AA8", "5C5C6A", "C9C9D1"

AWARDS_PANEL = (112, 48, 800, 672)
# The award grid inside the panel: six a row.
AWARD_GRID = (64, 104, 6, 116, 112)
HINT_SIZE = (320, 96)
AWARDS_BACK = (296, 580)

NEW_AWARD_PANEL = (272, 164, 480, 440)

# ---- comic 1: four panels of one strip, each appearing in turn with its texts

COMIC_PANEL_SIZE = (464, 312)
COMIC_PANELS = [(36, 40), (524, 40), (36, 380), (524, 380)]
# Text parts by page: kind, key, position in the panel, width.
COMIC_PAGES = [
    ("Street", [("TextBgShowAtStart", "Comic1_Page1_Caption", (16, 12), 300),
                ("TextBg", "Comic1_Page1_Velna", (150, 200), 300)]),
    ("Loft", [("TextBgNoWait", "Comic1_Page2_Caption", (16, 12), 300),
              ("TextBg", "Comic1_Page2_Velna", (130, 210), 320)]),
    ("Build", [("TextBgNoDisappear", "Comic1_Page3_Caption", (16, 12), 320),
               ("TextBg", "Comic1_Page3_Velna", (150, 220), 300)]),
    ("Opening", [("TextBgShowAtStart", "Comic1_Page4_Caption", (16, 12), 300),
                 ("TextBg", "Comic1_Page4_Velna", (160, 200), 290),
                 ("TextBg", "Comic1_Page4_End", (16, 200), 300)]),
]
COMIC_BUTTONS = [("ReplayButton", "Button_BlueM", "Comic_Replay", (560, 700)),
                 ("NextButton", "Button_GreenM", "Comic_Next", (792, 700))]

# ---- credits and help

CREDITS_PANEL = (192, 64, 640, 640)
CREDITS_LINES = ["Credits_Team", "Credits_Design", "Credits_Code", "Credits_Art", "Credits_Sound",
                 "Credits_Tools", "Credits_Fonts", "Credits_Thanks"]
# Lines that wrap on the panel.
CREDITS_LONG_LINES = ["Credits_Tools", "Credits_Fonts"]
HELP_PANEL = (152, 56, 720, 656)
HELP_PAGES = [("Help_Tab1", "Help_Page1"), ("Help_Tab2", "Help_Page2"),
              ("Help_Tab3", "Help_Page3"), ("Help_Tab4", "Help_Page4")]

DICTIONARY = [
    # Level result
    ("LevelCompleted_Title", "Closing time"),
    ("LevelCompleted_Greeting1", "Well danced!"),
    ("LevelCompleted_Greeting2", "What a day at the club!"),
    ("LevelCompleted_Greeting3", "The dancers loved it!"),
    ("LevelCompleted_Greeting4", "Velna is proud of you!"),
    ("LevelCompleted_Greeting5", "Another great day!"),
    ("LevelCompleted_Fail1", "Not quite there this time."),
    ("LevelCompleted_Fail2", "The club needs one more try."),
    ("LevelCompleted_Looser", "Goal missed"),
    ("LevelCompleted_Goal", "Goal reached: bronze"),
    ("LevelCompleted_Expert", "Expert: silver"),
    ("LevelCompleted_Master", "Master: gold"),
    ("LevelCompleted_Time", "Time of the day"),
    ("LevelCompleted_Money", "Money earned"),
    ("LevelCompleted_Hearts", "Hearts won"),
    ("LevelCompleted_Served", "Clients served"),
    ("LevelCompleted_Lost", "Clients lost"),
    ("LevelCompleted_MoneyClients", "From clients and boosts"),
    ("LevelCompleted_MoneyColors", "From chains, colours and swaps"),
    ("LevelCompleted_MoneyChain", "  of which chains"),
    ("LevelCompleted_MoneySwap", "  of which swaps"),
    ("LevelCompleted_MoneyLost", "Recycling cost"),
    ("LevelCompleted_ToMap", "Map"),
    ("LevelCompleted_Restart", "Replay"),
    ("LevelCompleted_Next", "Next"),
    # Awards
    ("Awards_Title", "Awards"),
    ("Awards_Hint", "Point at an award to read about it."),
    ("NewAward_Title", "New award!"),
    ("AwardBefore_1", "Finish the last level of the game."),
    ("AwardAfter_1", "Queen of the Clubs: you finished every level!"),
    ("AwardBefore_2", "Win 30 levels with a gold medal."),
    ("AwardAfter_2", "Golden Feet: 30 levels won with gold."),
    ("AwardBefore_3", "Win 30 levels with a silver medal."),
    ("AwardAfter_3", "Silver Steps: 30 levels won with silver."),
    ("AwardBefore_4", "Make a dance chain of 8 in one level."),
    ("AwardAfter_4", "Conga Master: a chain of 8!"),
    ("AwardBefore_5", "Make a dance chain of 6 in one level."),
    ("AwardAfter_5", "Chain Leader: a chain of 6!"),
    ("AwardBefore_6", "Make a dance chain of 5 in one level."),
    ("AwardAfter_6", "First Chain: a chain of 5!"),
    ("AwardBefore_7", "Match 9 colours in one level."),
    ("AwardAfter_7", "Rainbow Floor: 9 colour matches!"),
    ("AwardBefore_8", "Match 7 colours in one level."),
    ("AwardAfter_8", "Colour Coach: 7 colour matches!"),
    ("AwardBefore_9", "Match 5 colours in one level."),
    ("AwardAfter_9", "Good Eye: 5 colour matches!"),
    ("AwardBefore_10", "Earn $10,000 in one level."),
    ("AwardAfter_10", "Busy Club: $10,000 in one day."),
    ("AwardBefore_11", "Earn $12,500 in one level."),
    ("AwardAfter_11", "Packed House: $12,500 in one day."),
    ("AwardBefore_12", "Earn $15,000 in one level."),
    ("AwardAfter_12", "Club of the Year: $15,000 in one day."),
    ("AwardBefore_13", "Use the super dance pad 20 times."),
    ("AwardAfter_13", "Super Stomper: 20 super dances."),
    ("AwardBefore_14", "Complete 30 orders."),
    ("AwardAfter_14", "Quick Hands: 30 orders done."),
    ("AwardBefore_15", "Win 10 levels without losing a client."),
    ("AwardAfter_15", "Nobody Left Behind: 10 perfect days."),
    ("AwardBefore_16", "Earn 15 swap bonuses."),
    ("AwardAfter_16", "Smooth Mover: 15 swap bonuses."),
    ("AwardBefore_17", "Win 5 levels in a row without recycling."),
    ("AwardAfter_17", "Green Club: 5 days without waste."),
    # Comic 1
    ("Comic1_Page1_Caption", "Seaside city, early spring."),
    ("Comic1_Page1_Velna", "An empty loft above the bakery… it’s perfect!"),
    ("Comic1_Page2_Caption", "One week of dust later…"),
    ("Comic1_Page2_Velna", "Floors scrubbed, walls painted. Now the fun part!"),
    ("Comic1_Page3_Caption", "Pads, a water bar, fresh towels."),
    ("Comic1_Page3_Velna", "Every dancer deserves a bit of comfort."),
    ("Comic1_Page4_Caption", "Opening night."),
    ("Comic1_Page4_Velna", "Welcome to my club! Let’s dance!"),
    ("Comic1_Page4_End", "Keep every guest happy, and the club will grow."),
    ("Comic_Replay", "Replay"),
    ("Comic_Next", "Continue"),
    # Credits
    ("Credits_Title", "Credits"),
    ("Credits_Team", "Made by the Tessaquin team"),
    ("Credits_Design", "Game design: Tessaquin"),
    ("Credits_Code", "Programming: Tessaquin, on the YVO engine"),
    ("Credits_Art", "Art, drawn by our own code: Tessaquin"),
    ("Credits_Sound", "Music and sounds, synthesised by our own code"),
    ("Credits_Tools", "Built with GCC, CMake, SDL2, OpenGL, OpenAL Soft, Python, Cairo, NumPy, SoX and Vorbis"),
    ("Credits_Fonts", "Fonts: DejaVu, Liberation and Comic Neue, under their free licences"),
    ("Credits_Thanks", "Thank you for playing!"),
    # Help
    ("Help_Title", "How to play"),
    ("Help_Tab1", "Clients"),
    ("Help_Tab2", "Serving"),
    ("Help_Tab3", "Bonuses"),
    ("Help_Tab4", "Goals"),
    ("Help_Page1", "Clients arrive in waves and wait in the queue. Drag a client to a free dance pad. "
                   "The hearts above a client show their patience: serve them before the hearts run out."),
    ("Help_Page2", "While dancing, clients ask for water, a towel or a snack. Click the item's place: "
                   "Velna walks there, fetches it and brings it over. Click the client to hand it over, "
                   "then take the money at the checkout."),
    ("Help_Page3", "Serve clients one after another at the same place to build a chain. Put a client "
                   "on a pad of their own colour for a colour match. Swapping two clients also pays a bonus."),
    ("Help_Page4", "Every level has a money goal for the day. Reach it for a bronze medal, earn more for "
                   "silver and gold. Spend your earnings in the shop to grow the club."),
    ("Help_Prev", "Previous"),
    ("Help_Next", "Next"),
]
