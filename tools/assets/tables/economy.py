"""The money of a well-played day per level, as the bot measured it in the standard file
(level: money), rewritten by scripts/measure-economy; the level targets are shares of it.
Measured on 2026-12-15 with the bots of that day, and not by the build. The bot's money of a
day moves a few per cent with the day's own targets and with what the act's days before it
earned, so measuring again does not make it match the plays: it moves the targets, the plays
move with them. The whole-game runs check the medal rules against the plays instead.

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
    2: 766.0,
    3: 705.0,
    4: 810.0,
    5: 885.0,
    6: 991.0,
    7: 1034.0,
    8: 1278.0,
    9: 1154.0,
    10: 1388.0,
    12: 978.0,
    13: 731.0,
    14: 760.0,
    15: 992.0,
    16: 1159.0,
    17: 1629.0,
    18: 1620.0,
    19: 1351.0,
    20: 1727.0,
    21: 1858.0,
    23: 992.0,
    24: 956.0,
    25: 796.0,
    26: 990.0,
    27: 1360.0,
    28: 1561.0,
    29: 1366.0,
    30: 1876.0,
    31: 1820.0,
    32: 1949.0,
    34: 758.0,
    35: 883.0,
    36: 912.0,
    37: 1252.0,
    38: 1227.0,
    39: 1615.0,
    40: 1641.0,
    41: 1752.0,
    42: 1941.0,
    43: 2191.0,
}
