"""The upgrade shop's screen: "scenes/GameShopScene.zscn", the offer list template and the four
offer looks (one file each under "scenes/templates/", which the UI template collection
includes), the cards' pictures and one icon per Type the shop sells."""

import math
import sys

from generators import atlases as A
from generators import clubitems_art, kit, machine_art, staffart
from generators.menus import GameScene
from generators.playflow import label
from generators.scenes import Node, anim, set_props
from lib import image, out, ui, xml
from lib.image import contact_shadow, fill_outlined, rounded_rect, set_colour
from tables import kit as K
from tables import art, club, clubitems, machines
from tables import places_staff as PS
from tables import shop as S
from tables.palette import SETTING_PALETTES
from tables.upgrades import shop_types

SCENE_ROOT = "../"
TEMPLATE_ROOT = "../../"
MENU_IMAGES = "scenes/images/GameMenu/"


def picture(root, name):
    return root + MENU_IMAGES + name + ".png"


def sprite(root, name, source, pos, **kw):
    node = Node("SpriteNode", name, pos=pos, hit=False, **kw)
    return node.prop("atlasTexture", "AtlasTexture", picture(root, source))


def fade(ms, start, end):
    return anim("TintColor", [(0, start, -1), (ms, end, 0)])


# ---- pictures

def draw_card(face, frame, ribbon):
    def draw(ctx, w, h):
        rounded_rect(ctx, 3, 5, w - 6, h - 6, 12)
        set_colour(ctx, "000000", 0.25)
        ctx.fill()
        rounded_rect(ctx, 3, 3, w - 6, h - 8, 12)
        fill_outlined(ctx, face, K.OUTLINE, width=2, light=False)
        rounded_rect(ctx, 6, 6, w - 12, h - 14, 9)
        set_colour(ctx, frame)
        ctx.set_line_width(4 if ribbon else 3)
        ctx.stroke()
        # The price's well along the bottom.
        rounded_rect(ctx, 9, h - 38, w - 18, 26, 7)
        set_colour(ctx, "2A2130", 0.55)
        ctx.fill()
    return draw


def draw_ribbon(ctx, w, h):
    ctx.move_to(0, 2)
    ctx.line_to(w, 2)
    ctx.line_to(w - 8, h / 2.0)
    ctx.line_to(w, h - 2)
    ctx.line_to(0, h - 2)
    ctx.line_to(8, h / 2.0)
    ctx.close_path()
    fill_outlined(ctx, S.RIBBON_FACE, K.OUTLINE, width=1.5, light=False)


def draw_arrow(left, hover=False):
    # Under the pointer the arrow grows to its box and lightens.
    inset_x, inset_y, tip, colour = (3, 2, 1, "F7A24E") if hover else (4, 4, 3, "F08A2C")

    def draw(ctx, w, h):
        if left:
            ctx.translate(w, 0)
            ctx.scale(-1, 1)
        ctx.move_to(inset_x, inset_y)
        ctx.line_to(w - tip, h / 2.0)
        ctx.line_to(inset_x, h - inset_y)
        ctx.close_path()
        fill_outlined(ctx, colour, K.OUTLINE, width=2.5, light=False)
    return draw


def draw_money_panel(ctx, w, h):
    rounded_rect(ctx, 2, 2, w - 4, h - 4, 14)
    fill_outlined(ctx, "263252", K.OUTLINE, width=2.5, light=False)
    set_colour(ctx, kit.shade("263252", 0.7))
    for x, y, ww, hh in (S.LEVEL_TEXT, S.MONEY_TEXT):
        rounded_rect(ctx, x, y, ww, hh, 8)
        ctx.fill()


def draw_hint_arrowless(ctx, w, h):
    rounded_rect(ctx, 2, 2, w - 4, h - 4, 14)
    fill_outlined(ctx, K.PANEL_FACE, K.OUTLINE, width=2, light=False)


# ---- icons: each drawn in a 72 x 64 box, standing on its lower edge

def pad(colours, base="3A4160"):
    def draw(ctx, w, h):
        contact_shadow(ctx, w / 2, h - 10, w * 0.45, 7)
        ctx.save()
        ctx.translate(w / 2, h - 30)
        ctx.scale(1, 0.45)
        ctx.rectangle(-30, -30, 60, 60)
        ctx.restore()
        fill_outlined(ctx, base, K.OUTLINE, width=2, light=False)
        for i, c in enumerate(colours):
            ctx.save()
            ctx.translate(w / 2, h - 30)
            ctx.scale(1, 0.45)
            x = -26 + (i % 2) * 27
            y = -26 + (i // 2) * 27
            ctx.rectangle(x, y, 25, 25)
            ctx.restore()
            set_colour(ctx, c)
            ctx.fill()
        # The beat: notes rising from the pad.
        set_colour(ctx, "FFFFFF")
        for x, y in ((18, 16), (52, 10)):
            ctx.arc(x, y + 10, 4, 0, 2 * math.pi)
            ctx.fill()
            ctx.rectangle(x + 3, y - 4, 2, 14)
            ctx.fill()
    return draw


def water_bar(bottles, juice):
    def draw(ctx, w, h):
        contact_shadow(ctx, w / 2, h - 4, w * 0.45, 5)
        rounded_rect(ctx, 6, 30, w - 12, h - 34, 5)
        fill_outlined(ctx, "8A5A3C", K.OUTLINE, width=2)
        rounded_rect(ctx, 2, 26, w - 4, 8, 3)
        fill_outlined(ctx, "C9D1DA", K.OUTLINE, width=1.5)
        step = (w - 16) / float(bottles)
        for i in range(bottles):
            x = 8 + i * step + step / 2
            colour = ("F29E4C" if i % 2 else "F2C14E") if juice else "6EC6F0"
            rounded_rect(ctx, x - 5, 6, 10, 20, 3)
            fill_outlined(ctx, colour, K.OUTLINE, width=1.2)
            ctx.rectangle(x - 2, 2, 4, 5)
            fill_outlined(ctx, "FFFFFF", K.OUTLINE, width=1)
    return draw


def towel_shelf(rows, cabinet):
    def draw(ctx, w, h):
        contact_shadow(ctx, w / 2, h - 4, w * 0.4, 5)
        rounded_rect(ctx, 8, 4, w - 16, h - 8, 4)
        fill_outlined(ctx, "6B4A8A" if cabinet else "A0764F", K.OUTLINE, width=2)
        colours = ["E8467C", "6EC6F0", "FFFFFF", "3FAE5A"]
        inner = (h - 16) / float(rows)
        for r in range(rows):
            y = 8 + r * inner
            ctx.rectangle(12, y + inner - 3, w - 24, 3)
            set_colour(ctx, "2A2130", 0.6)
            ctx.fill()
            for c in range(3):
                rounded_rect(ctx, 14 + c * ((w - 28) / 3.0), y + 2, (w - 28) / 3.0 - 2, inner - 6, 3)
                fill_outlined(ctx, colours[(r + c) % len(colours)], K.OUTLINE, width=1)
    return draw


def trainer(face, stripe, wings):
    def draw(ctx, w, h):
        contact_shadow(ctx, w / 2, h - 6, w * 0.45, 5)
        ctx.move_to(6, h - 12)
        ctx.line_to(6, h - 30)
        ctx.curve_to(10, h - 44, 24, h - 48, 30, h - 40)
        ctx.curve_to(38, h - 30, 56, h - 30, 64, h - 22)
        ctx.curve_to(70, h - 18, 68, h - 12, 62, h - 12)
        ctx.close_path()
        fill_outlined(ctx, face, K.OUTLINE, width=2)
        ctx.rectangle(6, h - 16, 60, 5)
        fill_outlined(ctx, "FFFFFF", K.OUTLINE, width=1.5)
        ctx.move_to(22, h - 34)
        ctx.line_to(44, h - 22)
        set_colour(ctx, stripe)
        ctx.set_line_width(4)
        ctx.stroke()
        # Speed lines behind the heel.
        set_colour(ctx, "FFFFFF")
        ctx.set_line_width(2)
        for i, y in enumerate((h - 40, h - 32, h - 24)):
            ctx.move_to(0, y)
            ctx.line_to(4 - i, y)
            ctx.stroke()
        if wings:
            ctx.move_to(14, h - 38)
            ctx.curve_to(8, h - 58, 26, h - 62, 30, h - 46)
            ctx.close_path()
            fill_outlined(ctx, "FFE27A", K.OUTLINE, width=1.5)
    return draw


def plants(ctx, w, h):
    contact_shadow(ctx, w / 2, h - 4, w * 0.35, 5)
    for angle in (-0.9, -0.45, 0.0, 0.45, 0.9):
        ctx.save()
        ctx.translate(w / 2, h - 26)
        ctx.rotate(angle)
        ctx.move_to(0, 0)
        ctx.curve_to(-9, -16, -6, -30, 0, -36)
        ctx.curve_to(6, -30, 9, -16, 0, 0)
        ctx.restore()
        fill_outlined(ctx, "3FAE5A", K.OUTLINE, width=1.5)
    ctx.move_to(w / 2 - 16, h - 28)
    ctx.line_to(w / 2 + 16, h - 28)
    ctx.line_to(w / 2 + 11, h - 4)
    ctx.line_to(w / 2 - 11, h - 4)
    ctx.close_path()
    fill_outlined(ctx, "C96E1E", K.OUTLINE, width=2)


def lights(ctx, w, h):
    for x, colour in ((16, "E8467C"), (36, "F2C14E"), (56, "6EC6F0")):
        ctx.move_to(x - 6, 14)
        ctx.line_to(x - 18, h - 6)
        ctx.line_to(x + 6, h - 6)
        ctx.close_path()
        set_colour(ctx, colour, 0.45)
        ctx.fill()
        rounded_rect(ctx, x - 7, 4, 14, 14, 3)
        fill_outlined(ctx, "3A4160", K.OUTLINE, width=1.5)
        ctx.arc(x, 16, 4, 0, 2 * math.pi)
        set_colour(ctx, colour)
        ctx.fill()


def mirrors(ctx, w, h):
    for x in (6, 38):
        rounded_rect(ctx, x, 4, 28, h - 8, 6)
        fill_outlined(ctx, "C9D1DA", K.OUTLINE, width=2)
        rounded_rect(ctx, x + 4, 8, 20, h - 16, 4)
        fill_outlined(ctx, "A8D8F0", None, light=True)
        ctx.move_to(x + 8, 16)
        ctx.line_to(x + 18, 28)
        set_colour(ctx, "FFFFFF", 0.9)
        ctx.set_line_width(2.5)
        ctx.stroke()


def posters(ctx, w, h):
    for x, y, colour, tilt in ((4, 8, "E8467C", -0.08), (36, 4, "3E7BD6", 0.08)):
        ctx.save()
        ctx.translate(x + 16, y + 24)
        ctx.rotate(tilt)
        rounded_rect(ctx, -15, -22, 30, 46, 2)
        fill_outlined(ctx, colour, K.OUTLINE, width=2, light=False)
        # A dancer's silhouette.
        set_colour(ctx, "FFFFFF")
        ctx.arc(0, -10, 4, 0, 2 * math.pi)
        ctx.fill()
        ctx.move_to(0, -6)
        ctx.line_to(0, 8)
        ctx.move_to(-9, -8)
        ctx.line_to(9, 0)
        ctx.move_to(0, 8)
        ctx.line_to(-7, 18)
        ctx.move_to(0, 8)
        ctx.line_to(8, 16)
        ctx.set_line_width(2.5)
        ctx.stroke()
        ctx.restore()


def disco_ball(ctx, w, h):
    cx, cy, r = w / 2, h / 2 + 4, 24
    ctx.move_to(cx, 0)
    ctx.line_to(cx, cy - r)
    set_colour(ctx, K.OUTLINE)
    ctx.set_line_width(2)
    ctx.stroke()
    ctx.arc(cx, cy, r, 0, 2 * math.pi)
    fill_outlined(ctx, "B8C2CE", K.OUTLINE, width=2)
    ctx.save()
    ctx.arc(cx, cy, r - 1, 0, 2 * math.pi)
    ctx.clip()
    for i in range(-3, 4):
        ctx.move_to(cx - r, cy + i * 7)
        ctx.line_to(cx + r, cy + i * 7)
        ctx.move_to(cx + i * 7, cy - r)
        ctx.line_to(cx + i * 7, cy + r)
    set_colour(ctx, "5A6270", 0.7)
    ctx.set_line_width(1)
    ctx.stroke()
    for x, y in ((-8, -10), (4, -4), (-2, 8), (10, 6)):
        ctx.rectangle(cx + x, cy + y, 6, 6)
        set_colour(ctx, "FFFFFF", 0.9)
        ctx.fill()
    ctx.restore()
    for x, y in ((8, 12), (w - 10, 20), (10, h - 12)):
        kit.star_path(ctx, x, y, 6, 2)
        set_colour(ctx, "FFE27A")
        ctx.fill()


def speakers(ctx, w, h):
    for x in (6, 40):
        rounded_rect(ctx, x, 4, 26, h - 8, 4)
        fill_outlined(ctx, "2A2F45", K.OUTLINE, width=2, light=False)
        for cy, r in ((16, 6), (h - 22, 10)):
            ctx.arc(x + 13, cy, r, 0, 2 * math.pi)
            fill_outlined(ctx, "6B7490", K.OUTLINE, width=1.5, light=False)
            ctx.arc(x + 13, cy, r / 3.0, 0, 2 * math.pi)
            set_colour(ctx, "C9D1DA")
            ctx.fill()


DRAW_TYPES = {
    "DancePad1": pad(["0068F5", "F50000", "22CD00", "C200EB"]),
    "WaterBar2": water_bar(4, False),
    "WaterBar3": water_bar(5, True),
    "TowelShelf2": towel_shelf(2, False),
    "TowelShelf3": towel_shelf(3, True),
    "Hero2": trainer("E8467C", "FFFFFF", False),
    "Hero3": trainer("F2C14E", "E8467C", True),
    "Plants": plants,
    "Lights": lights,
    "Mirrors": mirrors,
    "Posters": posters,
    "DiscoBall": disco_ball,
    "Speakers": speakers,
}
# The workers the later clubs hire.
DRAW_TYPES["Coach1"] = staffart.shop_worker("Coach", **PS.FIGURES["Coach"])
DRAW_TYPES["Masseur1"] = staffart.shop_worker("Masseur", **PS.FIGURES["Masseur"])

DRAW_TYPES.update({t: clubitems_art.icon(t) for t in clubitems.ART})

def machine_icon(drawing, params, dw, dh):
    """A machine's offer: its picture in the club, fitted into the icon's box."""
    def draw(ctx, w, h):
        scale = min(float(w) / dw, float(h) / dh)
        ctx.translate((w - dw * scale) / 2.0, h - dh * scale)
        ctx.scale(scale, scale)
        machine_art.DRAWINGS[drawing](ctx, dw, dh, params)
    return draw


DRAW_TYPES.update({t: machine_icon(*args) for t, args in machines.SHOP_ICONS.items()})


# The slots whose decor the icon shows as a pair; the rest show one piece. A string of lights
# shows its middle half, large enough to read.
PAIRED_SLOTS = {"tall", "corner", "pair"}


def decor_icon(setting, env_type):
    """A later club's environment offer: its own decor pieces, fitted into the icon's box."""
    pieces = club.CLUBS[setting]["decor"][env_type]
    drawings = []
    for entry, _, _, pw, ph in pieces:
        kind, params = art.DECOR_DRAWINGS[entry.split("_", 1)[1]]
        drawings.append((A.DRAWINGS[kind], pw, ph, dict(params, setting=setting)))
    pw, ph = pieces[0][3], pieces[0][4]
    if pw > 2 * ph:
        drawings, pw = drawings[:1], pw // 2
    paired = len(drawings) > 1 and pw < ph
    drawings = drawings[:2] if paired else drawings[:1]

    def draw(ctx, w, h):
        count = len(drawings)
        scale = min((w - 4) / float(pw * count + 4 * (count - 1)), (h - 4) / float(ph))
        left = (w - scale * (pw * count + 4 * (count - 1))) / 2.0
        for k, (fn, _, dh, params) in enumerate(drawings):
            ctx.save()
            ctx.translate(left + k * scale * (pw + 4), h - 2 - scale * dh)
            ctx.scale(scale, scale)
            fn(ctx, pw, dh, params)
            ctx.restore()
    return draw


def pad_icon(setting):
    """The pad offer in the setting's own colours; the studio keeps its first drawing."""
    if setting == 1:
        return DRAW_TYPES["DancePad1"]
    p = SETTING_PALETTES[setting]
    return pad(p["pad_tiles"], base=p["pad_base"])


def icon_path(type_name, kind, setting=1):
    """Where the shop loads the icon of an offer of the Type from."""
    if kind == "env":
        return "%sS%d%s.png" % (S.ICON_FOLDER, setting, type_name)
    if type_name == "DancePad1":
        return "%s%s_s%d.png" % (S.ICON_FOLDER, type_name, setting)
    return S.ICON_FOLDER + type_name + ".png"


def icon_drawing(type_name, kind, setting):
    if kind == "env" and setting > 1:
        return decor_icon(setting, type_name)
    if type_name == "DancePad1":
        return pad_icon(setting)
    return DRAW_TYPES[type_name]


def icons():
    """(path, drawing) of every icon of every setting, once each."""
    result = {}
    for setting in S.SETTINGS:
        for type_name, _, kind in shop_types(setting):
            result[icon_path(type_name, kind, setting)] = (type_name, kind, setting)
    return sorted((path, icon_drawing(*key)) for path, key in result.items())


CARD_W, CARD_H = S.ELEMENT
ARROW_W, ARROW_H = S.ARROW


def pictures():
    result = {}
    for name, (face, frame, hover, recommended) in sorted(S.CARDS.items()):
        result[name] = (S.ELEMENT, draw_card(face, frame, recommended))
        result[name + "Hover"] = (S.ELEMENT, draw_card(hover, frame, recommended))
    result["ShopCardDisabled"] = (S.ELEMENT, draw_card(S.CARD_DISABLED[0], S.CARD_DISABLED[1], False))
    result["ShopRibbon"] = (S.RIBBON[2:], draw_ribbon)
    for name, left in (("ShopArrowL", True), ("ShopArrowR", False)):
        result[name] = (S.ARROW, draw_arrow(left))
        result[name + "Hover"] = (S.ARROW, draw_arrow(left, hover=True))
    result["ShopMoneyPanel"] = (S.MONEY_PANEL[2:], draw_money_panel)
    result["ShopHint"] = (S.HINT_SIZE, draw_hint_arrowless)
    return result


# ---- the scene

def money_panel():
    r = SCENE_ROOT
    x, y, _, _ = S.MONEY_PANEL
    money = Node("BaseNode", "Money", pos=(x, y, 1), hit=False)
    money.add(sprite(r, "Panel", "ShopMoneyPanel", (0, 0, 0)))
    money.add(label(r, "LevelLabel", "Ui16", S.LEVEL_LABEL, "%Shop_Level%"))
    money.add(label(r, "LevelText", "Title32", S.LEVEL_TEXT))
    money.add(label(r, "MoneyLabel", "Ui16", S.MONEY_LABEL, "%Shop_Money%"))
    money.add(label(r, "MoneyText", "Ui20", S.MONEY_TEXT, tint=S.PRICE_TINT))
    return money


def hint_node():
    r = SCENE_ROOT
    w, h = S.HINT_SIZE
    hint = Node("GHintNode", "HintNode", bounds=(w, h, 0), visible=False, hit=False)
    hint.add(sprite(r, "Panel", "ShopHint", (0, 0, 0)))
    hint.add(label(r, "Title", "Ui20", S.HINT_TITLE, align=0))
    body = label(r, "Text", "Body18", S.HINT_TEXT, tint="FF" + K.BODY_TEXT, align=0, wrap=True)
    hint.add(body)
    # It scales about its middle, which is where it stands: a place gives its corner.
    hint.prop("vector2d", "PivotPoint", xml.fmt_vec(w / 2.0, h / 2.0))
    for place, (x, y) in sorted(S.HINT_PLACES.items()):
        at = xml.fmt_vec(x + w / 2.0, y + h / 2.0, 3000)
        hint.state(place, start=[set_props(("vector3d", "Position", at))])
    hint.state("OnAppear", start=[set_props(("bool", "Visible", "true"))], main=[
        anim("TintColor", [(0, "00FFFFFF", -1), (180, "FFFFFFFF", 0)]),
        anim("Scale", [(0, "0.85;0.85;1", -1), (180, "1.04;1.04;1", 2), (80, "1;1;1", 0)]),
    ])
    hint.state("OnDisappear", main=[fade(150, "FFFFFFFF", "00FFFFFF")],
               end=[set_props(("bool", "Visible", "false"))])
    return hint


def shop_scene():
    w, h = S.DESIGN_SIZE
    root = GameScene("GGameShopScene", "GameShop", (w, h, 0))
    # The club goes in as this node's first child, beneath everything here. Never hit itself:
    # the player buys by clicking the club's places and Velna too.
    scene = ui.add_transitions(root.add(Node("ControlNode", "Scene", bounds=(w, h, 0), hit=False)))
    menu = scene.add(Node("ControlNode", "Menu", pos=(0, 0, 100), bounds=(w, h, 0), hit=False))
    menu.add(money_panel())
    bw, bh = K.BUTTON_SIZES["M"]
    cx, cy = S.CONTINUE_BUTTON
    menu.add(ui.button("ContinueButton", "Button_GreenM", (cx, cy, 3), (bw, bh), "%Shop_Continue%"))
    sw, sh = K.BUTTON_SIZES["L"]
    kx, ky = S.SKIP_BUTTON
    skip = menu.add(ui.button("SkipTutorialButton", "Button_OrangeL", (kx, ky, 3), (sw, sh),
                              "%Shop_SkipTutorial%"))
    skip.prop("bool", "Visible", "false")
    x, y, lw, lh = S.LIST
    items = menu.add(Node("GShopListNode", "ItemsList", pos=(x, y, 2), bounds=(lw, lh, 0)))
    items.prop("string", "TemplateName", S.LIST_TEMPLATE)
    mw, mh = K.BUTTON_SIZES["S"]
    mx, my = S.MENU_BUTTON
    menu.add(ui.button("MenuButton", "Button_BlueS", (mx, my, 3), (mw, mh), "%Shop_Map%"))
    scene.add(hint_node())
    bx, by, bw, bh = S.BOUGHT_TEXT
    bought = scene.add(label(SCENE_ROOT, "BoughtText", "Ui20", (bx, by, bw, bh), "%Shop_Bought%",
                             z=150, wrap=True))
    bought.prop("int", "TextVAlign", str(ui.V_ALIGN_CENTER))
    bought.prop("bool", "Visible", "false")
    return root


# ---- templates

def element():
    r = TEMPLATE_ROOT
    w, h = S.ELEMENT
    # Turns about its middle, so it stands at its middle too: its corner lies at the slot's.
    el = Node("ControlNode", "Element", pos=(w / 2.0, h / 2.0, 0), bounds=(w, h, 0))
    el.prop("vector2d", "PivotPoint", xml.fmt_vec(w / 2.0, h / 2.0))
    iw, ih = S.ICON
    ix, iy = S.ICON_AT
    icon = el.add(Node("SpriteNode", "Image", pos=(ix, iy, 4), bounds=(iw, ih, 0), hit=False))
    price = el.add(label(r, "Text", "Ui16", S.PRICE, tint=S.PRICE_TINT, z=5))
    # An offer the budget cannot pay fades to grey; the card's look does the same.
    for node, normal, grey in ((icon, "FFFFFFFF", S.DISABLED_ICON_TINT),
                               (price, S.PRICE_TINT, S.PRICE_DISABLED_TINT)):
        node.state("Normal", start=[set_props(("color", "TintColor", normal))])
        node.state("NormalHover", start=[set_props(("color", "TintColor", normal))])
        node.state("NormalDisable", start=[set_props(("color", "TintColor", grey))])
    # A new offer pops in.
    el.state("Grow", main=[anim("Scale", [(0, "0.2;0.2;1", -1), (220, "1.12;1.12;1", 2), (100, "1;1;1", 0)])])
    # Slides in from the neighbouring slot; the shop adds the element's own place to each value.
    el.state("SlideL", main=[anim("Position", [(0, xml.fmt_vec(w, 0, 0), -1), (250, xml.fmt_vec(0, 0, 0), 2)])])
    el.state("SlideR", main=[anim("Position", [(0, xml.fmt_vec(-w, 0, 0), -1), (250, xml.fmt_vec(0, 0, 0), 2)])])
    # The bought offer's copy rises and fades, then its holder leaves.
    el.state("SelfDestruct", main=[
        anim("Position", [(0, "0;0;0", -1), (600, "0;-90;0", 2)]),
        anim("Scale", [(0, "1;1;1", -1), (600, "1.2;1.2;1", 0)]),
        anim("TintColor", [(0, "FFFFFFFF", -1), (250, "FFFFFFFF", -1), (350, "00FFFFFF", 0)]),
    ])
    return el


def arrow_button(name, left, pos):
    r = TEMPLATE_ROOT
    aw, ah = S.ARROW
    button = Node("ButtonNode", name, pos=pos, bounds=(aw, ah, 0))
    source = "ShopArrowL" if left else "ShopArrowR"
    face = Node("SpriteNode", "Face", pos=(0, 0, 0), bounds=(aw, ah, 0))
    face.prop("atlasTexture", "AtlasTexture", picture(r, source))
    for state, entry in (("Normal", source), ("NormalHover", source + "Hover"), ("Pressed", source + "Hover")):
        face.state(state, start=[set_props(("atlasTexture", "AtlasTexture", picture(r, entry)))])
    button.add(face)
    return button


def list_template():
    _, _, lw, lh = S.LIST
    aw, ah = S.ARROW
    tpl = Node("ControlNode", S.LIST_TEMPLATE, bounds=(lw, lh, 0))
    tpl.add(arrow_button("PrevButton", True, (-aw - 4, (lh - ah) / 2.0, 3)))
    tpl.add(arrow_button("NextButton", False, (lw + 4, (lh - ah) / 2.0, 3)))
    tpl.add(element())
    return tpl


def card_template(name):
    r = TEMPLATE_ROOT
    w, h = S.ELEMENT
    recommended = S.CARDS[name][3]
    tpl = Node("ControlNode", name, bounds=(w, h, 0))
    # The card is what the player clicks.
    face = tpl.add(Node("SpriteNode", "Face", pos=(0, 0, 0), bounds=(w, h, 0)))
    face.prop("atlasTexture", "AtlasTexture", picture(r, name))
    for state, entry in (("Normal", name), ("NormalHover", name + "Hover"), ("Pressed", name + "Hover"),
                         ("NormalDisable", "ShopCardDisabled")):
        face.state(state, start=[set_props(("atlasTexture", "AtlasTexture", picture(r, entry)))])
    if recommended:
        rx, ry, rw, rh = S.RIBBON
        mark = tpl.add(Node("BaseNode", "Recommended", pos=(rx, ry, 6), hit=False))
        mark.add(sprite(r, "Ribbon", "ShopRibbon", (0, 0, 0)))
        mark.add(label(r, "Text", "Ui16", (0, 0, rw, rh), "%Shop_Recommended%", z=1))
        mark.state("NormalDisable", start=[set_props(("color", "TintColor", S.DISABLED_TINT))])
        mark.state("Normal", start=[set_props(("color", "TintColor", "FFFFFFFF"))])
    return tpl


def templates():
    return [list_template()] + [card_template(name) for name in sorted(S.CARDS)]


def main():
    out.init(sys.argv[1])
    sold = {(t, kind, n) for n in S.SETTINGS for t, _, kind in shop_types(n)}
    missing = sorted({t for t, kind, n in sold if not (kind == "env" and n > 1)} - set(DRAW_TYPES))
    if missing:
        out.fail("shop: no icon drawing for " + ", ".join(missing))
    missing = sorted({t for t, _, _ in sold} - set(S.TYPE_TEXTS))
    if missing:
        out.fail("shop: no texts for " + ", ".join(missing))
    iw, ih = S.ICON
    for path, draw in icons():
        out.write(path, image.png_bytes(kit.render(iw, ih, draw)))
    for name, ((w, h), draw) in sorted(pictures().items()):
        out.write(MENU_IMAGES + name + ".png", image.png_bytes(kit.render(w, h, draw)))
    if [t.props[0][2] for t in templates()] != S.TEMPLATES:
        out.fail("shop: the templates written are not the ones the UI collection includes")
    out.write("scenes/GameShopScene.zscn", xml.document(shop_scene().element()))
    for template in templates():
        out.write("scenes/templates/%s.zscn" % template.props[0][2], xml.document(template.element()))
    out.finish(sys.argv[2])


if __name__ == "__main__":
    main()
