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
    8: 1251.0,
    9: 1083.0,
    10: 1408.0,
    12: 690.0,
    13: 851.0,
    14: 640.0,
    15: 625.0,
    16: 876.0,
    17: 1024.0,
    18: 1015.0,
    19: 990.0,
    20: 1272.0,
    21: 1105.0,
    23: 523.0,
    24: 873.0,
    25: 590.0,
    26: 655.0,
    27: 861.0,
    28: 888.0,
    29: 694.0,
    30: 1183.0,
    31: 1292.0,
    32: 1054.0,
    34: 622.0,
    35: 791.0,
    36: 599.0,
    37: 753.0,
    38: 852.0,
    39: 713.0,
    40: 869.0,
    41: 1106.0,
    42: 1121.0,
    43: 1364.0,
}
