"""Layout of the menu scenes in the 1024 x 768 design area: positions are top-left corners."""

DESIGN_SIZE = (1024, 768)

# The main menu's panel and its buttons, top to bottom, with their dictionary keys.
MENU_PANEL = (604, 150, 360, 560)
MENU_BUTTONS = [
    # name, template, text key
    ("NewGameButton", "Button_GreenL", "MainMenu_NewGame"),
    ("ChangePlayerButton", "Button_BlueM", "MainMenu_ChangePlayer"),
    ("OptionsButton", "Button_BlueM", "MainMenu_Options"),
    ("AwardsButton", "Button_BlueM", "MainMenu_Awards"),
    ("CreditsButton", "Button_BlueM", "MainMenu_Credits"),
    ("QuitButton", "Button_OrangeM", "MainMenu_Quit"),
]
MENU_FIRST_BUTTON_Y = 120
MENU_BUTTON_STEP = 70
WELCOME = (24, 24, 312, 56)
DIFFICULTY_ICON = (316, 30)

VELNA_POS = (120, 200)
CREDITS_CLIP = (96, 120, 480, 480)
CREDITS_TIP = (96, 616, 480, 40)
# Idle and greeting animations of the heroine: state -> (property, frames).
VELNA_STATES = {
    "FirstHello1": ("Rotation", [(0, "0;0;0", -1), (200, "0;0;-4", 0), (200, "0;0;4", 0), (200, "0;0;0", 0)]),
    "Blink": ("Scale", [(0, "1;1;1", -1), (90, "1;0.98;1", 0), (90, "1;1;1", 0)]),
    "Blink1": ("Scale", [(0, "1;1;1", -1), (90, "1;0.98;1", 0), (90, "1;1;1", 0), (120, "1;1;1", 0),
                         (90, "1;0.98;1", 0), (90, "1;1;1", 0)]),
    "Boring1": ("Rotation", [(0, "0;0;0", -1), (500, "0;0;-2", 0), (500, "0;0;0", 0)]),
    "Boring2": ("Position", [(0, "120;200;1", -1), (400, "120;194;1", 0), (400, "120;200;1", 0)]),
    "Smile": ("Scale", [(0, "1;1;1", -1), (200, "1.03;1.03;1", 0), (300, "1;1;1", 0)]),
}
CREDITS_SCROLL_MS = 30000

# Templates of the UI scene manager's collection: name -> (look, size).
BUTTON_TEMPLATES = {
    "Button_GreenL": ("Green", "L"), "Button_GreenM": ("Green", "M"), "Button_GreenS": ("Green", "S"),
    "Button_BlueL": ("Blue", "L"), "Button_BlueM": ("Blue", "M"), "Button_BlueS": ("Blue", "S"),
    "Button_OrangeM": ("Orange", "M"), "Button_OrangeS": ("Orange", "S"),
    "Button_PinkM": ("Pink", "M"), "Button_PinkS": ("Pink", "S"),
}
BUTTON_SIZES = {"S": (128, 44), "M": (208, 56), "L": (288, 68)}

# The intro: the title over the backdrop, above the loading bar.
INTRO_TITLE = (212, 180, 600, 80)
INTRO_DIM = "FF808090"
