"""Levels 1 to 3 of setting 1 (Rooftop Studio), the chain bonuses and neighbours' gifts.

Queue entries: ("Client", name, time ms, wish lists, colours) with optional references.
Colours: 1 Blue, 2 Red, 3 Green, 4 Magenta, 5 Yellow; 0 lets the wave choose.
"""

SWAP_BONUS = 10.0
SUPER_DANCE_CLICK_WAIT_TIME = 5000

CHAIN_BONUSES = [("Dance", "ChainDance", 5.0), ("Refresh", "ChainRefresh", 3.0)]

NEXT_CLIENT_PLACE_BOOSTS = [("Jogger", ["Newbie"], 0.5, 0.25, 0.5)]

LOCATION_TYPES = [("DancePad1", "DancePad1", 1), ("DancePad2", "DancePad1", 2)]

LEVELS = [
    {"LevelIndex": 1, "SettingIndex": 1, "ColorsCount": 2, "LevelTime": 150,
     "Targets": (150.0, 250.0, 350.0), "Hearts": (10, 20),
     "HeroType": "Hero1", "NewClientName": "Newbie", "ClientHappinessDecreaseMul": 1.0,
     "Upgrades": ["DancePad1", "DancePad2", "WaterBar", "TowelShelf", "RecycleBin", "Hero"],
     "Queue": [("Client", "Newbie", 1000, ["NewbieDance"], [1]),
               ("Client", "Newbie", 6000, ["NewbieDance"], [2]),
               ("Client", "Newbie", 8000, ["NewbieDanceTowel"], [1]),
               ("Client", "Newbie", 9000, ["NewbieDance"], [0]),
               ("Client", "Newbie", 9000, ["NewbieDanceTowel"], [2])]},
    {"LevelIndex": 2, "SettingIndex": 1, "ColorsCount": 3, "LevelTime": 180,
     "Targets": (250.0, 380.0, 500.0), "Hearts": (15, 25),
     "HeroType": "Hero1", "NewClientName": "Jogger", "ClientHappinessDecreaseMul": 1.0,
     "Upgrades": ["DancePad1", "DancePad2", "WaterBar", "TowelShelf", "RecycleBin", "Hero"],
     "Queue": [("Client", "Jogger", 1000, ["JoggerDanceWater"], [3]),
               ("Client", "Newbie", 5000, ["NewbieDance"], [1]),
               ("Client", "Jogger", 7000, ["JoggerDanceWater", "JoggerRefresh"], [2, 2]),
               ("Client", "Newbie", 9000, ["NewbieDanceTowel"], [0]),
               ("Client", "Jogger", 8000, ["JoggerDanceWater"], [0])]},
    {"LevelIndex": 3, "SettingIndex": 1, "ColorsCount": 3, "LevelTime": 200,
     "Targets": (350.0, 500.0, 650.0), "Hearts": (20, 30),
     "HeroType": "Hero1", "NewClientName": "", "ClientHappinessDecreaseMul": 1.1,
     "Upgrades": ["DancePad1", "DancePad2", "WaterBar", "TowelShelf", "RecycleBin", "Hero"],
     "Queue": [("Client", "Newbie", 1000, ["NewbieDanceTowel"], [1]),
               ("Client", "Jogger", 4000, ["JoggerDanceWater"], [2]),
               ("Client", "Newbie", 6000, ["NewbieDance", "NewbieDance"], [3, 3]),
               ("Client", "Jogger", 7000, ["JoggerRefresh"], [0]),
               ("Client", "Jogger", 7000, ["JoggerDanceWater"], [1]),
               ("Client", "Newbie", 8000, ["NewbieDanceTowel"], [0])]},
]

# The easy file gives the same days with more time and lower targets.
EASY_TIME_FACTOR = 1.2
EASY_TARGET_FACTOR = 0.8
