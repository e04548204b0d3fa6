"""The shell's music, the map's sea and the levels' tunes: songs for the tracker.

Each song is a form of sections; a section has a chord per bar and a pattern per track (one bar
string, repeated, or one string per bar). Tokens split the bar evenly; see generators/tracker.py.
"""

RATE = 44100
# Loudness of every loop: the RMS of all samples of both channels, full scale 1.0.
RMS_DB = -20.0
# The loudest sample may reach this once the loop is at its level.
CEILING_DB = -0.5
OGG_QUALITY = 3

FOUR_ON_FLOOR = "x - - - x - - - x - - - x - - -"
BACKBEAT = "- - - - x - - - - - - - x - - -"

# --- MenuMusic: bright club pop in D, 126 beats a minute -------------------------------------

MENU_TRACKS = {
    "kick": {"instrument": "kick", "volume": 0.9, "tail": 0.25},
    "clap": {"instrument": "clap", "volume": 0.35, "tail": 0.2, "pan": 0.1, "variants": 2},
    "hat": {"instrument": "hat", "volume": 0.16, "tail": 0.06, "pan": -0.3, "variants": 4},
    "openhat": {"instrument": "hat", "volume": 0.12, "tail": 0.2, "pan": 0.3, "power": 3, "variants": 2},
    "bass": {"instrument": "bass", "volume": 0.55, "octave": 2, "gate": 0.9, "tail": 0.02},
    "pad": {"instrument": "pad", "volume": 0.07, "octave": 3, "tail": 0.3},
    "arp": {"instrument": "pluck", "volume": 0.16, "octave": 4, "tail": 0.15, "pan": -0.35},
    "lead": {"instrument": "lead", "volume": 0.2, "gate": 0.95, "tail": 0.05, "pan": 0.15},
}
MENU_BASS = "- - R - - - R - - - R - - - R 8"
MENU_ARP = "0 1 2 3 4 3 2 1 0 1 2 3 4 3 2 1"
MENU_HATS = "x x o x x x o x x x o x x x o x"
MENU_OPEN = "- - x - - - x - - - x - - - x -"
MENU_LEAD_A = [
    "A5 - F#5 A5 . B5 A5 -",
    "C#6 . A5 . F#5 . E5 -",
    "D5 . E5 F#5 . G5 F#5 -",
    "E5 . . - C#5 D5 E5 -",
    "F#5 - D5 F#5 . A5 F#5 -",
    "A5 . C#6 . A5 . F#5 -",
    "G5 F#5 E5 . D5 . E5 -",
    "E5 . . . - - - -",
]
MENU_LEAD_B = [
    "B5 . A5 . G5 . F#5 -",
    "E5 . F#5 . A5 . . -",
    "C#6 . B5 . A5 . F#5 -",
    "D6 . . C#6 B5 . A5 -",
    "G5 . A5 B5 . A5 G5 -",
    "F#5 . E5 . C#5 . E5 -",
    "D5 . E5 . F#5 . G5 -",
    "A5 . . . E5 . C#5 -",
]
MENU_A_CHORDS = ["Dmaj9", "F#m7", "Gmaj7", "A6", "Bm7", "F#m7", "Em9", "Asus4"]
MENU_B_CHORDS = ["Gmaj7", "A", "F#m7", "Bm7", "Em7", "F#m7", "Gmaj7", "A7"]
MENU = {
    "bpm": 126,
    "tracks": MENU_TRACKS,
    "effects": ["reverb", "40", "55", "70", "80", "8", "-4", "bass", "+2", "treble", "+1"],
    "form": ["intro", "a", "b", "a", "break", "outro"],
    "sections": {
        "intro": {"bars": 4, "chords": ["Dmaj9", "Bm7", "Gmaj7", "Asus4"],
                  "tracks": {"kick": FOUR_ON_FLOOR, "hat": MENU_HATS, "pad": "C* . . . . . . . . . . . . . . .",
                             "arp": MENU_ARP, "bass": MENU_BASS}},
        "a": {"bars": 8, "chords": MENU_A_CHORDS,
              "tracks": {"kick": FOUR_ON_FLOOR, "clap": BACKBEAT, "hat": MENU_HATS, "openhat": MENU_OPEN,
                         "bass": MENU_BASS, "pad": "C*", "arp": MENU_ARP, "lead": MENU_LEAD_A}},
        "b": {"bars": 8, "chords": MENU_B_CHORDS,
              "tracks": {"kick": FOUR_ON_FLOOR, "clap": BACKBEAT, "hat": MENU_HATS, "openhat": MENU_OPEN,
                         "bass": "R - R - - - R - 8 - R - - - 5 -", "pad": "C*", "arp": MENU_ARP,
                         "lead": MENU_LEAD_B}},
        "break": {"bars": 4, "chords": ["Bm7", "Gmaj7", "Em9", "Asus4"],
                  "tracks": {"hat": MENU_HATS, "pad": "C*", "arp": "0 2 1 3 2 4 3 1 0 2 1 3 2 4 3 1",
                             "clap": "- - - - - - - - - - - - x - - -"}},
        "outro": {"bars": 4, "chords": MENU_B_CHORDS[4:],
                  "tracks": {"kick": FOUR_ON_FLOOR, "clap": BACKBEAT, "hat": MENU_HATS, "openhat": MENU_OPEN,
                             "bass": MENU_BASS, "pad": "C*", "arp": MENU_ARP, "lead": MENU_LEAD_B[4:]}},
    },
}

# --- MapMusic: an easy seaside stroll in F, 98 beats a minute --------------------------------

MAP_TRACKS = {
    "kick": {"instrument": "kick", "volume": 0.6, "tail": 0.25},
    "rim": {"instrument": "block", "volume": 0.16, "tail": 0.05, "pan": 0.25},
    "shaker": {"instrument": "shaker", "volume": 0.1, "tail": 0.03, "pan": -0.4, "variants": 4},
    "bass": {"instrument": "bass", "volume": 0.5, "octave": 2, "gate": 0.85, "tail": 0.05},
    "pad": {"instrument": "pad", "volume": 0.08, "octave": 3, "tail": 0.5},
    "guitar": {"instrument": "pluck", "volume": 0.12, "octave": 4, "tail": 0.2, "pan": 0.35},
    "lead": {"instrument": "marimba", "volume": 0.3, "tail": 0.4, "pan": -0.15},
}
MAP_BASS = "R . . - - - 5 - 8 . . - 5 - - -"
MAP_GUITAR = "- - 0 - 1 2 - - - - 0 - 1 2 - -"
MAP_KICK = "x - - - - - - - x - - x - - - -"
MAP_SHAKER = "o o x o o o x o o o x o o o x o"
MAP_LEAD_A = [
    "C5 . A4 . F4 . - -",
    "E5 . . C5 . A4 - -",
    "D5 . F5 . D5 . Bb4 -",
    "C5 . . . - - G4 -",
    "A4 . C5 . F5 . E5 -",
    "D5 . . A4 . F4 - -",
    "G4 . Bb4 . D5 . F5 -",
    "E5 . . . - - - -",
]
MAP_LEAD_B = [
    "F5 . D5 . Bb4 . - -",
    "C5 . E5 . A4 . - -",
    "Bb4 . D5 . G5 . F5 -",
    "A5 . . . F5 . C5 -",
    "D5 . F5 . A5 . G5 -",
    "F5 . D5 . Bb4 . G4 -",
    "A4 . Bb4 . D5 . F5 -",
    "E5 . . . G4 . . -",
]
MAP_A_CHORDS = ["Fmaj7", "Am7", "Bbmaj7", "C7sus4", "Fmaj7", "Dm9", "Gm7", "C7sus4"]
MAP_B_CHORDS = ["Bbmaj7", "Am7", "Gm9", "Fmaj7", "Dm7", "Gm7", "Bbmaj7", "C7sus4"]
MAP_FULL = {"kick": MAP_KICK, "rim": BACKBEAT, "shaker": MAP_SHAKER, "bass": MAP_BASS, "pad": "C*",
            "guitar": MAP_GUITAR}
MAP = {
    "bpm": 98,
    "tracks": MAP_TRACKS,
    "effects": ["reverb", "55", "60", "90", "100", "20", "-3"],
    "form": ["a", "b", "a", "rest"],
    "sections": {
        "a": {"bars": 8, "chords": MAP_A_CHORDS, "tracks": dict(MAP_FULL, lead=MAP_LEAD_A)},
        "b": {"bars": 8, "chords": MAP_B_CHORDS, "tracks": dict(MAP_FULL, lead=MAP_LEAD_B)},
        "rest": {"bars": 4, "chords": ["Bbmaj7", "Fmaj7", "Gm7", "C7sus4"],
                 "tracks": {"shaker": MAP_SHAKER, "bass": MAP_BASS, "pad": "C*", "guitar": MAP_GUITAR}},
    },
}

# --- ComicsMusic: a bouncy caper in G, 108 beats a minute ------------------------------------

COMICS_TRACKS = {
    "kick": {"instrument": "kick", "volume": 0.6, "tail": 0.2},
    "clap": {"instrument": "clap", "volume": 0.3, "tail": 0.2, "variants": 2},
    "block": {"instrument": "block", "volume": 0.18, "tail": 0.05, "pan": -0.4},
    "hat": {"instrument": "hat", "volume": 0.12, "tail": 0.05, "pan": 0.3, "variants": 4},
    "bass": {"instrument": "bass", "volume": 0.5, "octave": 2, "gate": 0.5, "tail": 0.03},
    "piano": {"instrument": "pluck", "volume": 0.13, "octave": 4, "gate": 0.6, "tail": 0.1, "pan": 0.3},
    "lead": {"instrument": "bell", "volume": 0.22, "gate": 0.8, "tail": 0.3, "pan": -0.1},
}
COMICS_KICK = "x - - - - - x - x - - - - - - -"
COMICS_BLOCK = "- - x - - - - x - - x - - x - -"
COMICS_HAT = "x - x - x - x - x - x - x - x -"
COMICS_BASS = "R - 5 - 8 - 5 -"
COMICS_PIANO = "- - C* - - - C* - - - C* - - C* - -"
COMICS_LEAD_A = [
    "B4 - D5 - G5 . F#5 -",
    "E5 - G#5 - B5 . - -",
    "A5 . G5 . E5 - C5 -",
    "D5 - F#5 - A5 . C6 -",
    "B5 - G5 - D5 . B4 -",
    "D#5 - F#5 - B5 . A5 -",
    "G5 . E5 . B4 . G4 -",
    "A4 - C#5 - E5 . G5 -",
]
COMICS_LEAD_B = [
    "G5 - E5 - C5 - E5 -",
    "F#5 . . - A5 . D5 -",
    "D5 - F#5 - B5 . A5 -",
    "G5 . . - E5 . B4 -",
    "C5 - E5 - A5 . G5 -",
    "F#5 . D5 . A4 . C5 -",
    "B4 - D5 - G5 - B5 -",
    "A5 . . - F#5 . D5 -",
]
COMICS_LEAD_C = [
    "E5 - G5 - C6 . - -",
    "Eb5 - G5 - C6 . A5 -",
    "B5 . G5 . D5 . - -",
    "G#5 - B5 - E5 . D5 -",
    "C5 - E5 - A5 . G5 -",
    "F#5 . E5 . D5 . C5 -",
    "B4 - D5 - G5 . . -",
    "A5 - F#5 - D5 . - -",
]
COMICS_FULL = {"kick": COMICS_KICK, "clap": BACKBEAT, "block": COMICS_BLOCK, "hat": COMICS_HAT,
               "bass": COMICS_BASS, "piano": COMICS_PIANO}
COMICS = {
    "bpm": 108,
    "tracks": COMICS_TRACKS,
    "effects": ["reverb", "35", "50", "60", "70", "5", "-5"],
    "form": ["a", "b", "a", "c"],
    "sections": {
        "a": {"bars": 8, "chords": ["G", "E7", "Am", "D7", "G", "B7", "Em", "A7"],
              "tracks": dict(COMICS_FULL, lead=COMICS_LEAD_A)},
        "b": {"bars": 8, "chords": ["C", "D", "Bm7", "Em", "Am7", "D7", "G", "D7"],
              "tracks": dict(COMICS_FULL, lead=COMICS_LEAD_B)},
        "c": {"bars": 8, "chords": ["C", "Cm6", "G", "E7", "Am7", "D7", "G", "D7"],
              "tracks": dict(COMICS_FULL, lead=COMICS_LEAD_C, clap="- - - - x - - x - - - - x - x -")},
    },
}

# --- MapAmbient: waves on a beach and gulls overhead, on a slow 75-beat grid -----------------

AMBIENT_TRACKS = {
    "waves": {"instrument": "sea", "volume": 1.0, "gate": 1.0, "tail": 1.8, "variants": 3},
    "swell": {"instrument": "sea", "volume": 0.8, "gate": 1.0, "tail": 2.2, "variants": 3},
    "gullL": {"instrument": "gull", "pitch": "A5", "volume": 0.05, "tail": 1.2, "pan": -0.6, "variants": 3},
    "gullR": {"instrument": "gull", "pitch": "G5", "volume": 0.04, "tail": 1.2, "pan": 0.5, "variants": 3},
}
AMBIENT = {
    "bpm": 75,
    "tracks": AMBIENT_TRACKS,
    "effects": ["highpass", "30", "reverb", "60", "70", "100", "100", "30", "-6"],
    "form": ["shore"],
    "sections": {
        "shore": {
            "bars": 24,
            "chords": ["C"] * 24,
            "tracks": {
                "waves": ["x", ".", "x", ".", ".", "x", ".", "x", ".", ".", "x", ".",
                          "x", ".", "x", ".", ".", "x", ".", "x", ".", "x", ".", "."],
                "swell": [". . x .", ".", ". . x .", ".", ".", ". . x .", ".", ". . x .", ".", ".", ".",
                          ". . x .", ".", ". . x .", ".", ". . x .", ".", ".", ". . x .", ".", ". . x .",
                          ".", ".", "."],
                "gullL": ["- - - -", "- x - -", "- - - -", "- - - -", "- - - A5", "- - - -", "- - - -",
                          "- - - -", "- G5 - -", "- - - -", "- - - -", "- - - -", "- - - -", "- - x -",
                          "- - - -", "- - - -", "- - - -", "- - - -", "B5 - - -", "- - - -", "- - - -",
                          "- - - -", "- - - -", "- - - -"],
                "gullR": ["- - - -", "- - - -", "- - - -", "x - - -", "- - - -", "- - - -", "- - - -",
                          "- - G#5 -", "- - - -", "- - - -", "- - - -", "- x - -", "- - - -", "- - - -",
                          "- - - -", "- - - -", "- C6 - -", "- - - -", "- - - -", "- - - -", "- - - x",
                          "- - - -", "- - - -", "- - - -"],
            },
        },
    },
}

# --- The levels' tunes, one a setting, each played by its level and its shop ----------------

# GameMusicSetting1, the Rooftop Studio: sunny studio pop in A minor, 120 beats a minute.
SETTING1_TRACKS = {
    "kick": {"instrument": "kick", "volume": 0.85, "tail": 0.25},
    "clap": {"instrument": "clap", "volume": 0.32, "tail": 0.2, "pan": -0.1, "variants": 2},
    "hat": {"instrument": "hat", "volume": 0.14, "tail": 0.06, "pan": 0.3, "variants": 4},
    "bass": {"instrument": "bass", "volume": 0.5, "octave": 2, "gate": 0.8, "tail": 0.02},
    "pad": {"instrument": "pad", "volume": 0.07, "octave": 3, "tail": 0.4},
    "arp": {"instrument": "pluck", "volume": 0.13, "octave": 4, "tail": 0.12, "pan": 0.4},
    "lead": {"instrument": "bell", "volume": 0.2, "gate": 0.9, "tail": 0.25, "pan": -0.2},
}
SETTING1_HATS = "- - x - - - x - - - x - - - x -"
SETTING1_BASS = "R - - R - - R - R - - R - - 8 -"
SETTING1_ARP = "0 2 1 2 0 2 1 2 0 2 1 2 0 2 1 2"
SETTING1_LEAD_A = [
    "E5 - C5 E5 . A5 G5 -",
    "F5 . A5 . C6 . A5 -",
    "G5 . E5 . C5 . E5 -",
    "D5 . G5 . B5 . . -",
    "C6 . B5 A5 . E5 . -",
    "F5 . E5 F5 . A5 . -",
    "G5 . B5 . D6 . B5 -",
    "C6 . . . G5 . E5 -",
]
SETTING1_LEAD_B = [
    "A5 . C6 . A5 . F5 -",
    "B5 . D6 . B5 . G5 -",
    "G5 . B5 . E5 . G5 -",
    "A5 . . . C6 . B5 -",
    "A5 . F5 . C5 . F5 -",
    "G5 . B5 . D6 . . -",
    "A5 . . B5 . . A5 -",
    "G#5 . . . B5 . E5 -",
]
SETTING1_FULL = {"kick": FOUR_ON_FLOOR, "clap": BACKBEAT, "hat": SETTING1_HATS, "bass": SETTING1_BASS,
                 "pad": "C*", "arp": SETTING1_ARP}
SETTING1 = {
    "bpm": 120,
    "tracks": SETTING1_TRACKS,
    "effects": ["reverb", "40", "50", "70", "80", "8", "-4", "bass", "+2", "treble", "+1"],
    "form": ["intro", "a", "b", "a", "break"],
    "sections": {
        "intro": {"bars": 4, "chords": ["Am", "F", "C", "G"],
                  "tracks": {"kick": FOUR_ON_FLOOR, "hat": SETTING1_HATS, "bass": SETTING1_BASS, "pad": "C*",
                             "arp": SETTING1_ARP}},
        "a": {"bars": 8, "chords": ["Am", "F", "C", "G", "Am", "F", "G", "C"],
              "tracks": dict(SETTING1_FULL, lead=SETTING1_LEAD_A)},
        "b": {"bars": 8, "chords": ["F", "G", "Em7", "Am", "F", "G", "Esus4", "E"],
              "tracks": dict(SETTING1_FULL, lead=SETTING1_LEAD_B)},
        "break": {"bars": 4, "chords": ["Fmaj7", "G", "Em7", "Am"],
                  "tracks": {"hat": SETTING1_HATS, "pad": "C*", "arp": "0 1 2 3 2 1 0 1 2 3 2 1 0 1 2 3",
                             "clap": "- - - - - - - - - - - - x - x -"}},
    },
}

# GameMusicSetting2, the Harbour Gym: electro-funk in E dorian, 112 beats a minute.
SETTING2_TRACKS = {
    "kick": {"instrument": "kick", "volume": 0.9, "tail": 0.2},
    "snare": {"instrument": "snare", "volume": 0.3, "tail": 0.15, "pan": 0.05, "variants": 3},
    "clap": {"instrument": "clap", "volume": 0.2, "tail": 0.15, "pan": -0.15, "variants": 2},
    "hat": {"instrument": "hat", "volume": 0.13, "tail": 0.04, "pan": 0.35, "variants": 4},
    "bell": {"instrument": "block", "volume": 0.1, "tail": 0.05, "pan": -0.45},
    "bass": {"instrument": "bass", "volume": 0.6, "octave": 2, "gate": 0.45, "tail": 0.02},
    "stab": {"instrument": "pluck", "volume": 0.1, "octave": 4, "gate": 0.3, "tail": 0.05, "pan": 0.3},
    "lead": {"instrument": "lead", "volume": 0.17, "gate": 0.85, "tail": 0.04, "pan": -0.2},
}
SETTING2_KICK = "x - - x - - x - - - x - - - - -"
SETTING2_SNARE = "- - - - x - - o - o - - x - - o"
SETTING2_HATS = "x o x o x o x o x o x o x o x o"
SETTING2_BASS = "R - - R - - 8 - - R - 5 - 8 R -"
SETTING2_STAB = "- - C* - - - - C* - - C* - - - - -"
SETTING2_BELL = "x - - x - - x - - - x - - x - -"
SETTING2_LEAD_A = [
    "B4 . D5 E5 - G5 - E5",
    "C#5 . E5 - A5 . G5 -",
    "B4 . D5 E5 - G5 A5 B5",
    "A5 . G5 - E5 . . -",
    "E5 - G5 - B5 . A5 G5",
    "A5 . . E5 - C#5 . -",
    "G5 . E5 . C5 . B4 -",
    "B4 . D#5 . F#5 . A5 -",
]
SETTING2_LEAD_B = [
    "A5 . - C6 . - A5 -",
    "F#5 . A5 . C6 . A5 -",
    "G5 . B5 . D6 . B5 -",
    "E5 . G5 . B5 . . -",
    "C6 . A5 . E5 . G5 -",
    "F#5 . D5 . A4 . C5 -",
    "A4 . C#5 . E5 . F#5 -",
    "D#5 . F#5 . A5 . B5 -",
]
SETTING2_FULL = {"kick": SETTING2_KICK, "snare": SETTING2_SNARE, "hat": SETTING2_HATS, "bass": SETTING2_BASS,
                 "stab": SETTING2_STAB}
SETTING2 = {
    "bpm": 112,
    "tracks": SETTING2_TRACKS,
    "effects": ["reverb", "25", "50", "50", "70", "5", "-6", "bass", "+3"],
    "form": ["intro", "a", "b", "a", "break"],
    "sections": {
        "intro": {"bars": 4, "chords": ["Em7", "A7", "Em7", "A7"],
                  "tracks": {"kick": SETTING2_KICK, "hat": SETTING2_HATS, "bass": SETTING2_BASS,
                             "clap": BACKBEAT}},
        "a": {"bars": 8, "chords": ["Em7", "A7", "Em7", "A7", "Em7", "A7", "Cmaj7", "B7"],
              "tracks": dict(SETTING2_FULL, lead=SETTING2_LEAD_A)},
        "b": {"bars": 8, "chords": ["Am7", "D7", "Gmaj7", "Cmaj7", "Am7", "D7", "F#m7", "B7"],
              "tracks": dict(SETTING2_FULL, lead=SETTING2_LEAD_B, bell=SETTING2_BELL, clap=BACKBEAT)},
        "break": {"bars": 4, "chords": ["Cmaj7", "Am7", "F#m7", "B7"],
                  "tracks": {"hat": SETTING2_HATS, "bell": SETTING2_BELL, "stab": SETTING2_STAB,
                             "bass": "R - - - - - - - R - - - - - 8 -", "clap": BACKBEAT}},
    },
}

# GameMusicSetting3, the Velvet Hall: disco in C minor under the mirror ball, 125 beats a minute.
SETTING3_TRACKS = {
    "kick": {"instrument": "kick", "volume": 0.85, "tail": 0.25},
    "clap": {"instrument": "clap", "volume": 0.34, "tail": 0.25, "variants": 2},
    "hat": {"instrument": "hat", "volume": 0.1, "tail": 0.04, "pan": -0.3, "variants": 4},
    "openhat": {"instrument": "hat", "volume": 0.14, "tail": 0.2, "pan": 0.3, "power": 3, "variants": 2},
    "bass": {"instrument": "bass", "volume": 0.5, "octave": 2, "gate": 0.7, "tail": 0.02},
    "strings": {"instrument": "pad", "volume": 0.09, "octave": 4, "tail": 0.5},
    "guitar": {"instrument": "pluck", "volume": 0.1, "octave": 4, "gate": 0.25, "tail": 0.04, "pan": 0.45},
    "lead": {"instrument": "bell", "volume": 0.18, "gate": 0.9, "tail": 0.3, "pan": -0.25},
}
SETTING3_HATS = "x o x o x o x o x o x o x o x o"
SETTING3_OPEN = "- - x - - - x - - - x - - - x -"
SETTING3_BASS = "R - 8 - R - 8 - R - 8 - R - 8 -"
SETTING3_GUITAR = "- 1 - 2 - 1 - 2 - 1 - 2 - 1 - 2"
SETTING3_LEAD_A = [
    "G5 . Bb5 . C6 . G5 -",
    "A5 . C6 . Eb6 . C6 -",
    "G5 . Bb5 . C6 . D6 Eb6",
    "D6 . C6 . A5 . F5 -",
    "Eb5 . G5 . C6 . Ab5 -",
    "F5 . Bb5 . D6 . Bb5 -",
    "D6 . Bb5 . G5 . F5 -",
    "Eb5 . . . G5 . C5 -",
]
SETTING3_LEAD_B = [
    "C6 . . Eb6 . C6 Ab5 -",
    "D6 . . F6 . D6 Bb5 -",
    "Bb5 . D6 . F6 . D6 -",
    "Eb6 . . . C6 . G5 -",
    "Ab5 . C6 . Eb6 . C6 -",
    "D6 . Bb5 . F5 . D5 -",
    "G5 . Bb5 . D6 . Eb6 -",
    "D6 . B5 . G5 . F5 -",
]
SETTING3_FULL = {"kick": FOUR_ON_FLOOR, "clap": BACKBEAT, "hat": SETTING3_HATS, "openhat": SETTING3_OPEN,
                 "bass": SETTING3_BASS, "strings": "C*", "guitar": SETTING3_GUITAR}
SETTING3 = {
    "bpm": 125,
    "tracks": SETTING3_TRACKS,
    "effects": ["reverb", "50", "50", "80", "90", "12", "-4", "treble", "+2"],
    "form": ["intro", "a", "b", "a", "break"],
    "sections": {
        "intro": {"bars": 4, "chords": ["Cm7", "F7", "Cm7", "F7"],
                  "tracks": {"kick": FOUR_ON_FLOOR, "hat": SETTING3_HATS, "openhat": SETTING3_OPEN,
                             "bass": SETTING3_BASS, "guitar": SETTING3_GUITAR}},
        "a": {"bars": 8, "chords": ["Cm7", "F7", "Cm7", "F7", "Abmaj7", "Bb", "Gm7", "Cm7"],
              "tracks": dict(SETTING3_FULL, lead=SETTING3_LEAD_A)},
        "b": {"bars": 8, "chords": ["Abmaj7", "Bb", "Gm7", "Cm7", "Fm7", "Bb", "Ebmaj7", "G7"],
              "tracks": dict(SETTING3_FULL, lead=SETTING3_LEAD_B)},
        "break": {"bars": 4, "chords": ["Abmaj7", "Bb", "Gm7", "G7"],
                  "tracks": {"openhat": SETTING3_OPEN, "strings": "C*", "guitar": SETTING3_GUITAR,
                             "clap": BACKBEAT}},
    },
}

# GameMusicSetting4, the Sunset Pier: beach pop in A major, 126 beats a minute.
SETTING4_TRACKS = {
    "kick": {"instrument": "kick", "volume": 0.75, "tail": 0.25},
    "clap": {"instrument": "clap", "volume": 0.3, "tail": 0.2, "pan": 0.1, "variants": 2},
    "shaker": {"instrument": "shaker", "volume": 0.11, "tail": 0.03, "pan": -0.4, "variants": 4},
    "rim": {"instrument": "block", "volume": 0.12, "tail": 0.05, "pan": 0.35},
    "bass": {"instrument": "bass", "volume": 0.5, "octave": 2, "gate": 0.75, "tail": 0.03},
    "pad": {"instrument": "pad", "volume": 0.06, "octave": 3, "tail": 0.4},
    "guitar": {"instrument": "pluck", "volume": 0.12, "octave": 4, "gate": 0.5, "tail": 0.08, "pan": 0.4},
    "lead": {"instrument": "marimba", "volume": 0.32, "tail": 0.4, "pan": -0.2},
}
SETTING4_KICK = "x - - - x - - - x - - x x - - -"
SETTING4_SHAKER = "x o o x o o x o x o o x o o x o"
SETTING4_RIM = "- - - x - - - - - - - x - - x -"
SETTING4_BASS = "R - - R - - 5 - R - - R - - 8 -"
SETTING4_GUITAR = "- - C* - - - C* - - - C* - - - C* -"
SETTING4_LEAD_A = [
    "C#5 . E5 . A5 . E5 -",
    "B4 . E5 . G#5 . B5 -",
    "A5 . F#5 . C#5 . E5 -",
    "F#5 . . A5 . F#5 D5 -",
    "E5 . C#5 E5 . A5 . -",
    "G#5 . E5 . B4 . E5 -",
    "F#5 . A5 . D6 . A5 -",
    "G#5 . . . B5 . . -",
]
SETTING4_LEAD_B = [
    "A5 . F#5 A5 . D6 . -",
    "C#6 . A5 . E5 . A5 -",
    "B5 . G#5 . E5 . B5 -",
    "A5 . . F#5 . C#5 E5 -",
    "F#5 . A5 . D6 . C#6 -",
    "C#6 . . A5 . E5 . -",
    "D6 . B5 . F#5 . A5 -",
    "G#5 . B5 . E6 . . -",
]
SETTING4_FULL = {"kick": SETTING4_KICK, "clap": BACKBEAT, "shaker": SETTING4_SHAKER, "rim": SETTING4_RIM,
                 "bass": SETTING4_BASS, "pad": "C*", "guitar": SETTING4_GUITAR}
SETTING4 = {
    "bpm": 126,
    "tracks": SETTING4_TRACKS,
    "effects": ["reverb", "35", "55", "60", "80", "10", "-4", "treble", "+1"],
    "form": ["intro", "a", "b", "a", "break"],
    "sections": {
        "intro": {"bars": 4, "chords": ["A", "E", "F#m", "D"],
                  "tracks": {"kick": SETTING4_KICK, "shaker": SETTING4_SHAKER, "bass": SETTING4_BASS,
                             "guitar": SETTING4_GUITAR}},
        "a": {"bars": 8, "chords": ["A", "E", "F#m", "D", "A", "E", "D", "E"],
              "tracks": dict(SETTING4_FULL, lead=SETTING4_LEAD_A)},
        "b": {"bars": 8, "chords": ["D", "A", "E", "F#m", "D", "A", "Bm7", "E"],
              "tracks": dict(SETTING4_FULL, lead=SETTING4_LEAD_B)},
        "break": {"bars": 4, "chords": ["Bm7", "D", "Esus4", "E"],
                  "tracks": {"shaker": SETTING4_SHAKER, "rim": SETTING4_RIM, "pad": "C*",
                             "guitar": SETTING4_GUITAR, "clap": BACKBEAT}},
    },
}
