"""Atlases Characters, Locations and Setting1 to Setting4 and the item icons, drawn by code with cairo at
twice the size and brought down with Lanczos. No text is drawn into any image."""

import math
import os
import subprocess
import sys
import tempfile

import cairo

from generators import clubitems_art
from generators import staffart
from generators import machine_art
from lib import image, out, xml
from lib.image import contact_shadow, ellipse, fill_outlined, heart_path, rounded_rect, set_colour
from tables import machines
from tables.art import ICON_SIZE, ICONS, PACKED_SHEETS, SHEETS
from tables.palette import (HAIR, HERO_HAIR, HERO_TOP, OUTLINE, ROOFTOP, SETTING_PALETTES, SKIN,
                            TOP_GREY, UI_RAMP)

P = ROOFTOP


def palette_of(a):
    """The colours of the setting an entry belongs to; entries without one are the studio's."""
    return SETTING_PALETTES[a.get("setting", 1)]


def rivets(ctx, p, points, r=1.8):
    for x, y in points:
        ellipse(ctx, x, y, r, r)
        set_colour(ctx, p["rivet"])
        ctx.fill()


def draw_shadow(ctx, w, h, a):
    contact_shadow(ctx, w / 2, h / 2, w / 2 - 1, h / 2 - 1, 0.45)


def draw_body(ctx, w, h, a):
    skin = SKIN[a["skin"]]
    s = a["build"]
    # legs
    for x in (w / 2 - 9 * s, w / 2 + 3 * s):
        rounded_rect(ctx, x, 62, 7 * s, 44, 3)
        fill_outlined(ctx, a["legs"], OUTLINE)
    # shoes
    for x in (w / 2 - 12 * s, w / 2 + 2 * s):
        rounded_rect(ctx, x, 102, 11 * s, 7, 3)
        fill_outlined(ctx, a.get("shoes", UI_RAMP[4]), OUTLINE)
    # arms
    for x in (w / 2 - 20 * s, w / 2 + 14 * s):
        rounded_rect(ctx, x, 34, 6 * s, 32, 3)
        fill_outlined(ctx, skin, OUTLINE)


def draw_top(ctx, w, h, a):
    rounded_rect(ctx, w / 2 - 15, 30, 30, 38, 7)
    fill_outlined(ctx, TOP_GREY, OUTLINE)
    # a fold line keeps the shading visible under any tint
    set_colour(ctx, "A8A8A8")
    ctx.set_line_width(1.5)
    ctx.move_to(w / 2 - 6, 40)
    ctx.curve_to(w / 2 - 2, 50, w / 2 + 4, 54, w / 2 + 8, 64)
    ctx.stroke()


def draw_head(ctx, w, h, a):
    ellipse(ctx, w / 2, 18, 12, 14)
    fill_outlined(ctx, SKIN[a["skin"]], OUTLINE)
    hair = HAIR[a["hair"]]
    if a["style"] == "bob":
        ctx.arc(w / 2, 15, 13, math.pi, 2 * math.pi)
        ctx.line_to(w / 2 + 14, 24)
        ctx.line_to(w / 2 + 8, 16)
        ctx.line_to(w / 2 - 8, 16)
        ctx.line_to(w / 2 - 14, 24)
        ctx.close_path()
    else:
        ctx.arc(w / 2, 14, 12, math.pi, 2 * math.pi)
        ctx.close_path()
    fill_outlined(ctx, hair, OUTLINE)
    if a["style"] == "band":
        rounded_rect(ctx, w / 2 - 12, 11, 24, 4, 2)
        fill_outlined(ctx, "E04848", None)
    set_colour(ctx, OUTLINE)
    for x in (w / 2 - 4, w / 2 + 4):
        ellipse(ctx, x, 20, 1.3, 1.8)
        ctx.fill()


def draw_hero(ctx, w, h, a):
    # Her better trainers are bright shoes, and the best pair comes with a stripe on her top.
    draw_body(ctx, w, h, {"skin": 0, "legs": "1F1B2C", "build": 0.95,
                          "shoes": a.get("shoes", UI_RAMP[4])})
    rounded_rect(ctx, w / 2 - 14, 30, 28, 36, 8)
    fill_outlined(ctx, HERO_TOP, OUTLINE)
    if a.get("stripe"):
        ctx.rectangle(w / 2 - 13, 44, 26, 6)
        set_colour(ctx, a["stripe"])
        ctx.fill()
    ellipse(ctx, w / 2, 18, 12, 14)
    fill_outlined(ctx, SKIN[0], OUTLINE)
    # a high ponytail tells Velna from her clients at a glance
    ctx.arc(w / 2, 14, 13, math.pi * 1.05, math.pi * 1.95)
    ctx.close_path()
    fill_outlined(ctx, HERO_HAIR, OUTLINE)
    ellipse(ctx, w / 2 + 14, 8, 6, 9)
    fill_outlined(ctx, HERO_HAIR, OUTLINE)
    set_colour(ctx, OUTLINE)
    for x in (w / 2 - 4, w / 2 + 4):
        ellipse(ctx, x, 20, 1.3, 1.8)
        ctx.fill()


# ---- the dancers who come after the first two: each kind its own cut of trousers, shoes and
# hair, with what it wears at the neck drawn with the head, over the top the game tints.

def trouser_legs(ctx, w, cut, colour, s):
    """The legs of a cut: "slim", "baggy", "flared", "shorts" (skin below) or "skirt"."""
    if cut == "baggy":
        for x in (w / 2 - 12 * s, w / 2 + 1 * s):
            ctx.move_to(x + 1, 60)
            ctx.line_to(x + 11 * s, 60)
            ctx.line_to(x + 12 * s, 104)
            ctx.line_to(x - 1, 104)
            ctx.close_path()
            fill_outlined(ctx, colour, OUTLINE)
    elif cut == "flared":
        for x in (w / 2 - 9 * s, w / 2 + 3 * s):
            ctx.move_to(x, 60)
            ctx.line_to(x + 7 * s, 60)
            ctx.line_to(x + 10 * s, 104)
            ctx.line_to(x - 3 * s, 104)
            ctx.close_path()
            fill_outlined(ctx, colour, OUTLINE)
    elif cut == "skirt":
        ctx.move_to(w / 2 - 14 * s, 60)
        ctx.line_to(w / 2 + 14 * s, 60)
        ctx.line_to(w / 2 + 20 * s, 84)
        ctx.line_to(w / 2 - 20 * s, 84)
        ctx.close_path()
        fill_outlined(ctx, colour, OUTLINE)
    elif cut == "shorts":
        for x in (w / 2 - 10 * s, w / 2 + 2 * s):
            rounded_rect(ctx, x, 60, 9 * s, 22, 3)
            fill_outlined(ctx, colour, OUTLINE)
    else:
        for x in (w / 2 - 9 * s, w / 2 + 3 * s):
            rounded_rect(ctx, x, 60, 7 * s, 46, 3)
            fill_outlined(ctx, colour, OUTLINE)


def draw_dancer_body(ctx, w, h, a):
    skin = SKIN[a["skin"]]
    s = a["build"]
    cut = a["cut"]
    # bare legs under a skirt or shorts, long socks when given
    if cut in ("skirt", "shorts"):
        for x in (w / 2 - 9 * s, w / 2 + 3 * s):
            rounded_rect(ctx, x, 70, 7 * s, 36, 3)
            fill_outlined(ctx, skin, OUTLINE)
        if a.get("socks"):
            for x in (w / 2 - 9 * s, w / 2 + 3 * s):
                rounded_rect(ctx, x, 90, 7 * s, 15, 2)
                fill_outlined(ctx, a["socks"], OUTLINE)
    trouser_legs(ctx, w, cut, a["legs"], s)
    if a.get("stripe"):
        set_colour(ctx, a["stripe"])
        ctx.set_line_width(2.5)
        for x in (w / 2 - 7 * s, w / 2 + 7 * s):
            ctx.move_to(x, 64)
            ctx.line_to(x, 100)
        ctx.stroke()
    # shoes: chunky trainers stand taller and wider, boots reach up the shin
    shoe = a.get("shoe", "plain")
    for x in (w / 2 - 13 * s, w / 2 + 1 * s):
        if shoe == "chunky":
            rounded_rect(ctx, x - 2, 99, 15 * s, 10, 4)
        elif shoe == "boot":
            rounded_rect(ctx, x + 1, 92, 11 * s, 17, 3)
        else:
            rounded_rect(ctx, x, 102, 12 * s, 7, 3)
        fill_outlined(ctx, a["shoes"], OUTLINE)
        if shoe == "chunky":
            ctx.rectangle(x - 1, 105, 13 * s, 2.5)
            set_colour(ctx, "F2F4FA")
            ctx.fill()
    # arms, a band at each wrist when given
    for x in (w / 2 - 20 * s, w / 2 + 14 * s):
        rounded_rect(ctx, x, 34, 6 * s, 32, 3)
        fill_outlined(ctx, skin, OUTLINE)
        if a.get("bands"):
            rounded_rect(ctx, x - 0.5, 56, 6 * s + 1, 5, 1.5)
            fill_outlined(ctx, a["bands"], OUTLINE, width=1.0)


def face(ctx, w, shades=None):
    if shades:
        rounded_rect(ctx, w / 2 - 9, 17, 18, 6, 2.5)
        fill_outlined(ctx, shades, OUTLINE, width=1.2)
        return
    set_colour(ctx, OUTLINE)
    for x in (w / 2 - 4, w / 2 + 4):
        ellipse(ctx, x, 20, 1.3, 1.8)
        ctx.fill()


def draw_dancer_head(ctx, w, h, a):
    skin = SKIN[a["skin"]]
    hair = a.get("hair_colour") or HAIR[a["hair"]]
    style = a["style"]
    accent = a.get("accent", "F5C542")
    # hair that falls behind the face comes first
    if style == "curls":
        for cx, cy, r in ((w / 2 - 13, 14, 8), (w / 2 + 13, 14, 8), (w / 2 - 12, 26, 7),
                          (w / 2 + 12, 26, 7), (w / 2, 5, 9), (w / 2 - 8, 6, 7), (w / 2 + 8, 6, 7)):
            ctx.arc(cx, cy, r, 0, 2 * math.pi)
            fill_outlined(ctx, hair, OUTLINE)
    elif style == "hat":
        rounded_rect(ctx, w / 2 - 14, 10, 28, 28, 6)
        fill_outlined(ctx, hair, OUTLINE)
    # neckwear over the top
    neck = a.get("neck")
    if neck == "headphones":
        ctx.set_line_width(4)
        set_colour(ctx, OUTLINE)
        ctx.arc(w / 2, 30, 12, 0.15 * math.pi, 0.85 * math.pi)
        ctx.stroke()
        for x in (w / 2 - 12, w / 2 + 12):
            ellipse(ctx, x, 33, 4, 5)
            fill_outlined(ctx, accent, OUTLINE, width=1.5)
    elif neck == "chain":
        set_colour(ctx, "F5C542")
        ctx.set_line_width(2.5)
        ctx.arc(w / 2, 30, 11, 0.1 * math.pi, 0.9 * math.pi)
        ctx.stroke()
        ellipse(ctx, w / 2, 42, 4, 4)
        fill_outlined(ctx, "F5C542", OUTLINE, width=1.2)
    elif neck == "scarf":
        ctx.move_to(w / 2 - 13, 29)
        ctx.curve_to(w / 2 - 6, 36, w / 2 + 6, 36, w / 2 + 13, 29)
        ctx.line_to(w / 2 + 14, 35)
        ctx.curve_to(w / 2 + 6, 41, w / 2 - 6, 41, w / 2 - 14, 35)
        ctx.close_path()
        fill_outlined(ctx, accent, OUTLINE, width=1.5)
        rounded_rect(ctx, w / 2 + 5, 36, 7, 18, 3)
        fill_outlined(ctx, accent, OUTLINE, width=1.5)
    ellipse(ctx, w / 2, 18, 12, 14)
    fill_outlined(ctx, skin, OUTLINE)
    if style == "cap":
        # a cap worn to the side, its brim sticking out past the ear
        ctx.arc(w / 2, 13, 12.5, math.pi, 2 * math.pi)
        ctx.close_path()
        fill_outlined(ctx, accent, OUTLINE)
        rounded_rect(ctx, w / 2 + 6, 9, 16, 5, 2.5)
        fill_outlined(ctx, accent, OUTLINE)
        ellipse(ctx, w / 2, 1.5, 2, 1.5)
        fill_outlined(ctx, OUTLINE, None)
    elif style == "beanie":
        ctx.arc(w / 2, 14, 13, math.pi, 2 * math.pi)
        ctx.line_to(w / 2 + 13, 16)
        ctx.line_to(w / 2 - 13, 16)
        ctx.close_path()
        fill_outlined(ctx, accent, OUTLINE)
        rounded_rect(ctx, w / 2 - 14, 11, 28, 6, 2)
        fill_outlined(ctx, accent, OUTLINE)
        ellipse(ctx, w / 2, 0.5, 3.5, 3)
        fill_outlined(ctx, "F2F4FA", OUTLINE, width=1.2)
    elif style == "crest":
        # a tall crest of spikes along the middle of the head
        ctx.move_to(w / 2 - 11, 12)
        for dx, top in ((-8, 4), (-4, 0.5), (0, 0), (4, 0.5), (8, 4)):
            ctx.line_to(w / 2 + dx, top)
            ctx.line_to(w / 2 + dx + 2, 8)
        ctx.line_to(w / 2 + 11, 12)
        ctx.close_path()
        fill_outlined(ctx, hair, OUTLINE)
    elif style == "bandana":
        ctx.arc(w / 2, 14, 12.5, math.pi, 2 * math.pi)
        ctx.close_path()
        fill_outlined(ctx, accent, OUTLINE)
        # the knot's two tails behind the left ear
        for dy in (0, 6):
            ctx.move_to(w / 2 - 11, 10)
            ctx.line_to(w / 2 - 22, 10 + dy)
            ctx.line_to(w / 2 - 20, 15 + dy)
            ctx.close_path()
            fill_outlined(ctx, accent, OUTLINE, width=1.5)
        set_colour(ctx, "F2F4FA")
        for x, y in ((w / 2 - 5, 6), (w / 2 + 3, 4), (w / 2 + 7, 9)):
            ellipse(ctx, x, y, 1.4, 1.4)
            ctx.fill()
    elif style == "curls":
        ctx.arc(w / 2, 12, 12, math.pi, 2 * math.pi)
        ctx.close_path()
        fill_outlined(ctx, hair, OUTLINE)
        # big hoops
        set_colour(ctx, "F5C542")
        ctx.set_line_width(2)
        for x in (w / 2 - 12, w / 2 + 12):
            ctx.arc(x, 28, 4, 0, 2 * math.pi)
            ctx.stroke()
    elif style == "hat":
        ellipse(ctx, w / 2, 9, 22, 4.5)
        fill_outlined(ctx, accent, OUTLINE)
        rounded_rect(ctx, w / 2 - 10, 1, 20, 9, 4)
        fill_outlined(ctx, accent, OUTLINE)
        ctx.rectangle(w / 2 - 10, 6, 20, 3)
        set_colour(ctx, a.get("band", "E8467C"))
        ctx.fill()
    face(ctx, w, a.get("shades"))


# Ability marks: small round badges the clients and the places show.
def badge(ctx, w, h, fill):
    ctx.arc(w / 2, h / 2, min(w, h) / 2 - 1.5, 0, 2 * math.pi)
    fill_outlined(ctx, fill, OUTLINE, width=1.5)


def draw_mark(ctx, w, h, a):
    kind = a["kind"]
    cx, cy = w / 2, h / 2
    if kind == "talk":
        badge(ctx, w, h, "F2F4FA")
        set_colour(ctx, "8E3B74")
        for dx in (-6, 0, 6):
            ellipse(ctx, cx + dx, cy, 2, 2)
            ctx.fill()
    elif kind == "speed":
        badge(ctx, w, h, "F08A2C")
        set_colour(ctx, "F2F4FA")
        ctx.set_line_width(2.5)
        for dx in (-5, 2):
            ctx.move_to(cx + dx - 2, cy - 6)
            ctx.line_to(cx + dx + 4, cy)
            ctx.line_to(cx + dx - 2, cy + 6)
        ctx.stroke()
    elif kind in ("gift", "sixth"):
        badge(ctx, w, h, "3D5A8A" if kind == "gift" else "1E1E2A")
        ctx.save()
        ctx.translate(w * 0.2, h * 0.22)
        ctx.scale(0.6, 0.6)
        heart_path(ctx, w, h)
        ctx.restore()
        fill_outlined(ctx, "E8354F" if kind == "gift" else "B6F03A", None)
        if kind == "gift":
            set_colour(ctx, "F5C542")
            ctx.set_line_width(2)
            ctx.move_to(w - 7, 4)
            ctx.line_to(w - 7, 10)
            ctx.move_to(w - 10, 7)
            ctx.line_to(w - 4, 7)
            ctx.stroke()
    elif kind == "block":
        badge(ctx, w, h, "F2F4FA")
        set_colour(ctx, "D83A3A")
        ctx.set_line_width(3)
        ctx.arc(cx, cy, w / 2 - 5, 0, 2 * math.pi)
        ctx.move_to(cx - 6, cy + 6)
        ctx.line_to(cx + 6, cy - 6)
        ctx.stroke()
    elif kind == "cwalk":
        badge(ctx, w, h, "2F5FD0")
        set_colour(ctx, "F2F4FA")
        for x, y in ((cx - 4, cy + 3), (cx + 4, cy - 3)):
            ellipse(ctx, x, y, 2.6, 4.2)
            ctx.fill()


def draw_talkcloud(ctx, w, h, a):
    for cx, cy, r in ((w * 0.3, h * 0.55, h * 0.3), (w * 0.5, h * 0.38, h * 0.34),
                      (w * 0.72, h * 0.55, h * 0.28)):
        ctx.arc(cx, cy, r, 0, 2 * math.pi)
        ctx.new_sub_path()
    fill_outlined(ctx, "F2F4FA", OUTLINE, width=1.5)
    # a scribble of talk inside
    set_colour(ctx, "8E3B74")
    ctx.set_line_width(1.8)
    ctx.move_to(w * 0.25, h * 0.52)
    for k in range(6):
        ctx.line_to(w * (0.3 + k * 0.08), h * (0.42 if k % 2 == 0 else 0.62))
    ctx.stroke()


def draw_heart(ctx, w, h, a):
    heart_path(ctx, w, h)
    fill_outlined(ctx, UI_RAMP[3], OUTLINE, width=1.5, light=False)
    if a["fill"] > 0:
        ctx.save()
        ctx.rectangle(0, 0, w * a["fill"], h)
        ctx.clip()
        heart_path(ctx, w, h)
        fill_outlined(ctx, "E8354F", None)
        ctx.restore()
        heart_path(ctx, w, h)
        set_colour(ctx, OUTLINE)
        ctx.set_line_width(1.5)
        ctx.stroke()


def bubble_path(ctx, w, h, tail):
    rounded_rect(ctx, 2, 2, w - 4, h - 12, 10)
    if tail == "left":
        # Beside and above the head it belongs to: the tail points down to it.
        ctx.move_to(8, h - 11)
        ctx.line_to(2, h - 1)
        ctx.line_to(20, h - 11)
    else:
        ctx.move_to(w / 2 - 6, h - 10)
        ctx.line_to(w / 2, h - 2)
        ctx.line_to(w / 2 + 6, h - 10)


def draw_bubble(ctx, w, h, a):
    bubble_path(ctx, w, h, a.get("tail"))
    fill_outlined(ctx, UI_RAMP[4], OUTLINE, light=False)


def draw_wishchip(ctx, w, h, a):
    # Shown at about half its size: the outline is drawn heavier so that it keeps the bubble's
    # weight there.
    rounded_rect(ctx, 2, 2, w - 4, h - 4, 12)
    fill_outlined(ctx, UI_RAMP[4], OUTLINE, width=3.5, light=False)


def draw_itembubble(ctx, w, h, a):
    """An item she asks for while she is served: warm, with a hand held out at its corner, so
    it never reads as a wish for a place."""
    bubble_path(ctx, w, h, "left")
    fill_outlined(ctx, "FFB347", OUTLINE, width=2.5, light=False)
    # The badge: a round red mark with an exclamation sign, on the upper right corner.
    ellipse(ctx, w - 9, 9, 8, 8)
    fill_outlined(ctx, "E8463C", OUTLINE, width=1.5, light=False)
    ctx.set_source_rgb(1, 1, 1)
    ctx.rectangle(w - 10.2, 3.5, 2.4, 7)
    ctx.fill()
    ctx.rectangle(w - 10.2, 12, 2.4, 2.4)
    ctx.fill()


def draw_itemglow(ctx, w, h, a):
    """The halo behind an asked item's bubble while the heroine holds that item."""
    ctx.save()
    ctx.translate(w / 2, h / 2)
    ctx.scale(w / 2 - 1, h / 2 - 1)
    grad = cairo.RadialGradient(0, 0, 0.45, 0, 0, 1)
    grad.add_color_stop_rgba(0, 0.55, 1.0, 0.35, 0.95)
    grad.add_color_stop_rgba(1, 0.55, 1.0, 0.35, 0)
    ctx.set_source(grad)
    ctx.arc(0, 0, 1, 0, 2 * math.pi)
    ctx.fill()
    ctx.restore()


def draw_dropframe(ctx, w, h, a):
    """A place that can take the carried client: a bright frame round it, lightly filled."""
    rounded_rect(ctx, 6, 6, w - 12, h - 12, 16)
    ctx.set_source_rgba(0.55, 1.0, 0.35, 0.22)
    ctx.fill_preserve()
    ctx.set_source_rgba(0.55, 1.0, 0.35, 0.45)
    ctx.set_line_width(10)
    ctx.stroke_preserve()
    ctx.set_source_rgba(0.85, 1.0, 0.55, 1.0)
    ctx.set_line_width(4)
    ctx.stroke()


def draw_busybubble(ctx, w, h, a):
    draw_bubble(ctx, w, h, a)
    for i in range(3):
        ellipse(ctx, w / 2 + (i - 1) * 10, (h - 10) / 2, 3.5, 3.5)
        set_colour(ctx, OUTLINE)
        ctx.fill()


def draw_pie(ctx, w, h, a):
    # Laid over the item's picture as the service runs: light enough to see the item through.
    ellipse(ctx, w / 2, h / 2, w / 2 - 1, h / 2 - 1)
    ctx.set_source_rgba(1.0, 0.85, 0.3, 0.55)
    ctx.fill()


def draw_pad(ctx, w, h, a):
    p = palette_of(a)
    contact_shadow(ctx, w / 2 + 3, h / 2 + 5, w / 2 - 4, h / 2 - 6, 0.4)
    ellipse(ctx, w / 2, h / 2, w / 2 - 8, h / 2 - 10)
    fill_outlined(ctx, p["pad_base"], OUTLINE)
    if "rim" in p:
        # The later clubs trim their pads in their own accent, studded in the harbour's way.
        ellipse(ctx, w / 2, h / 2, w / 2 - 14, h / 2 - 15)
        set_colour(ctx, p["rim"])
        ctx.set_line_width(3)
        ctx.stroke()
        if a.get("setting") == 2:
            rivets(ctx, p, [(w / 2 + math.cos(k * math.pi / 4) * (w / 2 - 14),
                             h / 2 + math.sin(k * math.pi / 4) * (h / 2 - 15)) for k in range(8)])
    for i in range(4):
        ang = math.pi / 4 + i * math.pi / 2
        ellipse(ctx, w / 2 + math.cos(ang) * 30, h / 2 + math.sin(ang) * 16, 13, 8)
        fill_outlined(ctx, p["pad_light"], OUTLINE, width=1.5)
    if a.get("setting") == 3:
        # a gold star in the middle of the hall's pads
        star(ctx, w / 2, h / 2, 9, 4)
        fill_outlined(ctx, p["lamp"], OUTLINE, width=1.2)


def draw_ring(ctx, w, h, a):
    ellipse(ctx, w / 2, h / 2, w / 2 - 4, h / 2 - 4)
    ctx.set_line_width(6)
    set_colour(ctx, "FFFFFF")
    ctx.stroke()
    if a.get("setting", 1) > 1:
        # A second, finer ring: the later clubs' pads glow in a double band of their colour.
        ellipse(ctx, w / 2, h / 2, w / 2 - 11, h / 2 - 10)
        ctx.set_line_width(2)
        set_colour(ctx, "FFFFFF", 0.8)
        ctx.stroke()


def star(ctx, cx, cy, outer, inner, points=5):
    ctx.move_to(cx, cy - outer)
    for k in range(1, 2 * points):
        ang = -math.pi / 2 + k * math.pi / points
        rad = outer if k % 2 == 0 else inner
        ctx.line_to(cx + math.cos(ang) * rad, cy + math.sin(ang) * rad)
    ctx.close_path()


def club_front(ctx, p, setting, x, y, w, h):
    """The mark of a later club on the front of its furniture: the harbour's riveted steel,
    the hall's gold trim, the pier's bamboo slats. The studio's stays plain."""
    if setting == 2:
        rivets(ctx, p, [(x + 5, y + 5), (x + w - 5, y + 5), (x + 5, y + h - 5), (x + w - 5, y + h - 5)])
    elif setting == 3:
        ctx.rectangle(x + 3, y + h - 9, w - 6, 3)
        set_colour(ctx, p["chrome"])
        ctx.fill()
    elif setting == 4:
        set_colour(ctx, p["floor_line"], 0.55)
        ctx.set_line_width(1.5)
        for k in range(1, int(w // 12) + 1):
            ctx.move_to(x + k * 12, y + 3)
            ctx.line_to(x + k * 12, y + h - 3)
        ctx.stroke()


def draw_waterbar(ctx, w, h, a):
    # Better bars: a cooler with a blue front panel (level 2), then a chrome trim and a tap
    # (level 3); each holds more bottles on its top.
    model = a.get("model", 1)
    p = palette_of(a)
    contact_shadow(ctx, w / 2 + 3, h - 10, w / 2 - 4, 9, 0.4)
    rounded_rect(ctx, 8, 44, w - 16, h - 56, 5)
    fill_outlined(ctx, p["bar_wood"], OUTLINE)
    club_front(ctx, p, a.get("setting", 1), 8, 44, w - 16, h - 56)
    if model >= 2:
        rounded_rect(ctx, 18, 58, w - 36, h - 84, 4)
        fill_outlined(ctx, p["bar_panel"], OUTLINE, width=1.5)
        for k in range(3):
            set_colour(ctx, "FFFFFF", 0.45)
            ctx.rectangle(24, 66 + k * 10, w - 48, 3)
            ctx.fill()
    if model >= 3:
        rounded_rect(ctx, 8, h - 22, w - 16, 6, 3)
        fill_outlined(ctx, p["chrome"], OUTLINE, width=1.5)
    rounded_rect(ctx, 4, 38, w - 8, 12, 4)
    fill_outlined(ctx, p["bar_top"] if model < 3 else p["chrome"], OUTLINE)
    bottles = {1: (22, 46, 70), 2: (14, 36, 58, 80), 3: (8, 26, 44, 62, 80)}[model]
    for i, x in enumerate(bottles):
        rounded_rect(ctx, x, 8 + (i % 2) * 4, 14, 30 - (i % 2) * 4, 5)
        fill_outlined(ctx, p["water"], OUTLINE, width=1.5)
    if model >= 3:
        rounded_rect(ctx, w - 18, 10, 8, 28, 3)
        fill_outlined(ctx, p["chrome"], OUTLINE, width=1.5)


def draw_shelf(ctx, w, h, a):
    # Better shelves: painted white with four towels a row (level 2), then a warming lamp
    # strip on top and towels in two colours (level 3).
    model = a.get("model", 1)
    p = palette_of(a)
    contact_shadow(ctx, w / 2 + 3, h - 8, w / 2 - 4, 8, 0.4)
    rounded_rect(ctx, 6, 6, w - 12, h - 16, 4)
    fill_outlined(ctx, p["shelf"] if model == 1 else p["shelf_white"], OUTLINE)
    club_front(ctx, p, a.get("setting", 1), 6, 6, w - 12, h - 16)
    cols = 3 if model == 1 else 4
    width = 22 if model == 1 else 17
    top = 14 if model < 3 else 22
    for row in range(3):
        y = top + row * (34 if model < 3 else 31)
        for col in range(cols):
            rounded_rect(ctx, 14 + col * (width + 3) - (0 if model == 1 else 2), y, width, 24, 4)
            colour = p["towel"] if model < 3 or (row + col) % 2 == 0 else p["towel2"]
            fill_outlined(ctx, colour, OUTLINE, width=1.5)
    if model >= 3:
        rounded_rect(ctx, 10, 8, w - 20, 8, 3)
        fill_outlined(ctx, p["lamp"], OUTLINE, width=1.5)


def draw_bin(ctx, w, h, a):
    p = palette_of(a)
    contact_shadow(ctx, w / 2 + 3, h - 7, w / 2 - 6, 7, 0.4)
    ctx.move_to(10, 24)
    ctx.line_to(w - 10, 24)
    ctx.line_to(w - 16, h - 8)
    ctx.line_to(16, h - 8)
    ctx.close_path()
    fill_outlined(ctx, p["bin"], OUTLINE)
    club_front(ctx, p, a.get("setting", 1), 16, 26, w - 32, h - 36)
    rounded_rect(ctx, 6, 14, w - 12, 12, 4)
    fill_outlined(ctx, p["bin_lid"], OUTLINE)
    set_colour(ctx, UI_RAMP[4], 0.8)
    ctx.set_line_width(3)
    ctx.arc(w / 2, 54, 10, 0.3, 2 * math.pi - 0.6)
    ctx.stroke()


def draw_queuemark(ctx, w, h, a):
    ellipse(ctx, w / 2, h / 2, w / 2 - 3, h / 2 - 3)
    set_colour(ctx, UI_RAMP[4], 0.55)
    ctx.fill_preserve()
    ctx.set_dash([6, 4])
    set_colour(ctx, UI_RAMP[1])
    ctx.set_line_width(2)
    ctx.stroke()
    ctx.set_dash([])


def draw_glow(ctx, w, h, a):
    ctx.save()
    ctx.translate(w / 2, h / 2)
    ctx.scale(w / 2 - 2, h / 2 - 2)
    grad = cairo.RadialGradient(0, 0, 0.55, 0, 0, 1)
    grad.add_color_stop_rgba(0, 1, 0.95, 0.6, 0.8)
    grad.add_color_stop_rgba(1, 1, 0.95, 0.6, 0)
    ctx.set_source(grad)
    ctx.arc(0, 0, 1, 0, 2 * math.pi)
    ctx.fill()
    ctx.restore()


def draw_bar(ctx, w, h, a):
    rounded_rect(ctx, 1, 1, w - 2, h - 2, 4)
    fill_outlined(ctx, "6CD06A" if a["fill"] else UI_RAMP[1], OUTLINE if not a["fill"] else None)


def draw_dot(ctx, w, h, a):
    ellipse(ctx, w / 2, h / 2, w / 2 - 2, h / 2 - 2)
    fill_outlined(ctx, UI_RAMP[4], OUTLINE, width=1.5)


def draw_coin(ctx, w, h, a):
    ellipse(ctx, w / 2, h / 2, w / 2 - 2, h / 2 - 2)
    fill_outlined(ctx, "F4C53A", OUTLINE)
    ellipse(ctx, w / 2, h / 2, w / 2 - 7, h / 2 - 7)
    set_colour(ctx, "C9931E")
    ctx.set_line_width(2)
    ctx.stroke()


def draw_arrow(ctx, w, h, a):
    ctx.move_to(w / 2, h - 2)
    ctx.line_to(2, h / 2 - 2)
    ctx.line_to(w / 2 - 5, h / 2 - 2)
    ctx.line_to(w / 2 - 5, 2)
    ctx.line_to(w / 2 + 5, 2)
    ctx.line_to(w / 2 + 5, h / 2 - 2)
    ctx.line_to(w - 2, h / 2 - 2)
    ctx.close_path()
    fill_outlined(ctx, "FFD23F", OUTLINE)


def draw_studio(ctx, w, h, a):
    wall_h = 230
    set_colour(ctx, P["wall"])
    ctx.rectangle(0, 0, w, wall_h)
    ctx.fill()
    # tall loft windows with an evening city glow
    for i in range(4):
        x = 90 + i * 230
        grad = cairo.LinearGradient(0, 30, 0, 200)
        grad.add_color_stop_rgb(0, *image.rgb(P["window"]))
        grad.add_color_stop_rgb(1, *image.rgb(P["sky_glow"]))
        rounded_rect(ctx, x, 30, 150, 170, 6)
        ctx.set_source(grad)
        ctx.fill_preserve()
        set_colour(ctx, P["window_frame"])
        ctx.set_line_width(6)
        ctx.stroke()
        ctx.move_to(x + 75, 30)
        ctx.line_to(x + 75, 200)
        ctx.move_to(x, 115)
        ctx.line_to(x + 150, 115)
        ctx.set_line_width(4)
        ctx.stroke()
    set_colour(ctx, P["wall_shade"])
    ctx.rectangle(0, wall_h - 14, w, 14)
    ctx.fill()
    # floor planks, light from the upper left
    grad = cairo.LinearGradient(0, wall_h, w, h)
    grad.add_color_stop_rgb(0, *image.rgb(P["floor"]))
    grad.add_color_stop_rgb(1, *image.rgb(P["floor_dark"]))
    ctx.rectangle(0, wall_h, w, h - wall_h)
    ctx.set_source(grad)
    ctx.fill()
    set_colour(ctx, P["floor_line"], 0.6)
    ctx.set_line_width(1.5)
    staggered_boards(ctx, wall_h, w, h, 28, 3, 70)
    # plants by the windows
    for x in (40, 980):
        contact_shadow(ctx, x + 4, 262, 26, 8, 0.35)
        rounded_rect(ctx, x - 18, 222, 36, 40, 5)
        fill_outlined(ctx, P["pot"], OUTLINE)
        for k in range(5):
            ellipse(ctx, x - 16 + k * 8, 200 - (k % 2) * 14, 10, 22)
            fill_outlined(ctx, P["plant"], OUTLINE, width=1.5)


# The studio's environment upgrades, each drawn on its own so the shop can show and hide it.

def draw_garland(ctx, w, h, a):
    # A sagging wire of party bulbs; segments side by side make one string across the wall.
    def sag(x):
        return 6 + 22 * math.sin(math.pi * x / w)
    ctx.move_to(0, sag(0))
    for x in range(4, w + 1, 4):
        ctx.line_to(x, sag(x))
    set_colour(ctx, OUTLINE)
    ctx.set_line_width(2)
    ctx.stroke()
    colours = a.get("colours", ["F5C542", "E8467C", "3ED1B5", "8A6CF0"])
    # Paper lanterns are bigger, ribbed globes on the same wire.
    paper = a.get("paper", False)
    for k, x in enumerate(range(16, w, 32)):
        y = sag(x)
        colour = colours[k % len(colours)]
        set_colour(ctx, colour, 0.35)
        ellipse(ctx, x, y + 9, 10, 10)
        ctx.fill()
        rounded_rect(ctx, x - 3, y, 6, 5, 1)
        fill_outlined(ctx, "55606E", OUTLINE, width=1)
        if not paper:
            ellipse(ctx, x, y + 9, 5, 6.5)
            fill_outlined(ctx, colour, OUTLINE, width=1.2)
            continue
        ellipse(ctx, x, y + 11, 9, 7.5)
        fill_outlined(ctx, colour, OUTLINE, width=1.2)
        set_colour(ctx, OUTLINE, 0.45)
        ctx.set_line_width(1)
        for dx in (-4, 0, 4):
            ctx.move_to(x + dx, y + 4)
            ctx.line_to(x + dx, y + 18)
        ctx.stroke()


def draw_mirror(ctx, w, h, a):
    rounded_rect(ctx, 3, 3, w - 6, h - 6, 6)
    fill_outlined(ctx, P["chrome"], OUTLINE)
    grad = cairo.LinearGradient(0, 0, w, h)
    grad.add_color_stop_rgb(0, *image.rgb("DDEFF6"))
    grad.add_color_stop_rgb(1, *image.rgb("9FC3D4"))
    rounded_rect(ctx, 9, 9, w - 18, h - 18, 3)
    ctx.set_source(grad)
    ctx.fill()
    set_colour(ctx, "FFFFFF", 0.7)
    for off in (0, 16):
        ctx.move_to(14 + off, h * 0.45)
        ctx.line_to(w - 14, h * 0.2 + off * 0.6)
        ctx.line_to(w - 14, h * 0.2 + off * 0.6 + 6)
        ctx.line_to(14 + off, h * 0.45 + 6)
        ctx.close_path()
        ctx.fill()


def draw_discoball(ctx, w, h, a):
    r = w / 2 - 4
    cy = h - r - 4
    set_colour(ctx, a.get("chain", OUTLINE))
    ctx.set_line_width(2)
    ctx.move_to(w / 2, 0)
    ctx.line_to(w / 2, cy - r)
    ctx.stroke()
    ellipse(ctx, w / 2, cy, r, r)
    fill_outlined(ctx, "B9C2CE", OUTLINE)
    ctx.save()
    ellipse(ctx, w / 2, cy, r - 1, r - 1)
    ctx.clip()
    for row in range(-4, 5):
        for col in range(-4, 5):
            if (row + col) % 2:
                continue
            set_colour(ctx, "FFFFFF" if (row * 3 + col) % 5 == 0 else "E3E9F0", 0.9)
            ctx.rectangle(w / 2 + col * 7 - 3, cy + row * 7 - 3, 6, 6)
            ctx.fill()
    ctx.restore()
    sparkles = a.get("sparkles", ["F5C542", "E8467C", "3ED1B5"])
    for (dx, dy), colour in zip(((-14, -10), (10, 6), (2, -16)), sparkles):
        set_colour(ctx, colour, 0.8)
        ellipse(ctx, w / 2 + dx, cy + dy, 3, 3)
        ctx.fill()


def draw_poster(ctx, w, h, a):
    # A dance poster without words: a bright field, a star and a leaping figure's outline.
    rounded_rect(ctx, 4, 4, w - 8, h - 8, 3)
    fill_outlined(ctx, a["field"], OUTLINE)
    set_colour(ctx, a["accent"])
    for k in range(3):
        ctx.rectangle(4, h - 22 + k * 6, w - 8, 3)
        ctx.fill()
    cx, cy = w / 2, h * 0.42
    ctx.move_to(cx, cy - 18)
    for k in range(1, 10):
        ang = -math.pi / 2 + k * math.pi / 5
        rad = 18 if k % 2 == 0 else 8
        ctx.line_to(cx + math.cos(ang) * rad, cy + math.sin(ang) * rad)
    ctx.close_path()
    fill_outlined(ctx, a["accent"], OUTLINE, width=1.5)
    set_colour(ctx, OUTLINE)
    ctx.set_line_width(3)
    ctx.move_to(cx - 16, cy + 26)
    ctx.line_to(cx - 2, cy + 14)
    ctx.line_to(cx + 14, cy + 24)
    ctx.move_to(cx - 2, cy + 14)
    ctx.line_to(cx + 2, cy + 2)
    ctx.stroke()


def draw_speaker(ctx, w, h, a):
    contact_shadow(ctx, w / 2 + 2, h - 5, w / 2 - 2, 5, 0.35)
    rounded_rect(ctx, 3, 3, w - 6, h - 10, 4)
    fill_outlined(ctx, "2E3040", OUTLINE)
    for cy, r in ((h * 0.3, w * 0.18), (h * 0.62, w * 0.3)):
        ellipse(ctx, w / 2, cy, r, r)
        fill_outlined(ctx, "55606E", OUTLINE, width=1.5)
        ellipse(ctx, w / 2, cy, r * 0.4, r * 0.4)
        fill_outlined(ctx, "8A93A3", OUTLINE, width=1)


def draw_floorplant(ctx, w, h, a):
    contact_shadow(ctx, w / 2 + 3, h - 6, w / 2 - 8, 6, 0.35)
    for k in range(7):
        ang = -math.pi / 2 + (k - 3) * 0.32
        length = h * (0.62 - abs(k - 3) * 0.05)
        ctx.save()
        ctx.translate(w / 2, h - 40)
        ctx.rotate(ang + math.pi / 2)
        ellipse(ctx, 0, -length / 2, 8, length / 2)
        ctx.restore()
        fill_outlined(ctx, P["plant"], OUTLINE, width=1.5)
    ctx.move_to(w / 2 - 20, h - 44)
    ctx.line_to(w / 2 + 20, h - 44)
    ctx.line_to(w / 2 + 15, h - 6)
    ctx.line_to(w / 2 - 15, h - 6)
    ctx.close_path()
    fill_outlined(ctx, P["pot"], OUTLINE)


# ---- the later clubs' pictures: each a wall of its own over a floor of its own

WALL_H = 230


def staggered_boards(ctx, top, w, h, row, shifts, step):
    """Floor boards below `top` in the current colour: a seam every `row` pixels down, and
    joints every shifts x step pixels along, each row shifted by one more step."""
    for y in range(top + row, h, row):
        ctx.move_to(0, y)
        ctx.line_to(w, y)
        ctx.stroke()
        off = (y // row) % shifts * step
        for x in range(off, w, shifts * step):
            ctx.move_to(x, y - row)
            ctx.line_to(x, y)
            ctx.stroke()


def floor_gradient(ctx, p, w, h):
    grad = cairo.LinearGradient(0, WALL_H, w, h)
    grad.add_color_stop_rgb(0, *image.rgb(p["floor"]))
    grad.add_color_stop_rgb(1, *image.rgb(p["floor_dark"]))
    ctx.rectangle(0, WALL_H, w, h - WALL_H)
    ctx.set_source(grad)
    ctx.fill()


def draw_harbour(ctx, w, h, a):
    # A gym in a harbour shed: ribbed steel walls, orange girders, the docks through the windows.
    p = SETTING_PALETTES[2]
    set_colour(ctx, p["wall"])
    ctx.rectangle(0, 0, w, WALL_H)
    ctx.fill()
    for x in range(0, w, 16):
        set_colour(ctx, p["wall_shade"], 0.55)
        ctx.rectangle(x, 0, 5, WALL_H)
        ctx.fill()
        set_colour(ctx, "FFFFFF", 0.12)
        ctx.rectangle(x + 6, 0, 2, WALL_H)
        ctx.fill()
    for i in range(3):
        x = 70 + i * 332
        grad = cairo.LinearGradient(0, 44, 0, 150)
        grad.add_color_stop_rgb(0, *image.rgb(p["window"]))
        grad.add_color_stop_rgb(1, *image.rgb(p["sky_glow"]))
        ctx.rectangle(x, 44, 220, 146)
        ctx.set_source(grad)
        ctx.fill()
        set_colour(ctx, p["sea"])
        ctx.rectangle(x, 150, 220, 40)
        ctx.fill()
        set_colour(ctx, "FFFFFF", 0.35)
        ctx.set_line_width(1.5)
        for k in range(3):
            ctx.move_to(x + 10 + k * 70, 162 + (k % 2) * 12)
            ctx.line_to(x + 40 + k * 70, 162 + (k % 2) * 12)
        ctx.stroke()
        # a dock crane on the far quay, a different reach in each window
        set_colour(ctx, p["beam"])
        cx = x + 60 + i * 40
        ctx.rectangle(cx, 80, 8, 72)
        ctx.fill()
        ctx.move_to(cx - 30 + i * 10, 80)
        ctx.line_to(cx + 90 - i * 10, 80)
        ctx.set_line_width(6)
        ctx.stroke()
        ctx.move_to(cx + 70 - i * 10, 80)
        ctx.line_to(cx + 70 - i * 10, 110)
        ctx.set_line_width(1.5)
        ctx.stroke()
        set_colour(ctx, p["window_frame"])
        ctx.set_line_width(6)
        ctx.rectangle(x, 44, 220, 146)
        ctx.stroke()
        ctx.set_line_width(3)
        for k in range(1, 4):
            ctx.move_to(x + k * 55, 44)
            ctx.line_to(x + k * 55, 190)
        ctx.move_to(x, 117)
        ctx.line_to(x + 220, 117)
        ctx.stroke()
    # the girder under the roof and its rivets
    set_colour(ctx, p["beam"])
    ctx.rectangle(0, 0, w, 22)
    ctx.fill()
    set_colour(ctx, OUTLINE, 0.5)
    ctx.rectangle(0, 20, w, 3)
    ctx.fill()
    rivets(ctx, p, [(x, 11) for x in range(12, w, 32)], 2.5)
    set_colour(ctx, p["wall_shade"])
    ctx.rectangle(0, WALL_H - 14, w, 14)
    ctx.fill()
    # hazard stripes where wall meets floor
    ctx.save()
    ctx.rectangle(0, WALL_H - 14, w, 8)
    ctx.clip()
    set_colour(ctx, p["beam"])
    for x in range(-20, w + 20, 28):
        ctx.move_to(x, WALL_H - 6)
        ctx.line_to(x + 14, WALL_H - 6)
        ctx.line_to(x + 22, WALL_H - 14)
        ctx.line_to(x + 8, WALL_H - 14)
        ctx.close_path()
        ctx.fill()
    ctx.restore()
    # rubber gym tiles and the court's orange lines
    floor_gradient(ctx, p, w, h)
    set_colour(ctx, OUTLINE, 0.25)
    ctx.set_line_width(1.5)
    for y in range(WALL_H + 64, h, 64):
        ctx.move_to(0, y)
        ctx.line_to(w, y)
    for x in range(64, w, 64):
        ctx.move_to(x, WALL_H)
        ctx.line_to(x, h)
    ctx.stroke()
    set_colour(ctx, p["floor_line"], 0.8)
    ctx.set_line_width(5)
    ctx.rectangle(150, 380, w - 300, 210)
    ctx.stroke()
    # mooring bollards in the corners
    for x in (40, 984):
        contact_shadow(ctx, x + 4, 262, 26, 8, 0.35)
        rounded_rect(ctx, x - 16, 214, 32, 48, 6)
        fill_outlined(ctx, p["window_frame"], OUTLINE)
        rounded_rect(ctx, x - 22, 206, 44, 12, 5)
        fill_outlined(ctx, p["beam"], OUTLINE)


def draw_hall(ctx, w, h, a):
    # A ballroom: velvet drapes between gold pilasters, arched niches, light from a mirror ball.
    p = SETTING_PALETTES[3]
    set_colour(ctx, p["wall"])
    ctx.rectangle(0, 0, w, WALL_H)
    ctx.fill()
    for x in range(0, w, 32):
        grad = cairo.LinearGradient(x, 0, x + 32, 0)
        grad.add_color_stop_rgb(0, *image.rgb(p["drape_dark"]))
        grad.add_color_stop_rgb(0.5, *image.rgb(p["drape"]))
        grad.add_color_stop_rgb(1, *image.rgb(p["drape_dark"]))
        ctx.rectangle(x, 0, 32, WALL_H)
        ctx.set_source(grad)
        ctx.fill()
    for i in range(3):
        x = 110 + i * 320
        ctx.move_to(x, 200)
        ctx.line_to(x, 110)
        ctx.arc(x + 82, 110, 82, math.pi, 2 * math.pi)
        ctx.line_to(x + 164, 200)
        ctx.close_path()
        grad = cairo.LinearGradient(0, 30, 0, 200)
        grad.add_color_stop_rgb(0, *image.rgb(p["sky_glow"]))
        grad.add_color_stop_rgb(1, *image.rgb(p["window"]))
        ctx.set_source(grad)
        ctx.fill_preserve()
        set_colour(ctx, p["window_frame"])
        ctx.set_line_width(6)
        ctx.stroke()
    for x in (0, 300, 620, 940, 1018):
        rounded_rect(ctx, x - 6, 16, 18, WALL_H - 30, 3)
        fill_outlined(ctx, p["chrome"], OUTLINE, width=1.5)
    set_colour(ctx, p["chrome"])
    ctx.rectangle(0, 0, w, 14)
    ctx.fill()
    set_colour(ctx, OUTLINE, 0.5)
    ctx.rectangle(0, 13, w, 2)
    ctx.fill()
    # the mirror ball's light specks, fixed so the picture is the same every build
    for k in range(60):
        x = (k * 197) % w
        y = 20 + (k * 61) % (WALL_H - 40)
        set_colour(ctx, "FFF3C4" if k % 3 else "FFFFFF", 0.35)
        ellipse(ctx, x, y, 2.5, 2.5)
        ctx.fill()
    set_colour(ctx, p["wall_shade"])
    ctx.rectangle(0, WALL_H - 14, w, 14)
    ctx.fill()
    set_colour(ctx, p["chrome"])
    ctx.rectangle(0, WALL_H - 14, w, 3)
    ctx.fill()
    # a polished floor in two tones of plum, lit in the middle
    floor_gradient(ctx, p, w, h)
    for row, y in enumerate(range(WALL_H, h, 60)):
        for col, x in enumerate(range(0, w, 64)):
            if (row + col) % 2:
                set_colour(ctx, p["floor_dark"], 0.5)
                ctx.rectangle(x, y, 64, 60)
                ctx.fill()
    ctx.save()
    ctx.translate(w / 2, 470)
    ctx.scale(440, 180)
    glow = cairo.RadialGradient(0, 0, 0, 0, 0, 1)
    glow.add_color_stop_rgba(0, 1, 0.9, 0.6, 0.22)
    glow.add_color_stop_rgba(1, 1, 0.9, 0.6, 0)
    ctx.set_source(glow)
    ctx.arc(0, 0, 1, 0, 2 * math.pi)
    ctx.fill()
    ctx.restore()
    # gold lamps in the corners
    for x in (40, 984):
        contact_shadow(ctx, x + 4, 262, 24, 8, 0.35)
        rounded_rect(ctx, x - 4, 170, 8, 90, 3)
        fill_outlined(ctx, p["chrome"], OUTLINE)
        ctx.move_to(x - 22, 178)
        ctx.line_to(x + 22, 178)
        ctx.line_to(x + 12, 146)
        ctx.line_to(x - 12, 146)
        ctx.close_path()
        fill_outlined(ctx, p["lamp"], OUTLINE)


def draw_pier(ctx, w, h, a):
    # A dance deck at the end of a pier: the sun going down over the sea behind a white railing.
    p = SETTING_PALETTES[4]
    grad = cairo.LinearGradient(0, 0, 0, 170)
    grad.add_color_stop_rgb(0, *image.rgb(p["sky_glow"]))
    grad.add_color_stop_rgb(1, *image.rgb(p["window"]))
    ctx.rectangle(0, 0, w, 172)
    ctx.set_source(grad)
    ctx.fill()
    ctx.save()
    ctx.rectangle(0, 0, w, 172)
    ctx.clip()
    ellipse(ctx, 640, 172, 56, 56)
    set_colour(ctx, p["sun"])
    ctx.fill()
    ctx.restore()
    for cx, cy, rx in ((180, 60, 70), (860, 40, 90), (420, 96, 50)):
        set_colour(ctx, "FFFFFF", 0.4)
        ellipse(ctx, cx, cy, rx, 12)
        ctx.fill()
    set_colour(ctx, p["sea"])
    ctx.rectangle(0, 172, w, WALL_H - 172)
    ctx.fill()
    set_colour(ctx, p["sun"], 0.6)
    for k, y in enumerate(range(178, WALL_H - 10, 9)):
        ctx.rectangle(640 - 50 + k * 6, y, 100 - k * 12, 3)
        ctx.fill()
    set_colour(ctx, "FFFFFF", 0.45)
    ctx.set_line_width(1.5)
    for k in range(14):
        x = (k * 151) % w
        y = 182 + (k * 17) % 36
        ctx.move_to(x, y)
        ctx.line_to(x + 26, y)
    ctx.stroke()
    # the railing: posts and two rails along the deck's edge
    for x in range(8, w, 96):
        rounded_rect(ctx, x, 132, 12, WALL_H - 132, 2)
        fill_outlined(ctx, p["window_frame"], OUTLINE, width=1.5)
    for y in (140, 180):
        rounded_rect(ctx, 0, y, w, 8, 3)
        fill_outlined(ctx, p["window_frame"], OUTLINE, width=1.5)
    set_colour(ctx, p["wall_shade"])
    ctx.rectangle(0, WALL_H - 14, w, 14)
    ctx.fill()
    # deck boards across, their joints staggered
    floor_gradient(ctx, p, w, h)
    set_colour(ctx, p["floor_line"], 0.55)
    ctx.set_line_width(2)
    staggered_boards(ctx, WALL_H, w, h, 24, 4, 60)
    # short lamp posts in the corners, below what hangs on the railing there
    for x in (40, 984):
        contact_shadow(ctx, x + 4, 262, 22, 8, 0.35)
        rounded_rect(ctx, x - 4, 164, 8, 98, 3)
        fill_outlined(ctx, p["window_frame"], OUTLINE)
        ellipse(ctx, x, 158, 12, 13)
        fill_outlined(ctx, p["lamp"], OUTLINE)


# ---- the later clubs' environment decor

def draw_kettlebells(ctx, w, h, a):
    p = palette_of(a)
    contact_shadow(ctx, w / 2 + 3, h - 6, w / 2 - 6, 6, 0.35)
    for x in (6, w - 12):
        rounded_rect(ctx, x, 20, 6, h - 26, 2)
        fill_outlined(ctx, p["window_frame"], OUTLINE, width=1.5)
    for y in (60, h - 12):
        rounded_rect(ctx, 4, y, w - 8, 6, 2)
        fill_outlined(ctx, p["chrome"], OUTLINE, width=1.5)
    for k, (x, y) in enumerate(((22, 60), (50, 60), (22, h - 12), (50, h - 12))):
        ctx.arc(x, y - 22, 7, math.pi, 2 * math.pi)
        set_colour(ctx, OUTLINE)
        ctx.set_line_width(3)
        ctx.stroke()
        ellipse(ctx, x, y - 10, 11, 11)
        fill_outlined(ctx, p["beam"] if k % 3 == 0 else "2E3040", OUTLINE, width=1.5)


def draw_flags(ctx, w, h, a):
    def sag(x):
        return 4 + 12 * math.sin(math.pi * x / w)
    ctx.move_to(0, sag(0))
    for x in range(4, w + 1, 4):
        ctx.line_to(x, sag(x))
    set_colour(ctx, "C9A66B")
    ctx.set_line_width(2.5)
    ctx.stroke()
    # signal flags: plain, halved and crossed, in the harbour's colours
    faces = [("F08A2C", None), ("FFFFFF", "2F6F9A"), ("F5C542", None), ("2F6F9A", "FFFFFF"),
             ("E8354F", "F5C542")]
    for k, x in enumerate(range(10, w - 16, 32)):
        y = sag(x + 9)
        face, mark = faces[k % len(faces)]
        ctx.rectangle(x, y, 18, 20)
        fill_outlined(ctx, face, OUTLINE, width=1.2, light=False)
        if mark:
            set_colour(ctx, mark)
            if k % 2:
                ctx.rectangle(x + 1, y + 1, 8, 18)
            else:
                ctx.rectangle(x + 7, y + 1, 4, 18)
                ctx.rectangle(x + 1, y + 8, 16, 4)
            ctx.fill()


def draw_rope(ctx, w, h, a):
    p = palette_of(a)
    rounded_rect(ctx, 8, 2, w - 16, 10, 3)
    fill_outlined(ctx, p["window_frame"], OUTLINE, width=1.5)
    rivets(ctx, p, [(14, 7), (w - 14, 7)])
    # It ends well above the floor, clear of what stands at the wall's foot.
    end = h - 62
    ctx.move_to(w / 2, 10)
    ctx.curve_to(w / 2 + 4, 40, w / 2 - 6, 70, w / 2, end)
    set_colour(ctx, OUTLINE)
    ctx.set_line_width(11)
    ctx.stroke()
    ctx.move_to(w / 2, 10)
    ctx.curve_to(w / 2 + 4, 40, w / 2 - 6, 70, w / 2, end)
    set_colour(ctx, "D9BF8A")
    ctx.set_line_width(7)
    ctx.stroke()
    set_colour(ctx, "9C7F4A")
    ctx.set_line_width(1.5)
    for y in range(18, int(end - 2), 9):
        ctx.move_to(w / 2 - 3, y)
        ctx.line_to(w / 2 + 3, y + 5)
    ctx.stroke()
    ellipse(ctx, w / 2, end + 6, 9, 11)
    fill_outlined(ctx, "D9BF8A", OUTLINE, width=1.5)


def draw_lifebuoy(ctx, w, h, a):
    p = palette_of(a)
    rounded_rect(ctx, w / 2 - 5, 4, 10, 10, 2)
    fill_outlined(ctx, p["window_frame"], OUTLINE, width=1.5)
    cx, cy, r = w / 2, h / 2 + 6, w / 2 - 4
    for k in range(4):
        ctx.move_to(cx, cy)
        ctx.arc(cx, cy, r, k * math.pi / 2, (k + 1) * math.pi / 2)
        ctx.close_path()
        set_colour(ctx, p["beam"] if k % 2 == 0 else "FFFFFF")
        ctx.fill()
    ellipse(ctx, cx, cy, r, r)
    set_colour(ctx, OUTLINE)
    ctx.set_line_width(2)
    ctx.stroke()
    ellipse(ctx, cx, cy, r * 0.5, r * 0.5)
    set_colour(ctx, p["wall"])
    ctx.fill_preserve()
    set_colour(ctx, OUTLINE)
    ctx.stroke()
    set_colour(ctx, "D9BF8A")
    ctx.set_line_width(2)
    ellipse(ctx, cx, cy, r * 0.78, r * 0.78)
    ctx.set_dash([6, 5])
    ctx.stroke()
    ctx.set_dash([])


def draw_lantern(ctx, w, h, a):
    set_colour(ctx, OUTLINE)
    ctx.set_line_width(2)
    ctx.move_to(w / 2, 0)
    ctx.line_to(w / 2, 40)
    ctx.stroke()
    glow = cairo.RadialGradient(w / 2, 76, 4, w / 2, 76, 30)
    glow.add_color_stop_rgba(0, 1, 0.85, 0.4, 0.6)
    glow.add_color_stop_rgba(1, 1, 0.85, 0.4, 0)
    ctx.set_source(glow)
    ctx.arc(w / 2, 76, 30, 0, 2 * math.pi)
    ctx.fill()
    ctx.move_to(w / 2 - 12, 50)
    ctx.line_to(w / 2 + 12, 50)
    ctx.line_to(w / 2 + 6, 40)
    ctx.line_to(w / 2 - 6, 40)
    ctx.close_path()
    fill_outlined(ctx, "B8862E", OUTLINE, width=1.5)
    rounded_rect(ctx, w / 2 - 13, 50, 26, 42, 4)
    fill_outlined(ctx, "FFD98A", OUTLINE, width=1.5)
    set_colour(ctx, "B8862E")
    ctx.set_line_width(2)
    for x in (w / 2 - 5, w / 2 + 5):
        ctx.move_to(x, 50)
        ctx.line_to(x, 92)
    ctx.stroke()
    rounded_rect(ctx, w / 2 - 15, 90, 30, 8, 3)
    fill_outlined(ctx, "B8862E", OUTLINE, width=1.5)


def draw_barrel(ctx, w, h, a):
    p = palette_of(a)
    contact_shadow(ctx, w / 2 + 2, h - 5, w / 2 - 2, 5, 0.35)
    rounded_rect(ctx, 4, 6, w - 8, h - 12, 6)
    fill_outlined(ctx, p["beam"], OUTLINE)
    for y in (16, h / 2, h - 18):
        ctx.rectangle(4, y - 2, w - 8, 4)
        set_colour(ctx, p["window_frame"])
        ctx.fill()
    ellipse(ctx, w / 2, 8, w / 2 - 4, 4)
    fill_outlined(ctx, p["window_frame"], OUTLINE, width=1.5)


def draw_statue(ctx, w, h, a):
    p = palette_of(a)
    contact_shadow(ctx, w / 2 + 3, h - 6, w / 2 - 8, 6, 0.35)
    rounded_rect(ctx, 14, h - 44, w - 28, 40, 3)
    fill_outlined(ctx, p["bar_panel"], OUTLINE)
    rounded_rect(ctx, 10, h - 48, w - 20, 8, 2)
    fill_outlined(ctx, p["chrome"], OUTLINE, width=1.5)
    # a dancer on one foot, arms raised: gold strokes over an outline
    cx, base = w / 2, h - 48
    limbs = [((cx, base), (cx + 2, base - 30)), ((cx + 2, base - 30), (cx + 14, base - 20)),
             ((cx + 2, base - 30), (cx + 1, base - 58)), ((cx + 1, base - 54), (cx - 14, base - 72)),
             ((cx + 1, base - 54), (cx + 12, base - 74))]
    for colour, width in ((OUTLINE, 8), (p["lamp"], 5)):
        set_colour(ctx, colour)
        ctx.set_line_width(width)
        ctx.set_line_cap(cairo.LINE_CAP_ROUND)
        for (x0, y0), (x1, y1) in limbs:
            ctx.move_to(x0, y0)
            ctx.line_to(x1, y1)
        ctx.stroke()
    ctx.set_line_cap(cairo.LINE_CAP_BUTT)
    ellipse(ctx, cx + 1, base - 66, 6, 6)
    fill_outlined(ctx, p["lamp"], OUTLINE, width=1.5)


def draw_drape(ctx, w, h, a):
    p = palette_of(a)
    # velvet swags hung between gold tiebacks, a fringe along their lower edge
    span = w / 4.0
    for k in range(4):
        x = k * span
        ctx.move_to(x, 0)
        ctx.line_to(x + span, 0)
        ctx.curve_to(x + span * 0.7, 40, x + span * 0.3, 40, x, 0)
        ctx.close_path()
        fill_outlined(ctx, p["drape"], OUTLINE, width=1.5)
        ctx.move_to(x + 4, 4)
        ctx.curve_to(x + span * 0.3, 34, x + span * 0.7, 34, x + span - 4, 4)
        set_colour(ctx, p["chrome"])
        ctx.set_line_width(2.5)
        ctx.stroke()
        ellipse(ctx, x + span / 2, 33, 4, 6)
        fill_outlined(ctx, p["chrome"], OUTLINE, width=1)


def draw_candelabra(ctx, w, h, a):
    # A gold sconce on the wall, high in its slot: what stands at the wall's foot stays clear.
    p = palette_of(a)
    gold = p["chrome"]
    rounded_rect(ctx, w / 2 - 8, 50, 16, 40, 6)
    fill_outlined(ctx, gold, OUTLINE, width=1.5)
    ctx.move_to(w / 2 - 24, 42)
    ctx.curve_to(w / 2 - 24, 70, w / 2 + 24, 70, w / 2 + 24, 42)
    set_colour(ctx, OUTLINE)
    ctx.set_line_width(6)
    ctx.stroke_preserve()
    set_colour(ctx, gold)
    ctx.set_line_width(3)
    ctx.stroke()
    ctx.move_to(w / 2, 50)
    ctx.line_to(w / 2, 40)
    set_colour(ctx, OUTLINE)
    ctx.set_line_width(6)
    ctx.stroke_preserve()
    set_colour(ctx, gold)
    ctx.set_line_width(3)
    ctx.stroke()
    for x in (w / 2 - 24, w / 2, w / 2 + 24):
        top = 20 if x == w / 2 else 26
        glow = cairo.RadialGradient(x, top - 6, 1, x, top - 6, 12)
        glow.add_color_stop_rgba(0, 1, 0.9, 0.5, 0.7)
        glow.add_color_stop_rgba(1, 1, 0.9, 0.5, 0)
        ctx.set_source(glow)
        ctx.arc(x, top - 6, 12, 0, 2 * math.pi)
        ctx.fill()
        rounded_rect(ctx, x - 3, top, 6, 44 - top, 1)
        fill_outlined(ctx, "F6EEDC", OUTLINE, width=1)
        ellipse(ctx, x, top - 5, 3, 5)
        fill_outlined(ctx, p["lamp"], None)
    ellipse(ctx, w / 2, 94, 5, 5)
    fill_outlined(ctx, gold, OUTLINE, width=1.2)


def draw_portrait(ctx, w, h, a):
    p = palette_of(a)
    rounded_rect(ctx, 2, 2, w - 4, h - 4, 4)
    fill_outlined(ctx, p["chrome"], OUTLINE)
    rounded_rect(ctx, 10, 10, w - 20, h - 20, 2)
    fill_outlined(ctx, a["field"], OUTLINE, width=1.5, light=False)
    # a couple in a turn, as silhouettes
    set_colour(ctx, a["figure"])
    for dx, lean in ((-7, -0.2), (7, 0.2)):
        ellipse(ctx, w / 2 + dx, 28, 5, 5)
        ctx.fill()
        ctx.move_to(w / 2 + dx - 5, 36)
        ctx.line_to(w / 2 + dx + 5, 36)
        ctx.line_to(w / 2 + dx + 9 + lean * 20, h - 16)
        ctx.line_to(w / 2 + dx - 9 + lean * 20, h - 16)
        ctx.close_path()
        ctx.fill()


def draw_mirrorball(ctx, w, h, a):
    p = palette_of(a)
    draw_discoball(ctx, w, h, {"chain": p["chrome"], "sparkles": [p["lamp"], "FFFFFF", p["sky_glow"]]})


def draw_spotlight(ctx, w, h, a):
    p = palette_of(a)
    contact_shadow(ctx, w / 2 + 2, h - 4, w / 2 - 2, 4, 0.35)
    set_colour(ctx, OUTLINE)
    ctx.set_line_width(3)
    for x in (6, w / 2, w - 6):
        ctx.move_to(w / 2, 40)
        ctx.line_to(x, h - 4)
    ctx.stroke()
    ctx.save()
    ctx.translate(w / 2, 30)
    ctx.rotate(-0.5)
    rounded_rect(ctx, -10, -14, 20, 28, 4)
    fill_outlined(ctx, "2E2438", OUTLINE, width=1.5)
    ellipse(ctx, 0, -14, 10, 4)
    fill_outlined(ctx, p["lamp"], OUTLINE, width=1.5)
    ctx.restore()
    rounded_rect(ctx, w / 2 - 6, 38, 12, 5, 2)
    fill_outlined(ctx, p["chrome"], OUTLINE, width=1)


def draw_palm(ctx, w, h, a):
    p = palette_of(a)
    contact_shadow(ctx, w / 2 + 3, h - 6, w / 2 - 8, 6, 0.35)
    for k in range(5):
        rounded_rect(ctx, w / 2 - 5 + k * 0.8, h - 44 - (k + 1) * 12, 10, 13, 3)
        fill_outlined(ctx, "A87645", OUTLINE, width=1.2)
    top = h - 108
    for ang in (-2.6, -2.0, -1.3, -0.7, -0.1):
        ctx.save()
        ctx.translate(w / 2 + 4, top)
        ctx.rotate(ang)
        ctx.move_to(0, 0)
        ctx.curve_to(12, -8, 26, -6, 34, 4)
        ctx.curve_to(24, 2, 12, 4, 0, 0)
        ctx.restore()
        fill_outlined(ctx, p["plant"], OUTLINE, width=1.5)
    ctx.move_to(w / 2 - 20, h - 44)
    ctx.line_to(w / 2 + 20, h - 44)
    ctx.line_to(w / 2 + 15, h - 6)
    ctx.line_to(w / 2 - 15, h - 6)
    ctx.close_path()
    fill_outlined(ctx, p["pot"], OUTLINE)
    ctx.rectangle(w / 2 - 17, h - 30, 34, 5)
    set_colour(ctx, p["wall"])
    ctx.fill()


def draw_paperlanterns(ctx, w, h, a):
    p = palette_of(a)
    draw_garland(ctx, w, h, {"colours": [p["pot"], p["wall"], p["lamp"], "FFFFFF"], "paper": True})


def draw_surfboard(ctx, w, h, a):
    contact_shadow(ctx, w / 2 + 2, h - 4, w / 2 - 8, 4, 0.35)
    ctx.save()
    ctx.translate(w / 2, h / 2)
    ctx.rotate(0.12)
    ctx.move_to(0, -h / 2 + 4)
    ctx.curve_to(22, -h / 2 + 30, 22, h / 2 - 30, 0, h / 2 - 6)
    ctx.curve_to(-22, h / 2 - 30, -22, -h / 2 + 30, 0, -h / 2 + 4)
    ctx.close_path()
    fill_outlined(ctx, a["board"], OUTLINE)
    ctx.move_to(0, -h / 2 + 14)
    ctx.line_to(0, h / 2 - 14)
    set_colour(ctx, a["stripe"])
    ctx.set_line_width(5)
    ctx.stroke()
    ctx.restore()


def draw_starfish(ctx, w, h, a):
    p = palette_of(a)
    set_colour(ctx, "C9A66B")
    ctx.set_line_width(2)
    ctx.move_to(w / 2, 0)
    ctx.line_to(w / 2, 22)
    ctx.stroke()
    star(ctx, w / 2, h / 2 + 10, w / 2 - 4, w / 5)
    fill_outlined(ctx, p["pot"], OUTLINE)
    set_colour(ctx, "FFFFFF", 0.7)
    for k in range(5):
        ang = -math.pi / 2 + k * 2 * math.pi / 5
        for r in (8, 16):
            ellipse(ctx, w / 2 + math.cos(ang) * r, h / 2 + 10 + math.sin(ang) * r, 1.6, 1.6)
            ctx.fill()


def draw_chimes(ctx, w, h, a):
    p = palette_of(a)
    set_colour(ctx, OUTLINE)
    ctx.set_line_width(1.5)
    ctx.move_to(w / 2, 0)
    ctx.line_to(w / 2, 24)
    ctx.stroke()
    rounded_rect(ctx, 6, 24, w - 12, 8, 4)
    fill_outlined(ctx, "A87645", OUTLINE, width=1.5)
    for k, length in enumerate((40, 58, 70, 52, 36)):
        x = 12 + k * (w - 24) / 4.0
        set_colour(ctx, OUTLINE)
        ctx.set_line_width(1)
        ctx.move_to(x, 32)
        ctx.line_to(x, 36)
        ctx.stroke()
        rounded_rect(ctx, x - 3, 36, 6, length, 3)
        fill_outlined(ctx, p["wall"] if k % 2 == 0 else p["pot"], OUTLINE, width=1.2)
    ellipse(ctx, w / 2, h - 6, 6, 5)
    fill_outlined(ctx, "FFF1DE", OUTLINE, width=1.2)


def draw_tikitorch(ctx, w, h, a):
    p = palette_of(a)
    contact_shadow(ctx, w / 2 + 2, h - 4, 10, 4, 0.35)
    rounded_rect(ctx, w / 2 - 4, 30, 8, h - 34, 3)
    fill_outlined(ctx, "C98A52", OUTLINE, width=1.5)
    for y in (48, 64):
        ctx.rectangle(w / 2 - 4, y, 8, 3)
        set_colour(ctx, p["pot"])
        ctx.fill()
    ctx.move_to(w / 2 - 10, 18)
    ctx.line_to(w / 2 + 10, 18)
    ctx.line_to(w / 2 + 6, 32)
    ctx.line_to(w / 2 - 6, 32)
    ctx.close_path()
    fill_outlined(ctx, "8C5A3A", OUTLINE, width=1.5)
    ctx.move_to(w / 2, 0)
    ctx.curve_to(w / 2 + 12, 10, w / 2 + 8, 18, w / 2, 19)
    ctx.curve_to(w / 2 - 8, 18, w / 2 - 12, 10, w / 2, 0)
    ctx.close_path()
    fill_outlined(ctx, "FF9F3A", OUTLINE, width=1.2)
    ellipse(ctx, w / 2, 13, 3.5, 5)
    set_colour(ctx, p["lamp"])
    ctx.fill()


def draw_icon_dance(ctx, w, h, a):
    ctx.move_to(18, 36)
    ctx.line_to(18, 10)
    ctx.line_to(36, 6)
    ctx.line_to(36, 30)
    set_colour(ctx, OUTLINE)
    ctx.set_line_width(4)
    ctx.stroke()
    for x, y in ((14, 36), (32, 31)):
        ellipse(ctx, x, y, 7, 5.5)
        fill_outlined(ctx, "B05CE0", OUTLINE)


def draw_icon_water(ctx, w, h, a):
    rounded_rect(ctx, 16, 12, 16, 32, 5)
    fill_outlined(ctx, P["water"], OUTLINE)
    rounded_rect(ctx, 19, 4, 10, 9, 2)
    fill_outlined(ctx, UI_RAMP[2], OUTLINE)


def draw_icon_towel(ctx, w, h, a):
    rounded_rect(ctx, 8, 12, 32, 26, 5)
    fill_outlined(ctx, P["towel"], OUTLINE)
    set_colour(ctx, "FFFFFF", 0.8)
    ctx.rectangle(10, 30, 28, 3)
    ctx.fill()


def draw_icon_garbage(ctx, w, h, a):
    ctx.move_to(12, 42)
    ctx.curve_to(6, 30, 10, 16, 20, 14)
    ctx.line_to(28, 14)
    ctx.curve_to(38, 16, 42, 30, 36, 42)
    ctx.close_path()
    fill_outlined(ctx, "55606E", OUTLINE)
    rounded_rect(ctx, 20, 6, 8, 9, 2)
    fill_outlined(ctx, "55606E", OUTLINE)


def draw_icon_checkout(ctx, w, h, a):
    for i in range(3):
        ellipse(ctx, 24, 36 - i * 9, 15, 6)
        fill_outlined(ctx, "F4C53A", OUTLINE)


DRAWINGS = {name[5:]: fn for name, fn in list(globals().items()) if name.startswith("draw_")}
DRAWINGS.update(clubitems_art.DRAWINGS)
DRAWINGS.update(staffart.DRAWINGS)
DRAWINGS.update(machine_art.DRAWINGS)


def render(kind, w, h, params):
    surface, ctx = image.canvas(w, h)
    DRAWINGS[kind](ctx, w, h, params)
    return image.to_image(surface, w, h)


def write_packed(rel_png, sheet):
    """Writes a large sheet as "zimg" (JPEG colour, PNG alpha) under the ".zimg" name, which
    the engine tries when the ".png" it was asked for is missing."""
    imgpack = os.environ.get("YVO_IMGPACK")
    if not imgpack:
        out.write(rel_png, image.png_bytes(sheet))
        return
    with tempfile.TemporaryDirectory() as tmp:
        src = os.path.join(tmp, "sheet.png")
        with open(src, "wb") as f:
            f.write(image.png_bytes(sheet))
        rel = rel_png[:-4] + ".zimg"
        result = subprocess.run([imgpack, "zimg", src, out.path(rel), "--color", "jpeg", "--alpha",
                                 "png", "--quality", "88"], capture_output=True, text=True)
        if result.returncode != 0:
            out.fail("imgpack failed on %s: %s" % (rel, result.stderr))
        out.record(rel)


def main():
    out.init(sys.argv[1])
    for sheet_name in sorted(SHEETS):
        width, entries = SHEETS[sheet_name]
        images = [(name, render(kind, w, h, params)) for name, kind, w, h, params in entries]
        # A sheet of one background needs no gaps; small pieces beside it keep theirs.
        padding = 0 if sheet_name in PACKED_SHEETS and len(entries) == 1 else 2
        sheet, rects = image.pack(images, width, padding=padding)
        root = xml.Element("AtlasTextureCollection")
        root.add("a", {"f": sheet_name + ".png"}, leaf=True)
        for name, left, top, right, bottom, before, after in rects:
            root.add("t", [("n", name), ("i", "0"), ("r", "%d;%d;%d;%d" % (left, top, right, bottom)),
                           ("b", "%d;%d" % before), ("a", "%d;%d" % after)], leaf=True)
        rel_png = "atlases/%s.png" % sheet_name
        if sheet_name in PACKED_SHEETS:
            write_packed(rel_png, sheet)
        else:
            out.write(rel_png, image.png_bytes(sheet))
        out.write("atlases/%s.xml" % sheet_name, xml.document(root))
    for icon_name, kind in ICONS:
        icon = render(kind, ICON_SIZE, ICON_SIZE, {})
        out.write("levels/common/Icons/%s.png" % icon_name, image.png_bytes(icon))
    for rel, kind in machines.ICON_FILES:
        out.write(rel, image.png_bytes(render(kind, ICON_SIZE, ICON_SIZE, {})))
    for rel, data in clubitems_art.note_images():
        out.write(rel, data)
    out.finish(sys.argv[2])


if __name__ == "__main__":
    main()
