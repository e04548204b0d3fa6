# -*- coding: utf-8 -*-
"""Player-visible texts of the first setting by key. Written as UTF-8 with a byte-order mark."""

ENTRIES = [
    ("TitleName", "Plimova"),
    ("MoneyDollar", "$#p"),
    ("Setting1Name", "Rooftop Studio"),
    ("Setting1Intro", "Velna opens her loft dance studio above the city. Keep the dancers happy!"),
    ("Level1Name", "Opening Night"),
    ("Level2Name", "Warm-up Crowd"),
    ("Level3Name", "Full Floor"),
    ("Level1Goal", "Earn #p before the studio closes."),
    ("HeroVelna", "Velna"),
    ("ClientNewbie", "Newbie"),
    ("ClientNewbieInfo", "First time on a dance floor. Nervous, but keen."),
    ("ClientJogger", "Jogger"),
    ("ClientJoggerInfo", "Runs here, dances, runs home. Always thirsty."),
    ("LocDancePad", "Dance Pad"),
    ("LocWaterBar", "Water Bar"),
    ("LocTowelShelf", "Towel Shelf"),
    ("LocRecycleBin", "Recycle Bin"),
    ("ResDance", "Dance"),
    ("ResWater", "Water"),
    ("ResTowel", "Towel"),
    ("ResGarbage", "Garbage"),
    ("ResCheckOut", "Pay"),
    ("ChainDance", "Dance chain"),
    ("ChainRefresh", "Refresh chain"),
    ("ColorMatch", "Colour match"),
    ("Swap", "Swap"),
    ("Checkout", "Checkout"),
    # The café counter's price note: the check reads "€" and "é" back through the engine.
    ("StudioCafePrices", "Studio café: water 2 €, towels free"),
    ("DayOver", "The studio is closed for today."),
    ("TargetReached", "Target reached!"),
    # The main menu.
    ("MainMenu_WelcomeTxt", "Welcome, #p!"),
    ("MainMenu_NewGame", "Play"),
    ("MainMenu_ChangePlayer", "Change player"),
    ("MainMenu_Options", "Options"),
    ("MainMenu_Awards", "Awards"),
    ("MainMenu_Credits", "Credits"),
    ("MainMenu_Quit", "Quit"),
    ("MainMenu_CreditsTip", "Click anywhere to return to the menu"),
    # Dialogs and their buttons.
    ("OkBtn", "OK"),
    ("CancelBtn", "Cancel"),
    ("BackBtn", "Back"),
    ("Yes", "Yes"),
    ("No", "No"),
    ("Warning", "Warning"),
    # The player selection and name input.
    ("SelectPlayer_Title", "Who’s dancing?"),
    ("SelectPlayer_New", "New"),
    ("SelectPlayer_Delete", "Delete"),
    ("SelectPlayer_WantDelete", "Delete this player and all of their progress?"),
    ("SelectPlayer_EnterName", "Your name"),
    ("SelectPlayer_Easy", "Relaxed"),
    ("SelectPlayer_Hard", "Expert"),
    # The options.
    ("Options_Title", "Options"),
    ("Options_Sound", "Sound"),
    ("Options_Music", "Music"),
    ("Options_Mute", "Mute all"),
    ("Options_Fullscreen", "Full screen"),
    ("Options_Cursor", "System cursor"),
    ("Options_DragViaClick", "Drag by clicking"),
    ("Options_On", "On"),
    ("Options_Off", "Off"),
    ("Options_CantGoWindow", "The screen is too small for a window: the game stays full screen."),
    # The in-game menu.
    ("InGame_Title", "Paused"),
    ("InGame_Resume", "Resume"),
    ("InGame_Restart", "Restart"),
    ("InGame_Help", "Help"),
    ("InGame_Map", "To the map"),
    ("InGame_ExitGame", "Main menu"),
    ("MainMenu_CreditsRoll", "Plimova — made with the YVO engine. Thank you for dancing with Velna!"),
]


# The places that come with a worker, and the workers.
from tables import places_staff  # noqa: E402

ENTRIES += places_staff.DICTIONARY
