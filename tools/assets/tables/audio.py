"""The shell's sounds: the music loops (the levels' tunes among them) and the menus', results'
and map's effects, with their cues in the sound pack.

Groups: 0 effects, 1 music (one at a time: a new tune fades the last one out), 3 the map's own
sounds (paused whenever the map is not shown). Lengths are in milliseconds; the tests decode
every file and compare its length with this table.
"""

# name, group, volume, loop, length ms, song (in tables/music.py); stereo 44.1 kHz Ogg Vorbis,
# always streamed.
MUSIC = [
    ("MenuMusic", 1, 0.8, True, 68571, "MENU"),
    ("MapMusic", 1, 0.7, True, 68571, "MAP"),
    ("ComicsMusic", 1, 0.75, True, 71111, "COMICS"),
    # The map's sea plays beside its tune, so it cannot share the music group.
    ("MapAmbient", 3, 0.6, True, 76800, "AMBIENT"),
    # The levels' tunes, "GameMusicSetting" and the setting's number: a level and its shop play
    # their setting's, as loud as the menu's.
    ("GameMusicSetting1", 1, 0.8, True, 64000, "SETTING1"),
    ("GameMusicSetting2", 1, 0.8, True, 68571, "SETTING2"),
    ("GameMusicSetting3", 1, 0.8, True, 61440, "SETTING3"),
    ("GameMusicSetting4", 1, 0.8, True, 60952, "SETTING4"),
]
MUSIC_STREAMING_TYPE = 1

RATE = 22050
PEAK_DB = -6.0

# name, group, volume, loop, length ms, recipe; 16-bit mono WAV at RATE peaking at PEAK_DB.
EFFECTS = [
    ("ButtonClick", 0, 0.8, False, 90, ("tick", 2400.0, 700.0)),
    ("ButtonOver", 0, 0.5, False, 70, ("blip", 1975.5)),
    ("SoundVolumeChange", 0, 1.0, False, 380, ("chime", [1046.5, 1567.98], 0.09)),
    ("ComicsText", 0, 0.8, False, 260, ("swish", 0.3)),
    ("NewClientWindow", 0, 0.9, False, 900, ("bell", [1318.51, 1046.5], 0.2)),
    ("LevelWon", 0, 1.0, False, 2200, ("fanfare", [523.25, 659.25, 783.99, 1046.5], 0.13)),
    ("LevelLost", 0, 1.0, False, 1900, ("droop", [392.0, 369.99, 349.23, 293.66], 0.38)),
    ("Goal1", 0, 1.0, False, 700, ("chime", [783.99, 1174.66], 0.1)),
    ("Goal2", 0, 1.0, False, 850, ("chime", [783.99, 987.77, 1174.66], 0.1)),
    ("Goal3", 0, 1.0, False, 1100, ("chime", [783.99, 987.77, 1174.66, 1567.98], 0.1)),
    # Loud enough that the music steps aside while it plays.
    ("QueueBoxAction", 0, 1.0, False, 1600, ("whoosh", [587.33, 739.99, 880.0])),
    # The map's plane and scooters: loops that join without a step, stopped with a fade.
    ("MapPlain", 3, 0.5, True, 2000, ("drone", 45.0, 3.0)),
    ("MapSkuter", 3, 0.5, True, 1000, ("drone", 110.0, 9.0)),
]
