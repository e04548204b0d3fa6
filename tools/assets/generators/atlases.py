"""Atlases Characters, Locations and Setting1 and the item icons, drawn by code with cairo at
twice the size and brought down with Lanczos. No text is drawn into any image."""

import math
import os
import subprocess
import sys
import tempfile

import cairo

from lib import image, out, xml
from lib.image import contact_shadow, fill_outlined, rounded_rect, set_colour
from tables.art import ICON_SIZE, ICONS, PACKED_SHEETS, SHEETS
from tables.palette import (HAIR, HERO_HAIR, HERO_TOP, OUTLINE, ROOFTOP, SKIN, TOP_GREY,
                            UI_RAMP)

P = ROOFTOP


def ellipse(ctx, cx, cy, rx, ry):
    ctx.save()
    ctx.translate(cx, cy)
    ctx.scale(rx, ry)
    ctx.arc(0, 0, 1, 0, 2 * math.pi)
    ctx.restore()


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


def heart_path(ctx, w, h):
    ctx.move_to(w / 2, h - 2)
    ctx.curve_to(2, h * 0.55, 1, 2, w * 0.3, 2)
    ctx.curve_to(w * 0.42, 2, w / 2, 5, w / 2, 7)
    ctx.curve_to(w / 2, 5, w * 0.58, 2, w * 0.7, 2)
    ctx.curve_to(w - 1, 2, w - 2, h * 0.55, w / 2, h - 2)
    ctx.close_path()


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


def draw_bubble(ctx, w, h, a):
    rounded_rect(ctx, 2, 2, w - 4, h - 12, 10)
    ctx.move_to(w / 2 - 6, h - 10)
    ctx.line_to(w / 2, h - 2)
    ctx.line_to(w / 2 + 6, h - 10)
    fill_outlined(ctx, UI_RAMP[4], OUTLINE, light=False)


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
    contact_shadow(ctx, w / 2 + 3, h / 2 + 5, w / 2 - 4, h / 2 - 6, 0.4)
    ellipse(ctx, w / 2, h / 2, w / 2 - 8, h / 2 - 10)
    fill_outlined(ctx, P["pad_base"], OUTLINE)
    for i in range(4):
        ang = math.pi / 4 + i * math.pi / 2
        ellipse(ctx, w / 2 + math.cos(ang) * 30, h / 2 + math.sin(ang) * 16, 13, 8)
        fill_outlined(ctx, P["pad_light"], OUTLINE, width=1.5)


def draw_ring(ctx, w, h, a):
    ellipse(ctx, w / 2, h / 2, w / 2 - 4, h / 2 - 4)
    ctx.set_line_width(6)
    set_colour(ctx, "FFFFFF")
    ctx.stroke()


def draw_waterbar(ctx, w, h, a):
    # Better bars: a cooler with a blue front panel (level 2), then a chrome trim and a tap
    # (level 3); each holds more bottles on its top.
    model = a.get("model", 1)
    contact_shadow(ctx, w / 2 + 3, h - 10, w / 2 - 4, 9, 0.4)
    rounded_rect(ctx, 8, 44, w - 16, h - 56, 5)
    fill_outlined(ctx, P["bar_wood"], OUTLINE)
    if model >= 2:
        rounded_rect(ctx, 18, 58, w - 36, h - 84, 4)
        fill_outlined(ctx, P["bar_panel"], OUTLINE, width=1.5)
        for k in range(3):
            set_colour(ctx, "FFFFFF", 0.45)
            ctx.rectangle(24, 66 + k * 10, w - 48, 3)
            ctx.fill()
    if model >= 3:
        rounded_rect(ctx, 8, h - 22, w - 16, 6, 3)
        fill_outlined(ctx, P["chrome"], OUTLINE, width=1.5)
    rounded_rect(ctx, 4, 38, w - 8, 12, 4)
    fill_outlined(ctx, P["bar_top"] if model < 3 else P["chrome"], OUTLINE)
    bottles = {1: (22, 46, 70), 2: (14, 36, 58, 80), 3: (8, 26, 44, 62, 80)}[model]
    for i, x in enumerate(bottles):
        rounded_rect(ctx, x, 8 + (i % 2) * 4, 14, 30 - (i % 2) * 4, 5)
        fill_outlined(ctx, P["water"], OUTLINE, width=1.5)
    if model >= 3:
        rounded_rect(ctx, w - 18, 10, 8, 28, 3)
        fill_outlined(ctx, P["chrome"], OUTLINE, width=1.5)


def draw_shelf(ctx, w, h, a):
    # Better shelves: painted white with four towels a row (level 2), then a warming lamp
    # strip on top and towels in two colours (level 3).
    model = a.get("model", 1)
    contact_shadow(ctx, w / 2 + 3, h - 8, w / 2 - 4, 8, 0.4)
    rounded_rect(ctx, 6, 6, w - 12, h - 16, 4)
    fill_outlined(ctx, P["shelf"] if model == 1 else P["shelf_white"], OUTLINE)
    cols = 3 if model == 1 else 4
    width = 22 if model == 1 else 17
    top = 14 if model < 3 else 22
    for row in range(3):
        y = top + row * (34 if model < 3 else 31)
        for col in range(cols):
            rounded_rect(ctx, 14 + col * (width + 3) - (0 if model == 1 else 2), y, width, 24, 4)
            colour = P["towel"] if model < 3 or (row + col) % 2 == 0 else P["towel2"]
            fill_outlined(ctx, colour, OUTLINE, width=1.5)
    if model >= 3:
        rounded_rect(ctx, 10, 8, w - 20, 8, 3)
        fill_outlined(ctx, P["lamp"], OUTLINE, width=1.5)


def draw_bin(ctx, w, h, a):
    contact_shadow(ctx, w / 2 + 3, h - 7, w / 2 - 6, 7, 0.4)
    ctx.move_to(10, 24)
    ctx.line_to(w - 10, 24)
    ctx.line_to(w - 16, h - 8)
    ctx.line_to(16, h - 8)
    ctx.close_path()
    fill_outlined(ctx, P["bin"], OUTLINE)
    rounded_rect(ctx, 6, 14, w - 12, 12, 4)
    fill_outlined(ctx, P["bin_lid"], OUTLINE)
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
    for y in range(wall_h + 28, h, 28):
        ctx.move_to(0, y)
        ctx.line_to(w, y)
        ctx.stroke()
        off = (y // 28) % 3 * 70
        for x in range(off, w, 210):
            ctx.move_to(x, y - 28)
            ctx.line_to(x, y)
            ctx.stroke()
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
    colours = ["F5C542", "E8467C", "3ED1B5", "8A6CF0"]
    for k, x in enumerate(range(16, w, 32)):
        y = sag(x)
        set_colour(ctx, colours[k % len(colours)], 0.35)
        ellipse(ctx, x, y + 9, 10, 10)
        ctx.fill()
        rounded_rect(ctx, x - 3, y, 6, 5, 1)
        fill_outlined(ctx, "55606E", OUTLINE, width=1)
        ellipse(ctx, x, y + 9, 5, 6.5)
        fill_outlined(ctx, colours[k % len(colours)], OUTLINE, width=1.2)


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
    set_colour(ctx, OUTLINE)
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
    for dx, dy, colour in ((-14, -10, "F5C542"), (10, 6, "E8467C"), (2, -16, "3ED1B5")):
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
        sheet, rects = image.pack(images, width, padding=0 if sheet_name in PACKED_SHEETS else 2)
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
    out.finish(sys.argv[2])


if __name__ == "__main__":
    main()
