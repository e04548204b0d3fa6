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
    2: 784.0,
    3: 705.0,
    4: 810.0,
    5: 885.0,
    6: 985.0,
    7: 1075.0,
    8: 1297.0,
    9: 1131.0,
    10: 1321.0,
    12: 837.0,
    13: 781.0,
    14: 865.0,
    15: 1104.0,
    16: 1190.0,
    17: 1684.0,
    18: 1637.0,
    19: 1395.0,
    20: 1913.0,
    21: 1639.0,
    23: 801.0,
    24: 839.0,
    25: 586.0,
    26: 866.0,
    27: 1136.0,
    28: 1227.0,
    29: 1231.0,
    30: 1769.0,
    31: 1410.0,
    32: 1892.0,
    34: 843.0,
    35: 774.0,
    36: 880.0,
    37: 1183.0,
    38: 1267.0,
    39: 1495.0,
    40: 1407.0,
    41: 1841.0,
    42: 1827.0,
    43: 2286.0,
}
