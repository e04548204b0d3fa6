# -*- coding: utf-8 -*-
"""The four comics: each one's pages as panels of its strip, the drawing of every page and the
text parts that appear on it, and the texts of comics 2 to 4 by dictionary key. Comic 1 opens
the game; comics 2 to 4 tell the move to the next act's club."""

from tables import results as R

# A strip's panels in the 1024 x 768 design area: (left, top, width, height).
SMALL_LEFT, SMALL_RIGHT = (36, 40, 464, 312), (524, 40, 464, 312)
WIDE_TOP, WIDE_BOTTOM = (36, 40, 952, 312), (36, 380, 952, 312)

# Per comic, its pages: (drawing, panel, parts); a part is (kind, key, position in the panel,
# width). Texts of one page never overlap, so the finished strip can show them all at once.
COMICS = [
    [(kind, R.COMIC_PANELS[i] + R.COMIC_PANEL_SIZE, parts)
     for i, (kind, parts) in enumerate(R.COMIC_PAGES)],
    [
        ("FullStudio", SMALL_LEFT,
         [("TextBgShowAtStart", "Comic2_Page1_Caption", (16, 12), 300),
          ("TextBg", "Comic2_Page1_Velna", (150, 216), 300)]),
        ("HarbourShed", SMALL_RIGHT,
         [("TextBgNoWait", "Comic2_Page2_Caption", (16, 12), 320),
          ("TextBg", "Comic2_Page2_Velna", (16, 216), 270)]),
        ("Coach", WIDE_BOTTOM,
         [("TextBgNoDisappear", "Comic2_Page3_Caption", (16, 12), 340),
          ("TextBg", "Comic2_Page3_Brann", (370, 12), 280),
          ("TextBg", "Comic2_Page3_Velna", (664, 12), 272)]),
    ],
    [
        ("Invitation", SMALL_LEFT,
         [("TextBgShowAtStart", "Comic3_Page1_Caption", (16, 12), 320),
          ("TextBg", "Comic3_Page1_Velna", (16, 216), 250)]),
        ("VelvetHall", SMALL_RIGHT,
         [("TextBgNoWait", "Comic3_Page2_Caption", (16, 12), 280),
          ("TextBg", "Comic3_Page2_Velna", (150, 216), 300)]),
        ("Masseur", WIDE_BOTTOM,
         [("TextBgNoDisappear", "Comic3_Page3_Caption", (16, 12), 340),
          ("TextBg", "Comic3_Page3_Ilo", (370, 12), 280),
          ("TextBg", "Comic3_Page3_Velna", (664, 12), 272)]),
    ],
    [
        ("Summer", WIDE_TOP,
         [("TextBgShowAtStart", "Comic4_Page1_Caption", (16, 12), 320),
          ("TextBg", "Comic4_Page1_Velna", (250, 190), 300)]),
        ("Pier", WIDE_BOTTOM,
         [("TextBgNoWait", "Comic4_Page2_Caption", (16, 12), 340),
          ("TextBgNoDisappear", "Comic4_Page2_Velna", (470, 12), 320),
          ("TextBg", "Comic4_Page2_End", (300, 218), 352)]),
    ],
]

DICTIONARY = [
    ("Comic2_Page1_Caption", "The rooftop studio, every night."),
    ("Comic2_Page1_Velna", "Full again! We need a bigger floor."),
    ("Comic2_Page2_Caption", "An old boat shed by the harbour."),
    ("Comic2_Page2_Velna", "Steel walls and sea air. I love it!"),
    ("Comic2_Page3_Caption", "The Harbour Gym opens its doors."),
    ("Comic2_Page3_Brann", "I’m Brann. Ready to ride? Pedal!"),
    ("Comic2_Page3_Velna", "Bikes and dancing, side by side!"),
    ("Comic3_Page1_Caption", "Late one night, a golden letter…"),
    ("Comic3_Page1_Velna", "The Velvet Hall wants me?"),
    ("Comic3_Page2_Caption", "The old Velvet Hall, dark for years."),
    ("Comic3_Page2_Velna", "A mirror ball! Let’s make it shine."),
    ("Comic3_Page3_Caption", "Ilo brings calm hands and warm towels."),
    ("Comic3_Page3_Ilo", "Rested dancers dance twice as well."),
    ("Comic3_Page3_Velna", "Welcome to the team, Ilo!"),
    ("Comic4_Page1_Caption", "A hot summer evening in the hall."),
    ("Comic4_Page1_Velna", "Too warm to dance inside. To the beach, everyone!"),
    ("Comic4_Page2_Caption", "Sunset Pier: waves, palms, cold drinks."),
    ("Comic4_Page2_Velna", "Our last club, and our best party yet!"),
    ("Comic4_Page2_End", "Keep them dancing until the sun goes down."),
]
