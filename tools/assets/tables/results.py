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
    ("E8467C", "9E2450", "star", 3),  # 2 thirty gold medals
    ("3E7BD6", "24508F", "star", 2),  # 3 thirty silver medals
    ("8E5BD6", "5A3590", "chain", 3),  # 4 a chain of eight
    ("8E5BD6", "5A3590", "chain", 2),  # 5 chain of six
    ("8E5BD6", "5A3590", "chain", 1),  # 6 chain of five
    ("3FAE5A", "2A7A3E", "drops", 3),  # 7 a colour bonus of x9
    ("3FAE5A", "2A7A3E", "drops", 2),  # 8 a colour bonus of x7
    ("3FAE5A", "2A7A3E", "drops", 1),  # 9 a colour bonus of x5
    ("F08A2C", "A85A14", "coin", 1),  # 10 money of 10,000
    ("F08A2C", "A85A14", "coin", 2),  # 11 money of 12,500
    ("F08A2C", "A85A14", "coin", 3),  # 12 money of 15,000
    ("E8354F", "9A1E30", "pad", 0),  # 13 twenty super dances with three arrows right
    ("3FA7D6", "22708F", "heart", 3),  # 14 thirty wishes granted at five hearts
    ("F7C873", "B58A3A", "heart", 0),  # 15 ten days without a dancer lost
    ("5BC8B0", "2F8574", "swap", 0),  # 16 swaps
    ("9BC53D", "5E7D1E", "leaf", 0),  # 17 five days in a row with nothing in the bin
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

CREDITS_PANEL = (152, 24, 720, 720)
# Each line: dictionary key, whether it is a heading, how many lines it wraps to on the panel.
CREDITS_LINES = [("Credits_Team", True, 1), ("Credits_Design", False, 1), ("Credits_Art", False, 1),
                 ("Credits_Sound", False, 1), ("Credits_Tools", False, 2),
                 ("Credits_FontsTitle", True, 1), ("Credits_Fonts", False, 1),
                 ("Credits_FontText", False, 2), ("Credits_FontTitles", False, 2),
                 ("Credits_FontComic", False, 2), ("Credits_Licences", False, 2),
                 ("Credits_Thanks", True, 1)]
CREDITS_LINE_HEIGHT = 24
CREDITS_GAP = 10
# The help: ten pages, each a picture beside its text, picked by two rows of tab buttons.
HELP_PANEL = (92, 40, 840, 688)
HELP_TABS_PER_ROW = 5
HELP_PICTURE = 256
HELP_PAGES = [("Help_Tab%d" % n, "Help_Page%d" % n) for n in range(1, 11)]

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
    ("AwardBefore_1", "Win the last day of the game."),
    ("AwardAfter_1", "Queen of the Clubs: you won the last day of the game!"),
    ("AwardBefore_2", "Win a gold medal 30 times."),
    ("AwardAfter_2", "Golden Feet: 30 gold medals won."),
    ("AwardBefore_3", "Win a silver medal 30 times."),
    ("AwardAfter_3", "Silver Steps: 30 silver medals won."),
    ("AwardBefore_4", "Build a chain of 8: the same service 8 times in a row."),
    ("AwardAfter_4", "Conga Master: a chain of 8!"),
    ("AwardBefore_5", "Build a chain of 6: the same service 6 times in a row."),
    ("AwardAfter_5", "Chain Leader: a chain of 6!"),
    ("AwardBefore_6", "Build a chain of 5: the same service 5 times in a row."),
    ("AwardAfter_6", "First Chain: a chain of 5!"),
    ("AwardBefore_7", "Reach a colour bonus of x9 on one place."),
    ("AwardAfter_7", "Rainbow Floor: a colour bonus of x9!"),
    ("AwardBefore_8", "Reach a colour bonus of x7 on one place."),
    ("AwardAfter_8", "Colour Coach: a colour bonus of x7!"),
    ("AwardBefore_9", "Reach a colour bonus of x5 on one place."),
    ("AwardAfter_9", "Good Eye: a colour bonus of x5!"),
    ("AwardBefore_10", "Earn $10,000 in one day."),
    ("AwardAfter_10", "Busy Club: $10,000 in one day."),
    ("AwardBefore_11", "Earn $12,500 in one day."),
    ("AwardAfter_11", "Packed House: $12,500 in one day."),
    ("AwardBefore_12", "Earn $15,000 in one day."),
    ("AwardAfter_12", "Club of the Year: $15,000 in one day."),
    ("AwardBefore_13", "Hit three arrows right in a super dance, 20 times."),
    ("AwardAfter_13", "Super Stomper: 20 super dances with three arrows right."),
    ("AwardBefore_14", "Grant 30 wishes while the dancer still has all five hearts."),
    ("AwardAfter_14", "Full Hearts: 30 wishes granted at five hearts."),
    ("AwardBefore_15", "Win 10 days without losing a dancer."),
    ("AwardAfter_15", "Nobody Left Behind: 10 perfect days."),
    ("AwardBefore_16", "Earn 15 swap bonuses: swap two waiting dancers' places."),
    ("AwardAfter_16", "Smooth Mover: 15 swap bonuses."),
    ("AwardBefore_17", "Win 5 days in a row without throwing anything in the bin."),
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
    ("Credits_Team", "Made by the Plimova team"),
    ("Credits_Design", "Game design, story, levels and programming: the Plimova team"),
    ("Credits_Art", "Art and animation, drawn by our own code"),
    ("Credits_Sound", "Music and sounds, synthesised by our own code"),
    ("Credits_Tools", "Built on our own YVO engine with GCC, CMake, SDL2, OpenGL, OpenAL Soft, "
                      "Python, Cairo, NumPy, SoX and Vorbis"),
    ("Credits_FontsTitle", "Fonts"),
    ("Credits_Fonts", "Our fonts are drawn from free fonts packaged by Debian:"),
    ("Credits_FontText", "Texts, buttons and the debug overlay: DejaVu Sans, Sans Bold and Sans "
                         "Mono (fonts-dejavu-core), under the Bitstream Vera Fonts licence"),
    ("Credits_FontTitles", "Titles and numbers: Liberation Sans Bold (fonts-liberation2), "
                           "under the SIL Open Font License 1.1"),
    ("Credits_FontComic", "Comics: Comic Neue Bold (fonts-comic-neue), under the SIL Open Font "
                          "License 1.1"),
    ("Credits_Licences", "The full licence texts are in the “licences” folder that "
                         "comes with the game."),
    ("Credits_Thanks", "Thank you for playing!"),
    # Help
    ("Help_Title", "How to play"),
    ("Help_Tab1", "Clients"),
    ("Help_Tab2", "Wishes"),
    ("Help_Tab3", "Colours"),
    ("Help_Tab4", "Chains"),
    ("Help_Tab5", "The bin"),
    ("Help_Tab6", "Shop"),
    ("Help_Tab7", "Staff"),
    ("Help_Tab8", "Devices"),
    ("Help_Tab9", "Music"),
    ("Help_Tab10", "Medals"),
    ("Help_Page1", "Dancers come in and wait in the queue. Take one to a free dance pad: click "
                   "her, then click the pad (with “Drag by clicking” off in Options, drag her "
                   "there). While you hold her, the places she may go to light up. If none "
                   "does, the place she needs is taken or has run dry: let go, and she goes "
                   "back where she was.\n\n"
                   "A yellow arrow over a dancer: she waits at her place for Velna. Click the "
                   "place and Velna hurries over; a dance goes faster with her.\n\n"
                   "The hearts over a dancer show her mood. They fade while she waits, and a "
                   "dancer whose hearts run out leaves without paying. When her visit is over "
                   "she waits to pay: click her, and Velna takes the money. Happier dancers pay "
                   "more."),
    ("Help_Page2", "The bubble beside a dancer's head shows what she wants: a dance, water, a "
                   "towel, and in later clubs a bike ride, a massage, a drink or a sandwich. Small "
                   "bubbles on top of it are what she wants after that.\n\n"
                   "A white bubble: take her to the place it shows, as you took her to the pad. "
                   "Water or a towel after her dance: the water bar or the towel shelf, and she "
                   "helps herself.\n\n"
                   "An orange bubble with a red “!” asks for a towel while she dances: click the "
                   "towel shelf, then click her. It glows green while Velna holds the towel.\n\n"
                   "The bar and the shelf refill by themselves; click one that has run dry and "
                   "Velna refills it sooner."),
    # A pad takes the colour of each dancer put on it; a run of one colour on a pad pays.
    ("Help_Page3", "Every dancer wears a colour. A dance pad shows the colour of its last "
                   "dancer, and takes the colour of each new one.\n\n"
                   "A dancer put on a pad that already shows her colour pays a colour bonus and "
                   "gains a little mood. More dancers of that colour on that pad, one after "
                   "another, make it grow: x2, x3 and more. Another colour starts it again.\n\n"
                   "Two dancers waiting at two places can swap: take one to the other's place "
                   "when each wants the other's. A swap pays a bonus too."),
    ("Help_Page4", "Give the same kind of service several times in a row to build a chain: dance "
                   "after dance, or water and towels one after another.\n\n"
                   "Each link pays more than the one before: the chain's size times its bonus. "
                   "Any other service starts a new chain."),
    ("Help_Page5", "Velna carries what she fetches until a dancer needs it. If nobody wants it "
                   "any more, click the recycling bin and she throws it away.\n\n"
                   "Throwing things away costs a little money, so fetch only what the dancers "
                   "ask for."),
    ("Help_Page6", "Before many days the shop opens. Spend the money you have earned on the "
                   "club: more dance pads, fuller water bars and towel shelves, faster trainers "
                   "for Velna, helpers, machines, music and pretty things for the walls.\n\n"
                   "What you buy stays in the club, and a short lesson shows the new things the "
                   "first time."),
    ("Help_Page7", "Some places come with a worker. At the Harbour Gym, the fitness coach sets "
                   "up the exercise bikes; in the Velvet Hall, the masseur gives every "
                   "massage.\n\n"
                   "Hire them in the shop. Until then, Velna serves these places herself, and has "
                   "less time for the rest of the floor."),
    ("Help_Page8", "The super dance pad asks for arrows: click them in the order they light up, "
                   "in time, and the dancer pays more.\n\n"
                   "At the drinks machine a dancer picks a flavour and helps herself.\n\n"
                   "At the sandwich bar, pick a bread and a filling: the bar makes the sandwich "
                   "the dancer asks for."),
    ("Help_Page9", "Click the boombox: a heart flies to the most impatient dancer. It needs a "
                   "moment before it can play again.\n\n"
                   "Click the queue jukebox: its tune cheers up everyone waiting in the queue, "
                   "and music notes rise from it.\n\n"
                   "The better models in the shop are ready again sooner."),
    ("Help_Page10", "Every day has a money goal. Reach it before closing time for a bronze "
                    "medal; earn more for silver and gold. The map shows the best medal of "
                    "each day.\n\n"
                    "The clock at the top counts the day: the orange wedge is what is left of "
                    "it, and it runs faster once the last dancer is in. When the wedge is gone "
                    "the club closes: nobody new comes in, and the day ends when the last "
                    "dancer leaves.\n\n"
                    "Great play also wins awards: point at them in the awards list from the "
                    "main menu to see what each one asks for."),
    ("Help_Prev", "Previous"),
    ("Help_Next", "Next"),
]
