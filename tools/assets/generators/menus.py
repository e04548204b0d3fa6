"""The menu scenes and the UI templates: "scenes/TemplateCollection.zscn", "scenes/IntroScene.zscn"
and "scenes/MainMenuScene.zscn", written from the short descriptions below."""

import sys

from generators.scenes import Node, anim, set_props, text
from lib import out, ui, xml
from tables import kit as K
from tables import menus as M
from tables import startup as S

# Scene files stand one folder deep.
ROOT = "../"
UI16 = ROOT + "fonts/Ui16.zfnt"
UI20 = ROOT + "fonts/Ui20.zfnt"
BODY18 = ROOT + "fonts/Body18.zfnt"
TITLE32 = ROOT + "fonts/Title32.zfnt"
TITLE44 = ROOT + "fonts/Title44.zfnt"


class GameScene(Node):
    """A scene root made as the game's class once that class is registered, as a plain scene
    until then."""

    def __init__(self, game_class, name, bounds):
        super().__init__("SceneNode", name, bounds=bounds)
        self.game_class = game_class

    def element(self):
        el = super().element()
        el.attrs.insert(0, ("ClassOverride", self.game_class))
        return el


def sprite(name, entry, pos, **kw):
    return Node("SpriteNode", name, pos=pos, hit=False, **kw).prop("atlasTexture", "AtlasTexture",
                                                                   ROOT + entry)


def nine_grid(name, entry, rect):
    x, y, w, h = rect
    node = Node("NineGridSpriteNode", name, pos=(x, y, 0), bounds=(w, h, 0), hit=False)
    node.prop("atlasTexture", "AtlasTexture", ROOT + entry)
    c = K.PANEL_CORNER
    node.prop("vector2d", "TopLeftDelta", xml.fmt_vec(c, c))
    node.prop("vector2d", "BottomRightDelta", xml.fmt_vec(c, c))
    return node


def backdrop(tint=None):
    w, h = M.DESIGN_SIZE
    node = Node("SpriteNode", "Backdrop", pos=(0, 0, 0), bounds=(w, h, 0), tint=tint, hit=False)
    node.prop("atlasTexture", "AtlasTexture", ROOT + "scenes/images/MenuBackground.png")
    return node


def templates():
    root = Node("TemplateCollectionNode", "Templates")
    for name in sorted(M.BUTTON_TEMPLATES):
        look, size = M.BUTTON_TEMPLATES[name]
        root.add(ui.button_template(name, look, size, UI20, ROOT, M.BUTTON_SIZES[size]))
    return root


def intro_scene():
    w, h = M.DESIGN_SIZE
    root = Node("GIntroScene", "Intro", bounds=(w, h, 0))
    scene = root.add(Node("ControlNode", "Scene", bounds=(w, h, 0)))
    # Dimmed: the intro is never mistaken for the menu.
    scene.add(backdrop(M.INTRO_DIM))
    x, y, tw, th = M.INTRO_TITLE
    scene.add(text("Title", TITLE44, (x, y, 1), (tw, th, 0), "%TitleName%", align=ui.TEXT_ALIGN_CENTER))
    bw, bh = S.BAR_SIZE
    progress = scene.add(Node("ControlNode", "Progress", pos=(S.BAR_POS[0], S.BAR_POS[1], 1),
                              bounds=(bw, bh, 0), hit=False))
    for name, picture, width in (("Back", "logos/BarBack.png", bw), ("Fill", "logos/BarFill.png", 0)):
        bar = Node("SpriteNode", name, pos=(0, 0, 0 if name == "Back" else 1), bounds=(width, bh, 0), hit=False)
        bar.prop("atlasTexture", "AtlasTexture", ROOT + picture)
        bar.prop("int", "ImageStretchX", "1")
        bar.prop("int", "ImageStretchY", "1")
        progress.add(bar)
    return root


def main_menu_scene():
    w, h = M.DESIGN_SIZE
    root = GameScene("GMainMenuScene", "MainMenu", (w, h, 0))
    scene = ui.add_transitions(root.add(Node("ControlNode", "Scene", bounds=(w, h, 0))))
    bg = scene.add(Node("ControlNode", "Bg", bounds=(w, h, 0), hit=False))
    bg.add(backdrop())
    vx, vy = M.VELNA_POS
    velna = bg.add(sprite("Velna", "UI_Velna", (vx, vy, 1)))
    for state in sorted(M.VELNA_STATES):
        prop, frames = M.VELNA_STATES[state]
        velna.state(state, main=[anim(prop, frames)])
    cx, cy, cw, ch = M.CREDITS_CLIP
    clip = bg.add(Node("BaseNode", "ClipNode", pos=(cx, cy, 2), bounds=(cw, ch, 0), visible=False, hit=False))
    clip.add(text("Credits", BODY18, (0, 0, 0), (cw, ch, 0), "%MainMenu_CreditsRoll%", tint="FF" + K.BODY_TEXT,
                  align=ui.TEXT_ALIGN_CENTER))
    clip.state("Scrolling", main=[anim("Position", [(0, "%d;%d;2" % (cx, cy + ch), -1),
                                                    (M.CREDITS_SCROLL_MS, "%d;%d;2" % (cx, cy - ch), 0)])])
    tx, ty, tw, th = M.CREDITS_TIP
    tip = scene.add(text("CreditsTipText", UI20, (tx, ty, 3), (tw, th, 0), "%MainMenu_CreditsTip%",
                         align=ui.TEXT_ALIGN_CENTER))
    tip.prop("bool", "Visible", "false")
    px, py, pw, ph = M.MENU_PANEL
    menu = scene.add(Node("ControlNode", "Menu", pos=(px, py, 4), bounds=(pw, ph, 0)))
    menu.add(nine_grid("Panel", "UI_Panel", (0, 0, pw, ph)))
    x, y, ww, wh = M.WELCOME
    menu.add(text("WelcomeText", BODY18, (x, y, 1), (ww - 40, wh, 0), tint="FF" + K.BODY_TEXT))
    dx, dy = M.DIFFICULTY_ICON
    icon = menu.add(sprite("DifficultyIcon", "UI_SilverStar", (dx, dy, 1), visible=False))
    icon.state("Easy", start=[set_props(("atlasTexture", "AtlasTexture", ROOT + "UI_SilverStar"))])
    icon.state("Hard", start=[set_props(("atlasTexture", "AtlasTexture", ROOT + "UI_GoldStar"))])
    for i, (name, template, key) in enumerate(M.MENU_BUTTONS):
        bw, bh = M.BUTTON_SIZES[M.BUTTON_TEMPLATES[template][1]]
        pos = ((pw - bw) / 2.0, M.MENU_FIRST_BUTTON_Y + i * M.MENU_BUTTON_STEP - (bh - 56) / 2.0, 2)
        menu.add(ui.button(name, template, pos, (bw, bh), "%" + key + "%"))
    return root


def main():
    out.init(sys.argv[1])
    out.write("scenes/TemplateCollection.zscn", xml.document(templates().element()))
    out.write("scenes/IntroScene.zscn", xml.document(intro_scene().element()))
    out.write("scenes/MainMenuScene.zscn", xml.document(main_menu_scene().element()))
    out.finish(sys.argv[2])


if __name__ == "__main__":
    main()
