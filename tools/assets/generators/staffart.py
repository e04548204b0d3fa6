"""Drawings of the places that come with a worker (tables/places_staff.py): the exercise bike,
the massage table, the two workers' figures, their service icons and shop icons. Cairo paths
in the house style: flat colours, a 2 px outline, a soft contact shadow."""

import math

from lib.image import contact_shadow, ellipse, fill_outlined, rounded_rect, set_colour
from tables.palette import OUTLINE, SETTING_PALETTES, SKIN


def _palette(a):
    return SETTING_PALETTES[a.get("setting", 2)]


def _wheel(ctx, cx, cy, r, rim, hub):
    ellipse(ctx, cx, cy, r, r)
    fill_outlined(ctx, rim, OUTLINE)
    ellipse(ctx, cx, cy, r * 0.55, r * 0.55)
    fill_outlined(ctx, hub, OUTLINE, width=1.5)


def draw_exercisebike(ctx, w, h, a):
    """A stationary bike seen from the side, its flywheel in front; the rider stands behind
    its frame, so the frame is drawn to cover her legs and leave her body free."""
    p = _palette(a)
    contact_shadow(ctx, w / 2, h - 8, w / 2 - 6, 8, 0.4)
    # the floor stand: two feet and a beam
    rounded_rect(ctx, 8, h - 16, w - 16, 8, 4)
    fill_outlined(ctx, p["shelf"], OUTLINE)
    # the frame: from the back foot up to the saddle, and forward to the handlebar post
    ctx.set_line_width(9)
    ctx.set_line_cap(1)
    for (x1, y1), (x2, y2) in (((30, h - 14), (46, h - 62)), ((46, h - 62), (84, h - 36)),
                               ((84, h - 36), (92, h - 80))):
        ctx.move_to(x1, y1)
        ctx.line_to(x2, y2)
        set_colour(ctx, OUTLINE)
        ctx.set_line_width(11)
        ctx.stroke_preserve()
        set_colour(ctx, p["rim"] if "rim" in p else p["bar_panel"])
        ctx.set_line_width(7)
        ctx.stroke()
    # the flywheel in front
    _wheel(ctx, 88, h - 32, 20, p["chrome"], p["shelf"])
    # the saddle and the handlebar
    rounded_rect(ctx, 30, h - 72, 32, 10, 5)
    fill_outlined(ctx, "2A2A33", OUTLINE)
    rounded_rect(ctx, 84, h - 88, 30, 8, 4)
    fill_outlined(ctx, p["chrome"], OUTLINE)
    # a small screen on the post
    rounded_rect(ctx, 86, h - 104, 18, 14, 3)
    fill_outlined(ctx, "3ED1B5", OUTLINE, width=1.5)


def draw_massagetable(ctx, w, h, a):
    """A padded table seen from the front: the client sits behind it, the masseur beside it."""
    p = _palette(a)
    contact_shadow(ctx, w / 2, h - 6, w / 2 - 4, 7, 0.4)
    for x in (14, w - 24):
        rounded_rect(ctx, x, 30, 10, h - 36, 3)
        fill_outlined(ctx, p["bar_top"], OUTLINE)
    # the apron and the cushion
    rounded_rect(ctx, 4, 24, w - 8, 18, 6)
    fill_outlined(ctx, p["bar_wood"], OUTLINE)
    rounded_rect(ctx, 2, 10, w - 4, 18, 8)
    fill_outlined(ctx, p["towel2"], OUTLINE)
    # a folded towel and a candle at its ends
    rounded_rect(ctx, 12, 4, 36, 10, 4)
    fill_outlined(ctx, p["towel"], OUTLINE, width=1.5)
    rounded_rect(ctx, w - 30, 0, 12, 12, 3)
    fill_outlined(ctx, p["lamp"], OUTLINE, width=1.5)
    # gold trim along the apron
    ctx.rectangle(8, 34, w - 16, 3)
    set_colour(ctx, p["chrome"])
    ctx.fill()


def draw_worker(ctx, w, h, a):
    """A worker's whole figure: trousers, shoes, bare arms, a coloured top, a head with short
    hair; the coach carries a whistle, the masseur a towel over his shoulder."""
    skin = SKIN[a["skin"]]
    for x in (w / 2 - 10, w / 2 + 3):
        rounded_rect(ctx, x, 66, 8, 46, 3)
        fill_outlined(ctx, a["legs"], OUTLINE)
    for x in (w / 2 - 13, w / 2 + 2):
        rounded_rect(ctx, x, 109, 12, 8, 3)
        fill_outlined(ctx, "F2F4FA", OUTLINE)
    for x in (w / 2 - 22, w / 2 + 15):
        rounded_rect(ctx, x, 36, 7, 34, 3)
        fill_outlined(ctx, skin, OUTLINE)
    rounded_rect(ctx, w / 2 - 16, 32, 32, 40, 8)
    fill_outlined(ctx, a["top"], OUTLINE)
    ellipse(ctx, w / 2, 19, 12, 14)
    fill_outlined(ctx, skin, OUTLINE)
    ctx.arc(w / 2, 14, 12.5, math.pi, 2 * math.pi)
    ctx.close_path()
    fill_outlined(ctx, a["hair"], OUTLINE)
    set_colour(ctx, OUTLINE)
    for x in (w / 2 - 4, w / 2 + 4):
        ellipse(ctx, x, 21, 1.3, 1.8)
        ctx.fill()
    if a.get("kind") == "Coach":
        ctx.move_to(w / 2 - 8, 33)
        ctx.line_to(w / 2, 50)
        ctx.line_to(w / 2 + 8, 33)
        set_colour(ctx, OUTLINE)
        ctx.set_line_width(1.5)
        ctx.stroke()
        rounded_rect(ctx, w / 2 - 4, 48, 9, 6, 2)
        fill_outlined(ctx, "C9D3DE", OUTLINE, width=1.2)
    else:
        rounded_rect(ctx, w / 2 + 4, 30, 14, 30, 5)
        fill_outlined(ctx, "D9A93A", OUTLINE, width=1.5)


def draw_icon_fitness(ctx, w, h, a):
    # a dumbbell
    rounded_rect(ctx, 12, 21, 24, 6, 3)
    fill_outlined(ctx, "C9D3DE", OUTLINE)
    for x in (6, 34):
        rounded_rect(ctx, x, 12, 8, 24, 3)
        fill_outlined(ctx, "F08A2C", OUTLINE)


def draw_icon_massage(ctx, w, h, a):
    # an open hand over a soft wave
    ctx.move_to(8, 38)
    ctx.curve_to(16, 32, 24, 44, 32, 38)
    ctx.curve_to(36, 35, 40, 36, 42, 38)
    set_colour(ctx, "C79BE8")
    ctx.set_line_width(4)
    ctx.stroke()
    rounded_rect(ctx, 16, 16, 18, 16, 6)
    fill_outlined(ctx, SKIN[0], OUTLINE)
    for i in range(4):
        rounded_rect(ctx, 16 + i * 4.5, 6 + abs(1.5 - i) * 2, 4.5, 14, 2)
        fill_outlined(ctx, SKIN[0], OUTLINE, width=1.2)


DRAWINGS = {"exercisebike": draw_exercisebike, "massagetable": draw_massagetable,
            "worker": draw_worker, "icon_fitness": draw_icon_fitness,
            "icon_massage": draw_icon_massage}


def shop_worker(kind, top, legs, skin, hair):
    """The shop's offer of a worker: the figure, head to knees, in the icon's box."""
    def draw(ctx, w, h):
        contact_shadow(ctx, w / 2, h - 4, w * 0.3, 4)
        ctx.save()
        ctx.translate(w / 2 - 32 * 0.6, 2)
        ctx.scale(0.6, 0.6)
        draw_worker(ctx, 64, 120, {"kind": kind, "top": top, "legs": legs, "skin": skin,
                                   "hair": hair})
        ctx.restore()
    return draw


def shop_place(kind, setting):
    def draw(ctx, w, h):
        ctx.save()
        scale = 0.55 if kind == "exercisebike" else 0.46
        ctx.translate(w / 2 - (120 if kind == "exercisebike" else 150) * scale / 2, 4)
        ctx.scale(scale, scale)
        DRAWINGS[kind](ctx, 120 if kind == "exercisebike" else 150,
                       104 if kind == "exercisebike" else 84, {"setting": setting})
        ctx.restore()
    return draw
