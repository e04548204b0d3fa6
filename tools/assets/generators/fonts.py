"""The game's bitmap fonts: glyph sheets rendered from Debian's free fonts, the ".zfnt" files
(UTF-16LE with a mark) and the licence texts they ship under."""

import os
import sys

from PIL import Image, ImageDraw, ImageFont

from lib import image, out, xml
from tables.fonts import CHARS, COMMON_LICENCES, FONTS, LICENCES

KERN_PAIRS = "AVTWYLPFkrvwyo.,"


def hex_rgba(value, alpha=255):
    v = int(value, 16)
    return ((v >> 16) & 255, (v >> 8) & 255, v & 255, alpha)


def render_font(name, path, source, size, stroke, shadow, fill, outline, chars=CHARS):
    font = ImageFont.truetype(source, size)
    ascent, descent = font.getmetrics()
    drop = shadow[1] if shadow else 0
    line = ascent + descent + 2 * stroke + drop
    # Glyphs are drawn this far into their cell, so ink left of the pen ("j") is kept.
    pad = size // 2
    glyphs = []
    for ch in chars:
        # Half the outline widens the advance; the side bearings hold the rest, and a glyph
        # whose ink still reaches past its advance gets the advance of its ink below.
        advance = int(round(font.getlength(ch))) + stroke
        cell = Image.new("RGBA", (pad + advance + 4 * stroke + size, line + 2 * stroke), (0, 0, 0, 0))
        draw = ImageDraw.Draw(cell)
        if shadow:
            dx, dy, colour, alpha = shadow
            draw.text((pad + stroke + dx, stroke + dy), ch, font=font, fill=hex_rgba(colour, alpha),
                      stroke_width=stroke, stroke_fill=hex_rgba(colour, alpha))
        draw.text((pad + stroke, stroke), ch, font=font, fill=hex_rgba(fill), stroke_width=stroke,
                  stroke_fill=hex_rgba(outline) if outline else None)
        glyphs.append(("%05d" % ord(ch), ch, cell, advance))
    sheet, rects = image.pack([(key, cell) for key, _, cell, _ in glyphs], 512, padding=2)
    by_key = {r[0]: r for r in rects}
    root = xml.Element("Font", {"Type": "Bitmap"})
    props = root.add("Properties")
    props.add("vector2d", [("Name", "GlobalKerning"), ("Value", xml.fmt_vec(0, 2 if stroke == 0 else 0))],
              leaf=True)
    root.add("Texture", {"Filename": name + ".png"}, leaf=True)
    # Blank before and after each glyph's ink within its advance.
    spacing = {}
    for key, ch, cell, advance in glyphs:
        _, left, top, right, bottom, before, after = by_key[key]
        width, height = right - left, bottom - top
        # No glyph starts left of its pen or ends past its advance: neighbours never overlap.
        bx, by = max(0, before[0] - pad), before[1]
        ax = max(advance, bx + width) - bx - width
        ay = line - by - height
        spacing[ch] = (bx, ax)
        root.add("c", [("c", ch), ("i", "0"), ("r", "%d;%d;%d;%d" % (left, top, right, bottom)),
                       ("b", "%d;%d" % (bx, by)), ("a", "%d;%d" % (ax, ay))], leaf=True)
    present = [c for c in KERN_PAIRS if c in chars]
    for first in present:
        for second in present:
            k = int(round(font.getlength(first + second) - font.getlength(first) - font.getlength(second)))
            # A pair never comes closer than the blank between the two inks.
            k = max(k, -(spacing[first][1] + spacing[second][0]))
            if k:
                root.add("k", [("c", first + second), ("k", str(k))], leaf=True)
    folder = path.rsplit("/", 1)[0]
    out.write("%s/%s.png" % (folder, name), image.png_bytes(sheet))
    out.write(path, xml.document(root, encoding="utf-16"))


def main():
    out.init(sys.argv[1])
    for spec in FONTS:
        render_font(*spec)
    notice = ["The game's fonts are rendered from these free fonts, under their licences,",
              "whose texts and copyright lines follow in this folder:", ""]
    for package, target in LICENCES:
        with open(os.path.join("/usr/share/doc", package, "copyright"), "rb") as f:
            out.write("licences/" + target, f.read())
        notice.append("  %s  (Debian package %s)" % (target, package))
    for name in COMMON_LICENCES:
        with open(os.path.join("/usr/share/common-licenses", name), "rb") as f:
            out.write("licences/%s.txt" % name, f.read())
        notice.append("  %s.txt  (/usr/share/common-licenses/%s, named by the files above)" % (name, name))
    notice.append("")
    for name, path, source, size, stroke, _, _, _ in FONTS:
        notice.append("  %s (%s): %s at %d px%s" % (name, path, source.rsplit("/", 1)[1], size,
                                                     ", outlined" if stroke else ""))
    notice.append("")
    out.write("licences/README.txt", "\r\n".join(notice).encode("utf-8"))
    out.finish(sys.argv[2])


if __name__ == "__main__":
    main()
