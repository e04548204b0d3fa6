"""Drawings of the pier's sandwich machines (tables/sandwich.py): the machine with its two rows
of choice buttons, its wall board, window, marker and make button, and the nine sandwiches.
Functions of (ctx, w, h, parameters), as generators/atlases.py draws."""

from lib.image import contact_shadow, fill_outlined, rounded_rect, set_colour
from tables.palette import OUTLINE, SETTING_PALETTES
from tables.sandwich import BREADS, FILLINGS, PRODUCTS

CORAL = "FF7F6A"
GREEN = "4CC26B"


def draw_sandwichmachine(ctx, w, h, a):
    # A turquoise counter with a window on top, a bread row and a filling row, on a coral foot.
    sea = SETTING_PALETTES[a.get("setting", 4)]["sea"]
    contact_shadow(ctx, w / 2, h - 6, w / 2 - 6, 6, 0.4)
    rounded_rect(ctx, 8, 4, w - 16, h - 10, 10)
    fill_outlined(ctx, sea, OUTLINE, width=3)
    rounded_rect(ctx, 8, h - 24, w - 16, 18, 6)
    fill_outlined(ctx, CORAL, OUTLINE, width=2)
    # The window the finished sandwich shows in.
    rounded_rect(ctx, w / 2 - 34, 8, 68, 50, 8)
    fill_outlined(ctx, "E8F6F8", OUTLINE, width=2)
    # The plates the buttons sit on: breads above, fillings below.
    for top in (h - 120, h - 58):
        rounded_rect(ctx, 12, top, w - 24, 30, 6)
        fill_outlined(ctx, "1E5E66", OUTLINE, width=1.5)


def draw_sandwichback(ctx, w, h, a):
    # The menu board on the wall behind the main machine: three little sandwiches.
    rounded_rect(ctx, 2, 2, w - 4, h - 4, 6)
    fill_outlined(ctx, "2B3A40", CORAL, width=2)
    for k in range(3):
        _sandwich(ctx, 18 + k * 44, 8, 30, 22, BREADS[k], FILLINGS[(k + 1) % 3])


def draw_sandwichbody(ctx, w, h, a):
    # The window's glass: a light sheen over whatever is inside.
    rounded_rect(ctx, 2, 2, w - 4, h - 4, 8)
    set_colour(ctx, "FFFFFF", 0.22)
    ctx.fill()
    ctx.move_to(8, h - 8)
    ctx.line_to(w * 0.45, 6)
    set_colour(ctx, "FFFFFF", 0.55)
    ctx.set_line_width(3)
    ctx.stroke()


def draw_sandwichcursor(ctx, w, h, a):
    # A gold ring round the chosen button.
    ctx.arc(w / 2, h / 2, w / 2 - 2, 0, 6.2832)
    set_colour(ctx, "FFD23F")
    ctx.set_line_width(3)
    ctx.stroke()


def draw_sandwichmake(ctx, w, h, a):
    # A green push button with a white tick: "make it".
    rounded_rect(ctx, 1.5, 1.5, w - 3, h - 3, h / 2 - 2)
    fill_outlined(ctx, GREEN, OUTLINE, width=2)
    ctx.move_to(w / 2 - 9, h / 2)
    ctx.line_to(w / 2 - 2, h / 2 + 6)
    ctx.line_to(w / 2 + 10, h / 2 - 6)
    set_colour(ctx, "FFFFFF")
    ctx.set_line_width(3)
    ctx.stroke()


def draw_sandwichbread(ctx, w, h, a):
    _button_back(ctx, w, h)
    colour = BREADS[a.get("kind", 1) - 1]
    rounded_rect(ctx, 5, 7, w - 10, h - 12, 4)
    fill_outlined(ctx, colour, OUTLINE, width=1.5)


def draw_sandwichfilling(ctx, w, h, a):
    _button_back(ctx, w, h)
    colour = FILLINGS[a.get("kind", 1) - 1]
    ctx.arc(w / 2, h / 2, w / 2 - 6, 0, 6.2832)
    fill_outlined(ctx, colour, OUTLINE, width=1.5)


def _button_back(ctx, w, h):
    ctx.arc(w / 2, h / 2, w / 2 - 1.5, 0, 6.2832)
    fill_outlined(ctx, "F4F1E8", OUTLINE, width=1.5)


def _sandwich(ctx, x, y, sw, sh, bread, filling):
    # Two slices with the filling showing between them.
    rounded_rect(ctx, x, y + sh * 0.55, sw, sh * 0.4, 3)
    fill_outlined(ctx, bread, OUTLINE, width=1.2)
    rounded_rect(ctx, x - 2, y + sh * 0.38, sw + 4, sh * 0.25, 3)
    fill_outlined(ctx, filling, OUTLINE, width=1.2)
    rounded_rect(ctx, x, y, sw, sh * 0.45, sh * 0.2)
    fill_outlined(ctx, bread, OUTLINE, width=1.2)


def icon_sandwich(bread, filling):
    def draw(ctx, w, h, a):
        _sandwich(ctx, w * 0.15, h * 0.22, w * 0.7, h * 0.55, BREADS[bread - 1], FILLINGS[filling - 1])
    return draw


def draw_icon_s(ctx, w, h, a):
    # Any sandwich: a plain bread with a leaf.
    icon_sandwich(1, 1)(ctx, w, h, a)


DRAWINGS = {name[5:]: fn for name, fn in list(globals().items()) if name.startswith("draw_")}
for _name in PRODUCTS:
    DRAWINGS["icon_" + _name.lower()] = icon_sandwich(int(_name[1]), int(_name[2]))
