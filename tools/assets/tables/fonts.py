"""The bitmap fonts: which free font each is rendered from, where it is written, its size, its
looks and its characters."""

# ASCII, Latin-1, the euro sign and the typographic quotes, dashes and ellipsis.
CHARS = ("".join(chr(c) for c in range(32, 127)) + "".join(chr(c) for c in range(0xA0, 0x100)) +
         "€‘’‚“”„–—…")

DEJAVU = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
DEJAVU_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
DEJAVU_MONO = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"
LIBERATION_BOLD = "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf"
COMIC_BOLD = "/usr/share/fonts/opentype/comic-neue/ComicNeue-Bold.otf"

# Text over art carries a 2 px outline ("2A2130") and a shadow; body text is tinted dark on
# panels and has neither. Glyphs are white so that a node's tint gives the text its colour.
SHADOW = (1, 2, "000000", 110)  # dx, dy, colour, alpha

FONTS = [
    # name, file, source, pixel size, outline px, shadow, fill, outline colour
    ("Ui16", "fonts/Ui16.zfnt", DEJAVU_BOLD, 16, 2, SHADOW, "FFFFFF", "2A2130"),
    ("Ui20", "fonts/Ui20.zfnt", DEJAVU_BOLD, 20, 2, SHADOW, "FFFFFF", "2A2130"),
    ("Body18", "fonts/Body18.zfnt", DEJAVU, 18, 0, None, "FFFFFF", None),
    ("Title32", "fonts/Title32.zfnt", LIBERATION_BOLD, 32, 2, SHADOW, "FFFFFF", "2A2130"),
    ("Title44", "fonts/Title44.zfnt", LIBERATION_BOLD, 44, 2, SHADOW, "FFFFFF", "2A2130"),
    # Liberation Sans figures all have one advance, so sums line up as they count.
    ("Digits28", "fonts/Digits28.zfnt", LIBERATION_BOLD, 28, 2, SHADOW, "FFE27A", "2A2130"),
    ("Comic22", "fonts/Comic22.zfnt", COMIC_BOLD, 22, 0, None, "FFFFFF", None),
    # The debug overlay's fixed path.
    ("arial18", "scenes/fonts/arial18.zfnt", DEJAVU_MONO, 18, 0, None, "FFFFFF", None),
]

# Licence texts shipped beside the fonts: Debian package, file in /usr/share/doc.
LICENCES = [
    ("fonts-comic-neue", "ComicNeue.copyright.txt"),
    ("fonts-dejavu-core", "DejaVu.copyright.txt"),
    ("fonts-liberation2", "Liberation.copyright.txt"),
]

# Licences the copyright files above refer to by their place in /usr/share/common-licenses
# (Debian's packaging of the fonts): shipped beside them, under "<name>.txt".
COMMON_LICENCES = ["GPL-2"]
