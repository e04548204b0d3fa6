"""The start-up screens: the logo cards in the order they show, the intro's bar and the
main menu's placeholder frame. Colours are "RRGGBB"."""

# (file, milliseconds shown, skippable, panel colour, centre colour); the kit draws the cards.
LOGO_CARDS = [
    ("logos/Card1.png", 2000, True, "1F3A5F", "3FA7D6"),
    ("logos/Card2.png", 1500, False, "5F2A1F", "F29E4C"),
]

# Cards are drawn at this size, centred in the 1024 x 768 design area.
CARD_SIZE = (512, 384)
DESIGN_SIZE = (1024, 768)

# How long a card fades in or out.
SWAP_MS = 400

# The intro's bar: position of its top-left corner, size, back and fill colours.
BAR_POS = (312, 560)
BAR_SIZE = (400, 16)
BAR_BACK = "24303C"
BAR_FILL = "F2C14E"
