"""The UI kit drawn by code: its colours, the button looks and sizes, the pieces of the
"MainMenu" atlas, the cursor, the window icon and the logo cards. Colours are "RRGGBB"."""

OUTLINE = "2A2130"

# Button looks: face colour, the face the pointer brings, the pressed face.
BUTTON_LOOKS = {
    "Green": ("3FAE5A", "57C772", "2E8A45"),
    "Blue": ("3E7BD6", "5B95EA", "2E5FAA"),
    "Orange": ("F08A2C", "F7A24E", "C96E1E"),
    "Pink": ("E8467C", "F2679A", "BE335F"),
}
DISABLED_FACE = "8C8C99"
# "T", the help's tabs: four to a panel row, each with room for a word in the buttons' font.
BUTTON_SIZES = {"S": (128, 44), "M": (208, 56), "L": (288, 68), "T": (152, 44)}
# The control looks every button image has, in the names the controls play.
BUTTON_STATES = ["Normal", "NormalHover", "Pressed", "NormalDisable"]

# Panels: nine-grid images whose corners are this many pixels.
PANEL_SIZE = 96
PANEL_CORNER = 28
PANELS = {"UI_Panel": ("F6EBD9", "D9C5A6"), "UI_PanelDark": ("3A4160", "1E2233")}
# The face body text on panels stands on: the preview checks it.
PANEL_FACE = "F6EBD9"
BODY_TEXT = "2A2130"

CHECK_SIZE = 36
SLIDER = {"track": (320, 18), "knob": 34}
LIST_CELL = (360, 44)
LIST_CELL_FACES = {"UI_ListCell": "FFF8EC", "UI_ListCellHover": "FFE9C2", "UI_ListCellSelected": "F7C873"}
TAB = (160, 44)
PROGRESS = (300, 22)
PROGRESS_FILL = "F2C14E"
PROGRESS_BACK = "24303C"
CLOCK = 72
HEART = (26, 24)
HEART_RED = "E8354F"
STAR = 48
MEDALS = {"Bronze": ("CD7F32", "8A5220"), "Silver": ("C9D1DA", "7E8894"), "Gold": ("FFD23F", "B8860B")}

# The menu's backdrop and its heroine.
DESIGN_SIZE = (1024, 768)
MENU_SKY = ("2B1E4A", "E8467C")
MENU_SEA = "2C6E8F"
# The sky above this line is one colour, MENU_SKY[0].
MENU_FLAT_BAND = 140
VELNA_SIZE = (300, 520)

# The cursor: a 32 x 32 arrow whose tip is its hot spot.
CURSOR_SIZE = 32
CURSOR_HOT_SPOT = (3, 2)

ICON_SIZES = [16, 32, 48, 64, 128]

# Logo cards: the engine's and the game's.
CARD_SIZE = (512, 384)
# Each card's middle is a flat disc of its "core" colour, bright enough that a card still
# fading in is not taken for the card shown.
CARD_CORE_RADIUS = 58
ENGINE_CARD = {"back": "101B2E", "ring": "F2C14E", "core": "3FA7D6", "lettering": "F2F4FA"}
TITLE_CARD = {"back": "4A1F3D", "glow": "F7C98B", "core": "F29E4C", "lettering": "FFE27A"}
