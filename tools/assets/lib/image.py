"""Drawing with cairo at twice the size, Lanczos down to the shipped size, PNG without chunks
that could carry a time or text, and a shelf packer for atlas sheets."""

import io
import math

import cairo
import numpy as np
from PIL import Image

SCALE = 2


def canvas(width, height):
    """A cairo context at twice (width, height), scaled so drawing uses shipped units."""
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, width * SCALE, height * SCALE)
    ctx = cairo.Context(surface)
    ctx.scale(SCALE, SCALE)
    ctx.set_antialias(cairo.ANTIALIAS_GRAY)
    return surface, ctx


def to_image(surface, width, height):
    """The surface as straight-alpha RGBA, Lanczos-resampled to (width, height)."""
    surface.flush()
    w, h = surface.get_width(), surface.get_height()
    data = np.frombuffer(surface.get_data(), dtype=np.uint8).reshape(h, surface.get_stride() // 4, 4)
    data = data[:, :w, :].astype(np.float64)
    b, g, r, a = data[..., 0], data[..., 1], data[..., 2], data[..., 3]
    safe = np.where(a > 0, a, 1.0)
    rgb = [np.where(a > 0, np.minimum(255.0, np.floor(c * 255.0 / safe + 0.5)), 0.0) for c in (r, g, b)]
    rgba = np.stack(rgb + [a], axis=-1).astype(np.uint8)
    image = Image.fromarray(rgba, "RGBA")
    if (w, h) != (width, height):
        image = image.resize((width, height), Image.LANCZOS)
    return image


def png_bytes(image):
    out = io.BytesIO()
    image.save(out, format="PNG", compress_level=9)
    return out.getvalue()


def rgb(hex_colour):
    """(r, g, b) in 0..1 from "RRGGBB"."""
    v = int(hex_colour, 16)
    return ((v >> 16) & 255) / 255.0, ((v >> 8) & 255) / 255.0, (v & 255) / 255.0


def set_colour(ctx, hex_colour, alpha=1.0):
    r, g, b = rgb(hex_colour)
    ctx.set_source_rgba(r, g, b, alpha)


def rounded_rect(ctx, x, y, w, h, r):
    r = min(r, w / 2.0, h / 2.0)
    ctx.new_sub_path()
    ctx.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    ctx.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    ctx.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    ctx.arc(x + r, y + r, r, math.pi, 3 * math.pi / 2)
    ctx.close_path()


def ellipse(ctx, cx, cy, rx, ry):
    """Adds the path of an ellipse; the caller fills or strokes it."""
    ctx.save()
    ctx.translate(cx, cy)
    ctx.scale(rx, ry)
    ctx.arc(0, 0, 1, 0, 2 * math.pi)
    ctx.restore()


def heart_path(ctx, w, h):
    """Adds the path of a heart filling a w by h box, its point at the bottom."""
    ctx.move_to(w / 2, h - 2)
    ctx.curve_to(2, h * 0.55, 1, 2, w * 0.3, 2)
    ctx.curve_to(w * 0.42, 2, w / 2, 5, w / 2, 7)
    ctx.curve_to(w / 2, 5, w * 0.58, 2, w * 0.7, 2)
    ctx.curve_to(w - 1, 2, w - 2, h * 0.55, w / 2, h - 2)
    ctx.close_path()


def fill_outlined(ctx, fill_hex, outline_hex, width=2.0, light=True):
    """Fills the current path with a highlight from the upper left, then strokes a 2 px outline."""
    path = ctx.copy_path()
    x1, y1, x2, y2 = ctx.fill_extents()
    if light:
        r, g, b = rgb(fill_hex)
        grad = cairo.LinearGradient(x1, y1, x2, y2)
        grad.add_color_stop_rgb(0.0, min(1, r * 1.25 + 0.08), min(1, g * 1.25 + 0.08), min(1, b * 1.25 + 0.08))
        grad.add_color_stop_rgb(1.0, r * 0.8, g * 0.8, b * 0.8)
        ctx.set_source(grad)
    else:
        set_colour(ctx, fill_hex)
    ctx.fill()
    if outline_hex:
        ctx.append_path(path)
        set_colour(ctx, outline_hex)
        ctx.set_line_width(width)
        ctx.stroke()
    ctx.new_path()


def contact_shadow(ctx, cx, cy, rx, ry, alpha=0.35):
    ctx.save()
    ctx.translate(cx, cy)
    ctx.scale(rx, ry)
    grad = cairo.RadialGradient(0, 0, 0, 0, 0, 1)
    grad.add_color_stop_rgba(0, 0, 0, 0, alpha)
    grad.add_color_stop_rgba(1, 0, 0, 0, 0)
    ctx.set_source(grad)
    ctx.arc(0, 0, 1, 0, 2 * math.pi)
    ctx.fill()
    ctx.restore()


def trim(image):
    """(trimmed image, left, top, right margin, bottom margin); a blank image keeps one pixel."""
    alpha = np.asarray(image)[..., 3]
    rows = np.where(alpha.max(axis=1) > 0)[0]
    cols = np.where(alpha.max(axis=0) > 0)[0]
    if len(rows) == 0:
        return image.crop((0, 0, 1, 1)), 0, 0, image.width - 1, image.height - 1
    left, right = int(cols[0]), int(cols[-1]) + 1
    top, bottom = int(rows[0]), int(rows[-1]) + 1
    return image.crop((left, top, right, bottom)), left, top, image.width - right, image.height - bottom


def pack(entries, width, padding=2):
    """Shelf-packs (name, image) pairs, tallest first then by name, into one sheet of the given
    width. Returns (sheet, [(name, left, top, right, bottom, before, after)])."""
    prepared = []
    for name, image in entries:
        cut, left, top, right, bottom = trim(image)
        prepared.append((name, cut, (left, top), (right, bottom)))
    prepared.sort(key=lambda e: (-e[1].height, e[0]))
    x = y = shelf = 0
    places = []
    for name, cut, before, after in prepared:
        if cut.width > width:
            raise ValueError("atlas entry wider than its sheet: " + name)
        if cut.width + 2 * padding > width:
            # As wide as the sheet (a background): a shelf of its own, padded below only.
            if x > 0:
                x, y, shelf = 0, y + shelf, 0
            places.append((name, cut, 0, y, before, after))
            y += cut.height + padding
            continue
        if x + cut.width + padding > width:
            x, y, shelf = 0, y + shelf, 0
        places.append((name, cut, x + padding, y + padding, before, after))
        x += cut.width + padding
        shelf = max(shelf, cut.height + padding)
    height = 1
    while height < y + shelf + padding:
        height *= 2
    sheet = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    rects = []
    for name, cut, px, py, before, after in places:
        sheet.paste(cut, (px, py))
        rects.append((name, px, py, px + cut.width, py + cut.height, before, after))
    rects.sort(key=lambda r: r[0])
    return sheet, rects
