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
    2: 570.0,
    3: 765.0,
    4: 880.0,
    5: 965.0,
    6: 1040.0,
    7: 1260.0,
    8: 1294.0,
    9: 1320.0,
    10: 1505.0,
}
