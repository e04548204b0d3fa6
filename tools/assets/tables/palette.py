"""Colours of setting 1, "Rooftop Studio" (Velna's loft dance studio), and the UI ramp."""

OUTLINE = "2A2130"

ROOFTOP = {
    "floor": "C28E5C",
    "floor_dark": "A87645",
    "floor_line": "8E6238",
    "wall": "E9DCC8",
    "wall_shade": "CDBBA2",
    "window": "9ED4E8",
    "window_frame": "5B4A63",
    "sky_glow": "F7C98B",
    "plant": "4E9A5B",
    "pot": "B4553C",
    "rug": "6D5A8E",
    "pad_base": "3B3F5A",
    "pad_light": "E9EEF7",
    "bar_wood": "7D4E2C",
    "bar_top": "D9B48A",
    "water": "5FB8E3",
    "towel": "F0A0B4",
    "shelf": "8C6A4A",
    "bar_panel": "3E7FB8",
    "chrome": "C9D3DE",
    "shelf_white": "E6E1D8",
    "towel2": "9AD0C2",
    "lamp": "F5C542",
    "bin": "5C8F4E",
    "bin_lid": "3F6B36",
}

# Dark to light; panels, bars and text outlines take their shades from here.
UI_RAMP = ["1E2233", "3A4160", "5F6B94", "A9B4D6", "F2F4FA"]

SKIN = ["F1C7A5", "C98F66", "8D5A3B"]
HAIR = ["3A2A22", "8A5A2B", "D9B26A"]
# Client tops are a light grey of their own so that a tint keeps their shading.
TOP_GREY = "D8D8D8"
HERO_TOP = "E8467C"
HERO_HAIR = "26222E"

# The floor colour the preview checks: the shade drawn at the middle of the studio floor.
FLOOR_KEY = ROOFTOP["floor"]
