"""The two bitmap fonts: which free font each is rendered from, its size and its characters."""

UI_CHARS = "".join(chr(c) for c in range(32, 127)) + "€éèàçüöäñ’…"
DIGIT_CHARS = " 0123456789+-$€.,:x"

FONTS = [
    # name, source file, pixel size, characters, outline px, fill, outline colour
    ("Ui20", "/usr/share/fonts/opentype/comic-neue/ComicNeue-Bold.otf", 20, UI_CHARS, 0,
     "FFFFFF", None),
    ("Digits28", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", 28, DIGIT_CHARS, 2,
     "FFE27A", "2A2130"),
]

# Licence texts shipped beside the fonts: Debian package, file in /usr/share/doc.
LICENCES = [
    ("fonts-comic-neue", "ComicNeue.copyright.txt"),
    ("fonts-dejavu-core", "DejaVu.copyright.txt"),
    ("fonts-liberation2", "Liberation.copyright.txt"),
]
