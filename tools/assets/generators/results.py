"""The screens around a level's end and the main menu's extras: "scenes/LevelCompletedScene.zscn",
the awards list and pop-up with the seventeen award emblems, the four comics with their pages
("tables/comics.py"), the credits and the help, written from the tables in "tables/results.py".
Pictures are drawn by code; the heroine, her clients and workers are the levels' own drawings."""

import math
import sys

import cairo

from generators import atlases as A
from generators import comic_art
from generators import help_pages
from generators.kit import star_path
from generators.menus import BODY18, ROOT, TITLE32, UI20, GameScene, nine_grid, sprite
from generators.scenes import Node, anim, set_props, set_states, text
from lib import image, out, ui, xml
from lib.image import ellipse, fill_outlined, heart_path, rounded_rect, set_colour
from tables import comics as C
from tables import kit as K
from tables import results as R

DIGITS28 = ROOT + "fonts/Digits28.zfnt"
COMIC22 = ROOT + "fonts/Comic22.zfnt"
DARK = "FF" + K.BODY_TEXT
AWARD_FOLDER = "scenes/images/Awards/"
COMIC_FOLDER = "scenes/images/Comics/"


def award_picture(number, lit):
    return "%sAward%02d_%s.png" % (AWARD_FOLDER, number, "On" if lit else "Off")


def comic_picture(comic, page):
    return "%sComic%d_%d.png" % (COMIC_FOLDER, comic, page)


def picture(name, path, pos, size, hit=False, **kw):
    node = Node("SpriteNode", name, pos=pos, bounds=(size[0], size[1], 0), hit=hit, **kw)
    return node.prop("atlasTexture", "AtlasTexture", ROOT + path)


def fade(node, name, start, end, ms=250, delay=0, starts=(), ends=()):
    frames = [(0, start, -1)] + ([(delay, start, 0)] if delay else []) + [(ms, end, 0)]
    node.state(name, main=[anim("TintColor", frames)], start=list(starts), end=list(ends))
    return node


def scene_root(game_class, name):
    w, h = R.DESIGN_SIZE
    root = GameScene(game_class, name, (w, h, 0))
    scene = ui.add_transitions(root.add(Node("ControlNode", "Scene", bounds=(w, h, 0))))
    return root, scene


def panel_title(scene, rect, key):
    x, y, w, h = rect
    scene.add(nine_grid("Panel", "UI_Panel", rect))
    scene.add(text("Title", ROOT + "fonts/Title44.zfnt", (x + 24, y + 18, 1), (w - 48, 56, 0),
                   "%" + key + "%", align=ui.TEXT_ALIGN_CENTER))


def button(name, template, pos, key):
    bw, bh = K.BUTTON_SIZES[template[-1]]
    return ui.button(name, template, pos, (bw, bh), "%" + key + "%")


# ---- level result

def counter(name, pos, bounds, mode, delay):
    """A counting text: a plain text node until the game's counter class is registered. Each
    medal state fades it in and starts its count when the fade ends."""
    node = text(name, DIGITS28 if mode == 1 else UI20, pos, bounds, "0", align=ui.TEXT_ALIGN_RIGHT)
    node.prop("int", "ValueDisplayMode", str(mode))
    node.prop("int", "CountingTime", str(R.COUNTING_MS))
    node.prop("int", "EndValue", "0")
    for state in R.MEDAL_STATES:
        fade(node, state, "00FFFFFF", "FFFFFFFF", ms=delay + 150, delay=delay,
             ends=[set_props(("bool", "StartCounting", "true"))])
    return node


def level_completed_scene():
    root, scene = scene_root("GLevelCompletedScene", "LevelCompleted")
    px, py, pw, ph = R.RESULT_PANEL
    scene.add(nine_grid("Panel", "UI_Panel", R.RESULT_PANEL))
    scene.add(text("Title", ROOT + "fonts/Title44.zfnt", (px + 24, py + 18, 1), (pw - 48, 56, 0),
                   "%LevelCompleted_Title%", align=ui.TEXT_ALIGN_CENTER))
    gx, gy, gw, gh = R.GREETING
    scene.add(text("GreatingText", TITLE32, (px + gx, py + gy, 1), (gw, gh, 0), align=ui.TEXT_ALIGN_CENTER))
    mx, my, mw, mh = R.MEDAL_TEXT
    medal = scene.add(text("MedalText", UI20, (px + mx, py + my, 1), (mw, mh, 0)))
    for state in R.MEDAL_STATES:
        medal.state(state, start=[set_props(("stringw", "Text", "%LevelCompleted_" + state + "%"))])
    sx, sy = R.STAR_POS
    star = scene.add(sprite("Star", "UI_GoldStar", (px + sx, py + sy, 2)))
    star.prop("vector3d", "Scale", xml.fmt_vec(R.STAR_SCALE, R.STAR_SCALE, 1))
    big = xml.fmt_vec(R.STAR_SCALE, R.STAR_SCALE, 1)
    for state in R.MEDAL_STATES:
        entry = R.MEDAL_STARS.get(state)
        if entry is None:
            star.state(state, start=[set_props(("bool", "Visible", "false"))])
            continue
        star.state(state, start=[set_props(("atlasTexture", "AtlasTexture", ROOT + entry),
                                           ("bool", "Visible", "true"))],
                   main=[anim("Scale", [(0, "0;0;1", -1), (300, "0;0;1", 0), (350, "2.6;2.6;1", 2),
                                        (250, big, 0)])])
    # The map flies a copy of the star down to the level's button.
    star.state("MapEffect", main=[anim("Scale", [(0, big, -1), (1150, "0.5;0.5;1", 1)])])
    for i, (key, name, kind, mode, delay) in enumerate(R.RESULT_ROWS):
        y = py + R.ROWS_TOP + i * R.ROW_STEP
        scene.add(text(name + "Label", BODY18, (px + R.LABEL_X, y + 4, 1), (R.LABEL_W, 28, 0),
                       "%" + key + "%", tint=DARK))
        if kind == "counter":
            scene.add(ui.game_class(counter(name, (px + R.VALUE_X, y, 1), (R.VALUE_W, 32, 0), mode, delay),
                                    "GCounterTextNode"))
        else:
            scene.add(text(name, UI20, (px + R.VALUE_X, y + 2, 1), (R.VALUE_W, 30, 0), "0", align=ui.TEXT_ALIGN_RIGHT))
    bw = K.BUTTON_SIZES["M"][0]
    gap = (pw - 3 * bw) / 4.0
    for name, template, key, k in R.RESULT_BUTTONS:
        node = scene.add(button(name, template, (px + gap + k * (bw + gap), py + R.RESULT_BUTTONS_Y, 2),
                                key))
        # A lost level leads nowhere new: only the map and another try are offered.
        if name in R.WON_ONLY_BUTTONS:
            for state in R.MEDAL_STATES:
                shown = "false" if state == R.MEDAL_STATES[0] else "true"
                node.state(state, start=[set_props(("bool", "Visible", shown))])
    # The scene and its root play the medal states too: the root's are its own, "Scene"'s run
    # on its children.
    for node in (scene, root):
        for state in R.MEDAL_STATES:
            node.state(state, main=[anim("Scale", [(0, "1;1;1", -1), (10, "1;1;1", 0)])])
    return root


# ---- awards

def symbol(ctx, kind, cx, cy, r, colour):
    set_colour(ctx, colour)
    ctx.set_line_width(r * 0.16)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    if kind == "crown":
        ctx.move_to(cx - r, cy + r * 0.5)
        for i, (dx, dy) in enumerate([(-1, -0.6), (-0.5, 0.0), (0, -0.9), (0.5, 0.0), (1, -0.6)]):
            ctx.line_to(cx + dx * r, cy + dy * r)
        ctx.line_to(cx + r, cy + r * 0.5)
        ctx.close_path()
        ctx.fill()
    elif kind == "star":
        star_path(ctx, cx, cy, r, r * 0.42)
        ctx.fill()
    elif kind == "chain":
        for i in range(3):
            ellipse(ctx, cx + (i - 1) * r * 0.62, cy, r * 0.4, r * 0.26)
            ctx.stroke()
    elif kind == "drops":
        for dx, dy, s in ((-0.45, 0.15, 0.55), (0.45, 0.15, 0.55), (0, -0.3, 0.65)):
            x, y, q = cx + dx * r, cy + dy * r, s * r
            ctx.move_to(x, y - q)
            ctx.curve_to(x + q * 0.9, y, x + q * 0.7, y + q * 0.8, x, y + q * 0.8)
            ctx.curve_to(x - q * 0.7, y + q * 0.8, x - q * 0.9, y, x, y - q)
            ctx.fill()
    elif kind == "coin":
        ctx.arc(cx, cy, r * 0.8, 0, 2 * math.pi)
        ctx.stroke()
        ctx.move_to(cx + r * 0.3, cy - r * 0.35)
        ctx.curve_to(cx - r * 0.5, cy - r * 0.6, cx - r * 0.5, cy, cx, cy)
        ctx.curve_to(cx + r * 0.5, cy, cx + r * 0.5, cy + r * 0.6, cx - r * 0.3, cy + r * 0.35)
        ctx.move_to(cx, cy - r * 0.6)
        ctx.line_to(cx, cy + r * 0.6)
        ctx.stroke()
    elif kind == "pad":
        ellipse(ctx, cx, cy, r, r * 0.55)
        ctx.stroke()
        for i in range(4):
            a = math.pi / 4 + i * math.pi / 2
            ellipse(ctx, cx + math.cos(a) * r * 0.45, cy + math.sin(a) * r * 0.24, r * 0.2, r * 0.12)
            ctx.fill()
    elif kind == "bag":
        rounded_rect(ctx, cx - r * 0.7, cy - r * 0.3, r * 1.4, r * 1.1, r * 0.2)
        ctx.fill()
        ctx.arc(cx, cy - r * 0.3, r * 0.4, math.pi, 2 * math.pi)
        ctx.stroke()
    elif kind == "heart":
        ctx.save()
        ctx.translate(cx - r, cy - r * 0.9)
        heart_path(ctx, 2 * r, 1.9 * r)
        ctx.restore()
        ctx.fill()
    elif kind == "swap":
        for sign in (1, -1):
            y = cy - sign * r * 0.3
            ctx.move_to(cx - sign * r * 0.8, y)
            ctx.line_to(cx + sign * r * 0.8, y)
            ctx.stroke()
            ctx.move_to(cx + sign * r * 0.9, y)
            ctx.line_to(cx + sign * r * 0.5, y - r * 0.3)
            ctx.line_to(cx + sign * r * 0.5, y + r * 0.3)
            ctx.close_path()
            ctx.fill()
    elif kind == "leaf":
        ctx.move_to(cx - r * 0.8, cy + r * 0.8)
        ctx.curve_to(cx - r, cy - r * 0.6, cx + r * 0.2, cy - r, cx + r * 0.8, cy - r * 0.8)
        ctx.curve_to(cx + r, cy + r * 0.2, cx - r * 0.2, cy + r * 0.9, cx - r * 0.8, cy + r * 0.8)
        ctx.fill()
        set_colour(ctx, "FFFFFF", 0.5)
        ctx.move_to(cx - r * 0.8, cy + r * 0.8)
        ctx.line_to(cx + r * 0.4, cy - r * 0.4)
        ctx.stroke()


def award_image(disc, ring, kind, pips, lit):
    s = R.AWARD_SIZE
    surface, ctx = image.canvas(s, s)
    if not lit:
        disc, ring = R.OFF_DISC, R.OFF_RING
    # A ribbon behind the disc, then the disc with its ring.
    for dx in (-1, 1):
        ctx.move_to(s / 2 + dx * 8, s * 0.55)
        ctx.line_to(s / 2 + dx * 26, s - 4)
        ctx.line_to(s / 2 + dx * 14, s - 12)
        ctx.line_to(s / 2 + dx * 4, s - 6)
        ctx.close_path()
        fill_outlined(ctx, ring, K.OUTLINE, width=2, light=False)
    ctx.arc(s / 2, s * 0.42, s * 0.38, 0, 2 * math.pi)
    fill_outlined(ctx, ring, K.OUTLINE, width=2.5, light=False)
    ctx.arc(s / 2, s * 0.42, s * 0.30, 0, 2 * math.pi)
    fill_outlined(ctx, disc, None, light=lit)
    symbol(ctx, kind, s / 2, s * 0.40, s * 0.17, "FFFFFF" if lit else R.OFF_SYMBOL)
    for i in range(pips):
        ctx.arc(s / 2 + (i - (pips - 1) / 2.0) * 10, s * 0.64, 3, 0, 2 * math.pi)
        fill_outlined(ctx, "FFE27A" if lit else R.OFF_SYMBOL, K.OUTLINE, width=1, light=False)
    return image.to_image(surface, s, s)


def award_node(number, pos):
    s = R.AWARD_SIZE
    node = Node("ControlNode", "Achievement_%d" % number, pos=pos, bounds=(s, s, 0))
    # The picture is what the pointer finds: an award control has no template of its own.
    pic = node.add(picture("Picture", award_picture(number, False), (0, 0, 0), (s, s), hit=None))
    off = ("atlasTexture", "AtlasTexture", ROOT + award_picture(number, False))
    lit = ("atlasTexture", "AtlasTexture", ROOT + award_picture(number, True))
    pic.state("Off", start=[set_props(off)], main=[anim("TintColor", [(0, "FFFFFFFF", -1), (10, "FFFFFFFF", 0)])])
    pic.state("On", start=[set_props(lit)], main=[anim("TintColor", [(0, "FFFFFFFF", -1), (10, "FFFFFFFF", 0)])])
    pic.state("FirstOn", start=[set_props(lit)],
              main=[anim("Scale", [(0, "0.2;0.2;1", -1), (400, "1.25;1.25;1", 2), (250, "1;1;1", 0)])])
    for state in ("Off", "On", "FirstOn"):
        node.state(state, start=[set_states((state, ["Picture"]))])
    # A gentle lift under the pointer.
    pic.state("NormalHover", main=[anim("Position", [(0, "0;0;0", -1), (120, "0;-4;0", 0)])])
    pic.state("Normal", main=[anim("Position", [(0, "0;-4;0", -1), (120, "0;0;0", 0)])])
    return node


def awards_scene():
    root, scene = scene_root("GAwardsScene", "Awards")
    px, py, pw, ph = R.AWARDS_PANEL
    panel_title(scene, R.AWARDS_PANEL, "Awards_Title")
    gx, gy, per_row, step_x, step_y = R.AWARD_GRID
    awards = scene.add(Node("ControlNode", "AchievementsNode", pos=(px, py, 2), bounds=(pw, ph, 0)))
    places = []
    for i in range(R.AWARD_COUNT):
        row, col = divmod(i, per_row)
        # The last row is centred under the others.
        in_row = min(per_row, R.AWARD_COUNT - row * per_row)
        x = gx + (per_row - in_row) * step_x / 2.0 + col * step_x
        y = gy + row * step_y
        awards.add(award_node(i + 1, (x, y, 0)))
        places.append((px + x, py + y))
    hw, hh = R.HINT_SIZE
    hint = scene.add(Node("ControlNode", "HintNode", pos=(px, py, 5), bounds=(hw, hh, 0), visible=False, hit=False))
    hint.add(nine_grid("Bubble", "UI_PanelDark", (0, 0, hw, hh)))
    body = text("HintText", BODY18, (16, 10, 1), (hw - 32, hh - 20, 0), align=ui.TEXT_ALIGN_CENTER)
    body.prop("bool", "WordWrap", "true")
    body.prop("int", "TextVAlign", str(ui.V_ALIGN_CENTER))
    hint.add(body)
    s = R.AWARD_SIZE
    for i, (x, y) in enumerate(places):
        # Below the award, kept inside the design area.
        hx = min(max(x + s / 2.0 - hw / 2.0, 8), R.DESIGN_SIZE[0] - hw - 8)
        hy = y + s + 4 if y + s + 4 + hh < R.DESIGN_SIZE[1] else y - hh - 4
        hint.state("Achievement_%d" % (i + 1), start=[set_props(("vector3d", "Position", xml.fmt_vec(hx, hy, 5)))])
    fade(hint, "OnAppear", "00FFFFFF", "FFFFFFFF", ms=200, starts=[set_props(("bool", "Visible", "true"))])
    fade(hint, "OnDisappear", "FFFFFFFF", "00FFFFFF", ms=150, ends=[set_props(("bool", "Visible", "false"))])
    scene.add(text("HintTip", BODY18, (px + 40, py + ph - 138, 1), (pw - 80, 28, 0), "%Awards_Hint%",
                   tint=DARK, align=ui.TEXT_ALIGN_CENTER))
    bx, by = R.AWARDS_BACK
    scene.add(button("BackButton", "Button_GreenM", (px + bx, py + by, 2), "BackBtn"))
    return root


def new_award_scene():
    root, scene = scene_root("GAwardUnlockedScene", "NewAward")
    px, py, pw, ph = R.NEW_AWARD_PANEL
    panel_title(scene, R.NEW_AWARD_PANEL, "NewAward_Title")
    s = R.AWARD_SIZE
    place = scene.add(picture("AwardPlace", award_picture(1, True), (px + (pw - s) / 2.0, py + 96, 2), (s, s)))
    for i in range(R.AWARD_COUNT):
        place.state("Award_%d" % (i + 1),
                    start=[set_props(("atlasTexture", "AtlasTexture", ROOT + award_picture(i + 1, True)))],
                    main=[anim("Scale", [(0, "0.2;0.2;1", -1), (400, "1.3;1.3;1", 2), (250, "1;1;1", 0)])])
    desc = text("AwardDesc", BODY18, (px + 40, py + 216, 1), (pw - 80, 110, 0), tint=DARK, align=ui.TEXT_ALIGN_CENTER)
    desc.prop("bool", "WordWrap", "true")
    scene.add(desc)
    bw, bh = K.BUTTON_SIZES["M"]
    scene.add(button("BackButton", "Button_GreenM", (px + (pw - bw) / 2.0, py + ph - bh - 28, 2), "OkBtn"))
    return root


# ---- comics

def comic_page_image(kind, w, h):
    surface, ctx = image.canvas(w, h)
    ctx.save()
    rounded_rect(ctx, 0, 0, w, h, 10)
    ctx.clip()
    comic_art.PAGE_DRAWINGS[kind](ctx, w, h)
    ctx.restore()
    rounded_rect(ctx, 2, 2, w - 4, h - 4, 10)
    set_colour(ctx, K.OUTLINE)
    ctx.set_line_width(4)
    ctx.stroke()
    return image.to_image(surface, w, h)


def text_part(kind, key, pos, width):
    x, y = pos
    h = 84
    part = Node("ControlNode", kind, pos=(x, y, 2), bounds=(width, h, 0), visible=False, hit=False)
    part.add(nine_grid("Back", "UI_Panel", (0, 0, width, h)))
    words = text("Text", COMIC22, (14, 8, 1), (width - 28, h - 16, 0), "%" + key + "%", tint=DARK,
                 align=ui.TEXT_ALIGN_CENTER)
    words.prop("bool", "WordWrap", "true")
    words.prop("int", "TextVAlign", str(ui.V_ALIGN_CENTER))
    part.add(words)
    part.state("OnAppear", main=[anim("Scale", [(0, "0.6;0.6;1", -1), (220, "1;1;1", 2)])])
    part.state("OnDisappear", main=[anim("TintColor", [(0, "FFFFFFFF", -1), (180, "00FFFFFF", 0)])])
    return part


def comic_page(comic, number, parts, panel):
    x, y, w, h = panel
    page = Node("ControlNode", "Page%d" % number, pos=(x, y, 2), bounds=(w, h, 0), visible=False)
    bg = page.add(picture("Bg", comic_picture(comic, number), (0, 0, 0), (w, h)))
    for part_kind, key, at, width in parts:
        bg.add(text_part(part_kind, key, at, width))
    # The page runs its states on "Bg": a page is set to a state, which its children play.
    for node in (page, bg):
        node.state("OnAppear", main=[anim("TintColor", [(0, "00FFFFFF", -1), (350, "FFFFFFFF", 0)])])
        node.state("OnDisappear", main=[anim("TintColor", [(0, "FFFFFFFF", -1), (300, "FF707080", 0)])])
        node.state("Unhide", main=[anim("TintColor", [(0, "FF707080", -1), (300, "FFFFFFFF", 0)])])
    return page


def comics_scene(comic):
    root, scene = scene_root("GComicsScene", "Comics%d" % comic)
    w, h = R.DESIGN_SIZE
    # The paper takes the clicks that reveal the next text: the pages over it take none.
    back = scene.add(ui.hittable(Node("SpriteNode", "Paper", pos=(0, 0, 0), bounds=(w, h, 0), hit=False)))
    back.prop("atlasTexture", "AtlasTexture", ROOT + COMIC_FOLDER + "Paper.png")
    dark = scene.add(Node("SpriteNode", "DarkBg", pos=(0, 0, 1), bounds=(w, h, 0), tint="00FFFFFF", hit=False))
    dark.prop("atlasTexture", "AtlasTexture", ROOT + COMIC_FOLDER + "Dark.png")
    dark.state("OnAppear", main=[anim("TintColor", [(0, "00FFFFFF", -1), (400, "FFFFFFFF", 0)])])
    dark.state("OnDisappear", main=[anim("TintColor", [(0, "FFFFFFFF", -1), (400, "00FFFFFF", 0)])])
    pages = scene.add(Node("ControlNode", "Parts", pos=(0, 0, 2), bounds=(w, h, 0)))
    for i, (_, panel, parts) in enumerate(C.COMICS[comic - 1]):
        pages.add(comic_page(comic, i + 1, parts, panel))
    for name, template, key, pos in R.COMIC_BUTTONS:
        b = scene.add(button(name, template, (pos[0], pos[1] - 8, 5), key))
        if name == "ReplayButton":
            b.prop("bool", "Visible", "false")
            b.state("OnAppear", main=[anim("Scale", [(0, "0.6;0.6;1", -1), (250, "1;1;1", 2)])])
    return root


def paper_image():
    w, h = R.DESIGN_SIZE
    surface, ctx = image.canvas(w, h)
    set_colour(ctx, "F3E9D2")
    ctx.rectangle(0, 0, w, h)
    ctx.fill()
    set_colour(ctx, "E4D6B6")
    for i in range(0, w + h, 24):
        ctx.move_to(i, 0)
        ctx.line_to(i - h, h)
    ctx.set_line_width(3)
    ctx.stroke()
    return image.to_image(surface, w, h)


def dark_image():
    surface, ctx = image.canvas(16, 16)
    set_colour(ctx, "1E2233", 0.55)
    ctx.rectangle(0, 0, 16, 16)
    ctx.fill()
    return image.to_image(surface, 16, 16)


# ---- credits and help

def credits_scene():
    root, scene = scene_root("GCreditsScene", "Credits")
    px, py, pw, ph = R.CREDITS_PANEL
    panel_title(scene, R.CREDITS_PANEL, "Credits_Title")
    y = py + 84
    for key, heading, lines in R.CREDITS_LINES:
        height = R.CREDITS_LINE_HEIGHT * lines + (4 if heading else 0)
        line = text(key, UI20 if heading else BODY18, (px + 40, y, 1), (pw - 80, height, 0),
                    "%" + key + "%", tint=None if heading else DARK, align=ui.TEXT_ALIGN_CENTER)
        line.prop("bool", "WordWrap", "true")
        scene.add(line)
        y += height + R.CREDITS_GAP
    bw, bh = K.BUTTON_SIZES["M"]
    scene.add(button("BackButton", "Button_GreenM", (px + (pw - bw) / 2.0, py + ph - bh - 24, 2), "BackBtn"))
    return root


def help_scene():
    root, scene = scene_root("GHelpScene", "Help")
    px, py, pw, ph = R.HELP_PANEL
    panel_title(scene, R.HELP_PANEL, "Help_Title")
    count = len(R.HELP_PAGES)
    inner = pw - 64
    tw, th = K.BUTTON_SIZES["T"]
    per_row = R.HELP_TABS_PER_ROW
    rows = (count + per_row - 1) // per_row
    gap = (inner - per_row * tw) / (per_row - 1.0)
    page_top = rows * (th + 8) + 12
    bw, bh = K.BUTTON_SIZES["M"]
    buttons_y = py + ph - bh - 24
    page_h = buttons_y - 12 - (py + 84 + page_top)
    tabs = scene.add(Node("TabSceneNode", "TabScene", pos=(px + 32, py + 84, 2), bounds=(inner, page_top + page_h, 0)))
    tabs.prop("int", "TabsCount", str(count))
    tabs.prop("int", "ActiveTabIndex", "0")
    pic = R.HELP_PICTURE
    text_x = pic + 28
    for i, (tab_key, page_key) in enumerate(R.HELP_PAGES):
        tab = tabs.add(Node("ControlNode", "Tab%d" % (i + 1), pos=(0, page_top, 0), bounds=(inner, page_h, 0),
                            visible=i == 0))
        page = tab.add(Node("BaseNode", "Page", bounds=(inner, page_h, 0), hit=False))
        page.add(picture("Picture", help_pages.picture_path(i + 1), (4, 8, 0), (pic, pic)))
        body = text("Text", BODY18, (text_x, 8, 0), (inner - text_x - 8, page_h - 16, 0), "%" + page_key + "%",
                    tint=DARK)
        body.prop("bool", "WordWrap", "true")
        page.add(body)
        # Every switch plays its "NToM" on both pages: the page slides into place.
        names = ["Default"] + ["%dTo%d" % (a + 1, b + 1) for a in range(count) for b in range(count) if a != b]
        for name in names:
            page.state(name, main=[anim("Position", [(0, "24;0;0", -1), (200, "0;0;0", 2)])])
        row, col = divmod(i, per_row)
        tabs.add(ui.button("Tab%dButton" % (i + 1), "Button_BlueT", (col * (tw + gap), row * (th + 8), 1), (tw, th),
                           "%" + tab_key + "%"))
    scene.add(button("ButtonPrev", "Button_BlueM", (px + 32, buttons_y, 2), "Help_Prev"))
    scene.add(button("BackButton", "Button_GreenM", (px + (pw - bw) / 2.0, buttons_y, 2), "BackBtn"))
    scene.add(button("ButtonNext", "Button_BlueM", (px + pw - 32 - bw, buttons_y, 2), "Help_Next"))
    return root


SCENES = [
    ("scenes/LevelCompletedScene.zscn", level_completed_scene),
    ("scenes/NewAwardScene.zscn", new_award_scene),
    ("scenes/AwardsScene.zscn", awards_scene),
    ("scenes/ComicsScene1.zscn", lambda: comics_scene(1)),
    ("scenes/ComicsScene2.zscn", lambda: comics_scene(2)),
    ("scenes/ComicsScene3.zscn", lambda: comics_scene(3)),
    ("scenes/ComicsScene4.zscn", lambda: comics_scene(4)),
    ("scenes/CreditsScene.zscn", credits_scene),
    ("scenes/HelpScene.zscn", help_scene),
]


def main():
    out.init(sys.argv[1])
    for i, (disc, ring, kind, pips) in enumerate(R.AWARDS):
        for lit in (False, True):
            out.write(award_picture(i + 1, lit), image.png_bytes(award_image(disc, ring, kind, pips, lit)))
    # The pages are big and drawn edge to edge: JPEG colour with their rounded corners' alpha.
    for comic, pages in enumerate(C.COMICS, 1):
        for number, (kind, (_, _, w, h), _) in enumerate(pages, 1):
            A.write_packed(comic_picture(comic, number), comic_page_image(kind, w, h))
    out.write(COMIC_FOLDER + "Paper.png", image.png_bytes(paper_image()))
    out.write(COMIC_FOLDER + "Dark.png", image.png_bytes(dark_image()))
    crown = award_image(*R.AWARDS[0], lit=True)
    for path, picture_image in help_pages.pictures(crown):
        out.write(path, image.png_bytes(picture_image))
    for path, build in SCENES:
        out.write(path, xml.document(build().element()))
    out.finish(sys.argv[2])


if __name__ == "__main__":
    main()
