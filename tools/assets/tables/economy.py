"""The money of a well-played day per level, as the bot measured it in the standard file
(level: money), rewritten by scripts/measure-economy; the level targets are shares of it.

A level not measured yet gets an estimate from the model below (lib/levelgen.py): each
client pays her purse (the "MoneyBoost" of every order she is served, the towel a dancer asks
for during her dance and the checkout) times PAY_FACTOR, for the hearts she pays with; a dancer
whose colour has a pad earns COLOUR_BONUS more in colour matches and chains (in the share of
the day's colours that have a pad); and a day serves SERVICE_FRACTION of that. Fitted to the
measured days of act 1, where it comes within 10 per cent of each.
"""

PAY_FACTOR = 1.0
COLOUR_BONUS = 24.0
SERVICE_FRACTION = 1.0

MONEY = {
    1: 610.0,
    2: 760.0,
    3: 705.0,
    4: 810.0,
    5: 885.0,
    6: 985.0,
    7: 1195.0,
    8: 1448.0,
    9: 1155.0,
    10: 1408.0,
    12: 1069.0,
    13: 1021.0,
    14: 901.0,
    15: 1152.0,
    16: 1579.0,
    17: 1728.0,
    18: 1587.0,
    19: 1464.0,
    20: 1812.0,
    21: 2022.0,
    23: 1098.0,
    24: 1115.0,
    25: 992.0,
    26: 1176.0,
    27: 1468.0,
    28: 1774.0,
    29: 1336.0,
    30: 1783.0,
    31: 1875.0,
    32: 1813.0,
    34: 832.0,
    35: 1060.0,
    36: 981.0,
    37: 1109.0,
    38: 1543.0,
    39: 1802.0,
    40: 1522.0,
    41: 1831.0,
    42: 1913.0,
    43: 2489.0,
}
