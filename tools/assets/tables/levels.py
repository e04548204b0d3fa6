"""Levels 1 to 3 of setting 1 (Rooftop Studio), the chain bonuses and neighbours' gifts.

Queue entries: (kind, name, time ms, wish lists, colours). A "Client" entry's orders take
every additional item their resources list (a dancer asks for a towel during her dance); a
"Plain" entry is the same group with orders that ask for nothing more. The time counts from
the arrival of the entry before, so the times of a level add up to the arrival of its last
group, after which the rest of the day runs out as soon as the club is empty: they spread the
clients over the whole day.
Colours: 1 Blue, 2 Red, 3 Green, 4 Magenta, 5 Yellow; 0 lets the wave choose.
"""

SWAP_BONUS = 10.0
SUPER_DANCE_CLICK_WAIT_TIME = 5000

CHAIN_BONUSES = [("Dance", "ChainDance", 5.0), ("Refresh", "ChainRefresh", 3.0)]

NEXT_CLIENT_PLACE_BOOSTS = [("Jogger", ["Newbie"], 0.5, 0.25, 0.5),
                            # A hip-hop dancer always gives his neighbour a heart and is
                            # cheered by the giving.
                            ("HipHop", ["Newbie", "Jogger", "StreetDancer", "Chatter",
                                        "Tecktonik", "Cwalk", "Trendsetter"], 0.5, 1.0, 1.0)]

LOCATION_TYPES = [("DancePad1", "DancePad1", 1), ("DancePad2", "DancePad1", 2)]

LEVELS = [
    # The first day teaches placing, the heroine's dance and the payment: no dancer asks for
    # anything during her dance. Twelve dancers, the last at 116 s of 150.
    {"LevelIndex": 1, "SettingIndex": 1, "ColorsCount": 2, "LevelTime": 150,
     "Targets": (200.0, 400.0, 540.0), "Hearts": (10, 20),
     "HeroType": "Hero1", "NewClientName": "Newbie", "ClientHappinessDecreaseMul": 1.0,
     "Upgrades": ["DancePad1", "DancePad2", "WaterBar", "TowelShelf", "RecycleBin", "Hero"],
     "Queue": [("Plain", "Newbie", 1000, ["NewbieDance"], [1]),
               ("Plain", "Newbie", 6000, ["NewbieDance"], [2]),
               ("Plain", "Newbie", 8000, ["NewbieDanceTowel"], [1]),
               ("Plain", "Newbie", 9000, ["NewbieDance"], [2]),
               ("Plain", "Newbie", 9000, ["NewbieDanceTowel"], [1]),
               ("Plain", "Newbie", 10000, ["NewbieDance"], [1]),
               ("Plain", "Newbie", 10000, ["NewbieDance"], [2]),
               ("Plain", "Newbie", 11000, ["NewbieDanceTowel"], [1]),
               ("Plain", "Newbie", 12000, ["NewbieDance"], [2]),
               ("Plain", "Newbie", 12000, ["NewbieDanceTowel"], [2]),
               ("Plain", "Newbie", 14000, ["NewbieDance"], [1]),
               ("Plain", "Newbie", 14000, ["NewbieDance"], [2])]},
    # Joggers come, and dancers ask for a towel during the dance. Fourteen clients, the last
    # at 133 s of 180.
    {"LevelIndex": 2, "SettingIndex": 1, "ColorsCount": 2, "LevelTime": 180,
     "Targets": (300.0, 540.0, 700.0), "Hearts": (15, 25),
     "HeroType": "Hero1", "NewClientName": "Jogger", "ClientHappinessDecreaseMul": 1.0,
     "Upgrades": ["DancePad1", "DancePad2", "WaterBar", "TowelShelf", "RecycleBin", "Hero"],
     "Queue": [("Client", "Jogger", 1000, ["JoggerDanceWater"], [2]),
               ("Client", "Newbie", 5000, ["NewbieDance"], [1]),
               ("Client", "Jogger", 7000, ["JoggerDanceWater"], [2]),
               ("Client", "Newbie", 9000, ["NewbieDanceTowel"], [1]),
               ("Client", "Jogger", 9000, ["JoggerDanceWater"], [1]),
               ("Client", "Newbie", 10000, ["NewbieDance"], [2]),
               ("Client", "Jogger", 10000, ["JoggerRefresh"], [1]),
               ("Client", "Newbie", 10000, ["NewbieDanceTowel"], [2]),
               ("Client", "Jogger", 11000, ["JoggerDanceWater"], [2]),
               ("Client", "Newbie", 11000, ["NewbieDance"], [1]),
               ("Client", "Jogger", 12000, ["JoggerDanceWater"], [2]),
               ("Client", "Newbie", 12000, ["NewbieDanceTowel"], [1]),
               ("Client", "Jogger", 13000, ["JoggerDanceWater"], [1]),
               ("Client", "Newbie", 13000, ["NewbieDance"], [2])]},
    {"LevelIndex": 3, "SettingIndex": 1, "ColorsCount": 3, "LevelTime": 200,
     "Targets": (350.0, 500.0, 650.0), "Hearts": (20, 30),
     "HeroType": "Hero1", "NewClientName": "", "ClientHappinessDecreaseMul": 1.1,
     # Its shop sells the better bar and shelf and the first two studio upgrades.
     "Upgrades": ["DancePad1", "DancePad2", "WaterBar", "TowelShelf", "RecycleBin", "Hero", "Up1",
                  "Up2"],
     "Queue": [("Client", "Newbie", 1000, ["NewbieDanceTowel"], [1]),
               ("Client", "Jogger", 4000, ["JoggerDanceWater"], [2]),
               ("Client", "Newbie", 6000, ["NewbieDance", "NewbieDance"], [3, 3]),
               ("Client", "Jogger", 7000, ["JoggerRefresh"], [0]),
               ("Client", "Jogger", 7000, ["JoggerDanceWater"], [1]),
               ("Client", "Newbie", 8000, ["NewbieDanceTowel"], [0])]},
]

# The easy file gives the same days with more time and lower targets; its clients come as
# much further apart as its day is longer, so they still fill the day.
EASY_TIME_FACTOR = 1.2
EASY_TARGET_FACTOR = 0.8
