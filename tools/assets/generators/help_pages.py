"""The help's pictures: each page's scene put together from the very drawings the game's atlases
hold (dancers, places, machines, club items, medals), on a card of its own. No text is drawn:
the page's words are text nodes beside the picture."""

import io

from PIL import Image

from generators import atlases as A
from generators import clubitems_art
from generators import kit
from generators import scenes as S
from lib import image
from lib.image import fill_outlined, rounded_rect, set_colour
from tables import art, clubitems
from tables import kit as K
from tables import results as R

ENTRIES = {name: rest for _, (_, entries) in art.SHEETS.items() for (name, *rest) in entries}


def entry(name):
    """An atlas entry's drawing as the atlas holds it."""
    kind, w, h, params = ENTRIES[name]
    return A.render(kind, w, h, params)


def icon(name):
    kind = dict(art.ICONS)[name]
    return A.render(kind, art.ICON_SIZE, art.ICON_SIZE, {})


def star(medal):
    face, edge = K.MEDALS[medal]
    return kit.render(K.STAR, K.STAR, kit.medal_star(face, edge))


def tinted(img, hex_colour):
    """The picture multiplied by a colour, as a node's tint shows a white drawing."""
    r, g, b = image.rgb(hex_colour)
    bands = img.split()
    scaled = [band.point(lambda v, f=f: int(round(v * f))) for band, f in zip(bands[:3], (r, g, b))]
    return Image.merge("RGBA", scaled + [bands[3]])


def card():
    """The page's card: a soft floor under a light wall, rounded like the panels."""
    s = R.HELP_PICTURE
    surface, ctx = image.canvas(s, s)
    rounded_rect(ctx, 2, 2, s - 4, s - 4, 18)
    fill_outlined(ctx, "E9DCC8", K.OUTLINE, width=2.5, light=False)
    ctx.save()
    rounded_rect(ctx, 3, 3, s - 6, s - 6, 17)
    ctx.clip()
    set_colour(ctx, "C28E5C")
    ctx.rectangle(0, s * 0.58, s, s)
    ctx.fill()
    set_colour(ctx, "A87645")
    for i in range(1, 4):
        ctx.rectangle(0, s * 0.58 + i * s * 0.105, s, 1.5)
        ctx.fill()
    ctx.restore()
    return image.to_image(surface, s, s)


def client(name, colour, scale=1.0):
    """A dancer as the level puts one together: shadow, body, top in her colour, head."""
    parts = [entry("Ch_Shadow"), entry("Ch_%s_Body" % name), tinted(entry("Ch_ClientTop"), colour),
             entry("Ch_%s_Head" % name)]
    w, h = 64, 112
    figure = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    shadow = parts[0]
    figure.alpha_composite(shadow, ((w - shadow.width) // 2, h - shadow.height))
    for part in parts[1:]:
        figure.alpha_composite(part, (0, 0))
    return scaled(figure, scale)


def scaled(img, scale):
    if scale == 1.0:
        return img
    return img.resize((max(1, int(round(img.width * scale))), max(1, int(round(img.height * scale)))),
                      Image.LANCZOS)


def bubble(icon_name, asked=False, held=False, scale=1.0):
    """A wish's bubble as the level shows it: white for a wish served at a place, orange with
    its "!" for an item asked for during a service, haloed while Velna holds that item. Drawn
    on the halo's canvas, so that every bubble stands the same on it."""
    # The halo as its pulse shows it widest.
    glow = scaled(entry(S.ITEM_GLOW), 1.08)
    b = entry(S.ITEM_BUBBLE if asked else S.PLACE_BUBBLE)
    b.alpha_composite(icon(icon_name), S.BUBBLE_ICON_AT)
    at = (int(round(glow.width / 2.0 - S.ITEM_GLOW_MID[0])), int(round(glow.height / 2.0 - S.ITEM_GLOW_MID[1])))
    whole = Image.new("RGBA", (max(glow.width, at[0] + b.width), max(glow.height, at[1] + b.height)), (0, 0, 0, 0))
    if held:
        whole.alpha_composite(glow, (0, 0))
    whole.alpha_composite(b, at)
    return scaled(whole, scale), at


def wish(placed, icon_name, cx, foot, scale, asked=False, held=False, bubble_scale=None, gap=6):
    """A dancer's wish stood as the level stands it: just right of her and above her head, its
    tail down to her (closer than in the level, where her hearts lie between). The dancer is
    `client(..., scale)` stood at (cx, foot)."""
    bs = bubble_scale or scale
    img, (ax, ay) = bubble(icon_name, asked, held, bs)
    left = cx + 32 * scale - ax * bs
    top = foot - 112 * scale - gap - (ay + S.BUBBLE_H) * bs
    placed.append((img, left + img.width / 2.0, top + img.height))


def hearts(count, scale=0.9):
    row = Image.new("RGBA", (24 * count, 22), (0, 0, 0, 0))
    for k in range(count):
        row.alpha_composite(entry("Ch_Heart_Full"), (k * 24, 0))
    return scaled(row, scale)


def put(base, img, cx, bottom):
    """Places a drawing by the middle of its foot, where the level stands it."""
    base.alpha_composite(img, (int(round(cx - img.width / 2.0)), int(round(bottom - img.height))))


def drawn(name, scale=1.0):
    """An atlas entry at the size the page shows it."""
    return scaled(entry(name), scale)


def page_of(placed):
    """A card with each (drawing, middle, foot) stood on it in turn, later ones in front."""
    p = card()
    for img, cx, bottom in placed:
        put(p, img, cx, bottom)
    return p


def turned(img, degrees):
    """A drawing turned counter-clockwise about its middle."""
    return img.rotate(degrees, resample=Image.BICUBIC, expand=True)


def page_clients():
    return page_of([
        (drawn("Loc_QueueMark", 0.9), 52, 214),
        (client("Newbie", "E8467C", 0.95), 52, 210),
        # From the queue to the pad: the arrow's tip, drawn downwards, turned to the pad.
        (turned(drawn("UI_Arrow", 1.2), 90), 108, 176),
        (tinted(drawn("Loc_DancePad", 0.8), "E8467C"), 176, 226),
        (client("Jogger", "E8467C", 0.95), 176, 210),
        (hearts(3), 176, 94),
        (drawn("UI_Coin", 1.4), 226, 120),
    ])


def page_wishes():
    """The two looks of a wish and their gestures. On the left, a white bubble: a dancer who
    wants water, carried to the water bar (the arrow from her to it). On the right, an orange
    bubble with its "!": a towel asked for on a pad, which Velna brings from the shelf (the
    arrows from the shelf to Velna and from Velna to the dancer); the bubble glows while she
    holds it."""
    placed = [
        (drawn("Loc_WaterBar", 0.45), 40, 92),
        (turned(drawn("UI_Arrow", 0.8), 180), 38, 150),
        (client("StreetDancer", "3E7BD6", 0.7), 38, 244),
        (drawn("Loc_TowelShelf", 0.45), 134, 88),
        (drawn("UI_Arrow", 0.7), 130, 136),
        (drawn("Ch_Velna", 0.6), 120, 236),
        (scaled(icon("Towel"), 0.4), 138, 196),
        (turned(drawn("UI_Arrow", 0.7), 45), 150, 222),
        (tinted(drawn("Loc_DancePad", 0.45), "3FAE5A"), 178, 248),
        (client("Chatter", "3FAE5A", 0.7), 178, 240),
    ]
    wish(placed, "Water", 38, 244, 0.7)
    wish(placed, "Towel", 178, 240, 0.7, asked=True, held=True)
    return page_of(placed)


def page_colours():
    # Each pad in its dancer's colour, blue and red as the club's first two; no arrow, which in
    # the club marks a dancer waiting for Velna.
    placed = []
    for cx, colour, dancer in ((70, "3E7BD6", "Newbie"), (186, "D8353A", "Jogger")):
        placed += [(tinted(drawn("Loc_DancePad", 0.7), colour), cx, 206),
                   (client(dancer, colour, 0.9), cx, 192)]
    return page_of(placed + [
        (drawn("UI_Coin", 1.3), 128, 236),
    ])


def page_chains():
    placed = []
    for k, name in enumerate(("Newbie", "Jogger", "Cwalk")):
        cx, foot = 44 + k * 68, 222
        placed += [(tinted(drawn("Loc_DancePad", 0.45), "8E5BD6"), cx, foot + 10),
                   (client(name, "8E5BD6", 0.75), cx, foot)]
        wish(placed, "Dance", cx, foot, 0.75, bubble_scale=0.6)
    placed += [(drawn("UI_Coin", 1.0 + 0.2 * k), 60 + k * 70, 58) for k in range(3)]
    return page_of(placed)


def page_bin():
    return page_of([
        (drawn("Loc_RecycleBin"), 184, 226),
        (drawn("Ch_Velna"), 88, 232),
        (icon("Water"), 150, 104),
        (drawn("UI_Arrow", 1.0), 150, 136),
        (drawn("UI_Coin", 1.2), 224, 112),
    ])


def page_shop():
    return page_of([
        (drawn("Loc_WaterBar3", 0.8), 56, 170),
        (drawn("Loc_TowelShelf3", 0.8), 200, 170),
        (tinted(drawn("Loc_DancePad", 0.7), "3FAE5A"), 128, 236),
        (drawn("Ch_Velna3", 0.95), 128, 222),
    ] + [(drawn("UI_Coin", 1.1), 96 + k * 32, 44) for k in range(3)])


def page_staff():
    return page_of([
        (drawn("S2_ExerciseBike", 0.8), 66, 150),
        (drawn("Ch_Coach", 0.9), 150, 150),
        (drawn("S3_MassageTable", 0.8), 90, 238),
        (drawn("Ch_Masseur", 0.9), 200, 240),
    ])


def page_machines():
    return page_of([
        (drawn("S4_DrinksMachine", 0.8), 50, 150),
        (drawn("S4_SandwichMachine", 0.62), 190, 150),
        (drawn("S3_SuperPad", 1.0), 128, 240),
        (client("Tecktonik", "E8354F", 0.8), 128, 222),
    ])


def page_items():
    notes = dict(clubitems_art.note_images())
    placed = [
        (drawn("S2_Boombox1"), 64, 190),
        (drawn("Ch_Heart_Full", 1.4), 100, 92),
        (drawn("S3_QueueBox1"), 190, 190),
    ]
    for k, (dx, dy) in enumerate(((-20, 96), (6, 76), (26, 100))):
        folder = "Blue" if k % 2 == 0 else "Green"
        path = "%s%s/Particle0%d.png" % (clubitems.NOTE_FOLDER, folder, k + 1)
        placed.append((Image.open(io.BytesIO(notes[path])).convert("RGBA"), 190 + dx, dy))
    return page_of(placed + [
        (drawn("Loc_QueueMark", 0.8), 128, 238),
        (client("Trendsetter", "F7C873", 0.8), 128, 236),
    ])


def page_medals():
    return page_of([(scaled(star(medal), 1.0 + 0.25 * k), 60 + k * 70, 120 - 6 * k)
                 for k, medal in enumerate(("Bronze", "Silver", "Gold"))])


def with_award(page, award):
    """The medals' page also shows an award emblem, drawn as the awards list draws it."""
    put(page, award, 128, 236)
    return page


PAGES = [page_clients, page_wishes, page_colours, page_chains, page_bin, page_shop, page_staff,
         page_machines, page_items, page_medals]


def picture_path(number):
    return "scenes/images/Help/Help%d.png" % number


def pictures(award):
    """(path, image) of every page, the award emblem for the last one given."""
    result = []
    for i, page in enumerate(PAGES):
        img = page()
        if page is page_medals:
            img = with_award(img, award)
        result.append((picture_path(i + 1), img))
    assert len(result) == len(R.HELP_PAGES)
    return result

