"""Templates and level nodes of the clubs' machines (tables/machines.py): the super dance pad
with its arrow buttons, timer and answer marks, and the drinks machine with its flavour
buttons. Built with the scene helpers of generators/scenes.py."""

from generators import scenes as S
from tables import machines

SHOWN = ("bool", "Visible", "true")
HIDDEN = ("bool", "Visible", "false")
POP = [(0, "0.5;0.5;1", -1), (120, "1.15;1.15;1", 0), (100, "1;1;1", 0)]
PULSE = [(0, "1;1;1", -1), (250, "1.12;1.12;1", 0), (250, "1;1;1", 0)]
STILL = [(0, "1;1;1", -1), (1, "1;1;1", 0)]

# The pad's buttons in index order (up, right, down, left) and their places in a cross right
# of the pad, relative to the pad's foot point.
ARROWS = ["U", "R", "D", "L"]
CROSS_CENTRE = (116, -46)
CROSS_STEP = 32
ARROW = 30
ANSWERS = 4


def _arrow_offset(letter):
    dx, dy = {"U": (0, -1), "R": (1, 0), "D": (0, 1), "L": (-1, 0)}[letter]
    return CROSS_CENTRE[0] + dx * CROSS_STEP, CROSS_CENTRE[1] + dy * CROSS_STEP


def super_pad_template():
    loc = S.location_template("SuperPad1", "S3_SuperPad", None, (140, 84, 0), (-70, -42))
    # The pad's floor lights: a glow that pulses while someone dances on it.
    lights = loc.add(S.Node("BaseNode", "Lights", hit=False))
    glow = lights.add(S.sprite("Glow", "Loc_Glow", (-80, -52, 1), visible=False, hit=False))
    lights.state("Idle", start=[S.set_states(("Off", ["Glow"]))])
    lights.state("Action", start=[S.set_states(("On", ["Glow"]))])
    glow.state("On", start=[S.set_props(SHOWN)], main=[S.anim("Scale", PULSE, True)])
    glow.state("Off", start=[S.set_props(HIDDEN)])
    pads = loc.add(S.Node("BaseNode", "Pads", hit=False))
    tiles = pads.add(S.sprite("Tiles", "S3_SuperPad", (-70, -42, 1), visible=False, hit=False))
    tiles.prop("int", "BlendType", "1")
    pads.state("Off", start=[S.set_states(("Off", ["Tiles"]))])
    pads.state("Action", start=[S.set_states(("On", ["Tiles"]))])
    tiles.state("On", start=[S.set_props(SHOWN)],
                main=[S.anim("TintColor", [(0, "60FFFFFF", -1), (300, "00FFFFFF", 0),
                                           (300, "60FFFFFF", 0)], True)])
    tiles.state("Off", start=[S.set_props(HIDDEN)])
    # The buttons: shown by the pad when its game starts, one lit at a time.
    panel = loc.add(S.Node("ControlNode", "Buttons", pos=(0, 0, 20), visible=False))
    for letter in ARROWS:
        x, y = _arrow_offset(letter)
        button = panel.add(S.Node("ControlNode", letter, pos=(x - ARROW / 2, y - ARROW / 2, 0),
                                  bounds=(ARROW, ARROW, 0)))
        # The faces take the clicks: a control is hit through what it shows.
        button.add(S.sprite("Face", "S3_SuperPadArrow" + letter, (0, 0)))
        lit = button.add(S.sprite("Lit", "S3_SuperPadArrowLit" + letter, (0, 0, 1), visible=False, hit=False))
        lit.state("On", start=[S.set_props(SHOWN)])
        lit.state("Off", start=[S.set_props(HIDDEN)])
        button.state("MakeActive", start=[S.set_states(("On", ["Lit"]))], main=[S.anim("Scale", PULSE, True)])
        button.state("MakeNormal", start=[S.set_states(("Off", ["Lit"]))], main=[S.anim("Scale", STILL)])
    cx, cy = CROSS_CENTRE
    panel.add(S.sprite("TimerFace", "S3_SuperPadTimer", (cx - ARROW / 2, cy - ARROW / 2, 0), hit=False))
    timer = panel.add(S.Node("GEllipseSectorNode", "Progress", pos=(cx - 12, cy - 12, 1), bounds=(24, 24, 0),
                             hit=False))
    timer.prop("color", "FillColor", "C0FFD23F")
    timer.prop("int", "Angle1", "0")
    timer.prop("int", "Angle2", "0")
    # One mark per click, in a row on the floor in front of the pad.
    answers = loc.add(S.Node("BaseNode", "Answers", pos=(-36, 50, 20), hit=False))
    marks = ["A%d" % (i + 1) for i in range(ANSWERS)]
    for i, name in enumerate(marks):
        mark = answers.add(S.sprite(name, "S3_SuperPadHit", (i * 20, 0), visible=False, hit=False))
        hit_face = ("atlasTexture", "AtlasTexture", S.ROOT + "S3_SuperPadHit")
        miss_face = ("atlasTexture", "AtlasTexture", S.ROOT + "S3_SuperPadMiss")
        for letter in ARROWS:
            mark.state(letter, start=[S.set_props(hit_face)])
        mark.state("W", start=[S.set_props(SHOWN, miss_face)], main=[S.anim("Scale", POP)])
        mark.state("Appear", start=[S.set_props(SHOWN)], main=[S.anim("Scale", POP)])
        mark.state("Reset", start=[S.set_props(HIDDEN)])
    answers.state("Q", start=[S.set_states(("Reset", marks))])
    loc.add(S.text("AnswersText", S.UI20, (44, 44, 20), (60, 24, 0)))
    # The game's start and end, and its result by the number of buttons hit.
    loc.state("MiniAppear", main=[S.anim("Scale", [(0, "1;1;1", -1), (150, "1.04;1.04;1", 0),
                                                   (150, "1;1;1", 0)])])
    loc.state("MiniDisappear", start=[S.set_states(("Hide", ["Buttons"]))],
              main=[S.anim("Scale", [(0, "1;1;1", -1), (120, "0.97;0.97;1", 0), (120, "1;1;1", 0)])])
    for hits in range(ANSWERS + 1):
        loc.state(str(hits), main=[S.anim("Scale", [(0, "1;1;1", -1), (100 + 60 * hits, "1.05;1.05;1", 0),
                                                     (150, "1;1;1", 0)])])
    panel.state("Hide", start=[S.set_props(HIDDEN)])
    # The pad's own state reaches its children only: the panel hides itself when the game ends,
    # or it would stay over the dancer and take the clicks meant for her.
    panel.state("MiniDisappear", start=[S.set_props(HIDDEN)])
    return loc


def drinks_machine_template():
    loc = S.location_template("EnergyDrinkMachine1", "S4_DrinksMachine", None, (96, 140, 0), (-48, -140))
    # The flavour buttons on the machine's front; the player's pick sends the heroine there.
    panel = loc.add(S.Node("ControlNode", "Buttons", pos=(0, 0, 2)))
    for i in range(3):
        button = panel.add(S.Node("ControlNode", "Drink%d" % (i + 1), pos=(-36 + i * 25, -62, 0),
                                  bounds=(22, 22, 0)))
        button.add(S.sprite("Face", "S4_DrinkButton%d" % (i + 1), (0, 0)))
        button.state("Pressed", main=[S.anim("Scale", POP)])
    return loc


# The panel a client shows to choose her flavour: over her hearts, under nobody's face.
PANEL_BUTTON = 52


def action_panel_template(count):
    # A control, so that the mouse reaches its buttons.
    panel = S.Node("ControlNode", "ActionPanel%d" % count, pos=(0, 0, 60))
    left = -(count * (PANEL_BUTTON + 6) - 6) // 2
    glow = panel.add(S.sprite("Glow", "Ch_WishBubble", (0, 0), visible=False, hit=False))
    glow.prop("color", "TintColor", "FFFFD23F")
    glow.prop("vector3d", "Scale", "1.25;1.25;1")
    for i in range(count):
        x = left + i * (PANEL_BUTTON + 6)
        button = panel.add(S.Node("ControlNode", "Button%d" % (i + 1), pos=(x, -236, 1),
                                  bounds=(PANEL_BUTTON, PANEL_BUTTON, 0)))
        button.add(S.sprite("Back", "Ch_WishBubble", (-6, -5)))
        button.add(S.sprite("Action", "Ch_Heart_Full", (2, 2, 1), hit=False))
    return panel


TEMPLATES = {3: [super_pad_template],
             4: [drinks_machine_template, lambda: action_panel_template(2), lambda: action_panel_template(3)]}


def templates(setting):
    return [build() for build in TEMPLATES.get(setting, [])]


def add_places(locations, setting):
    """The machines' nodes under "LocationsNode" of the setting's level scene. A machine not
    bought yet has no template: the level hides it."""
    for name, _template, (x, y), kind in machines.PLACES.get(setting, []):
        flat = kind == "GSuperPadNode"
        z = S.floor_depth(x, y, 42.0) if flat else S.depth(x, y)
        loc = locations.add(S.Node(kind, name, pos=(x, y, z), bounds=(100, 90, 0), visible=False))
        loc.state("HideBought", main=[S.anim("Scale", S.HIDE_BOUGHT)])


# The pier's sandwich machines build their templates in their own module.
from generators import sandwich_scenes  # noqa: E402

TEMPLATES[4] += [lambda name=name: sandwich_scenes.machine_template(name)
                 for name in sandwich_scenes.MAIN + sandwich_scenes.PARTNER]
