"""Layout of the menu scenes in the 1024 x 768 design area: positions are top-left corners."""

DESIGN_SIZE = (1024, 768)

# The main menu's panel and its buttons, top to bottom, with their dictionary keys.
MENU_PANEL = (604, 150, 360, 560)
MENU_BUTTONS = [
    # name, template, text key
    ("NewGameButton", "Button_GreenL", "MainMenu_NewGame"),
    ("ChangePlayerButton", "Button_BlueL", "MainMenu_ChangePlayer"),
    ("OptionsButton", "Button_BlueL", "MainMenu_Options"),
    ("AwardsButton", "Button_BlueL", "MainMenu_Awards"),
    ("CreditsButton", "Button_BlueL", "MainMenu_Credits"),
    ("QuitButton", "Button_OrangeL", "MainMenu_Quit"),
]
MENU_FIRST_BUTTON_Y = 120
MENU_BUTTON_STEP = 70
WELCOME = (24, 24, 312, 56)
DIFFICULTY_ICON = (296, 24)

VELNA_POS = (120, 200)
# The final credits take the hidden panel's place, clear of the heroine; the tip's words lie
# on the sand, this far above the bottom of the screen.
CREDITS_CLIP = (584, 120, 400, 480)
CREDITS_TIP_MARGIN = 24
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
    "Button_OrangeL": ("Orange", "L"), "Button_OrangeM": ("Orange", "M"), "Button_OrangeS": ("Orange", "S"),
    "Button_PinkM": ("Pink", "M"), "Button_PinkS": ("Pink", "S"),
    "Button_BlueT": ("Blue", "T"),
    # The options' toggles: their template is their state.
    "Options_OnButton": ("Green", "S"), "Options_OffButton": ("Pink", "S"),
}
BUTTON_SIZES = {"S": (128, 44), "M": (208, 56), "L": (288, 68), "T": (152, 44)}

# The intro: the title over the backdrop, above the loading bar.
INTRO_TITLE = (212, 180, 600, 80)
INTRO_DIM = "FF808090"

# Dialog scenes: the panel every one of them stands on, centred.
DIALOG_PANEL = (232, 124, 560, 520)

# The player selection: the list and its buttons, inside the panel.
PLAYERS_LIST = (40, 90, 360, 352)
PLAYER_CELL = (360, 44)
PLAYER_BUTTONS = [
    # name, template, text key, position in the panel
    # Moved by the scene right under the last player, in the list's own column, so it never
    # meets the delete button beside the list.
    ("NewPlayerButton", "Button_GreenS", "SelectPlayer_New", (PLAYERS_LIST[0], PLAYERS_LIST[1])),
    # Level with the first player, the row it deletes when only one is listed.
    ("DeletePlayerButton", "Button_OrangeS", "SelectPlayer_Delete", (412, PLAYERS_LIST[1])),
    ("OkButton", "Button_GreenM", "OkBtn", (56, 448)),
    ("CancelButton", "Button_BlueM", "CancelBtn", (296, 448)),
]
NAME_EDIT = (80, 150, 400, 48)
NAME_MAX_LENGTH = 16
# Letters, figures and spaces.
NAME_INPUT_MASK = "A0S"
DIFFICULTY_BOXES = [
    # name, text key, position in the panel
    ("EasyButton", "SelectPlayer_Easy", (80, 240)),
    ("HardButton", "SelectPlayer_Hard", (300, 240)),
]
INPUT_BUTTONS = [
    ("OkButton", "Button_GreenM", "OkBtn", (56, 448)),
    ("CancelButton", "Button_BlueM", "CancelBtn", (296, 448)),
]

# The options: two sliders and four toggles under their labels.
OPTION_SLIDERS = [("SoundSlider", "Options_Sound", 100), ("MusicSlider", "Options_Music", 170)]
SLIDER_RANGE = (0, 100, 5)
OPTION_TOGGLES = [
    ("MuteButton", "Options_Mute", 240),
    ("FullscreenButton", "Options_Fullscreen", 290),
    ("CursorButton", "Options_Cursor", 340),
    ("DragViaClickButton", "Options_DragViaClick", 390),
]
OPTIONS_BACK = (176, 448)

# The in-game menu's buttons, top to bottom.
IN_GAME_BUTTONS = [
    ("ResumeButton", "Button_GreenL", "InGame_Resume"),
    ("RestartButton", "Button_BlueM", "InGame_Restart"),
    ("OptionsButton", "Button_BlueL", "MainMenu_Options"),
    ("HelpButton", "Button_BlueM", "InGame_Help"),
    ("MapButton", "Button_BlueM", "InGame_Map"),
    ("ExitGameButton", "Button_OrangeM", "InGame_ExitGame"),
]
