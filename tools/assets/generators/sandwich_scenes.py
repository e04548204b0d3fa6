"""Templates of the pier's sandwich machines (tables/sandwich.py): the main machine (with its
wall board "Bg") and its partner, each with a panel of three breads, three fillings and a make
button, the markers of the chosen pair and the window that shows the finished sandwich."""

from generators import scenes as S

SHOWN = ("bool", "Visible", "true")
HIDDEN = ("bool", "Visible", "false")
POP = [(0, "1;1;1", -1), (100, "1.18;1.18;1", 0), (100, "1.1;1.1;1", 0)]
REST = [(0, "1;1;1", -1), (1, "1;1;1", 0)]
BUTTON = 24
# Where the choice markers go, relative to the machine's foot: the breads' row (left choices)
# and the fillings' row (right choices). The buttons stand on the same points.
BREAD_ROW = [(-10, -106), (49, -109), (103, -106)]
FILLING_ROW = [(-7, -44), (50, -44), (110, -46)]
MAKE_AT = (20, -87)
# The machine's picture: 150 x 170, its foot at the bottom, a little left of the first button.
PICTURE = (150, 170)
PICTURE_AT = (-25, -170)

MAIN = ["SandwichMachine1", "SandwichMachine3", "SandwichMachine3_1"]
PARTNER = ["SandwichMachine2", "SandwichMachine3_2"]


def _choice(panel, name, entry, centre):
    x, y = centre
    button = panel.add(S.Node("ControlNode", name, pos=(x - BUTTON / 2, y - BUTTON / 2, 0),
                              bounds=(BUTTON, BUTTON, 0)))
    button.add(S.sprite("Face", entry, (0, 0)))
    lit = button.add(S.sprite("Lit", "S4_SandwichCursor", (-1, -1, 1), visible=False, hit=False))
    lit.state("On", start=[S.set_props(SHOWN)])
    lit.state("Off", start=[S.set_props(HIDDEN)])
    button.state("Select", start=[S.set_states(("On", ["Lit"]))], main=[S.anim("Scale", POP)])
    button.state("UnSelect", start=[S.set_states(("Off", ["Lit"]))], main=[S.anim("Scale", REST)])


def _marker(cursor, name, buttons, row):
    marker = cursor.add(S.sprite(name, "S4_SandwichCursor", (0, 0, 2), visible=False, hit=False))
    for button, (x, y) in zip(buttons, row):
        # The machine writes the chosen point into the first frame of "Move".
        at = "%d;%d;1" % (x - 13, y - 13)
        marker.state(button, start=[S.set_props(SHOWN)],
                     main=[S.anim("Position", [(0, at, -1), (1, at, 0)], name="Move")])
    marker.state("0", start=[S.set_props(HIDDEN)])
    return marker


def machine_template(name):
    w, h = PICTURE
    loc = S.location_template(name, "S4_SandwichMachine", None, (w, h, 0), PICTURE_AT)
    if name in MAIN:
        # The main machine's wall board: the partner is found by it.
        loc.add(S.sprite("Bg", "S4_SandwichBack", (-25, -206, -1), hit=False))
    loc.add(S.sprite("Body", "S4_SandwichBody", (16, -162, 2), hit=False))
    # The finished sandwich's picture, set by the machine when it is ready.
    loc.add(S.sprite("Icon", "S4_SandwichBody", (26, -161, 3), visible=False, hit=False))
    panel = loc.add(S.Node("ControlNode", "Buttons", pos=(0, 0, 4)))
    for k in range(3):
        _choice(panel, "Sandwich%dL" % (k + 1), "S4_SandwichBread%d" % (k + 1), BREAD_ROW[k])
        _choice(panel, "Sandwich%dR" % (k + 1), "S4_SandwichFilling%d" % (k + 1), FILLING_ROW[k])
    mx, my = MAKE_AT
    make = panel.add(S.Node("ControlNode", "SandwichMake", pos=(mx, my, 0), bounds=(56, 22, 0)))
    make.add(S.sprite("Face", "S4_SandwichMake", (0, 0)))
    # The markers follow the mouse over the panel.
    loc.add(S.Node("BaseNode", "CursorArea", pos=(-25, -122, 0), bounds=(w, 96, 0), hit=False))
    cursor = loc.add(S.Node("BaseNode", "Cursor", pos=(0, 0, 5), visible=False, hit=False))
    cursor.state("OnAppear", start=[S.set_props(SHOWN)])
    cursor.state("OnDisappear", end=[S.set_props(HIDDEN)], main=[S.anim("Scale", REST)])
    cursor.state("0", start=[S.set_states(("0", ["Fruit", "Glass"]))])
    _marker(cursor, "Glass", ["Sandwich%dL" % k for k in (1, 2, 3)], BREAD_ROW)
    _marker(cursor, "Fruit", ["Sandwich%dR" % k for k in (1, 2, 3)], FILLING_ROW)
    return loc

