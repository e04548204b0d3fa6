"""Drawings of the clubs' machines (tables/machines.py): the velvet hall's super dance pad
with its arrow buttons and answer marks, the pier's drinks machine with its flavour buttons,
and their wish icons. Functions of (ctx, w, h, parameters), as generators/atlases.py draws."""

import math

from lib.image import contact_shadow, fill_outlined, rounded_rect, set_colour
from tables.palette import OUTLINE, SETTING_PALETTES

# The three flavours: berry, lime, orange; 0 is the machine's mixed can.
FLAVOURS = {0: "3ED1B5", 1: "D8407A", 2: "7BC83A", 3: "F59A2C"}
PAD_TILES = ["7A3FC2", "F5C542", "C23F8E", "4A7BE0"]
GOLD = "F5C542"


def _arrow_path(ctx, cx, cy, size, direction):
    """A fat arrow pointing up, turned to the direction (U, R, D, L)."""
    angle = {"U": 0.0, "R": math.pi / 2, "D": math.pi, "L": -math.pi / 2}[direction]
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(angle)
    s = size / 2.0
    ctx.move_to(0, -s)
    ctx.line_to(s, 0)
    ctx.line_to(s * 0.4, 0)
    ctx.line_to(s * 0.4, s)
    ctx.line_to(-s * 0.4, s)
    ctx.line_to(-s * 0.4, 0)
    ctx.line_to(-s, 0)
    ctx.close_path()
    ctx.restore()


def draw_superpad(ctx, w, h, a):
    # A low stage of four glowing tiles, each with its arrow, in a gold frame.
    contact_shadow(ctx, w / 2, h - 8, w / 2 - 6, 8, 0.35)
    ctx.save()
    ctx.translate(w / 2, h / 2)
    ctx.scale(1.0, 0.62)
    ctx.rotate(math.pi / 4)
    side = min(w, h / 0.62) * 0.62
    rounded_rect(ctx, -side / 2, -side / 2, side, side, 8)
    fill_outlined(ctx, "2A1838", OUTLINE, width=3)
    half = side / 2 - 6
    for i, colour in enumerate(PAD_TILES):
        x = -half if i % 2 == 0 else 2
        y = -half if i < 2 else 2
        rounded_rect(ctx, x, y, half - 2, half - 2, 4)
        fill_outlined(ctx, colour, OUTLINE, width=1.5)
    rounded_rect(ctx, -side / 2, -side / 2, side, side, 8)
    set_colour(ctx, GOLD)
    ctx.set_line_width(3)
    ctx.stroke()
    ctx.restore()
    for i, d in enumerate(["U", "R", "L", "D"]):
        cx = w / 2 + (-1 if i in (0, 2) else 1) * w * 0.16
        cy = h / 2 + (-1 if i < 2 else 1) * h * 0.16 - 3
        _arrow_path(ctx, cx, cy, 12, d)
        set_colour(ctx, "FFFFFF", 0.8)
        ctx.fill()


def draw_superarrow(ctx, w, h, a):
    lit = a.get("lit", False)
    rounded_rect(ctx, 1.5, 1.5, w - 3, h - 3, 6)
    fill_outlined(ctx, GOLD if lit else "4A2E66", OUTLINE, width=2)
    _arrow_path(ctx, w / 2, h / 2, w * 0.6, a.get("direction", "U"))
    fill_outlined(ctx, "C23F8E" if lit else "D9C8F0", OUTLINE, width=1.5)


def draw_supertimer(ctx, w, h, a):
    ctx.arc(w / 2, h / 2, w / 2 - 2, 0, 2 * math.pi)
    fill_outlined(ctx, "2A1838", GOLD, width=2)


def draw_superanswer(ctx, w, h, a):
    ctx.arc(w / 2, h / 2, w / 2 - 1.5, 0, 2 * math.pi)
    fill_outlined(ctx, "7BC83A" if a.get("hit") else "D83A3A", OUTLINE, width=1.5)
    set_colour(ctx, "FFFFFF")
    ctx.set_line_width(2)
    if a.get("hit"):
        ctx.move_to(w * 0.28, h * 0.52)
        ctx.line_to(w * 0.45, h * 0.7)
        ctx.line_to(w * 0.74, h * 0.32)
    else:
        ctx.move_to(w * 0.3, h * 0.3)
        ctx.line_to(w * 0.7, h * 0.7)
        ctx.move_to(w * 0.7, h * 0.3)
        ctx.line_to(w * 0.3, h * 0.7)
    ctx.stroke()


def _can(ctx, x, y, cw, ch, colour):
    rounded_rect(ctx, x, y, cw, ch, cw * 0.25)
    fill_outlined(ctx, colour, OUTLINE, width=1.5)
    set_colour(ctx, "FFFFFF", 0.7)
    ctx.rectangle(x + cw * 0.2, y + ch * 0.3, cw * 0.6, ch * 0.18)
    ctx.fill()


def draw_drinksmachine(ctx, w, h, a):
    # A tall turquoise machine with a window of cans in three flavours and a coral base.
    body = SETTING_PALETTES[a.get("setting", 4)]["sea"]
    contact_shadow(ctx, w / 2 + 2, h - 6, w / 2 - 4, 6, 0.4)
    rounded_rect(ctx, 6, 6, w - 12, h - 12, 8)
    fill_outlined(ctx, body, OUTLINE, width=3)
    rounded_rect(ctx, 6, h - 26, w - 12, 20, 6)
    fill_outlined(ctx, "FF7F6A", OUTLINE, width=2)
    rounded_rect(ctx, 14, 14, w - 28, 50, 5)
    fill_outlined(ctx, "E8F6F8", OUTLINE, width=2)
    for row in range(2):
        for k in range(3):
            _can(ctx, 20 + k * 20, 18 + row * 23, 14, 20, FLAVOURS[k + 1])
    # The flavour buttons sit on the plate below the window (drawn by the level's buttons).
    rounded_rect(ctx, 10, 70, w - 20, 30, 5)
    fill_outlined(ctx, "1E5E66", OUTLINE, width=1.5)
    rounded_rect(ctx, w / 2 - 16, h - 46, 32, 14, 3)
    fill_outlined(ctx, "10343A", OUTLINE, width=1.5)


def draw_drinkbutton(ctx, w, h, a):
    ctx.arc(w / 2, h / 2, w / 2 - 1.5, 0, 2 * math.pi)
    fill_outlined(ctx, FLAVOURS[a.get("flavour", 1)], OUTLINE, width=1.5)
    set_colour(ctx, "FFFFFF", 0.6)
    ctx.arc(w / 2 - 3, h / 2 - 3, w / 6, 0, 2 * math.pi)
    ctx.fill()


def draw_icon_superdance(ctx, w, h, a):
    rounded_rect(ctx, 6, 8, w - 12, h - 16, 6)
    fill_outlined(ctx, "4A2E66", OUTLINE, width=2)
    for d, (cx, cy) in zip(["U", "R", "D", "L"], [(24, 16), (34, 26), (24, 34), (14, 26)]):
        _arrow_path(ctx, cx, cy, 10, d)
        fill_outlined(ctx, GOLD, OUTLINE, width=1)


def icon_drink(flavour):
    def draw(ctx, w, h, a):
        _can(ctx, 14, 10, 20, 34, FLAVOURS[flavour])
        ctx.move_to(24, 10)
        ctx.line_to(30, 3)
        set_colour(ctx, OUTLINE)
        ctx.set_line_width(2)
        ctx.stroke()
    return draw


def arrow_drawing(direction, lit):
    def draw(ctx, w, h, a):
        draw_superarrow(ctx, w, h, dict(a, direction=direction, lit=lit))
    return draw


DRAWINGS = {name[5:]: fn for name, fn in list(globals().items()) if name.startswith("draw_")}
for _flavour in FLAVOURS:
    DRAWINGS["icon_drink%d" % _flavour] = icon_drink(_flavour)
for _d in "URDL":
    DRAWINGS["superarrow" + _d] = arrow_drawing(_d, False)
    DRAWINGS["superarrowlit" + _d] = arrow_drawing(_d, True)

# The pier's sandwich machines draw in their own module.
from generators import sandwich_art  # noqa: E402

DRAWINGS.update(sandwich_art.DRAWINGS)
