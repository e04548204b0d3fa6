"""The menu scenes and the UI templates: "scenes/TemplateCollection.zscn", the intro, the main
menu, the player selection and name input, the options and the in-game menu, written from the
short descriptions below."""

import sys

from generators.scenes import Node, anim, set_props, set_states, text
from lib import out, ui, xml
from tables import kit as K
from tables import map as MAP
from tables import menus as M
from tables import playflow as PLAY
from tables import shop as SHOP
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
        super().__init__("SceneNode", name, pos=(0, 0, ui.scene_depth(name)), bounds=bounds)
        self.game_class = game_class

    def element(self):
        el = super().element()
        el.attrs.insert(0, ("ClassOverride", self.game_class))
        return el


def sprite(name, entry, pos, **kw):
    return Node("SpriteNode", name, pos=pos, hit=False, **kw).prop("atlasTexture", "AtlasTexture",
                                                                   ROOT + entry)


def nine_grid(name, entry, rect, z=0):
    x, y, w, h = rect
    node = Node("NineGridSpriteNode", name, pos=(x, y, z), bounds=(w, h, 0), hit=False)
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


def message_box(name, buttons):
    w, h = 480, 260
    z = ui.MESSAGE_BOX_DEPTH
    box = Node("ControlNode", name, bounds=(w, h, 0))
    box.add(nine_grid("Panel", "UI_Panel", (0, 0, w, h), z))
    box.add(text("TitleText", TITLE32, (24, 16, z + 1), (w - 48, 44, 0), align=ui.TEXT_ALIGN_CENTER))
    body = text("BodyText", BODY18, (32, 70, z + 1), (w - 64, 100, 0), tint="FF" + K.BODY_TEXT,
                align=ui.TEXT_ALIGN_CENTER)
    body.prop("bool", "WordWrap", "true")
    box.add(body)
    bw, bh = M.BUTTON_SIZES["S"]
    gap = (w - buttons * bw) / (buttons + 1.0)
    for i in range(buttons):
        # Every button is named "Button": the box numbers them in order.
        box.add(ui.button("Button", "Button_GreenS" if i == 0 else "Button_BlueS",
                          (gap + i * (bw + gap), h - bh - 24, z + 2), (bw, bh)))
    return box


def players_list_template():
    w, h = M.PLAYER_CELL
    tpl = Node("ControlNode", "PlayersListTemplate", bounds=(M.PLAYERS_LIST[2], M.PLAYERS_LIST[3], 0))
    cell = tpl.add(Node("ControlNode", "Element", bounds=(w, h, 0)))
    # The cell's back is what the player clicks to pick a player.
    back = Node("SpriteNode", "Back", pos=(0, 0, 0), bounds=(w, h, 0))
    back.prop("atlasTexture", "AtlasTexture", ROOT + "UI_ListCell")
    ui.looks(back, {"Normal": "UI_ListCell", "NormalHover": "UI_ListCellHover",
                    "Pressed": "UI_ListCellSelected", "Focus": "UI_ListCellSelected"}, ROOT)
    cell.add(back)
    name = text("Text", BODY18, (16, 0, 1), (w - 64, h, 0), tint="FF" + K.BODY_TEXT)
    name.prop("int", "TextVAlign", str(ui.V_ALIGN_CENTER))
    cell.add(name)
    mark = cell.add(sprite("Difficulty", "UI_SilverStar", (w - 46, (h - K.STAR) / 2.0, 1)))
    mark.prop("vector3d", "Scale", "0.8;0.8;1")
    for state, entry in (("Easy", "UI_SilverStar"), ("Hard", "UI_GoldStar")):
        mark.state(state, start=[set_props(("atlasTexture", "AtlasTexture", ROOT + entry))])
        cell.state(state, start=[set_states((state, ["Difficulty"]))])
    return tpl


def slider_template():
    tw, th = K.SLIDER["track"]
    k = K.SLIDER["knob"]
    tpl = Node("ControlNode", "SliderTemplate", bounds=(tw, k, 0))
    area = tpl.add(ui.hittable(sprite("SlidingArea", "UI_SliderTrack", (0, (k - th) / 2.0, 0))))
    area.prop("vector3d", "Bounds", xml.fmt_vec(tw, th, 0))
    knob = tpl.add(ui.hittable(sprite("Knob", "UI_SliderKnob", (0, 0, 1))))
    ui.looks(knob, {"Normal": "UI_SliderKnob", "NormalHover": "UI_SliderKnobHover",
                    "Pressed": "UI_SliderKnobHover"}, ROOT)
    return tpl


def check_box_template():
    c = K.CHECK_SIZE
    tpl = Node("ControlNode", "CheckBoxTemplate", bounds=(200, c, 0))
    image = tpl.add(ui.hittable(sprite("Box", "UI_Check_Off", (0, 0, 0))))
    ui.looks(image, {"Normal": "UI_Check_Off", "NormalHover": "UI_Check_OffHover",
                     "Pressed": "UI_Check_OffHover", "NormalDisable": "UI_Check_OffDisable",
                     "NormalCheck": "UI_Check_On", "NormalCheckHover": "UI_Check_OnHover",
                     "NormalCheckDisable": "UI_Check_OnDisable"}, ROOT)
    label = text("Text", BODY18, (c + 10, 0, 0), (160, c, 0), tint="FF" + K.BODY_TEXT)
    label.prop("int", "TextVAlign", str(ui.V_ALIGN_CENTER))
    # A click on the label toggles the box too.
    tpl.add(ui.hittable(label))
    return tpl


def edit_template():
    x, y, w, h = M.NAME_EDIT
    tpl = Node("ControlNode", "EditTemplate", bounds=(w, h, 0))
    tpl.add(ui.hittable(nine_grid("Back", "UI_Panel", (0, 0, w, h))))
    field = text("Text", UI20, (14, 0, 1), (w - 28, h, 0), tint="FF" + K.BODY_TEXT)
    field.prop("int", "TextVAlign", str(ui.V_ALIGN_CENTER))
    tpl.add(field)
    return tpl


def templates():
    root = Node("TemplateCollectionNode", "Templates")
    for name in sorted(M.BUTTON_TEMPLATES):
        look, size = M.BUTTON_TEMPLATES[name]
        root.add(ui.button_template(name, look, size, UI20, ROOT, M.BUTTON_SIZES[size]))
    root.add(message_box("MessageBox1Button", 1))
    root.add(message_box("MessageBox2Buttons", 2))
    root.add(players_list_template())
    root.add(slider_template())
    root.add(check_box_template())
    root.add(edit_template())
    # The map's templates, one file each, which the map generator writes.
    for name in MAP.TEMPLATES:
        root.add(ui.FileRef("templates/%s.zscn" % name))
    # The play scene's money, medal and tutorial templates, written by the play-flow generator.
    for name in PLAY.UI_TEMPLATES:
        root.add(ui.FileRef("templates/%s.zscn" % name))
    # The shop's offer list and offer looks, written by the shop generator.
    for name in SHOP.TEMPLATES:
        root.add(ui.FileRef("templates/%s.zscn" % name))
    return root


def dialog(game_class, name, title_key):
    """A modal dialog: the scene, its transitions and a centred panel with a title; returns the
    root and the panel's content node."""
    w, h = M.DESIGN_SIZE
    root = GameScene(game_class, name, (w, h, 0))
    scene = ui.add_transitions(root.add(Node("ControlNode", "Scene", bounds=(w, h, 0))))
    px, py, pw, ph = M.DIALOG_PANEL
    scene.add(nine_grid("Panel", "UI_Panel", (px, py, pw, ph)))
    scene.add(text("Title", TITLE32, (px + 24, py + 20, 1), (pw - 48, 48, 0), "%" + title_key + "%",
                   align=ui.TEXT_ALIGN_CENTER))
    return root, scene


def at(x, y, z=2):
    px, py = M.DIALOG_PANEL[:2]
    return (px + x, py + y, z)


def add_buttons(scene, buttons):
    for name, template, key, (x, y) in buttons:
        bw, bh = M.BUTTON_SIZES[M.BUTTON_TEMPLATES[template][1]]
        scene.add(ui.button(name, template, at(x, y), (bw, bh), "%" + key + "%"))


def select_player_scene():
    root, scene = dialog("GSelectPlayerScene", "SelectPlayer", "SelectPlayer_Title")
    x, y, w, h = M.PLAYERS_LIST
    players = scene.add(Node("ListNode", "PlayersList", pos=at(x, y), bounds=(w, h, 0)))
    players.prop("string", "TemplateName", "PlayersListTemplate")
    add_buttons(scene, M.PLAYER_BUTTONS)
    return root


def input_name_scene():
    root, scene = dialog("GSelectPlayerInputNameScene", "SelectPlayerInputName", "SelectPlayer_EnterName")
    x, y, w, h = M.NAME_EDIT
    edit = scene.add(Node("EditNode", "NameEdit", pos=at(x, y), bounds=(w, h, 0)))
    edit.prop("string", "TemplateName", "EditTemplate")
    edit.prop("int", "MaxTextLength", str(M.NAME_MAX_LENGTH))
    edit.prop("string", "InputMask", M.NAME_INPUT_MASK)
    for name, key, (bx, by) in M.DIFFICULTY_BOXES:
        box = scene.add(Node("CheckBoxNode", name, pos=at(bx, by), bounds=(200, K.CHECK_SIZE, 0)))
        box.prop("string", "TemplateName", "CheckBoxTemplate")
        box.prop("stringw", "Text", "%" + key + "%")
    add_buttons(scene, M.INPUT_BUTTONS)
    return root


def options_scene():
    root, scene = dialog("GOptionsScene", "Options", "Options_Title")
    tw = K.SLIDER["track"][0]
    low, high, step = M.SLIDER_RANGE
    for name, key, y in M.OPTION_SLIDERS:
        scene.add(text(name + "Label", BODY18, at(40, y - 28, 1), (200, 26, 0), "%" + key + "%",
                       tint="FF" + K.BODY_TEXT))
        slider = scene.add(Node("SliderNode", name, pos=at(200, y - 30), bounds=(tw, K.SLIDER["knob"], 0)))
        slider.prop("string", "TemplateName", "SliderTemplate")
        slider.prop("float", "MinValue", xml.fmt_float(low))
        slider.prop("float", "MaxValue", xml.fmt_float(high))
        slider.prop("float", "DeltaValue", xml.fmt_float(step))
    bw, bh = M.BUTTON_SIZES["S"]
    for name, key, y in M.OPTION_TOGGLES:
        label = text(name + "Label", BODY18, at(40, y, 1), (300, bh, 0), "%" + key + "%", tint="FF" + K.BODY_TEXT)
        label.prop("int", "TextVAlign", str(ui.V_ALIGN_CENTER))
        scene.add(label)
        scene.add(ui.button(name, "Options_OffButton", at(392, y), (bw, bh), "%Options_Off%"))
    bx, by = M.OPTIONS_BACK
    mw, mh = M.BUTTON_SIZES["M"]
    scene.add(ui.button("BackButton", "Button_GreenM", at(bx, by), (mw, mh), "%BackBtn%"))
    return root


def in_game_menu_scene():
    root, scene = dialog("GInGameMenuScene", "InGameMenu", "InGame_Title")
    pw = M.DIALOG_PANEL[2]
    for i, (name, template, key) in enumerate(M.IN_GAME_BUTTONS):
        bw, bh = M.BUTTON_SIZES[M.BUTTON_TEMPLATES[template][1]]
        scene.add(ui.button(name, template, at((pw - bw) / 2.0, 84 + i * 70 - (bh - 56) / 2.0),
                            (bw, bh), "%" + key + "%"))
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
    roll = text("Credits", BODY18, (0, 0, 0), (cw, ch, 0), "%MainMenu_CreditsRoll%", tint="FFFFFFFF",
                align=ui.TEXT_ALIGN_CENTER)
    roll.prop("bool", "WordWrap", "true")
    # Setting the clip's state starts it on the clip's children: the text is what scrolls.
    roll.state("Scrolling", main=[anim("Position", [(0, "0;%d;0" % ch, -1),
                                                    (M.CREDITS_SCROLL_MS, "0;%d;0" % -ch, 0)])])
    clip.add(roll)
    # The clip names the state the menu sets; what moves is its text.
    clip.state("Scrolling")
    # "Click anywhere": the tip, shown with the credits, spans the screen and takes the click
    # that ends them (the background takes none); its words stand at the bottom.
    tip = scene.add(ui.hittable(text("CreditsTipText", UI20, (0, 0, 3), (w, h - M.CREDITS_TIP_MARGIN, 0),
                                     "%MainMenu_CreditsTip%", align=ui.TEXT_ALIGN_CENTER)))
    tip.prop("int", "TextVAlign", str(ui.V_ALIGN_BOTTOM))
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
    out.write("scenes/SelectPlayerScene.zscn", xml.document(select_player_scene().element()))
    out.write("scenes/SelectPlayerInputNameScene.zscn", xml.document(input_name_scene().element()))
    out.write("scenes/OptionsScene.zscn", xml.document(options_scene().element()))
    out.write("scenes/InGameMenuScene.zscn", xml.document(in_game_menu_scene().element()))
    out.finish(sys.argv[2])


if __name__ == "__main__":
    main()
