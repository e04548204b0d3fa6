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

# Settings 2 to 4 take the same keys, so one drawing serves every club; the keys after the
# studio's name what only their own pictures draw.
HARBOUR = {
    "floor": "4C5E73",
    "floor_dark": "394859",
    "floor_line": "F08A2C",
    "wall": "7E9BB8",
    "wall_shade": "5B7591",
    "window": "8FC3DE",
    "window_frame": "2E3F52",
    "sky_glow": "F6B26B",
    "plant": "3F8F7A",
    "pot": "E0782A",
    "rug": "F08A2C",
    "pad_base": "2C3A4C",
    "pad_light": "F6B26B",
    "bar_wood": "56708C",
    "bar_top": "C9D3DE",
    "water": "6EC6F0",
    "towel": "F08A2C",
    "shelf": "3F556D",
    "bar_panel": "F08A2C",
    "chrome": "D7DEE6",
    "shelf_white": "B8C7D6",
    "towel2": "FFFFFF",
    "lamp": "F5C542",
    "bin": "E0782A",
    "bin_lid": "2E3F52",
    "rim": "F08A2C",
    "rivet": "2E3F52",
    "sea": "2F6F9A",
    "beam": "E0782A",
    "pad_tiles": ["F08A2C", "6EC6F0", "F5C542", "FFFFFF"],
}

VELVET = {
    "floor": "4A2B5C",
    "floor_dark": "311C40",
    "floor_line": "D9A93A",
    "wall": "6B3A8A",
    "wall_shade": "4E2766",
    "window": "8C5BB0",
    "window_frame": "D9A93A",
    "sky_glow": "B07AD6",
    "plant": "3F7F5A",
    "pot": "D9A93A",
    "rug": "8A2E5C",
    "pad_base": "2A1836",
    "pad_light": "F5D77A",
    "bar_wood": "4E2766",
    "bar_top": "E8C45A",
    "water": "A98CF0",
    "towel": "FFF3D6",
    "shelf": "3B1F4D",
    "bar_panel": "8A2E5C",
    "chrome": "E8C45A",
    "shelf_white": "D8C3E8",
    "towel2": "C79BE8",
    "lamp": "FFE27A",
    "bin": "8A5BB0",
    "bin_lid": "D9A93A",
    "rim": "D9A93A",
    "rivet": "FFE9A8",
    "drape": "7B2E8E",
    "drape_dark": "4F1A5E",
    "pad_tiles": ["E8C45A", "A98CF0", "8A2E5C", "F5D77A"],
}

PIER = {
    "floor": "D9A577",
    "floor_dark": "B9835A",
    "floor_line": "8C5A3A",
    "wall": "2FC0B8",
    "wall_shade": "1E8E8A",
    "window": "FFB38A",
    "window_frame": "F5F0E6",
    "sky_glow": "FF7F6A",
    "plant": "3FAE5A",
    "pot": "FF7F6A",
    "rug": "2FC0B8",
    "pad_base": "1E6F73",
    "pad_light": "FFD9C7",
    "bar_wood": "C98A52",
    "bar_top": "F5F0E6",
    "water": "2FC0B8",
    "towel": "FF7F6A",
    "shelf": "B9835A",
    "bar_panel": "2FC0B8",
    "chrome": "F5F0E6",
    "shelf_white": "F5F0E6",
    "towel2": "2FC0B8",
    "lamp": "FFD23F",
    "bin": "2FC0B8",
    "bin_lid": "FF7F6A",
    "rim": "FF7F6A",
    "rivet": "F5F0E6",
    "sea": "1FA6B8",
    "sun": "FFD36B",
    "pad_tiles": ["FF7F6A", "2FC0B8", "FFD36B", "F5F0E6"],
}

SETTING_PALETTES = {1: ROOFTOP, 2: HARBOUR, 3: VELVET, 4: PIER}
