"""The UI kit and the start-up pictures, drawn by code: the "MainMenu" atlas (panels, buttons,
check boxes, slider, list cells, tabs, progress bars, day clock, hearts, medal stars, the menu's
backdrop and Velna), the cursor, the window icon and the two logo cards."""

import io
import math
import sys

import cairo
from PIL import Image, ImageDraw, ImageFont

from generators.atlases import draw_hero
from lib import image, out, xml
from lib.image import fill_outlined, heart_path, rounded_rect, set_colour
from tables import kit as K

TITLE_FONT = "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf"


def render(w, h, draw):
    surface, ctx = image.canvas(w, h)
    draw(ctx, w, h)
    return image.to_image(surface, w, h)


def shade(hex_colour, factor):
    r, g, b = image.rgb(hex_colour)
    return "%02X%02X%02X" % tuple(int(min(255, max(0, round(c * 255 * factor)))) for c in (r, g, b))


def button(face, pressed=False):
    def draw(ctx, w, h):
        drop = 0 if pressed else 4
        top = 4 if pressed else 0
        rounded_rect(ctx, 2, 2 + drop, w - 4, h - 6, 14)
        fill_outlined(ctx, shade(face, 0.6), None, light=False)
        rounded_rect(ctx, 2, 2 + top, w - 4, h - 8, 14)
        # A flat face in the middle: the colour at the centre is the look's own.
        fill_outlined(ctx, face, K.OUTLINE, width=2.5, light=False)
        rounded_rect(ctx, 8, 5 + top, w - 16, (h - 8) * 0.32, 8)
        set_colour(ctx, "FFFFFF", 0.22)
        ctx.fill()
    return draw


def panel(face, edge):
    def draw(ctx, w, h):
        rounded_rect(ctx, 3, 3, w - 6, h - 6, K.PANEL_CORNER - 6)
        set_colour(ctx, face)
        ctx.fill_preserve()
        set_colour(ctx, edge)
        ctx.set_line_width(5)
        ctx.stroke()
        rounded_rect(ctx, 1, 1, w - 2, h - 2, K.PANEL_CORNER - 4)
        set_colour(ctx, K.OUTLINE)
        ctx.set_line_width(2)
        ctx.stroke()
    return draw


def check_box(checked, face):
    def draw(ctx, w, h):
        rounded_rect(ctx, 2, 2, w - 4, h - 4, 7)
        fill_outlined(ctx, face, K.OUTLINE, width=2.5, light=False)
        if checked:
            ctx.move_to(w * 0.22, h * 0.52)
            ctx.line_to(w * 0.43, h * 0.74)
            ctx.line_to(w * 0.80, h * 0.26)
            set_colour(ctx, "2E8A45")
            ctx.set_line_width(5)
            ctx.set_line_cap(cairo.LINE_CAP_ROUND)
            ctx.set_line_join(cairo.LINE_JOIN_ROUND)
            ctx.stroke()
    return draw


def bar(colour, radius):
    def draw(ctx, w, h):
        rounded_rect(ctx, 1, 1, w - 2, h - 2, radius)
        fill_outlined(ctx, colour, K.OUTLINE, width=2, light=True)
    return draw


def knob(face):
    def draw(ctx, w, h):
        ctx.arc(w / 2, h / 2, w / 2 - 2, 0, 2 * math.pi)
        fill_outlined(ctx, face, K.OUTLINE, width=2.5)
    return draw


def tab(face):
    def draw(ctx, w, h):
        r = 12
        ctx.move_to(1, h)
        ctx.line_to(1, r + 1)
        ctx.arc(r + 1, r + 1, r, math.pi, 1.5 * math.pi)
        ctx.arc(w - r - 1, r + 1, r, 1.5 * math.pi, 2 * math.pi)
        ctx.line_to(w - 1, h)
        ctx.close_path()
        fill_outlined(ctx, face, K.OUTLINE, width=2, light=False)
    return draw


def clock_face(ctx, w, h):
    cx, cy, r = w / 2, h / 2, w / 2 - 3
    ctx.arc(cx, cy, r, 0, 2 * math.pi)
    fill_outlined(ctx, "FFF8EC", K.OUTLINE, width=3, light=False)
    set_colour(ctx, K.OUTLINE)
    for hour in range(12):
        a = hour * math.pi / 6
        inner = r - (9 if hour % 3 == 0 else 5)
        ctx.move_to(cx + inner * math.sin(a), cy - inner * math.cos(a))
        ctx.line_to(cx + (r - 2) * math.sin(a), cy - (r - 2) * math.cos(a))
        ctx.set_line_width(2.5 if hour % 3 == 0 else 1.5)
        ctx.stroke()


def clock_hand(ctx, w, h):
    # Points up from the image's centre, so a rotation about the centre turns it.
    rounded_rect(ctx, w / 2 - 3, 6, 6, h / 2 - 4, 3)
    fill_outlined(ctx, "E8354F", K.OUTLINE, width=1.5, light=False)
    ctx.arc(w / 2, h / 2, 5, 0, 2 * math.pi)
    fill_outlined(ctx, K.OUTLINE, None, light=False)


def heart(fill):
    def draw(ctx, w, h):
        heart_path(ctx, w, h)
        fill_outlined(ctx, "A9B4D6", K.OUTLINE, width=1.5, light=False)
        if fill > 0:
            ctx.save()
            ctx.rectangle(0, 0, w * fill, h)
            ctx.clip()
            heart_path(ctx, w, h)
            fill_outlined(ctx, K.HEART_RED, None, light=False)
            ctx.restore()
            heart_path(ctx, w, h)
            set_colour(ctx, K.OUTLINE)
            ctx.set_line_width(1.5)
            ctx.stroke()
    return draw


def star_path(ctx, cx, cy, outer, inner):
    for i in range(10):
        a = -math.pi / 2 + i * math.pi / 5
        r = outer if i % 2 == 0 else inner
        (ctx.move_to if i == 0 else ctx.line_to)(cx + r * math.cos(a), cy + r * math.sin(a))
    ctx.close_path()


def medal_star(face, edge):
    def draw(ctx, w, h):
        star_path(ctx, w / 2, h / 2 + 1, w / 2 - 2, w / 5)
        fill_outlined(ctx, edge, K.OUTLINE, width=2, light=False)
        # The inner star is flat: its colour is the medal's own.
        star_path(ctx, w / 2, h / 2 + 1, w / 2 - 7, w / 5 - 3)
        set_colour(ctx, face)
        ctx.fill()
    return draw


def menu_backdrop(ctx, w, h):
    top, bottom = K.MENU_SKY
    # The top band is flat: the start-up test knows the menu by its colour.
    grad = cairo.LinearGradient(0, K.MENU_FLAT_BAND, 0, h * 0.62)
    grad.add_color_stop_rgb(0, *image.rgb(top))
    grad.add_color_stop_rgb(1, *image.rgb(bottom))
    ctx.set_source(grad)
    ctx.rectangle(0, 0, w, h)
    ctx.fill()
    # An evening sun over the sea, and a row of city roofs.
    set_colour(ctx, "FFD27A")
    ctx.arc(w * 0.72, h * 0.58, 70, math.pi, 2 * math.pi)
    ctx.fill()
    set_colour(ctx, K.MENU_SEA)
    ctx.rectangle(0, h * 0.58, w, h * 0.42)
    ctx.fill()
    set_colour(ctx, "FFFFFF", 0.18)
    for i in range(9):
        y = h * 0.62 + i * 18
        ctx.rectangle(w * 0.55 + (i % 3) * 20, y, 160 - i * 10, 3)
        ctx.fill()
    set_colour(ctx, "1E2233")
    x = 0
    for i, (bw, bh) in enumerate([(70, 120), (50, 170), (90, 90), (60, 210), (80, 140), (40, 110)]):
        ctx.rectangle(x, h * 0.58 - bh, bw, bh + 4)
        x += bw + 6
    ctx.fill()
    set_colour(ctx, "F7C873")
    x = 0
    for bw, bh in [(70, 120), (50, 170), (90, 90), (60, 210), (80, 140), (40, 110)]:
        for row in range(1, bh // 26):
            ctx.rectangle(x + 10, h * 0.58 - bh + row * 26, 8, 10)
            ctx.rectangle(x + bw - 18, h * 0.58 - bh + row * 26, 8, 10)
        x += bw + 6
    ctx.fill()
    # The promenade the heroine stands on.
    set_colour(ctx, "C28E5C")
    ctx.rectangle(0, h * 0.86, w, h * 0.14)
    ctx.fill()


def velna(ctx, w, h):
    # Velna as the level draws her, four times as large.
    # A little room above: her hair bun reaches the top of the level's smaller frame, and here
    # the picture's edge would cut it flat.
    ctx.save()
    ctx.translate(w * 0.03, h * 0.06)
    ctx.scale(w * 0.94 / 64.0, h * 0.94 / 120.0)
    draw_hero(ctx, 64, 120, {})
    ctx.restore()


def atlas_entries():
    entries = []
    for look, (face, hover, pressed) in sorted(K.BUTTON_LOOKS.items()):
        faces = {"Normal": face, "NormalHover": hover, "Pressed": pressed, "NormalDisable": K.DISABLED_FACE}
        for size, (w, h) in sorted(K.BUTTON_SIZES.items()):
            for state in K.BUTTON_STATES:
                entries.append(("UI_Btn%s%s_%s" % (look, size, state),
                                render(w, h, button(faces[state], state == "Pressed"))))
    for name, (face, edge) in sorted(K.PANELS.items()):
        entries.append((name, render(K.PANEL_SIZE, K.PANEL_SIZE, panel(face, edge))))
    c = K.CHECK_SIZE
    for suffix, face in (("", "FFF8EC"), ("Hover", "FFE9C2"), ("Disable", "C9C9D1")):
        entries.append(("UI_Check_Off" + suffix, render(c, c, check_box(False, face))))
        entries.append(("UI_Check_On" + suffix, render(c, c, check_box(True, face))))
    tw, th = K.SLIDER["track"]
    entries.append(("UI_SliderTrack", render(tw, th, bar("3A4160", th / 2))))
    entries.append(("UI_SliderKnob", render(K.SLIDER["knob"], K.SLIDER["knob"], knob("F2C14E"))))
    entries.append(("UI_SliderKnobHover", render(K.SLIDER["knob"], K.SLIDER["knob"], knob("FFD86E"))))
    lw, lh = K.LIST_CELL
    for name, face in sorted(K.LIST_CELL_FACES.items()):
        entries.append((name, render(lw, lh, bar(face, 8))))
    entries.append(("UI_Tab", render(K.TAB[0], K.TAB[1], tab("A9B4D6"))))
    entries.append(("UI_TabActive", render(K.TAB[0], K.TAB[1], tab("F6EBD9"))))
    pw, ph = K.PROGRESS
    entries.append(("UI_ProgressBack", render(pw, ph, bar(K.PROGRESS_BACK, ph / 2))))
    entries.append(("UI_ProgressFill", render(pw, ph, bar(K.PROGRESS_FILL, ph / 2))))
    entries.append(("UI_DayClock", render(K.CLOCK, K.CLOCK, clock_face)))
    entries.append(("UI_DayClockHand", render(K.CLOCK, K.CLOCK, clock_hand)))
    hw, hh = K.HEART
    for name, fill in (("Full", 1.0), ("Half", 0.5), ("Empty", 0.0)):
        entries.append(("UI_Heart_" + name, render(hw, hh, heart(fill))))
    for medal, (face, edge) in sorted(K.MEDALS.items()):
        entries.append(("UI_%sStar" % medal, render(K.STAR, K.STAR, medal_star(face, edge))))
    entries.append(("UI_Velna", render(K.VELNA_SIZE[0], K.VELNA_SIZE[1], velna)))
    return entries


def write_atlas(name, entries, width):
    sheet, rects = image.pack(entries, width, padding=2)
    root = xml.Element("AtlasTextureCollection")
    root.add("a", {"f": name + ".png"}, leaf=True)
    for entry, left, top, right, bottom, before, after in rects:
        root.add("t", [("n", entry), ("i", "0"), ("r", "%d;%d;%d;%d" % (left, top, right, bottom)),
                       ("b", "%d;%d" % before), ("a", "%d;%d" % after)], leaf=True)
    out.write("atlases/%s.png" % name, image.png_bytes(sheet))
    out.write("atlases/%s.xml" % name, xml.document(root))


def cursor_image():
    """Drawn at its own size, outline then an inset face, so nothing lies above or left of the
    tip, which is the hot spot."""
    s = K.CURSOR_SIZE
    hx, hy = K.CURSOR_HOT_SPOT
    arrow = [(0, 0), (0, 24), (6, 18.5), (10.5, 28), (15, 26), (10.5, 16.5), (18, 16.5)]
    inset = [(1.4, 3.4), (1.4, 20.6), (6.4, 15.4), (11.2, 25.4), (13, 24.6), (8.3, 15.2), (14.6, 15.2)]
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, s, s)
    ctx = cairo.Context(surface)
    for points, colour in ((arrow, K.OUTLINE), (inset, "FFFFFF")):
        for k, (x, y) in enumerate(points):
            (ctx.move_to if k == 0 else ctx.line_to)(hx + x, hy + y)
        ctx.close_path()
        set_colour(ctx, colour)
        ctx.fill()
    return image.to_image(surface, s, s)


def emblem(ctx, cx, cy, colours):
    # Three rings over a flat core: the engine's own emblem.
    for k, angle in enumerate((-90, 30, 150)):
        a = math.radians(angle)
        ctx.arc(cx + 96 * math.cos(a), cy + 96 * math.sin(a), 30, 0, 2 * math.pi)
        set_colour(ctx, colours[k % len(colours)], 0.9)
        ctx.set_line_width(9)
        ctx.stroke()
    ctx.arc(cx, cy, 64, 0, 2 * math.pi)
    set_colour(ctx, colours[0])
    ctx.set_line_width(6)
    ctx.stroke()


def icon_image(size):
    def draw(ctx, w, h):
        rounded_rect(ctx, 1, 1, w - 2, h - 2, w * 0.22)
        fill_outlined(ctx, "E8467C", K.OUTLINE, width=max(1.0, w / 32.0))
        # A music note over a dance-floor tile: the club's sign.
        set_colour(ctx, "FFFFFF")
        ctx.arc(w * 0.38, h * 0.68, w * 0.13, 0, 2 * math.pi)
        ctx.fill()
        ctx.rectangle(w * 0.46, h * 0.22, w * 0.07, h * 0.47)
        ctx.fill()
        ctx.move_to(w * 0.46, h * 0.22)
        ctx.curve_to(w * 0.62, h * 0.26, w * 0.72, h * 0.34, w * 0.70, h * 0.48)
        ctx.curve_to(w * 0.66, h * 0.38, w * 0.58, h * 0.34, w * 0.53, h * 0.34)
        ctx.close_path()
        ctx.fill()
    return render(size, size, draw)


def ico_bytes(images):
    """An ".ico" whose entries are PNG streams, largest last."""
    header = bytearray(b"\0\0\1\0" + len(images).to_bytes(2, "little"))
    offset = 6 + 16 * len(images)
    body = bytearray()
    for img in images:
        data = image.png_bytes(img)
        w, h = img.size
        header += bytes([w % 256, h % 256, 0, 0]) + (1).to_bytes(2, "little") + (32).to_bytes(2, "little")
        header += len(data).to_bytes(4, "little") + (offset + len(body)).to_bytes(4, "little")
        body += data
    return bytes(header + body)


def lettering(img, text, size, centre, fill, outline):
    font = ImageFont.truetype(TITLE_FONT, size)
    draw = ImageDraw.Draw(img)
    left, top, right, bottom = draw.textbbox((0, 0), text, font=font, stroke_width=4)
    x = centre[0] - (right - left) / 2.0 - left
    y = centre[1] - (bottom - top) / 2.0 - top
    draw.text((x + 3, y + 5), text, font=font, fill=(0, 0, 0, 120), stroke_width=4, stroke_fill=(0, 0, 0, 120))
    draw.text((x, y), text, font=font, fill="#" + fill, stroke_width=4, stroke_fill="#" + outline)


def card_base(back, accent, core):
    """A card with a glow and a flat core disc in its middle: the start-up test knows each card
    by the colour of its centre."""
    def draw(ctx, w, h):
        rounded_rect(ctx, 4, 4, w - 8, h - 8, 36)
        fill_outlined(ctx, back, "0B1520", width=4.0)
        grad = cairo.RadialGradient(w / 2, h / 2, 10, w / 2, h / 2, h * 0.6)
        r, g, b = image.rgb(accent)
        grad.add_color_stop_rgba(0, r, g, b, 0.45)
        grad.add_color_stop_rgba(1, r, g, b, 0.0)
        ctx.set_source(grad)
        rounded_rect(ctx, 8, 8, w - 16, h - 16, 32)
        ctx.fill()
        ctx.arc(w / 2, h / 2, K.CARD_CORE_RADIUS, 0, 2 * math.pi)
        set_colour(ctx, core)
        ctx.fill()
    return draw


def engine_card():
    w, h = K.CARD_SIZE
    c = K.ENGINE_CARD

    def draw(ctx, cw, ch):
        card_base(c["back"], c["ring"], c["core"])(ctx, cw, ch)
        emblem(ctx, cw / 2, ch / 2, [c["ring"], "7FD1AE", "E8467C"])
    img = render(w, h, draw)
    lettering(img, "YVO", 64, (w / 2, h * 0.87), c["lettering"], "0B1520")
    return img


def title_card():
    w, h = K.CARD_SIZE
    c = K.TITLE_CARD

    def draw(ctx, cw, ch):
        card_base(c["back"], c["glow"], c["core"])(ctx, cw, ch)
        # Velna steps out of the spotlight on the left.
        ctx.save()
        ctx.translate(60, 70)
        velna(ctx, 96, 180)
        ctx.restore()
    img = render(w, h, draw)
    lettering(img, "Plimova", 72, (w / 2, h * 0.84), c["lettering"], "2A2130")
    return img


def main():
    out.init(sys.argv[1])
    entries = atlas_entries()
    write_atlas("MainMenu", entries, 1024)
    w, h = K.DESIGN_SIZE
    out.write("scenes/images/MenuBackground.png", image.png_bytes(render(w, h, menu_backdrop)))
    out.write("scenes/images/Cursor.png", image.png_bytes(cursor_image()))
    out.write("icon.ico", ico_bytes([icon_image(s) for s in K.ICON_SIZES]))
    out.write("logos/Card1.png", image.png_bytes(engine_card()))
    out.write("logos/Card2.png", image.png_bytes(title_card()))
    out.finish(sys.argv[2])


if __name__ == "__main__":
    main()
