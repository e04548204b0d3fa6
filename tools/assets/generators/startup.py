"""The start-up content: "logos/Logos.xml" (its cards are the kit's), "scenes/LogosScene.zscn"
and the intro bar's pictures."""

import sys

from generators.scenes import Node, anim
from lib import image, out, xml
from lib.xml import Element
from tables import startup as S

# Scene files stand one folder deep: image paths from them start at the assets' root.
ROOT = "../"


def flat(colour, size=64):
    surface, ctx = image.canvas(size, size)
    image.set_colour(ctx, colour)
    ctx.rectangle(0, 0, size, size)
    ctx.fill()
    return image.png_bytes(image.to_image(surface, size, size))


def stretched(name, texture, pos, size):
    node = Node("SpriteNode", name, pos=pos, bounds=(size[0], size[1], 0), hit=False)
    node.prop("atlasTexture", "AtlasTexture", ROOT + texture)
    node.prop("int", "ImageStretchX", "1")
    node.prop("int", "ImageStretchY", "1")
    return node


def fade(start, end):
    return anim("TintColor", [(0, start, -1), (S.SWAP_MS, end, 0)])


def logos_scene():
    w, h = S.DESIGN_SIZE
    cw, ch = S.CARD_SIZE
    root = Node("GLogosScene", "Logos", bounds=(w, h, 0))
    scene = root.add(Node("ControlNode", "Scene", bounds=(w, h, 0)))
    pos = ((w - cw) / 2.0, (h - ch) / 2.0, 0)
    # Logo1 shows the card that leaves, Logo2 the one that comes.
    leaving = scene.add(Node("SpriteNode", "Logo1", pos=pos, tint="00FFFFFF", hit=False))
    leaving.state("Swap", main=[fade("FFFFFFFF", "00FFFFFF")])
    coming = scene.add(Node("SpriteNode", "Logo2", pos=pos, tint="00FFFFFF", hit=False))
    coming.state("Swap0", main=[fade("00FFFFFF", "FFFFFFFF")])
    coming.state("Swap", main=[fade("00FFFFFF", "FFFFFFFF")])
    return root


def logos_list():
    root = Element("Logos")
    for path, ms, skippable, _, _ in S.LOGO_CARDS:
        root.add("Logo", [("Image", path), ("Time", str(ms)),
                          ("Skippable", "true" if skippable else "false")], leaf=True)
    return root


def main():
    out.init(sys.argv[1])
    out.write("logos/BarBack.png", flat(S.BAR_BACK))
    out.write("logos/BarFill.png", flat(S.BAR_FILL))
    out.write("logos/Logos.xml", xml.document(logos_list(), encoding="utf-16"))
    out.write("scenes/LogosScene.zscn", xml.document(logos_scene().element()))
    out.finish(sys.argv[2])


if __name__ == "__main__":
    main()
