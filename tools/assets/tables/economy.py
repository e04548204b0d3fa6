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
    1: 590.0,
    2: 760.0,
    3: 705.0,
    4: 810.0,
    5: 885.0,
    6: 985.0,
    7: 1195.0,
    8: 1216.0,
    9: 1154.0,
    10: 1408.0,
    12: 1069.0,
    13: 924.0,
    14: 895.0,
    15: 1099.0,
    16: 1574.0,
    17: 1276.0,
    18: 1438.0,
    19: 1309.0,
    20: 1765.0,
    21: 1875.0,
    23: 1098.0,
    24: 1115.0,
    25: 992.0,
    26: 1210.0,
    27: 1586.0,
    28: 1652.0,
    29: 1396.0,
    30: 1772.0,
    31: 1214.0,
    32: 1150.0,
    34: 622.0,
    35: 1062.0,
    36: 898.0,
    37: 946.0,
    38: 1193.0,
    39: 1601.0,
    40: 1446.0,
    41: 2065.0,
    42: 1503.0,
    43: 2091.0,
}
