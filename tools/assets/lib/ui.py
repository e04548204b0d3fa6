"""Scene-description helpers of the menus: the standard transition states, the control looks
and the kit's controls. Every transition animation ends: a looping frame or a SetProps among a
transition's main actions would keep the scene manager waiting for good."""

from generators.scenes import Node, anim, text

TEXT_ALIGN_CENTER = 2
TEXT_ALIGN_RIGHT = 3
V_ALIGN_CENTER = 2

# state: (property, frames). Frames are (ms, value, easing); the last frame is the rest state.
TRANSITIONS = {
    "NavTo": ("TintColor", [(0, "00FFFFFF", -1), (250, "FFFFFFFF", 0)]),
    "NavFrom": ("TintColor", [(0, "FFFFFFFF", -1), (250, "FFC8C8D0", 0)]),
    "NavBackTo": ("TintColor", [(0, "FFC8C8D0", -1), (250, "FFFFFFFF", 0)]),
    "NavBackFrom": ("TintColor", [(0, "FFFFFFFF", -1), (250, "00FFFFFF", 0)]),
    # The game's own: a slide down and back for keyboard closes, a pop for nested menus.
    "NavBackToSlide": ("Position", [(0, "0;-40;0", -1), (300, "0;0;0", 2)]),
    "NavBackFromSlide": ("Position", [(0, "0;0;0", -1), (300, "0;768;0", 1)]),
    "NavTo2": ("Scale", [(0, "0.9;0.9;1", -1), (200, "1;1;1", 2)]),
    "NavBackFrom2": ("Scale", [(0, "1;1;1", -1), (200, "0.9;0.9;1", 1)]),
}
TRANSITION_STATES = list(TRANSITIONS)


def add_transitions(node, states=None):
    """Gives a scene's content node the standard transition states."""
    for state in states or TRANSITION_STATES:
        prop, frames = TRANSITIONS[state]
        node.state(state, main=[anim(prop, frames)])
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
    image = Node("SpriteNode", "Face", pos=(0, 0, 0), bounds=(w, h, 0), hit=False)
    image.prop("atlasTexture", "AtlasTexture", root + "UI_Btn%s%s_Normal" % (look, size))
    looks(image, {s: "UI_Btn%s%s_%s" % (look, size, s) for s in LOOKS}, root)
    tpl.add(image)
    label = text("Text", font, (0, 0, 1), (w, h - 6, 0), align=TEXT_ALIGN_CENTER)
    label.prop("int", "TextVAlign", str(V_ALIGN_CENTER))
    tpl.add(label)
    return tpl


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
