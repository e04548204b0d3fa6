"""Mini-game configurations, one record per level index (from 0)."""

BALLS = [
    {"ImageFilenames": ["levels/common/Icons/Dance.png", "levels/common/Icons/Water.png",
                        "levels/common/Icons/Towel.png"],
     "CorrectImagePngPrefixPath": "levels/common/Icons/Dance"},
    {"ImageFilenames": ["levels/common/Icons/Water.png", "levels/common/Icons/Towel.png",
                        "levels/common/Icons/CheckOut.png", "levels/common/Icons/Dance.png"],
     "CorrectImagePngPrefixPath": "levels/common/Icons/Water"},
]

DANCE = [
    {"BlockWidths": [120, 100, 90], "speed": 220},
    {"BlockWidths": [100, 90, 80, 70], "speed": 260},
    {"BlockWidths": [90, 80, 70, 60], "speed": 300},
]

ROULETTE = [
    {"angle1": 20, "angle2": 40, "speed": 10},
    {"angle1": 15, "angle2": 35, "speed": 12},
    {"angle1": 10, "angle2": 30, "speed": 14},
]
