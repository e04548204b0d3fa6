"""The comics' page pictures, by drawing name: each draws a panel of any size in the house style
(flat colours, a dark outline), with the heroine, her clients and her workers as the levels
draw them and the later clubs on their own backgrounds."""

import math

from generators import atlases as A
from generators import clubitems_art, machine_art, staffart
from lib.image import ellipse, fill_outlined, rounded_rect, set_colour
from tables import kit as K
from tables.places_staff import FIGURES

# A level's background and the height of its back wall, in the level's units.
CLUB_SIZE = (1024, 768)
BACKGROUNDS = {1: A.draw_studio, 2: A.draw_harbour, 3: A.draw_hall, 4: A.draw_pier}


def figure(ctx, x, y, scale, draw):
    ctx.save()
    ctx.translate(x, y)
    ctx.scale(scale, scale)
    draw(ctx)
    ctx.restore()


def velna(ctx):
    A.draw_hero(ctx, 64, 120, {})


def client(skin, hair, style, legs, top):
    def draw(ctx):
        A.draw_body(ctx, 64, 120, {"skin": skin, "legs": legs, "build": 1.0})
        rounded_rect(ctx, 32 - 15, 30, 30, 38, 7)
        fill_outlined(ctx, top, A.OUTLINE)
        A.draw_head(ctx, 64, 120, {"skin": skin, "hair": hair, "style": style})
    return draw


def worker(kind):
    def draw(ctx):
        staffart.draw_worker(ctx, 64, 120, dict(FIGURES[kind], kind=kind))
    return draw


def piece(drawing, w, h, params=None):
    """A drawing of the levels' sheets at its own size, for figure()."""
    def draw(ctx):
        drawing(ctx, w, h, dict(params or {}))
    return draw


def scenery(ctx, w, h, sky, floor):
    set_colour(ctx, sky)
    ctx.rectangle(0, 0, w, h)
    ctx.fill()
    set_colour(ctx, floor)
    ctx.rectangle(0, h * 0.72, w, h * 0.28)
    ctx.fill()


def club(ctx, w, h, setting, horizon=0.55):
    """The club's own background filling the panel, its wall meeting the floor at `horizon`
    of the panel's height."""
    s = w / float(CLUB_SIZE[0])
    top = min(0.0, max(h * horizon - A.WALL_H * s, h - CLUB_SIZE[1] * s))
    ctx.save()
    ctx.translate(0, top)
    ctx.scale(s, s)
    BACKGROUNDS[setting](ctx, CLUB_SIZE[0], CLUB_SIZE[1], {})
    ctx.restore()


def sparkles(ctx, w, h, colours, count=40, band=0.6):
    rnd = [(37 * i) % 97 for i in range(count)]
    for i in range(count):
        set_colour(ctx, colours[i % len(colours)])
        ctx.rectangle(rnd[i] * w / 97.0, (rnd[(i + 7) % count] * 1.3) % (h * band), 5, 8)
        ctx.fill()


def letter(ctx, x, y, w, h, paper, seal):
    rounded_rect(ctx, x, y, w, h, 3)
    fill_outlined(ctx, paper, K.OUTLINE, width=2, light=False)
    ctx.move_to(x, y)
    ctx.line_to(x + w / 2.0, y + h * 0.55)
    ctx.line_to(x + w, y)
    set_colour(ctx, K.OUTLINE)
    ctx.set_line_width(2)
    ctx.stroke()
    ellipse(ctx, x + w / 2.0, y + h * 0.55, h * 0.16, h * 0.16)
    fill_outlined(ctx, seal, K.OUTLINE, width=1.5, light=False)


def sun(ctx, cx, cy, r, colour, glow):
    set_colour(ctx, glow, 0.45)
    ctx.arc(cx, cy, r * 1.5, 0, 2 * math.pi)
    ctx.fill()
    ctx.arc(cx, cy, r, 0, 2 * math.pi)
    fill_outlined(ctx, colour, None, light=False)


# ---- comic 1: the rooftop studio opens

def page_street(ctx, w, h):
    scenery(ctx, w, h, "9FD3F0", "C9B28C")
    # The bakery with the empty loft above it.
    rounded_rect(ctx, 40, 40, 220, 196, 6)
    fill_outlined(ctx, "E8C9A0", K.OUTLINE, width=2.5, light=False)
    for x in (64, 150):
        rounded_rect(ctx, x, 64, 66, 52, 4)
        fill_outlined(ctx, "5E6E8C", K.OUTLINE, width=2, light=False)
    rounded_rect(ctx, 60, 150, 180, 20, 4)
    fill_outlined(ctx, "E8467C", K.OUTLINE, width=2, light=False)
    rounded_rect(ctx, 120, 176, 60, 60, 4)
    fill_outlined(ctx, "8A5220", K.OUTLINE, width=2, light=False)
    # The sea beyond the street.
    set_colour(ctx, "2C6E8F")
    ctx.rectangle(260, h * 0.5, w - 260, h * 0.22)
    ctx.fill()
    figure(ctx, 300, 120, 1.4, velna)


def page_loft(ctx, w, h):
    scenery(ctx, w, h, "F3E3C7", "B98A5A")
    for i in range(6):
        set_colour(ctx, "A87A4C")
        ctx.rectangle(0, h * 0.72 + i * 14, w, 2)
        ctx.fill()
    # A paint bucket, a roller and fresh stripes on the wall.
    for i, colour in enumerate(("E8467C", "F2C14E", "3E7BD6")):
        set_colour(ctx, colour)
        ctx.rectangle(30 + i * 40, 30, 26, 150)
        ctx.fill()
    rounded_rect(ctx, 60, 196, 44, 44, 6)
    fill_outlined(ctx, "C9D1DA", K.OUTLINE, width=2, light=False)
    figure(ctx, 280, 70, 1.8, velna)
    # The roller in her hand.
    ctx.move_to(364, 150)
    ctx.line_to(392, 44)
    set_colour(ctx, K.OUTLINE)
    ctx.set_line_width(4)
    ctx.stroke()
    rounded_rect(ctx, 370, 28, 44, 18, 6)
    fill_outlined(ctx, "E8467C", K.OUTLINE, width=2, light=False)


def page_build(ctx, w, h):
    scenery(ctx, w, h, "F6EBD9", "8E6BB0")
    for x, y in ((40, 150), (170, 170)):
        ctx.save()
        ctx.translate(x, y)
        A.draw_pad(ctx, 112, 72, {})
        ctx.restore()
    ctx.save()
    ctx.translate(330, 70)
    A.draw_waterbar(ctx, 100, 120, {})
    ctx.restore()
    ctx.save()
    ctx.translate(330, 196)
    ctx.scale(0.8, 0.8)
    A.draw_shelf(ctx, 100, 120, {})
    ctx.restore()
    figure(ctx, 230, 100, 1.2, velna)


def page_opening(ctx, w, h):
    scenery(ctx, w, h, "2B1E4A", "6A3C7A")
    sparkles(ctx, w, h, ("F2C14E", "E8467C", "3FA7D6", "3FAE5A"))
    ctx.save()
    ctx.translate(150, 190)
    A.draw_pad(ctx, 112, 72, {})
    ctx.restore()
    figure(ctx, 30, 100, 1.3, client(0, 2, "bob", "3D4A7A", "3FAE5A"))
    figure(ctx, 170, 90, 1.3, client(1, 0, "band", "2F2F38", "F08A2C"))
    figure(ctx, 350, 80, 1.5, velna)


# ---- comic 2: from the rooftop to the harbour gym

def page_full_studio(ctx, w, h):
    # The rooftop studio at closing time, packed to the walls; Velna counts the queue.
    club(ctx, w, h, 1, horizon=0.5)
    for i, (x, skin, hair, style, top) in enumerate([(10, 1, 0, "band", "F08A2C"),
                                                     (70, 0, 2, "bob", "3FAE5A"),
                                                     (130, 2, 1, "bob", "3E7BD6"),
                                                     (190, 1, 2, "band", "F2C14E")]):
        figure(ctx, x, 124 + (i % 2) * 12, 1.2, client(skin, hair, style, "2F2F38", top))
    figure(ctx, 330, 100, 1.5, velna)


def page_harbour_shed(ctx, w, h):
    # The empty boat shed at the harbour, its doors open; Velna with the key.
    club(ctx, w, h, 2, horizon=0.62)
    figure(ctx, 40, 170, 1.0, piece(staffart.draw_exercisebike, 120, 104, {"setting": 2}))
    figure(ctx, 300, 100, 1.5, velna)
    # The big old key, held up.
    set_colour(ctx, K.OUTLINE)
    ctx.set_line_width(3)
    ctx.move_to(376, 146)
    ctx.line_to(404, 112)
    ctx.stroke()
    ellipse(ctx, 410, 104, 10, 10)
    fill_outlined(ctx, "F2C14E", K.OUTLINE, width=2, light=False)


def page_coach(ctx, w, h):
    # Brann the coach leads the first ride; dancers pedal to the boombox.
    club(ctx, w, h, 2, horizon=0.5)
    for x in (360, 520, 680):
        figure(ctx, x + 34, 120, 1.2, client(1 if x == 520 else 0, x // 200 % 3, "bob", "2E3F52",
                                             "F08A2C" if x == 520 else "3E7BD6"))
        figure(ctx, x, 170, 1.2, piece(staffart.draw_exercisebike, 120, 104, {"setting": 2}))
    figure(ctx, 200, 196, 1.0, piece(clubitems_art.draw_boombox, 84, 80, {"model": 1, "setting": 2}))
    figure(ctx, 90, 96, 1.5, worker("Coach"))
    figure(ctx, 830, 100, 1.5, velna)


# ---- comic 3: from the harbour to the velvet hall

def page_invitation(ctx, w, h):
    # A golden letter arrives at the gym after closing.
    club(ctx, w, h, 2, horizon=0.5)
    set_colour(ctx, "0E1A2C", 0.35)
    ctx.rectangle(0, 0, w, h)
    ctx.fill()
    figure(ctx, 250, 100, 1.5, velna)
    letter(ctx, 340, 130, 64, 44, "F6EBD9", "C99A2E")


def page_velvet_hall(ctx, w, h):
    # The hall's doors swing open under its mirror ball.
    club(ctx, w, h, 3, horizon=0.62)
    figure(ctx, 300, 0, 1.6, piece(A.draw_mirrorball, 64, 112, {"setting": 3}))
    sparkles(ctx, w, h, ("F5D77A", "FFFFFF", "D9A93A"), count=30, band=0.7)
    figure(ctx, 40, 110, 1.5, velna)


def page_masseur(ctx, w, h):
    # Ilo the masseur sets up his tables; a dancer already rests on one.
    club(ctx, w, h, 3, horizon=0.5)
    figure(ctx, 440, 150, 1.2, piece(staffart.draw_massagetable, 150, 84, {"setting": 3}))
    figure(ctx, 620, 150, 1.2, piece(staffart.draw_massagetable, 150, 84, {"setting": 3}))
    figure(ctx, 470, 92, 1.2, client(2, 1, "band", "4E2766", "E8467C"))
    figure(ctx, 300, 100, 1.5, worker("Masseur"))
    figure(ctx, 830, 100, 1.5, velna)


# ---- comic 4: from the velvet hall to the sunset pier

def page_summer(ctx, w, h):
    # The hall on a hot evening: Velna waves everyone out to the beach.
    club(ctx, w, h, 3, horizon=0.5)
    sun(ctx, 810, 60, 24, "FFD23F", "FF7F6A")
    for x, skin, hair, top in ((560, 0, 1, "3FAE5A"), (680, 1, 2, "F2C14E"), (800, 2, 0, "3FA7D6")):
        figure(ctx, x, 110, 1.4, client(skin, hair, "bob", "2F2F38", top))
    figure(ctx, 110, 110, 1.6, velna)


def page_pier(ctx, w, h):
    # Sunset Pier: palms, the sea, cold drinks and everybody dancing.
    club(ctx, w, h, 4, horizon=0.55)
    figure(ctx, 20, 50, 1.5, piece(A.draw_palm, 72, 124, {"setting": 4}))
    figure(ctx, 820, 50, 1.5, piece(A.draw_palm, 72, 124, {"setting": 4}))
    figure(ctx, 690, 110, 1.2, piece(machine_art.draw_drinksmachine, 96, 140, {"setting": 4}))
    for x, skin, hair, style, top in ((150, 1, 0, "band", "FF7F6A"), (250, 0, 1, "bob", "2FC0B8"),
                                      (540, 2, 2, "bob", "FFD23F")):
        figure(ctx, x, 120, 1.3, client(skin, hair, style, "2F2F38", top))
    figure(ctx, 380, 100, 1.5, velna)


PAGE_DRAWINGS = {
    "Street": page_street, "Loft": page_loft, "Build": page_build, "Opening": page_opening,
    "FullStudio": page_full_studio, "HarbourShed": page_harbour_shed, "Coach": page_coach,
    "Invitation": page_invitation, "VelvetHall": page_velvet_hall, "Masseur": page_masseur,
    "Summer": page_summer, "Pier": page_pier,
}
