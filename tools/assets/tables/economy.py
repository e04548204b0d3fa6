"""The money of a well-played day per level, as the bot measured it in the standard file
(level: money), rewritten by scripts/measure-economy; the level targets are shares of it.

A level not measured yet gets an estimate from the model below (lib/levelgen.py): each
client pays her purse (the "MoneyBoost" of every order she is served, the towel a dancer asks
for during her dance and the checkout) times PAY_FACTOR, the hearts she pays with; a dancer
whose colour has a pad earns COLOUR_BONUS more in colour matches and chains; and a day serves
SERVICE_FRACTION of that.
"""

PAY_FACTOR = 1.0
COLOUR_BONUS = 20.0
SERVICE_FRACTION = 0.9

MONEY = {
}
