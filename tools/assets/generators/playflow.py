"""The play flow's content: "scenes/LoadingLevelScene.zscn", "scenes/GamePlayScene.zscn" with
its HUD, "scenes/BriefingScene.zscn", "scenes/GameNewClientScene.zscn", the money, coin,
medal and tutorial templates (one file each under "scenes/templates/", which the UI template
collection includes), "scenes/ParticleCollection.xml", the HUD's pictures, the levels'
tutorials "levels/tutorials/Level<n>.xml", the shops' "levels/tutorials/ShopLevel<n>.xml" and
one tutorial "levels/tutorials/<Type>.xml" for each place or staff Type act 1's shop sells."""

import math
import sys

import cairo

from generators import kit
from generators.menus import GameScene
from generators.scenes import Node, anim, set_props, set_states
from lib import image, out, ui, xml
from lib.image import fill_outlined, rounded_rect, set_colour
from lib.xml import Element
from tables import kit as K
from tables import playflow as P
from tables import shop as S
from tables import upgrades as U

SCENE_ROOT = "../"  # scene files stand in "scenes/"
TEMPLATE_ROOT = "../../"  # template files stand in "scenes/templates/"
GAME_IMAGES = "scenes/images/Game/"
TUTORIAL_IMAGES = "scenes/images/Tutorial/"

IMAGES = {
    "HudPanel": P.HUD_SIZE,
    "RankBarBack": P.RANK_BAR[2:],
    "RankBarFill": P.RANK_BAR[2:],
    "White": (8, 8),
    "Glow": (200, 60),
    "Spark": (16, 16),
    "Coin": (P.COIN, P.COIN),
    "ClosedSign": (110, 40),
    "TutorialArrow": P.ARROW_SIZE,
}


class Override(Node):
    """A node made as a game class once that class is registered, as `kind` until then."""

    def __init__(self, game_class, kind, name, **kw):
        super().__init__(kind, name, **kw)
        self.game_class = game_class

    def element(self):
        el = super().element()
        el.attrs.insert(0, ("ClassOverride", self.game_class))
        return el


def picture(root, name):
    return root + GAME_IMAGES + name + ".png"


def sprite(root, name, source, pos, **kw):
    """A sprite of an atlas entry or, for a known picture name, of that picture file."""
    path = picture(root, source) if source in IMAGES else root + source
    return Node("SpriteNode", name, pos=pos, hit=False, **kw).prop("atlasTexture", "AtlasTexture", path)


def stretched(root, name, source, rect, z=0, **kw):
    x, y, w, h = rect
    node = sprite(root, name, source, (x, y, z), bounds=(w, h, 0), **kw)
    node.prop("int", "ImageStretchX", "1")
    node.prop("int", "ImageStretchY", "1")
    # Clamp to edge: the plain clamp lets OpenGL mix the texture's transparent border into the
    # outer half texel, and an 8-pixel picture stretched over the screen faded at both ends.
    node.prop("int", "WrapType", "2")
    return node


def label(root, name, font, rect, value="", tint=None, align=ui.TEXT_ALIGN_CENTER, z=1, wrap=False):
    x, y, w, h = rect
    node = Node("TextNode", name, pos=(x, y, z), bounds=(w, h, 0), tint=tint, hit=False)
    node.prop("font", "Font", root + "fonts/%s.zfnt" % font)
    node.prop("int", "TextHAlign", str(align))
    if wrap:
        node.prop("bool", "WordWrap", "true")
    else:
        node.prop("int", "TextVAlign", str(ui.V_ALIGN_CENTER))
    if value:
        node.prop("stringw", "Text", value)
    return node


def body(root, name, rect, value=""):
    return label(root, name, "Body18", rect, value, tint="FF" + K.BODY_TEXT, align=0, wrap=True)


def nine_grid(root, name, rect, z=0):
    x, y, w, h = rect
    node = Node("NineGridSpriteNode", name, pos=(x, y, z), bounds=(w, h, 0), hit=False)
    node.prop("atlasTexture", "AtlasTexture", root + "UI_Panel")
    c = K.PANEL_CORNER
    node.prop("vector2d", "TopLeftDelta", xml.fmt_vec(c, c))
    node.prop("vector2d", "BottomRightDelta", xml.fmt_vec(c, c))
    return node


def fade(frames_ms, start, end):
    return anim("TintColor", [(0, start, -1), (frames_ms, end, 0)])


# ---- pictures

def draw_hud(ctx, w, h):
    rounded_rect(ctx, -20, -20, w + 40, h + 14, 18)
    fill_outlined(ctx, P.HUD_FACE, K.OUTLINE, width=3, light=False)
    # Wells behind the numbers, a shade darker than the face.
    set_colour(ctx, kit.shade(P.HUD_FACE, 0.7))
    for x, y, ww, hh in (P.LEVEL_TEXT, P.MONEY_TEXT, P.GOAL_TEXT):
        rounded_rect(ctx, x, y, ww, hh, 8)
        ctx.fill()


def draw_bar(colour, shine):
    def draw(ctx, w, h):
        rounded_rect(ctx, 1, 1, w - 2, h - 2, h / 2 - 1)
        fill_outlined(ctx, colour, K.OUTLINE, width=2, light=False)
        if shine:
            rounded_rect(ctx, 6, 4, w - 12, h * 0.3, h * 0.15)
            set_colour(ctx, "FFFFFF", 0.35)
            ctx.fill()
    return draw


def draw_white(ctx, w, h):
    set_colour(ctx, "FFFFFF")
    ctx.rectangle(0, 0, w, h)
    ctx.fill()


def draw_glow(ctx, w, h):
    grad = cairo.RadialGradient(w / 2, h / 2, 0, w / 2, h / 2, w / 2)
    grad.add_color_stop_rgba(0, 1, 1, 1, 0.9)
    grad.add_color_stop_rgba(1, 1, 1, 1, 0)
    ctx.save()
    ctx.translate(w / 2, h / 2)
    ctx.scale(1.0, h / float(w))
    ctx.translate(-w / 2, -h / 2)
    ctx.set_source(grad)
    ctx.arc(w / 2, h / 2, w / 2, 0, 2 * math.pi)
    ctx.fill()
    ctx.restore()


def draw_spark(ctx, w, h):
    grad = cairo.RadialGradient(w / 2, h / 2, 0, w / 2, h / 2, w / 2)
    grad.add_color_stop_rgba(0, 1, 1, 1, 1)
    grad.add_color_stop_rgba(1, 1, 1, 1, 0)
    ctx.set_source(grad)
    ctx.arc(w / 2, h / 2, w / 2, 0, 2 * math.pi)
    ctx.fill()


def draw_coin(ctx, w, h):
    ctx.arc(w / 2, h / 2, w / 2 - 1.5, 0, 2 * math.pi)
    fill_outlined(ctx, "F2C14E", K.OUTLINE, width=1.5, light=False)
    ctx.arc(w / 2, h / 2, w / 2 - 5, 0, 2 * math.pi)
    set_colour(ctx, "FFE27A")
    ctx.fill()
    ctx.move_to(w / 2, h * 0.25)
    ctx.line_to(w / 2, h * 0.75)
    set_colour(ctx, "B8860B")
    ctx.set_line_width(2)
    ctx.stroke()


def draw_closed_sign(ctx, w, h):
    rounded_rect(ctx, 2, 2, w - 4, h - 4, 8)
    fill_outlined(ctx, "C0392B", K.OUTLINE, width=2, light=False)
    rounded_rect(ctx, 6, 6, w - 12, h - 12, 5)
    set_colour(ctx, "FFFFFF", 0.6)
    ctx.set_line_width(1.5)
    ctx.stroke()


def draw_arrow(ctx, w, h):
    # Points down; its tip is the bottom middle, where the node's origin lies.
    ctx.move_to(w * 0.32, 2)
    ctx.line_to(w * 0.68, 2)
    ctx.line_to(w * 0.68, h * 0.5)
    ctx.line_to(w - 3, h * 0.5)
    ctx.line_to(w / 2, h - 2)
    ctx.line_to(3, h * 0.5)
    ctx.line_to(w * 0.32, h * 0.5)
    ctx.close_path()
    fill_outlined(ctx, "F08A2C", K.OUTLINE, width=2.5, light=False)


def draw_hearts_icon(ctx, w, h):
    rounded_rect(ctx, 2, 2, w - 4, h - 4, 14)
    fill_outlined(ctx, "FFF8EC", K.OUTLINE, width=2, light=False)
    hw, hh = 36, 33
    for i, fill in enumerate((1.0, 1.0, 0.5, 0.0)):
        ctx.save()
        ctx.translate(8 + (i % 2) * 44, 10 + (i // 2) * 42)
        kit.heart(fill)(ctx, hw, hh)
        ctx.restore()


DRAWINGS = {
    "HudPanel": draw_hud,
    "RankBarBack": draw_bar(P.RANK_BAR_BACK, False),
    "RankBarFill": draw_bar(P.RANK_BAR_FILL, True),
    "White": draw_white,
    "Glow": draw_glow,
    "Spark": draw_spark,
    "Coin": draw_coin,
    "ClosedSign": draw_closed_sign,
    "TutorialArrow": draw_arrow,
}


# ---- the loading screen

def loading_scene():
    w, h = P.DESIGN_SIZE
    root = GameScene("GLoadingLevelScene", "LoadingLevel", (w, h, 0))
    scene = ui.add_transitions(root.add(Node("ControlNode", "Scene", bounds=(w, h, 0))))
    back = scene.add(sprite(SCENE_ROOT, "Backdrop", "scenes/images/MenuBackground.png", (0, 0, 0),
                            bounds=(w, h, 0), tint="FF707088"))
    del back
    scene.add(label(SCENE_ROOT, "Title", "Title44", (212, 180, 600, 80), "%TitleName%"))
    x, y, bw, bh = P.LOADING_BAR
    scene.add(label(SCENE_ROOT, "LoadingText", "Ui20", (x, y - 40, bw, 30), "%Loading_Text%"))
    progress = scene.add(Node("ControlNode", "Progress", pos=(x, y, 1), bounds=(bw, bh, 0), hit=False))
    for name, source, width in (("Back", "logos/BarBack.png", bw), ("Fill", "logos/BarFill.png", 0)):
        bar = Node("SpriteNode", name, pos=(0, 0, 0 if name == "Back" else 1), bounds=(width, bh, 0), hit=False)
        bar.prop("atlasTexture", "AtlasTexture", SCENE_ROOT + source)
        bar.prop("int", "ImageStretchX", "1")
        bar.prop("int", "ImageStretchY", "1")
        progress.add(bar)
    return root


# ---- the game-play scene and its HUD

def hud():
    r = SCENE_ROOT
    # A control: a plain node passes no pointer events to the HUD's buttons.
    menu = Node("ControlNode", "GameMenu", pos=(0, 0, P.DEPTH_HUD), hit=False)
    menu.add(sprite(r, "Panel", "HudPanel", (0, 0, 0)))
    rim = menu.add(stretched(r, "Rim", "White", P.RIM, tint="FF" + P.MEDAL_COLOURS["Bronze"]))
    medal = menu.add(sprite(r, "Medal", "UI_BronzeStar", (P.MEDAL[0], P.MEDAL[1], 2)))
    # The panel's state is played by its children: the rim and the medal show the next medal.
    for state, colour in sorted(P.MEDAL_COLOURS.items()):
        rim.state(state, start=[set_props(("color", "TintColor", "FF" + colour))])
        medal.state(state, start=[set_props(("atlasTexture", "AtlasTexture", r + "UI_%sStar" % state))])
    shine = menu.add(sprite(r, "Shine", "Glow", (P.MONEY_TEXT[0] - 5, P.MONEY_TEXT[1] - 10, 3), tint="00FFFFFF"))
    shine.state("Shine", main=[anim("TintColor", [(0, "00FFFFFF", -1), (150, "C0FFFFFF", 0), (450, "00FFFFFF", 0)])])
    sparkle = menu.add(Node("ParticleSystemNode", "Sparkles", pos=(P.MONEY_TEXT[0], P.MONEY_TEXT[1], 4),
                            hit=False))
    sparkle.prop("string", "EmitterName", "ShineSparkle")
    sparkle.prop("atlasTexture", "AtlasTexture", picture(r, "Spark"))
    sparkle.prop("bool", "EmitterEnabled", "false")
    sparkle.state("Shine", start=[set_props(("bool", "EmitterEnabled", "true"))],
                  main=[anim("Scale", [(0, "1;1;1", -1), (500, "1;1;1", 0)])],
                  end=[set_props(("bool", "EmitterEnabled", "false"))])

    money = menu.add(Node("BaseNode", "Money", pos=(0, 0, 1), hit=False))
    money.add(label(r, "LevelLabel", "Ui16", P.LEVEL_LABEL, "%Game_Level%"))
    money.add(label(r, "LevelText", "Title32", P.LEVEL_TEXT))
    money.add(label(r, "MoneyLabel", "Ui16", P.MONEY_LABEL, "%Game_Money%"))
    money.add(label(r, "MoneyText", "Digits28", P.MONEY_TEXT))
    money.add(label(r, "GoalLabel", "Ui16", P.GOAL_LABEL, "%Game_Goal%"))
    money.add(label(r, "GoalText", "Digits28", P.GOAL_TEXT))

    x, y, bw, bh = P.RANK_BAR
    bar = menu.add(Override("GTwoSpritesProgressBarNode", "ProgressBarNode", "RankStarNode",
                            pos=(x, y, 2), bounds=(bw, bh, 0), hit=False))
    bar.prop("float", "MinValue", xml.fmt_float(0))
    bar.prop("float", "MaxValue", xml.fmt_float(100))
    bar.prop("atlasTexture", "AtlasTexture1", picture(r, "RankBarBack"))
    bar.prop("atlasTexture", "AtlasTexture2", picture(r, "RankBarFill"))

    cx, cy = P.CLOCK
    c = K.CLOCK
    time = menu.add(Node("BaseNode", "Time", pos=(cx, cy, 2), hit=False))
    time.add(sprite(r, "Face", "UI_DayClock", (0, 0, 0)))
    ellipse = time.add(Node("GEllipseSectorNode", "Ellipse", pos=(8, 8, 1), bounds=(c - 16, c - 16, 0), hit=False))
    ellipse.prop("color", "FillColor", P.CLOCK_SECTOR)
    hand = time.add(sprite(r, "Arrow", "UI_DayClockHand", (c / 2.0, c / 2.0, 2)))
    hand.prop("vector2d", "PivotPoint", xml.fmt_vec(c / 2.0, c / 2.0))
    sw, sh = IMAGES["ClosedSign"]
    closed = time.add(Node("BaseNode", "TimeClosedNode", pos=((c - sw) / 2.0, c - sh / 2.0, 3),
                           visible=False, hit=False))
    closed.add(sprite(r, "Sign", "ClosedSign", (0, 0, 0)))
    # The HUD labels' size: the larger letters filled the sign to its rim.
    closed.add(label(r, "Text", "Ui16", (0, 0, sw, sh), "%Game_Closed%"))
    closed.state("Closed", start=[set_props(("bool", "Visible", "true"))],
                 main=[anim("Scale", [(0, "0.2;0.2;1", -1), (250, "1.1;1.1;1", 2), (100, "1;1;1", 0)])])
    closed.state("Opened", main=[fade(200, "FFFFFFFF", "00FFFFFF")],
                 end=[set_props(("bool", "Visible", "false"), ("color", "TintColor", "FFFFFFFF"))])

    bw, bh = K.BUTTON_SIZES["S"]
    mx, my = P.MENU_BUTTON
    menu.add(ui.button("MenuButton", "Button_BlueS", (mx, my, 3), (bw, bh), "%Game_Menu%"))
    # The large face: "Skip tutorial" filled the middle one to its rim.
    sw, sh = K.BUTTON_SIZES["L"]
    kx, ky = P.SKIP_BUTTON
    skip = menu.add(ui.button("SkipTutorialButton", "Button_OrangeL", (kx, ky, 3), (sw, sh), "%Game_SkipTutorial%"))
    skip.prop("bool", "Visible", "false")
    return menu


def game_play_scene():
    w, h = P.DESIGN_SIZE
    root = GameScene("GGamePlayScene", "GamePlay", (w, h, 0))
    # The level is put in as this node's first child and draws beneath everything here.
    # A control that is never hit itself: a plain node would keep the pointer from the HUD's
    # buttons, a hit one would take the level's clicks.
    scene = ui.add_transitions(root.add(Node("ControlNode", "Scene", bounds=(w, h, 0), hit=False)))
    scene.add(hud())
    scene.add(Node("BaseNode", "PopupsLayer", pos=(0, 0, P.DEPTH_POPUPS), bounds=(w, h, 0), hit=False))
    # The day's restart fades to exactly opaque black, which the scene waits for.
    dark = scene.add(stretched(SCENE_ROOT, "DarkFg", "White", (0, 0, w, h), P.DEPTH_DARK, tint="00000000"))
    dark.state("RestartBefore", main=[fade(400, "00000000", "FF000000")])
    dark.state("RestartAfter", main=[fade(400, "FF000000", "00000000")])
    return root


# ---- the cards

def card(game_class, name, title_key=None):
    w, h = P.DESIGN_SIZE
    root = GameScene(game_class, name, (w, h, 0))
    scene = ui.add_transitions(root.add(Node("ControlNode", "Scene", bounds=(w, h, 0))))
    scene.add(nine_grid(SCENE_ROOT, "Panel", P.CARD_PANEL))
    if title_key:
        px, py, pw, _ = P.CARD_PANEL
        scene.add(label(SCENE_ROOT, "Title", "Title32", (px + 24, py + 18, pw - 48, 48), "%" + title_key + "%"))
    return root, scene


def at(x, y):
    return (P.CARD_PANEL[0] + x, P.CARD_PANEL[1] + y)


def back_button(scene, key):
    bw, bh = K.BUTTON_SIZES["M"]
    pw, ph = P.CARD_PANEL[2:]
    x, y = at((pw - bw) / 2.0, ph - bh - 24)
    scene.add(ui.button("BackButton", "Button_GreenM", (x, y, 2), (bw, bh), "%" + key + "%"))


def briefing_scene():
    root, scene = card("GGameBriefingScene", "Briefing")
    pw = P.CARD_PANEL[2]
    x, y = at(24, 18)
    scene.add(label(SCENE_ROOT, "TitleText", "Title32", (x, y, pw - 48, 48)))
    x, y = at(40, 80)
    scene.add(body(SCENE_ROOT, "DescText", (x, y, pw - 80, 150)))
    x, y = at(40, 240)
    scene.add(body(SCENE_ROOT, "GoalsLabel", (x, y, pw - 80, 26), "%Briefing_Goals%"))
    for i, (node, star, key) in enumerate(P.BRIEFING_GOALS):
        gx, gy = at(40 + i * 180, 276)
        goal = scene.add(Node("BaseNode", node, pos=(gx, gy, 1), hit=False))
        goal.add(sprite(SCENE_ROOT, "Star", star, ((160 - K.STAR) / 2.0, 0, 0)))
        goal.add(label(SCENE_ROOT, "Label", "Body18", (0, 50, 160, 26), "%" + key + "%", tint="FF" + K.BODY_TEXT))
        goal.add(label(SCENE_ROOT, "Money", "Digits28", (0, 78, 160, 36)))
    back_button(scene, "Briefing_Start")
    return root


def new_client_scene():
    root, scene = card("GGameNewClientScene", "NewClient", "NewClient_Title")
    pw = P.CARD_PANEL[2]
    # The client copy stands centred on the holder's lower edge.
    x, y = at(40, 80)
    holder = scene.add(Node("BaseNode", "ClientNode", pos=(x, y, 1), bounds=(160, 220, 0), hit=False))
    del holder
    x, y = at(220, 80)
    scene.add(label(SCENE_ROOT, "NameText", "Title32", (x, y, pw - 260, 44), align=0))
    x, y = at(220, 128)
    # Body text in the patience's colour: the outlined font tinted dark green or red was the
    # hardest text in the game to read on the light card.
    patience = scene.add(label(SCENE_ROOT, "PatientText", "Body18", (x, y, pw - 260, 28), align=0))
    for state, colour in P.PATIENCE_STATES:
        patience.state(state, start=[set_props(("color", "TintColor", "FF" + colour))])
    x, y = at(220, 164)
    scene.add(body(SCENE_ROOT, "DescText", (x, y, pw - 260, 110)))
    x, y = at(40, 316)
    scene.add(label(SCENE_ROOT, "FeaturesLabel", "Body18", (x, y, 120, 26), "%NewClient_Features%",
                    tint="FF" + K.BODY_TEXT, align=0))
    x, y = at(160, 316)
    scene.add(body(SCENE_ROOT, "FeaturesText", (x, y, pw - 200, 80)))
    back_button(scene, "NewClient_Ok")
    return root


# ---- templates

def swap_text():
    fx = Node("GSelfDestructNode", "SwapText", visible=False, hit=False)
    holder = fx.add(Node("BaseNode", "Holder", hit=False))
    r = TEMPLATE_ROOT
    holder.add(label(r, "Text", "Ui20", (-100, -44, 200, 26), tint=P.SWAP_TINT, z=0))
    holder.add(label(r, "Money", "Digits28", (-100, -16, 200, 36), z=0))
    # Ends with its content: the root leaves the tree when the holder's state completes.
    holder.state("SelfDestruct", main=[
        anim("Position", [(0, "0;0;0", -1), (1400, "0;-70;0", 2)], name="Rise"),
        anim("Rotation", [(0, "0;0;0", -1), (1400, "0;0;-8", 0)], name="Left"),
        anim("Rotation", [(0, "0;0;0", -1), (1400, "0;0;8", 0)], name="Right"),
        anim("TintColor", [(0, "FFFFFFFF", -1), (1000, "FFFFFFFF", -1), (400, "00FFFFFF", 0)], name="Fade"),
    ])
    return fx


def money_spawner():
    r = TEMPLATE_ROOT
    fx = Node("GSelfDestructNode", "MoneySpawnerEffect", visible=False, hit=False)
    half = P.COIN / 2.0
    for i, (dx, dy) in enumerate(P.COIN_FLIGHTS):
        coin = fx.add(sprite(r, "Coin%d" % (i + 1), "Coin", (-half, -half, i)))
        up = "%f;%f;%d" % (dx * 0.4 - half, dy * 0.5 - half, i)
        end = "%f;%f;%d" % (dx - half, dy - half, i)
        coin.state("SelfDestruct", main=[
            anim("Position", [(0, "%f;%f;%d" % (-half, -half, i), -1), (300 + 60 * i, up, 2),
                              (P.COIN_MS - 300 - 60 * i, end, 1)]),
            anim("TintColor", [(0, "FFFFFFFF", -1), (P.COIN_MS - 400, "FFFFFFFF", -1), (400, "00FFFFFF", 0)]),
        ])
    sparks = fx.add(Node("ParticleSystemNode", "Sparkles", pos=(0, 0, 10), hit=False))
    sparks.prop("string", "EmitterName", "CoinSparkle")
    sparks.prop("atlasTexture", "AtlasTexture", picture(r, "Spark"))
    sparks.state("SelfDestruct", main=[anim("TintColor", [(0, "FFFFFFFF", -1), (P.COIN_MS, "00FFFFFF", 0)])])
    return fx


def medal_popup(name, star, key):
    r = TEMPLATE_ROOT
    pop = Node("GSelfDestructNode", name, visible=False, hit=False)
    # The play scene only clones it: its default state plays it and hands "SelfDestruct" to its
    # children, and the pop-up leaves once they are done.
    pop.prop("string", "DefaultState", "Show")
    glow = pop.add(sprite(r, "Glow", "Glow", (-200, -110, 0), tint="C0FFF2C0"))
    glow.prop("vector3d", "Scale", "2;2;1")
    glow.state("SelfDestruct", main=[anim("TintColor", [(0, "C0FFF2C0", -1), (P.POPUP_MS, "00FFF2C0", 0)])])
    big = pop.add(sprite(r, "Star", star, (-K.STAR, -K.STAR - 40, 1)))
    big.prop("vector3d", "Scale", "2;2;1")
    pop.add(label(r, "Text", "Title44", (-260, 50, 520, 60), "%" + key + "%", z=2))
    confetti = pop.add(Node("ParticleSystemNode", "Confetti", pos=(0, -40, 3), hit=False))
    confetti.prop("string", "EmitterName", "MedalConfetti")
    confetti.prop("atlasTexture", "AtlasTexture", picture(r, "Spark"))
    pop.state("Show", start=[set_states(("SelfDestruct", []))], main=[
        anim("Scale", [(0, "0.3;0.3;1", -1), (250, "1.15;1.15;1", 2), (150, "1;1;1", 0)]),
        anim("TintColor", [(0, "FFFFFFFF", -1), (P.POPUP_MS - 400, "FFFFFFFF", -1), (400, "00FFFFFF", 0)]),
    ])
    return pop


def tutorial_arrow():
    r = TEMPLATE_ROOT
    aw, ah = P.ARROW_SIZE
    arrow = Node("BaseNode", "TutorialArrow", visible=False, hit=False)
    arrow.add(sprite(r, "Arrow", "TutorialArrow", (-aw / 2.0, -ah, 0)))
    # Appears, then bobs towards what it points at until told to go.
    arrow.state("OnAppear", main=[fade(250, "00FFFFFF", "FFFFFFFF")], next_state="Bob")
    arrow.state("Bob", main=[anim("Scale", [(0, "1;1;1", -1), (350, "1;0.88;1", 0), (350, "1;1;1", 0)], loops=True)])
    arrow.state("OnDisappear", main=[fade(200, "FFFFFFFF", "00FFFFFF")],
                end=[set_props(("bool", "Visible", "false"))])
    return arrow


def window_states(window):
    # The controller hides a window it creates and shows it only through its arrival.
    window.state("NavTo", start=[set_props(("bool", "Visible", "true"))],
                 main=[fade(200, "00FFFFFF", "FFFFFFFF")])
    window.state("NavFrom", main=[fade(200, "FFFFFFFF", "00FFFFFF")],
                 end=[set_props(("bool", "Visible", "false"))])
    return window


def tutorial_window():
    r = TEMPLATE_ROOT
    w, h = P.WINDOW_SIZE
    window = window_states(Node("BaseNode", "TutorialWindow", bounds=(w, h, 0), visible=False, hit=False))
    window.add(nine_grid(r, "Panel", (0, 0, w, h)))
    window.add(body(r, "Text", (110, 22, w - 134, h - 44)))
    velna = window.add(sprite(r, "Velna", "UI_Velna", (0, 0, 2)))
    velna.prop("vector3d", "Scale", "%f;%f;1" % (P.VELNA_SCALE, P.VELNA_SCALE))
    return window


def tutorial_icon_window():
    r = TEMPLATE_ROOT
    w, h = P.WINDOW_SIZE
    window = window_states(Node("BaseNode", "TutorialIconWindow", bounds=(w, h, 0), visible=False, hit=False))
    window.add(nine_grid(r, "Panel", (0, 0, w, h)))
    s = P.ICON_SIZE
    window.add(Node("SpriteNode", "Icon", pos=(18, (h - s) / 2.0, 1), bounds=(s, s, 0), hit=False))
    window.add(body(r, "Text", (134, 22, w - 158, h - 44)))
    return window


def templates():
    result = [swap_text(), money_spawner()]
    result += [medal_popup(*popup) for popup in P.POPUPS]
    result += [tutorial_arrow(), tutorial_window(), tutorial_icon_window()]
    return result


TEMPLATE_FILES = [("scenes/templates/%s.zscn" % t.props[0][2], t) for t in templates()]


# ---- particles and the tutorial

def value_text(kind, value):
    if kind == "vector2d":
        return xml.fmt_vec(*value)
    if kind == "float":
        return xml.fmt_float(value)
    return value


def particles():
    root = Element("ParticleCollection")
    for name, kind, props in P.EMITTERS:
        bag = root.add("ParticleEmitter", {"Type": kind}).add("Properties")
        bag.add("string", [("Name", "Name"), ("Value", name)], leaf=True)
        for prop_kind, prop, value in props:
            bag.add(prop_kind, [("Name", prop), ("Value", value_text(prop_kind, value))], leaf=True)
    return root


def clients_queue(parent, guests):
    """A queue in the levels' own form: one entry per guest, who comes at once."""
    queue = parent.add("ClientsQueue")
    for kind, colour, orders in guests:
        pair = queue.add("Pair", [("CI", kind), ("AT", "0")])
        client = pair.add("Client", [("C", str(colour)), ("SD", "1"), ("ClD", "1")])
        for resource in orders:
            client.add("Order", [("Res", resource)], leaf=True)


def tutorial(hints):
    root = Element("Tutorial")
    for key, (x, y), heroine, image_name, actions, arrows in hints:
        hint = root.add("Hint")
        hint.value("Position", xml.fmt_vec(x, y, 0))
        if heroine:
            # Her depth is taken relative to the window too: in front of its panel, not level
            # with it, where the panel hid all of her but the head.
            hint.value("VelnaPosition", xml.fmt_vec(x + P.VELNA_OFFSET[0], y + P.VELNA_OFFSET[1],
                                                    P.VELNA_DEPTH))
        hint.value("Text", "%" + key + "%" if key else "")
        if image_name:
            hint.value("Image", image_name)
        acts = hint.add("Actions")
        for action in actions:
            kind, attrs = action[0], action[1]
            if len(action) > 2:
                clients_queue(acts.add("Action", [("Type", kind)] + attrs), action[2])
            else:
                acts.add("Action", [("Type", kind)] + attrs, leaf=True)
        if arrows:
            arr = hint.add("Arrows")
            for (ax, ay), rotation in arrows:
                arr.add("Arrow", [("Position", xml.fmt_vec(ax, ay, P.ARROW_DEPTH)),
                                  ("Rotation", xml.fmt_float(rotation))], leaf=True)
    return root


def announced_upgrades():
    """The Types act 1's shop sells whose purchase announces them: its places and staff."""
    types = []
    for _, groups in U.STUDIO:
        for group in ("Locations", "Staff"):
            for _, step_type, price, _, _ in groups[group]:
                if step_type is not None and price > 0 and step_type not in types:
                    types.append(step_type)
    return sorted(types)


def main():
    out.init(sys.argv[1])
    if sorted(t.props[0][2] for _, t in TEMPLATE_FILES) != sorted(P.UI_TEMPLATES):
        out.fail("playflow: the templates written are not the ones the UI collection includes")
    for name in sorted(IMAGES):
        w, h = IMAGES[name]
        out.write(GAME_IMAGES + name + ".png", image.png_bytes(kit.render(w, h, DRAWINGS[name])))
    s = P.ICON_SIZE
    out.write(TUTORIAL_IMAGES + "Hearts.png", image.png_bytes(kit.render(s, s, draw_hearts_icon)))
    out.write("scenes/LoadingLevelScene.zscn", xml.document(loading_scene().element()))
    out.write("scenes/GamePlayScene.zscn", xml.document(game_play_scene().element()))
    out.write("scenes/BriefingScene.zscn", xml.document(briefing_scene().element()))
    out.write("scenes/GameNewClientScene.zscn", xml.document(new_client_scene().element()))
    for path, template in TEMPLATE_FILES:
        out.write(path, xml.document(template.element()))
    out.write("scenes/ParticleCollection.xml", xml.document(particles(), "utf-16"))
    for number in sorted(P.LEVEL_TUTORIALS):
        out.write("levels/tutorials/Level%d.xml" % number,
                  xml.document(tutorial(P.LEVEL_TUTORIALS[number]), "utf-16"))
    for number in sorted(S.TUTORIALS):
        out.write("levels/tutorials/ShopLevel%d.xml" % number,
                  xml.document(tutorial(S.TUTORIALS[number]), "utf-16"))
    announced = announced_upgrades()
    if sorted(P.UPGRADE_TUTORIALS) != announced:
        out.fail("playflow: the upgrade tutorials are not those of the Types act 1 sells: %s"
                 % ", ".join(announced))
    for upgrade in announced:
        out.write("levels/tutorials/%s.xml" % upgrade,
                  xml.document(tutorial(P.UPGRADE_TUTORIALS[upgrade]), "utf-16"))
    out.finish(sys.argv[2])


if __name__ == "__main__":
    main()
