"""Scene-description helpers of the menus: the standard transition states, the control looks
and the kit's controls. Every transition animation ends: a looping frame or a SetProps among a
transition's main actions would keep the scene manager waiting for good."""

from generators.scenes import Node, anim, text

TEXT_ALIGN_CENTER = 2
TEXT_ALIGN_RIGHT = 3
V_ALIGN_CENTER = 2
V_ALIGN_BOTTOM = 3

# state: [(property, frames)]. Frames are (ms, value, easing); the last frame is the rest state.
DIMMED = "FFC8C8D0"
# The look of a shown scene: an arrival ends here on every property a leaving state changes, so
# a screen comes back to its normal look whichever way it was left.
SHOWN = {"TintColor": "FFFFFFFF", "Position": "0;0;0", "Scale": "1;1;1"}


def arrival(moves):
    """An arrival state: its own moves, and every other leaving change put back at once."""
    moved = {prop for prop, _ in moves}
    return moves + [(prop, [(0, value, -1), (1, value, 0)]) for prop, value in sorted(SHOWN.items())
                    if prop not in moved]


TRANSITIONS = {
    "NavTo": arrival([("TintColor", [(0, "00FFFFFF", -1), (250, "FFFFFFFF", 0)])]),
    "NavFrom": [("TintColor", [(0, "FFFFFFFF", -1), (250, DIMMED, 0)])],
    "NavBackTo": arrival([("TintColor", [(0, DIMMED, -1), (250, "FFFFFFFF", 0)])]),
    "NavBackFrom": [("TintColor", [(0, "FFFFFFFF", -1), (250, "00FFFFFF", 0)])],
    # The game's own: a slide down and back for keyboard closes, a pop for nested menus. The
    # slide back also lifts the dimming its scene got when it was left.
    "NavBackToSlide": arrival([("Position", [(0, "0;-40;0", -1), (300, "0;0;0", 2)]),
                               ("TintColor", [(0, DIMMED, -1), (300, "FFFFFFFF", 0)])]),
    "NavBackFromSlide": [("Position", [(0, "0;0;0", -1), (300, "0;768;0", 1)])],
    "NavTo2": arrival([("Scale", [(0, "0.9;0.9;1", -1), (200, "1;1;1", 2)])]),
    "NavBackFrom2": [("Scale", [(0, "1;1;1", -1), (200, "0.9;0.9;1", 1)])],
}
TRANSITION_STATES = list(TRANSITIONS)


def add_transitions(node, states=None):
    """Gives a scene's content node the standard transition states."""
    for state in states or TRANSITION_STATES:
        node.state(state, main=[anim(prop, frames) for prop, frames in TRANSITIONS[state]])
    return node


# The looks a control plays, and the check box's checked forms. The control's fallback table
# supplies the rest ("Focus" falls back to "Normal" and so on).
LOOKS = ["Normal", "NormalHover", "Pressed", "NormalDisable"]
CHECK_LOOKS = ["NormalCheck", "NormalCheckHover", "NormalCheckDisable"]


def looks(node, entries, root):
    """Gives an image node one look per state: entries maps a state to its atlas entry."""
    from generators.scenes import set_props
    for state, entry in entries.items():
        node.state(state, start=[set_props(("atlasTexture", "AtlasTexture", root + entry))])
    return node


def button_template(name, look, size, font, root, bounds):
    """A button template: a "Face" sprite with the four looks and a centred "Text". The face is
    not the button's "Image", which a button gives its own picture (none clears it)."""
    w, h = bounds
    tpl = Node("ControlNode", name, bounds=(w, h, 0))
    # The face is what the player clicks: the control's hit test looks for it.
    image = Node("SpriteNode", "Face", pos=(0, 0, 0), bounds=(w, h, 0))
    image.prop("atlasTexture", "AtlasTexture", root + "UI_Btn%s%s_Normal" % (look, size))
    looks(image, {s: "UI_Btn%s%s_%s" % (look, size, s) for s in LOOKS}, root)
    tpl.add(image)
    label = text("Text", font, (0, 0, 1), (w, h - 6, 0), align=TEXT_ALIGN_CENTER)
    label.prop("int", "TextVAlign", str(V_ALIGN_CENTER))
    tpl.add(label)
    return tpl


def hittable(node):
    """Lets the player click a control through this part of its template."""
    node.props = [p for p in node.props if p[1] != "CanBeHit"]
    return node


# Depth of each scene root. The UI scene manager draws every shown scene by absolute depth, so a
# modal must lie above everything drawn below it: base screens, then what opens over them, then
# what opens over those. A scene's own content stays within its layer's first thousand.
LAYER_STEP = 3000
SCENE_LAYERS = {
    # Base screens: only one shows at a time.
    "Logos": 0, "Intro": 0, "MainMenu": 0, "Map": 0, "LoadingLevel": 0, "GamePlay": 0,
    "GameShop": 0,
    # Over the menu, and over the play scene.
    "SelectPlayer": 1, "Awards": 1, "Credits": 1, "Comics1": 1, "Briefing": 1, "NewClient": 1,
    "InGameMenu": 1, "LevelCompleted": 1,
    # The comics after acts 1 to 3, over the map.
    "Comics2": 1, "Comics3": 1, "Comics4": 1,
    # Over those: name input over the selection, options and help over the in-game menu (and
    # the menu), award pop-ups over the level result.
    "SelectPlayerInputName": 2, "Options": 2, "Help": 2, "NewAward": 2,
}
# A message box takes its owner's depth: its content lies this far above, over the owner's own.
MESSAGE_BOX_DEPTH = 1000


def scene_depth(name):
    return SCENE_LAYERS[name] * LAYER_STEP


def button(name, template, pos, bounds, label=None):
    node = Node("ButtonNode", name, pos=pos, bounds=(bounds[0], bounds[1], 0))
    node.prop("string", "TemplateName", template)
    if label:
        node.prop("stringw", "Text", label)
    return node


class FileRef:
    """A child read from a scene file of its own, the path relative to the including file."""

    def __init__(self, path):
        self.path = path

    def element(self):
        from lib.xml import Element
        return Element("SceneNode", {"File": self.path}, leaf=True)


def game_class(node, class_name):
    """Writes node with "ClassOverride": made as the game's class once that class is registered,
    as the node's own engine class until then, so the tree keeps its shape either way."""
    build = node.element

    def element():
        el = build()
        el.attrs.insert(0, ("ClassOverride", class_name))
        return el

    node.element = element
    return node
