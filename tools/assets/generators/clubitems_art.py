"""Drawings of the club-wide items: the boombox, the queue box (a small jukebox), the notes it
sends up and the spark of a closing day, in each club's colours. Used by the atlases (places,
spark, notes) and by the shop (its offer icons)."""

import math

import cairo

from lib import image
from lib.image import contact_shadow, fill_outlined, rounded_rect, set_colour
from tables import clubitems
from tables.palette import OUTLINE, SETTING_PALETTES


def _palette(a):
    return SETTING_PALETTES[a.get("setting", 1)]


def _circle(ctx, cx, cy, r):
    ctx.new_sub_path()
    ctx.arc(cx, cy, r, 0, 2 * math.pi)


def _speaker(ctx, p, cx, cy, r):
    _circle(ctx, cx, cy, r)
    fill_outlined(ctx, "2A2130", OUTLINE, width=1.5)
    _circle(ctx, cx, cy, r * 0.62)
    fill_outlined(ctx, p["chrome"], OUTLINE, width=1.2)
    _circle(ctx, cx, cy, r * 0.22)
    set_colour(ctx, "2A2130")
    ctx.fill()


def draw_boombox(ctx, w, h, a):
    """A carry-handle boombox on the floor: two speakers and a tape window; the better model is
    bigger in the speakers and carries a light strip."""
    p = _palette(a)
    model = a.get("model", 1)
    contact_shadow(ctx, w / 2, h - 6, w / 2 - 4, 6, 0.4)
    # The handle over the body.
    ctx.set_line_width(4)
    set_colour(ctx, OUTLINE)
    ctx.move_to(18, 30)
    ctx.line_to(22, 10)
    ctx.line_to(w - 22, 10)
    ctx.line_to(w - 18, 30)
    ctx.stroke()
    ctx.set_line_width(2)
    set_colour(ctx, p["chrome"])
    ctx.move_to(18, 30)
    ctx.line_to(22, 10)
    ctx.line_to(w - 22, 10)
    ctx.line_to(w - 18, 30)
    ctx.stroke()
    rounded_rect(ctx, 4, 26, w - 8, h - 36, 7)
    fill_outlined(ctx, p["bin"] if model == 1 else p["bar_panel"], OUTLINE, width=2)
    r = 15 if model == 1 else 17
    _speaker(ctx, p, 4 + r + 4, 26 + (h - 36) / 2.0, r)
    _speaker(ctx, p, w - 8 - r, 26 + (h - 36) / 2.0, r)
    # The tape window and its buttons between the speakers.
    rounded_rect(ctx, w / 2 - 11, 34, 22, 14, 3)
    fill_outlined(ctx, p["window"], OUTLINE, width=1.2)
    for k in range(3):
        rounded_rect(ctx, w / 2 - 10 + k * 7, 52, 6, 5, 1.5)
        fill_outlined(ctx, p["chrome"], OUTLINE, width=1)
    if model >= 2:
        rounded_rect(ctx, 10, h - 16, w - 20, 4, 2)
        set_colour(ctx, p["lamp"])
        ctx.fill()


def draw_queuebox(ctx, w, h, a):
    """A small jukebox with an arched top: a coloured glass arch over a grille; the better
    model has a gold crown and a second ring of lights."""
    p = _palette(a)
    model = a.get("model", 1)
    contact_shadow(ctx, w / 2, h - 5, w / 2 - 4, 5, 0.4)
    top = 6
    ctx.move_to(6, h - 8)
    ctx.line_to(6, top + (w - 12) / 2.0)
    ctx.arc(w / 2.0, top + (w - 12) / 2.0, (w - 12) / 2.0, math.pi, 2 * math.pi)
    ctx.line_to(w - 6, h - 8)
    ctx.close_path()
    fill_outlined(ctx, p["bar_wood"], OUTLINE, width=2)
    # The glass arch.
    cx, cy, rr = w / 2.0, top + (w - 12) / 2.0 + 4, (w - 12) / 2.0 - 7
    ctx.new_sub_path()
    ctx.arc(cx, cy, rr, math.pi, 2 * math.pi)
    ctx.close_path()
    fill_outlined(ctx, p["window"], OUTLINE, width=1.5)
    for k, colour in enumerate((p["lamp"], p["rim"], p["towel"])):
        ctx.new_sub_path()
        ctx.arc(cx, cy, rr - 4 - k * 5, math.pi, 2 * math.pi)
        set_colour(ctx, colour, 0.85)
        ctx.set_line_width(2.5)
        ctx.stroke()
    # The grille and the coin slot.
    rounded_rect(ctx, 14, cy + 6, w - 28, h - cy - 22, 3)
    fill_outlined(ctx, "2A2130", OUTLINE, width=1.2)
    set_colour(ctx, p["chrome"], 0.8)
    ctx.set_line_width(1.2)
    for k in range(4):
        y = cy + 10 + k * (h - cy - 30) / 3.0
        ctx.move_to(17, y)
        ctx.line_to(w - 17, y)
    ctx.stroke()
    rounded_rect(ctx, w / 2 - 5, h - 14, 10, 4, 1.5)
    fill_outlined(ctx, p["chrome"], OUTLINE, width=1)
    if model >= 2:
        for k in range(7):
            ang = math.pi + k * math.pi / 6.0
            _circle(ctx, cx + math.cos(ang) * (rr + 4), cy + math.sin(ang) * (rr + 4), 1.8)
            set_colour(ctx, p["lamp"])
            ctx.fill()
        ctx.move_to(cx - 8, top + 1)
        ctx.line_to(cx - 4, top - 4)
        ctx.line_to(cx, top + 1)
        ctx.line_to(cx + 4, top - 4)
        ctx.line_to(cx + 8, top + 1)
        ctx.close_path()
        fill_outlined(ctx, p["lamp"], OUTLINE, width=1)


def draw_speedspark(ctx, w, h, a):
    """A streak pointing along +x: a bright head and a fading tail."""
    grad = cairo.LinearGradient(0, 0, w, 0)
    grad.add_color_stop_rgba(0, 1, 0.9, 0.5, 0)
    grad.add_color_stop_rgba(0.7, 1, 0.85, 0.4, 0.8)
    grad.add_color_stop_rgba(1, 1, 1, 0.9, 1)
    ctx.set_source(grad)
    ctx.move_to(0, h / 2.0)
    ctx.line_to(w - h / 2.0, 1)
    ctx.arc(w - h / 2.0, h / 2.0, h / 2.0 - 1, -math.pi / 2, math.pi / 2)
    ctx.close_path()
    ctx.fill()


def draw_note(ctx, w, h, colour, shape):
    """A music note: one, a pair with a beam, or one with a flag."""
    set_colour(ctx, colour)
    heads = [(w * 0.32, h - 6)] if shape != 1 else [(w * 0.22, h - 6), (w * 0.72, h - 9)]
    for x, y in heads:
        ctx.save()
        ctx.translate(x, y)
        ctx.rotate(-0.4)
        ctx.scale(5.0, 3.6)
        ctx.arc(0, 0, 1, 0, 2 * math.pi)
        ctx.restore()
        ctx.fill()
        ctx.rectangle(x + 3.4, 2 + (y - h + 6), 1.8, y - 3 - (y - h + 6))
        ctx.fill()
    if shape == 1:
        ctx.move_to(heads[0][0] + 3.4, 2)
        ctx.line_to(heads[1][0] + 5.2, -1 + 2)
        ctx.line_to(heads[1][0] + 5.2, 5)
        ctx.line_to(heads[0][0] + 3.4, 8)
        ctx.close_path()
        ctx.fill()
    elif shape == 2:
        x = heads[0][0] + 5.2
        ctx.move_to(x, 2)
        ctx.curve_to(x + 6, 5, x + 7, 9, x + 3, 13)
        ctx.line_to(x, 10)
        ctx.close_path()
        ctx.fill()


def note_images():
    """(path, PNG bytes) of the queue box's notes: "Particle01" to "Particle06" in each colour."""
    w, h = clubitems.NOTE_SIZE
    result = []
    for folder, colour in sorted(clubitems.NOTE_COLOURS.items()):
        for k in range(clubitems.NOTE_COUNT):
            surface, ctx = image.canvas(w, h)
            # A dark copy behind keeps a note readable over any floor.
            ctx.save()
            ctx.translate(1, 1)
            ctx.scale((w - 2) / float(w), (h - 2) / float(h))
            draw_note(ctx, w, h, OUTLINE, k % 3)
            ctx.restore()
            ctx.save()
            ctx.scale((w - 2) / float(w), (h - 2) / float(h))
            draw_note(ctx, w, h, colour, k % 3)
            ctx.restore()
            result.append(("%s%s/Particle0%d.png" % (clubitems.NOTE_FOLDER, folder, k + 1),
                           image.png_bytes(image.to_image(surface, w, h))))
    return result


DRAWINGS = {"boombox": draw_boombox, "queuebox": draw_queuebox, "speedspark": draw_speedspark}


def icon(type_name):
    """The shop's drawing of an item's offer: its studio-less look fitted to the icon's box."""
    kind, pw, ph, params = clubitems.ART[type_name]
    # The icon shows the harbour's boombox and the hall's jukebox, the first clubs selling them.
    setting = 2 if kind == "boombox" else 3

    def draw(ctx, w, h):
        scale = min((w - 4) / float(pw), (h - 2) / float(ph))
        ctx.save()
        ctx.translate((w - scale * pw) / 2.0, h - 1 - scale * ph)
        ctx.scale(scale, scale)
        DRAWINGS[kind](ctx, pw, ph, dict(params, setting=setting))
        ctx.restore()
    return draw
