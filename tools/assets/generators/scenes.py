"""Scene files of the level: "levels/setting<n>/Level.zscn" and each setting's template
collection (every template the level looks up there), "levels/common/TemplateCollection.zscn" and the
common particle collection. Typed "SceneNode" elements always get an end tag."""

import sys

from generators import clubitems_scenes
from lib import out, xml
from lib.xml import Element
from tables import templates as T
from tables import objects, upgrades
from tables.club import (CLUBS, HERO_PLACE, LOCATION_CLASSES, LOCATIONS, PAD_LAYOUTS, QUEUE_PLACES,
                         SCENE_SIZE, SETTINGS, SOLD_LOCATIONS, place_entry)
from tables.palette import UI_RAMP

# Scene files stand two folders deep: these references resolve to the root of the assets.
ROOT = "../../"
UI20 = ROOT + "fonts/Ui20.zfnt"
DIGITS28 = ROOT + "fonts/Digits28.zfnt"


def vec3(x, y, z=0.0):
    return xml.fmt_vec(x, y, z)


class Node:
    def __init__(self, kind, name=None, pos=None, bounds=None, visible=True, tint=None, hit=None):
        self.kind = kind
        self.props = []
        if name:
            self.prop("string", "Name", name)
        if pos is not None:
            self.prop("vector3d", "Position", vec3(*pos))
        if bounds is not None:
            self.prop("vector3d", "Bounds", vec3(*bounds))
        if tint:
            self.prop("color", "TintColor", tint)
        if not visible:
            self.prop("bool", "Visible", "false")
        if hit is False:
            self.prop("bool", "CanBeHit", "false")
        self.states = []
        self.children = []

    def prop(self, kind, name, value):
        self.props.append((kind, name, value))
        return self

    def sprite_texture(self, entry):
        return self.prop("atlasTexture", "AtlasTexture", ROOT + entry)

    def state(self, name, main=(), start=(), end=(), next_state=None):
        self.states.append((name, list(main), list(start), list(end), next_state))
        return self

    def add(self, child):
        self.children.append(child)
        return child

    def element(self):
        el = Element("SceneNode", {"Type": self.kind})
        if self.props:
            bag = el.add("Properties")
            for kind, name, value in self.props:
                bag.add(kind, [("Name", name), ("Value", value)], leaf=True)
        if self.states:
            states = el.add("States")
            for name, main, start, end, next_state in self.states:
                attrs = [("Name", name)] + ([("NextState", next_state)] if next_state else [])
                st = states.add("State", attrs)
                for tag, actions in (("Animator", main), ("StartAnimator", start), ("EndAnimator", end)):
                    for action in actions:
                        st.append(action(tag))
        for child in self.children:
            el.append(child.element())
        return el


def keyframe(prop_kind, prop_name, frames, loops, name=None):
    """A key-frame action; frames are (t, value, easing); loops jumps back at its last frame."""
    def build(tag):
        attrs = [("Type", "KeyFrame")] + ([("Name", name)] if name else [])
        el = Element(tag, attrs)
        el.add("Properties").add(prop_kind, [("Name", prop_name), ("Value", frames[0][1])], leaf=True)
        for k, (t, value, easing) in enumerate(frames):
            fa = [("t", str(t))]
            if loops and k == len(frames) - 1:
                fa.append(("g", "0"))
            if easing != -1:
                fa.append(("i", str(easing)))
            fa.append(("Value0", value))
            el.add("KeyFrame", fa, leaf=True)
        return el
    return build


def set_props(*entries):
    def build(tag):
        el = Element(tag, [("Type", "SetProps")])
        for kind, name, value in entries:
            el.add(kind, [("Name", name), ("Value", value)], leaf=True)
        return el
    return build


def set_states(*entries):
    def build(tag):
        el = Element(tag, [("Type", "SetStates")])
        for state, children in entries:
            el.add("State", [("Name", state), ("Children", ";".join(children))], leaf=True)
        return el
    return build


KIND_OF = {"Scale": "vector3d", "Rotation": "vector3d", "Position": "vector3d", "TintColor": "color"}

# A pose is a figure's turn and stretch together: every state of a figure part keys both, so a
# state stopped half-way never leaves the next one a leftover tilt or squash.
POSE_REST = {"Rotation": "0;0;0", "Scale": "1;1;1"}


def pose(prop, frames, loops):
    other = "Scale" if prop == "Rotation" else "Rotation"

    def build(tag):
        el = Element(tag, [("Type", "KeyFrame")])
        bag = el.add("Properties")
        bag.add("vector3d", [("Name", prop), ("Value", frames[0][1])], leaf=True)
        bag.add("vector3d", [("Name", other), ("Value", POSE_REST[other])], leaf=True)
        for k, (t, value, easing) in enumerate(frames):
            fa = [("t", str(t))]
            if loops and k == len(frames) - 1:
                fa.append(("g", "0"))
            if easing != -1:
                fa.append(("i", str(easing)))
            fa += [("Value0", value), ("Value1", POSE_REST[other])]
            el.add("KeyFrame", fa, leaf=True)
        return el
    return build


def figure_part(name, entry, size, hit=True, tint=None, states=(), walks=()):
    """A part of a character's figure. The game runs a character's animations on its direct
    children, so every part carries the states itself; each turns about the feet (the node's
    origin), the bottom middle of its picture."""
    w, h = size
    part = Node("SpriteNode", name, pos=(0, 0), tint=tint, hit=None if hit else False)
    part.sprite_texture(entry)
    part.prop("vector2d", "PivotPoint", xml.fmt_vec(w / 2.0, float(h)))
    for state, prop, frames, loops in states:
        part.state(state, main=[pose(prop, frames, loops)])
    for walk in walks:
        part.state(walk, main=[pose("Rotation", T.WALK_FRAMES, True)])
    return part


def anim(prop, frames, loops=False, name=None):
    return keyframe(KIND_OF[prop], prop, frames, loops, name)


def sprite(name, entry, pos, **kw):
    return Node("SpriteNode", name, pos=pos, **kw).sprite_texture(entry)


TEXT_ALIGN_CENTER = 2


def text(name, font, pos, bounds, value="", tint=None, align=None):
    node = Node("TextNode", name, pos=pos, bounds=bounds, tint=tint, hit=False)
    node.prop("font", "Font", font)
    if align is not None:
        node.prop("int", "TextHAlign", str(align))
    if value:
        node.prop("stringw", "Text", value)
    return node


def progress(name, pos, visible=True):
    bar = Node("ProgressBarNode", name, pos=pos, bounds=(64, 12, 0), visible=visible, hit=False)
    bar.add(sprite("Back", "Loc_BarBack", (0, 0)))
    bar.add(sprite("Fill", "Loc_BarFill", (0, 0)))
    return bar


# ---- shared templates

def heart_icons():
    hearts = Node("BaseNode", "ClientHearts", pos=(0, -130, 0), hit=False)
    for i in range(6):
        # Five hearts centred over the head (a sixth, when given, on their right): the row
        # keeps clear of the bubbles of the client waiting on its left.
        h = sprite("Heart%d" % (i + 1), "Ch_Heart_Full", (-55 + i * 22, 0), hit=False)
        for state, entry in (("Full", "Ch_Heart_Full"), ("Medium", "Ch_Heart_Medium"), ("Empty", "Ch_Heart_Empty")):
            h.state(state, start=[set_props(("atlasTexture", "AtlasTexture", ROOT + entry))])
        hearts.add(h)
    return hearts


def heart_effect():
    # A copy of the heart that changed, fading over it; the wrapper leaves the
    # client once its heart has faded (the client sets the states, which reach the heart).
    fx = Node("GSelfDestructNode", "Heart051Effect", hit=False)
    heart = fx.add(sprite("Heart", "Ch_Heart_Full", (-11, -10), hit=False))
    for state, entry in (("Full", "Ch_Heart_Full"), ("Medium", "Ch_Heart_Medium"), ("Empty", "Ch_Heart_Empty")):
        heart.state(state, start=[set_props(("atlasTexture", "AtlasTexture", ROOT + entry))])
    fade = [(0, "FFFFFFFF", -1), (400, "00FFFFFF", 0)]
    heart.state("SelfDestruct", main=[anim("TintColor", fade)])
    fx.state("SelfDestruct", main=[anim("TintColor", fade)])
    return fx


# Bubbles stand beside the head, just above it and to its right, their tails pointing down to
# it: straight above, a bubble would float over whoever waits in the queue place behind.
# Clear of her own rectangle and of a follower linked behind her (25 px to the right).
BUBBLE_X = 58
BUBBLE_W, BUBBLE_H = 64, 62
# Between the head and a bubble's lower edge: room for the hearts row and the fading copy of a
# heart that changed.
BUBBLE_GAP = 30
# A wish the player serves by carrying her to a place, and an item she asks for while she is
# served, which the heroine brings: two gestures, two looks.
PLACE_BUBBLE = "Ch_SideBubble"
ITEM_BUBBLE = "Ch_ItemBubble"
# A wish's second and third items: chips side by side on top of her first bubble, within its
# width, so that the whole wish stays one cluster beside her own head. Stacked at full size, a
# front client's wish would rise beside the face of the client waiting behind her; wider, it
# would reach over a client standing beside the lane.
WISH_CHIP = "Ch_WishChip"
CHIP_SIZE = 56
CHIP_ICON_AT = (4, 4)
CHIP_GAP = 2
CHIP_SCALE = (BUBBLE_W - CHIP_GAP) / 2.0 / CHIP_SIZE
# Within a bubble: where the item's picture stands, and the middle of the halo round an asked
# item's bubble (the middle of its body, above the tail). The help's pictures draw them so too.
BUBBLE_ICON_AT = (8, 3)
ITEM_GLOW = "Ch_ItemGlow"
ITEM_GLOW_MID = (BUBBLE_W / 2.0, (BUBBLE_H - 10) / 2.0)
KEEP_SHOWN = "Keep"


def wish_icons():
    # The icons hang from the top of the client's rectangle.
    icons = Node("BaseNode", "Icons", pos=(0, -112, 50), hit=False)
    bottom = -BUBBLE_GAP
    # The first children are the wish's items, each a bubble the client's code gives the item's
    # picture and a pie of the service's progress: the first beside her head, the others as
    # chips over it.
    chip = CHIP_SIZE * CHIP_SCALE
    for i, name in enumerate(T.WISH_ITEM_NAMES):
        if i == 0:
            item = icons.add(sprite(name, PLACE_BUBBLE, (BUBBLE_X, bottom - BUBBLE_H), visible=False, hit=False))
            icon_at = BUBBLE_ICON_AT
        else:
            at = (BUBBLE_X + (i - 1) * (chip + CHIP_GAP), bottom - BUBBLE_H - CHIP_GAP - chip)
            item = icons.add(sprite(name, WISH_CHIP, at, visible=False, hit=False))
            item.prop("vector3d", "Scale", vec3(CHIP_SCALE, CHIP_SCALE, 1.0))
            icon_at = CHIP_ICON_AT
        # Pictures and pies stand a little deeper than their bubble, so they are drawn over it.
        item.add(sprite("Icon", "Ch_Heart_Full", icon_at + (1,), hit=False))
        pie = item.add(Node("GSectorSpriteNode", "ActionProgress2", pos=icon_at + (2,), visible=False,
                            hit=False))
        pie.prop("atlasTexture", "AtlasTexture", ROOT + "Ch_WishPie")
        pie.prop("float", "Angle1", "0.000000")
        pie.prop("float", "Angle2", "0.000000")
    # An item asked for during a service: a bubble of its own that pops up.
    # It pops about its middle: a sprite's pivot is the point of its picture that stands on its
    # position.
    request_at = (BUBBLE_X, bottom - BUBBLE_H)
    request_mid = (request_at[0] + BUBBLE_W / 2.0, request_at[1] + BUBBLE_H / 2.0)
    request = icons.add(sprite("Icon", ITEM_BUBBLE, request_mid, visible=False, hit=False))
    request.add(sprite("Icon", "Ch_Heart_Full", BUBBLE_ICON_AT + (1,), hit=False))
    request.prop("vector2d", "PivotPoint", xml.fmt_vec(BUBBLE_W / 2.0, BUBBLE_H / 2.0))
    request.state("Appear", main=[anim("Scale", [(0, "0.8;0.8;1", -1), (120, "1.06;1.06;1", 0),
                                                 (100, "1;1;1", 0)])])
    # The halo round the asked item's bubble while the heroine holds that item. The client
    # hides every icon as it refreshes them; while she asks ("WantItem") the holder keeps
    # showing itself, and its halo follows "HLOn" and "HLOff".
    highlight = icons.add(Node("BaseNode", "Item", visible=False, hit=False))
    highlight.state(KEEP_SHOWN, main=[keyframe("bool", "Visible", [(0, "true", -1), (100, "true", 0)], True)])
    gw, gh = 80, 72
    glow_at = (request_at[0] + ITEM_GLOW_MID[0], request_at[1] + ITEM_GLOW_MID[1], -1)
    glow = highlight.add(sprite("Glow", ITEM_GLOW, glow_at, visible=False, hit=False))
    glow.prop("vector2d", "PivotPoint", xml.fmt_vec(gw / 2.0, gh / 2.0))
    shown = ("bool", "Visible", "true")
    glow.state("HLOn", start=[set_props(shown)],
               main=[anim("Scale", [(0, "0.9;0.9;1", -1), (350, "1.08;1.08;1", 0), (350, "0.9;0.9;1", 0)], True)])
    glow.state("HLOff", start=[set_props(("bool", "Visible", "false"))])
    # A warning that the asked item is about to change: the halo flickers fast.
    glow.state("HLChange", start=[set_props(shown)],
               main=[anim("TintColor", [(0, "FFFFFFFF", -1), (150, "40FFFFFF", 0), (150, "FFFFFFFF", 0)], True)])
    icons.state("WantItem", start=[set_states((KEEP_SHOWN, ["Item"]))])
    # The busy marks and the click mark stand left of the bubbles, over the hearts row: a client
    # may show them and her wish at once.
    busy_at = (-76, -70)
    icons.add(sprite("Busy", "Ch_BusyBubble", busy_at, visible=False, hit=False))
    icons.add(sprite("WantBusy", "Ch_BusyBubble", busy_at, visible=False, hit=False))
    icons.add(sprite("WantClick", "UI_Arrow", (-30, -60), visible=False, hit=False))
    icons.add(progress("Progress", (-32, -76), visible=False))
    return icons


def capacity_icons():
    caps = Node("BaseNode", "CapacityIcons", hit=False)
    dots = ["Dot%d" % (i + 1) for i in range(T.CAPACITY_MAX)]
    for i, dot in enumerate(dots):
        d = sprite(dot, "Loc_CapacityDot", (-45 + i * 15, 0), hit=False)
        d.state("On", start=[set_props(("bool", "Visible", "true"))])
        d.state("Off", start=[set_props(("bool", "Visible", "false"))])
        caps.add(d)
    # An upgraded place holds more than six: it shows six until fewer are left, never none.
    for n in range(T.STOCK_MAX + 1):
        shown = [set_states(("On", dots[:n]), ("Off", dots[n:]))] if 0 < n < T.CAPACITY_MAX else \
            [set_states(("On", dots))] if n >= T.CAPACITY_MAX else [set_states(("Off", dots))]
        caps.state("Capacity%d" % n, start=shown)
        if n > 0:
            caps.state("MaxCapacity%d" % n, start=list(shown))
    return caps


def money_effect(name, label_tint):
    # The play scene starts "SelfDestruct" on the effect's children and leaves the ending to the
    # effect: it leaves the holder once its text has risen and faded. An effect that stayed
    # would hold its place, and later money earned there would wait for it for good.
    fx = Node("GSelfDestructNode", name, hit=False)
    holder = fx.add(Node("BaseNode", "Holder", hit=False))
    # Centred over the place the money was earned.
    holder.add(text("Text", UI20, (-80, -40, 0), (160, 24, 0), tint=label_tint, align=TEXT_ALIGN_CENTER))
    holder.add(text("Money", DIGITS28, (-80, -14, 0), (160, 34, 0), align=TEXT_ALIGN_CENTER))
    holder.state("SelfDestruct", main=[
        anim("Position", [(0, "0;0;0", -1), (1200, "0;-60;0", 2)], name="Rise"),
        anim("Rotation", [(0, "0;0;0", -1), (1200, "0;0;-6", 0)], name="Left"),
        anim("Rotation", [(0, "0;0;0", -1), (1200, "0;0;6", 0)], name="Right"),
        anim("TintColor", [(0, "FFFFFFFF", -1), (900, "FFFFFFFF", -1), (300, "00FFFFFF", 0)], name="Fade"),
    ])
    fx.state("SelfDestruct", main=[anim("TintColor", [(0, "FFFFFFFF", -1), (900, "FFFFFFFF", -1),
                                                      (300, "00FFFFFF", 0)])])
    return fx


def shop_money_effect():
    # The price a purchase costs rises from the bought object; the shop stops the holder's
    # "Left" and "Right" sways so that it rises straight.
    return money_effect("MoneyEffectShop", "FF" + UI_RAMP[4])


def client_name():
    return text("ClientName", UI20, (-60, -190, 0), (120, 24, 0), tint="FF" + UI_RAMP[4])


def shared_templates():
    return [heart_icons(), heart_effect(), wish_icons(), capacity_icons(), client_name(),
            money_effect("MoneyEffect", "FF" + UI_RAMP[4]), money_effect("ChainEffect", "FFFFD23F"),
            money_effect("CMEffect", "FF9FE8FF"), queue_place_template()]


# ---- setting templates

# Ability marks stand beside the head: the kind's own on its right, the blocker's on its left.
MARK = 26
ABILITY_MARK_AT = (30, -98, 4)
BLOCKER_MARK_AT = (-30, -98, 4)
PULSE = [(0, "1;1;1", -1), (300, "1.2;1.2;1", 0), (300, "1;1;1", 0)]


def ability_mark(entry, at):
    """A mark shown while its ability is on: the client sets its holder's states, which start on
    the mark, or starts them on the holder itself, which hands them on."""
    mark = Node("BaseNode", "Mark", pos=at, visible=False, hit=False)
    mark.add(sprite("Face", entry, (-MARK / 2, -MARK / 2), hit=False))
    mark.state("AbilityActive", start=[set_props(("bool", "Visible", "true"))],
               main=[anim("Scale", PULSE, True)])
    mark.state("AbilityInactive", start=[set_props(("bool", "Visible", "false"))])
    return mark


def ability_holder(name, *children):
    holder = Node("BaseNode", name, hit=False)
    for child in children:
        holder.add(child)
    # Only start actions: the client stops its parts' states whenever it moves, and an end
    # action would switch the mark off with them.
    for state in ("AbilityActive", "AbilityInactive"):
        holder.state(state, start=[set_states((state, []))])
    return holder


def blocker_mark():
    """Flashed when a neighbour switches this client's ability off, and by the one who does it;
    nothing switches it back, so it goes by itself."""
    mark = Node("BaseNode", "Mark", pos=BLOCKER_MARK_AT, visible=False, hit=False)
    mark.add(sprite("Face", "Ch_Mark_Block", (-MARK / 2, -MARK / 2), hit=False))
    mark.state("Flash", start=[set_props(("bool", "Visible", "true"))],
               main=[anim("Scale", PULSE + [(300, "1.2;1.2;1", 0), (300, "1;1;1", 0),
                                            (400, "1;1;1", 0)])],
               end=[set_props(("bool", "Visible", "false"))])
    blocker = Node("BaseNode", "AbilityBlocker", hit=False)
    blocker.add(mark)
    blocker.state("AbilityActive", start=[set_states(("Flash", ["Mark"]))])
    return blocker


def talk_cloud():
    """The cloud a talker sends to each neighbour it talks to: the client sets its flight from
    the talker, and it leaves once its picture has faded."""
    cloud = Node("GSelfDestructNode", "CloudEffect", visible=False, hit=False)
    face = cloud.add(sprite("Cloud", "Ch_TalkCloud", (-58, -124), hit=False))
    face.state("SelfDestruct", main=[anim("TintColor", [(0, "FFFFFFFF", -1), (400, "00FFFFFF", 0)])])
    cloud.state("MoveTo", start=[set_props(("bool", "Visible", "true"))],
                main=[anim("Position", [(0, "0;0;10", -1), (600, "0;0;0", 2)])])
    cloud.state("SelfDestruct", start=[set_states(("SelfDestruct", []))])
    return cloud


def hip_hop_hearts(count):
    """Hearts circling a giver's waist; the client sends the nearest one flying."""
    hearts = Node("GHipHopHeartsNode", "Hearts", pos=(0, -58, 6), hit=False)
    hearts.prop("string", "ObjTemplateID", "HipHopHeart")
    hearts.prop("vector2d", "Ellipse1Size", xml.fmt_vec(28.0, 9.0))
    hearts.prop("vector2d", "Ellipse2Size", xml.fmt_vec(5.0, 4.0))
    hearts.prop("vector2d", "AngularVelocity1Range", xml.fmt_vec(80.0, 120.0))
    hearts.prop("vector2d", "AngularVelocity2Range", xml.fmt_vec(200.0, 300.0))
    hearts.prop("vector2d", "ObjectsCountRange", xml.fmt_vec(float(count), float(count)))
    return hearts


def hip_hop_heart():
    heart = Node("BaseNode", "HipHopHeart", bounds=(22, 20, 0), hit=False)
    heart.add(sprite("Heart", "Ch_Heart_Full", (-11, -10), hit=False))
    heart.state("Delivering", main=[anim("Scale", [(0, "1;1;1", -1), (150, "1.4;1.4;1", 0),
                                                   (150, "1;1;1", 0)], True)])
    return heart


# The ability children of each kind, where the client looks for them.
def ability_children(kind):
    if kind == "Chatter":
        return [ability_holder("WaverAbility", ability_mark("Ch_Mark_Talk", ABILITY_MARK_AT),
                               talk_cloud())]
    if kind == "StreetDancer":
        return [ability_holder("Ability", ability_mark("Ch_Mark_Speed", ABILITY_MARK_AT))]
    if kind == "HipHop":
        return [ability_holder("Ability", ability_mark("Ch_Mark_Gift", ABILITY_MARK_AT),
                               hip_hop_hearts(3))]
    if kind == "Tecktonik":
        return [ability_holder("Ability", ability_mark("Ch_Mark_Sixth", ABILITY_MARK_AT),
                               hip_hop_hearts(2))]
    if kind == "Cwalk":
        return [ability_holder("CWalkAbility", ability_mark("Ch_Mark_Cwalk", ABILITY_MARK_AT))]
    return []


def client_template(name, kind):
    client = Node("GClientNode", name, bounds=(64, 112, 0))
    parts = dict(states=T.CLIENT_STATES, walks=T.WALK_DIRECTIONS)
    client.add(figure_part("Shadow", "Ch_Shadow", (64, 22), hit=False, **parts))
    # The figure, its top and its head are what the player presses to pick the client up.
    client.add(figure_part("Figure", "Ch_%s_Body" % kind, (64, 112), **parts))
    # An additive copy of the figure: black adds nothing, a red tint marks a client in need.
    body = figure_part("Body", "Ch_%s_Body" % kind, (64, 112), hit=False, tint="FF000000", **parts)
    body.prop("int", "BlendType", "1")
    client.add(body)
    client.add(figure_part("Color", "Ch_ClientTop", (64, 112), **parts))
    client.add(figure_part("Head", "Ch_%s_Head" % kind, (64, 112), **parts))
    # Any client's abilities can be switched off by a neighbour, so every kind has the mark.
    for child in ability_children(kind) + [blocker_mark()]:
        client.add(child)
    client.prop("string", "DefaultState", "Stand")
    return client


def hero_template(name="Hero1", figure="Ch_Velna"):
    hero = Node("GHeroNode", name, bounds=(64, 120, 0))
    hero.add(sprite("Shadow", "Ch_Shadow", (-32, -11), hit=False))
    hero.add(figure_part("Figure", figure, (64, 120), hit=False, states=T.hero_states()))
    hands = hero.add(Node("BaseNode", "CarriedIcons", hit=False))
    hands.add(sprite("Item1", "Ch_Heart_Full", (-44, -70), visible=False, hit=False))
    hands.add(sprite("Item2", "Ch_Heart_Full", (20, -70), visible=False, hit=False))
    prog = hero.add(Node("BaseNode", "ProgressIcon", pos=(0, -150, 0), visible=False, hit=False))
    prog.add(sprite("Icon", "Ch_Heart_Full", (-24, -24), hit=False))
    prog.add(progress("ActionProgress1", (-32, 26)))
    hero.add(Node("SoundNode", "Sound", hit=False))
    hero.prop("string", "DefaultState", "Stand")
    return hero


LOCATION_INDICATORS = [("Waver", "Ch_Mark_Talk"), ("StreetDancer", "Ch_Mark_Speed"),
                       ("HipHop", "Ch_Mark_Gift"), ("Tecktonik", "Ch_Mark_Sixth")]


# While a client is carried, the places that can serve her show a frame ("HLDraggingOn"); the
# one she would be dropped on, a brighter one ("HLPlacedOn"); "HLOff" takes it away.
DROP_HIGHLIGHTS = ("HLDraggingOn", "HLPlacedOn", "HLOff")
DROP_FRAME_SIZE = (160, 136)
DROP_FRAME_MARGIN = 8


def drop_frame(bounds, base_pos):
    fw, fh = DROP_FRAME_SIZE
    m = DROP_FRAME_MARGIN
    frame = sprite("DropFrame", "Loc_DropFrame", (base_pos[0] - m, base_pos[1] - m, 1), visible=False,
                   hit=False)
    frame.prop("vector3d", "Scale", vec3((bounds[0] + 2 * m) / fw, (bounds[1] + 2 * m) / fh, 1.0))
    shown = ("bool", "Visible", "true")
    frame.state("HLDraggingOn", start=[set_props(shown)],
                main=[anim("TintColor", [(0, "FFFFFFFF", -1), (450, "C0FFFFFF", 0), (450, "FFFFFFFF", 0)], True)])
    frame.state("HLPlacedOn", start=[set_props(shown, ("color", "TintColor", "FFFFFFFF"))],
                main=[anim("Scale", [(0, vec3((bounds[0] + 2 * m) / fw, (bounds[1] + 2 * m) / fh, 1.0), -1),
                                     (1, vec3((bounds[0] + 2 * m) / fw, (bounds[1] + 2 * m) / fh, 1.0), 0)])])
    frame.state("HLOff", start=[set_props(("bool", "Visible", "false"))])
    return frame


def colour_count():
    """The count of a colour run, shown by the location while the run lasts; a broken run
    takes it away, old colour and number with it."""
    match = Node("BaseNode", "ColorMatch", visible=False, hit=False)
    match.add(sprite("Color", "Loc_CapacityDot", (-7, -7), hit=False))
    match.add(text("Text", UI20, (8, -12, 0), (40, 24, 0), "x2"))
    pop = [(0, "1;1;1", -1), (150, "1.2;1.2;1", 0), (150, "1;1;1", 0)]
    match.state("Appear", start=[set_props(("bool", "Visible", "true"))], main=[anim("Scale", pop)])
    match.state("Disappear", main=[anim("Scale", [(0, "1;1;1", -1), (200, "0.2;0.2;1", 0)])],
                end=[set_props(("bool", "Visible", "false"), ("vector3d", "Scale", "1;1;1"))])
    for state in ("Anim", "Anim2", "Anim3", "Anim4"):
        match.state(state, main=[anim("Scale", pop)])
    return match


def location_template(name, base_entry, colour_entry, bounds, base_pos, capacity_at=(0, 24)):
    """A place's template; it counts a colour run under itself only where its configuration
    pays a colour bonus."""
    loc = Node("BaseNode", name, bounds=bounds)
    glow = loc.add(sprite("Glow", "Loc_Glow", (-80, -52), visible=False, hit=False))
    glow.state("ShopAppear", main=[anim("TintColor", [(0, "00FFFFFF", -1), (400, "FFFFFFFF", 0),
                                                      (600, "90FFFFFF", 0), (600, "FFFFFFFF", 0)])])
    glow.state("ShopDisappear", main=[anim("TintColor", [(0, "FFFFFFFF", -1), (250, "00FFFFFF", 0)])])
    # Tutorial pointers aim at the location from above; the shop's arrow marks an upgrade.
    pointers = loc.add(Node("BaseNode", "Pointers", pos=(0, -bounds[1] - 40, 0), visible=False, hit=False))
    pointers.add(sprite("Arrow", "UI_Arrow", (-12, -12), hit=False))
    loc.add(sprite("UpLevelArrow", "UI_Arrow", (bounds[0] // 2 - 24, -bounds[1] - 24), visible=False,
                   hit=False))
    # Clicks and drops land on the location through its base.
    loc.add(sprite("Base", base_entry, base_pos))
    loc.add(drop_frame(bounds, base_pos))
    if colour_entry:
        # The location tints "Color" and blinks it itself, but sends its other states to the
        # children: the ring under it carries those. The blink stays on the holder alone, so
        # the location's own "StopAction" (sent to every part) never halts it on the old colour.
        holder = Node("BaseNode", "Color", hit=False)
        holder.state("Blink", main=[anim("TintColor", [(0, "FFFFFFFF", -1), (150, "FFFFFFFF", 0),
                                                       (150, "FFFFFFFF", 0), (150, "FFFFFFFF", 0)])])
        ring = holder.add(sprite("Ring", colour_entry, (-78, -49), hit=False))
        ring.state("Colored", start=[set_props(("bool", "Visible", "true"))])
        ring.state("Neutral", start=[set_props(("bool", "Visible", "false"))])
        ring.state("Action", main=[anim("Scale", [(0, "1;1;1", -1), (200, "1.05;1.05;1", 0),
                                                  (200, "1;1;1", 0)], True)])
        ring.state("StopAction", main=[anim("Scale", [(0, "1;1;1", -1), (1, "1;1;1", 0)])])
        loc.add(holder)
    # On the floor in front of the place, left of the middle where the tutorial's arrow points:
    # above it they would sit on the face of whoever stands there.
    indicators = loc.add(Node("BaseNode", "Indicators", pos=(-50, bounds[1] // 2 + 18, 0), bounds=(30, 30, 0),
                              hit=False))
    if objects.pays_colour_bonus(name):
        indicators.add(colour_count())
    # What the neighbours do to the client standing here, beside the colour chain's mark.
    for indicator, entry in LOCATION_INDICATORS:
        mark = indicators.add(Node("BaseNode", indicator, visible=False, hit=False))
        mark.add(sprite("Face", entry, (-MARK / 2, -MARK / 2), hit=False))
        mark.state("Appear", start=[set_props(("bool", "Visible", "true"))],
                   main=[anim("Scale", [(0, "0.4;0.4;1", -1), (150, "1.2;1.2;1", 0), (100, "1;1;1", 0)])])
        mark.state("Disappear", main=[anim("Scale", [(0, "1;1;1", -1), (200, "0.2;0.2;1", 0)])],
                   end=[set_props(("bool", "Visible", "false"))])
    queue = loc.add(Node("BaseNode", "QueueIndex", pos=(40, -bounds[1], 0), bounds=(24, 24, 0), visible=False, hit=False))
    queue.add(sprite("Img", "UI_Arrow", (0, 0), hit=False))
    loc.add(progress("RechargeProgress", (-32, 14), visible=False))
    loc.add(Node("BaseNode", "CapacityIcons", pos=(capacity_at[0], capacity_at[1], 0), hit=False))
    loc.add(Node("BaseNode", "Selector", hit=False))
    loc.add(Node("BaseNode", "UpLevelIcons", visible=False, hit=False))
    for state in T.LOCATION_STATES:
        if state in DROP_HIGHLIGHTS:
            loc.state(state, start=[set_states((state, ["DropFrame"]))])
            continue
        frames = [(0, "1;1;1", -1), (150, "1.03;1.03;1", 0), (150, "1;1;1", 0)]
        loc.state(state, main=[anim("Scale", frames)])
    for n in range(T.STOCK_MAX + 1):
        loc.state("Capacity%d" % n, main=[anim("Scale", [(0, "1;1;1", -1), (1, "1;1;1", 0)])])
    return loc


# The bar's and the shelf's stock dots stand just above the counter: in front of it the heroine
# and the client who helps herself would stand over them.
STOCK_ABOVE = (0, -124 - 16)


def queue_place_template():
    place = Node("BaseNode", "QueuePlace", bounds=(72, 30, 0))
    place.add(sprite("Mark", "Loc_QueueMark", (-36, -15), hit=False))
    return place


def client_templates():
    """Every kind's client, and the heart its givers send."""
    return [client_template("Client" + kind, kind) for kind in objects.KINDS] + [hip_hop_heart()]


def setting_templates(setting=1):
    """The setting's own templates: the clients and heroes every club shares, and its places
    in its own look."""
    def look(part):
        return place_entry(setting, part)
    return client_templates() + [
            hero_template(), hero_template("Hero2", "Ch_Velna2"), hero_template("Hero3", "Ch_Velna3"),
            location_template("DancePad1", look("DancePad"), look("DancePadRing"), (150, 92, 0),
                              (-75, -46)),
            location_template("WaterBar1", look("WaterBar"), None, (112, 124, 0), (-56, -124), STOCK_ABOVE),
            location_template("WaterBar2", look("WaterBar2"), None, (112, 124, 0), (-56, -124), STOCK_ABOVE),
            location_template("WaterBar3", look("WaterBar3"), None, (112, 124, 0), (-56, -124), STOCK_ABOVE),
            location_template("TowelShelf1", look("TowelShelf"), None, (100, 124, 0), (-50, -124), STOCK_ABOVE),
            location_template("TowelShelf2", look("TowelShelf2"), None, (100, 124, 0), (-50, -124), STOCK_ABOVE),
            location_template("TowelShelf3", look("TowelShelf3"), None, (100, 124, 0), (-50, -124), STOCK_ABOVE),
            location_template("RecycleBin1", look("RecycleBin"), None, (72, 92, 0), (-36, -92)),
            shop_money_effect()] + clubitems_scenes.templates(setting) + staffscenes().templates(setting) \
            + machine_scenes.templates(setting)


def staffscenes():
    """The scene parts of the places that come with a worker (they build on this module)."""
    from generators import staffscenes as parts
    return parts


def collection(templates):
    root = Node("TemplateCollectionNode", "Templates")
    for template in templates:
        root.add(template)
    return root


# Depth grows down the floor (y + x / 10); effects stand above every floor depth.
EFFECTS_DEPTH = 10000.0


def depth(x, y):
    return y + 0.1 * x


# Pads and queue marks lie flat on the floor: they sort by their far edge, so whoever stands
# on one is drawn over it, not cut off at the shins by its near rim.
PAD_HALF_DEPTH = 46.0
QUEUE_MARK_HALF_DEPTH = 15.0


def floor_depth(x, y, half):
    return depth(x, y - half)


# Shop flourishes of the level's own nodes, started on the node itself (its template follows
# the node's scale): a purchase pops the place, and the shop's overlay nods at it.
HIDE_BOUGHT = [(0, "1;1;1", -1), (150, "1.14;1.14;1", 0), (120, "0.96;0.96;1", 0), (100, "1;1;1", 0)]
SHOP_APPEAR = [(0, "1;1;1", -1), (160, "1.06;1.06;1", 0), (160, "1;1;1", 0)]
SHOP_DISAPPEAR = [(0, "1;1;1", -1), (120, "0.94;0.94;1", 0), (130, "1;1;1", 0)]
DECOR_SHOW = [(0, "0.6;0.6;1", -1), (220, "1.08;1.08;1", 0), (120, "1;1;1", 0)]
DECOR_BOUGHT = [(0, "1;1;1", -1), (160, "1.18;1.18;1", 0), (160, "1;1;1", 0)]


DECOR_DEPTH = 1.0


def env_lines(setting=1):
    """(Type, line) of every environment upgrade the setting's shop sells."""
    return [(t, line) for t, line, kind in upgrades.shop_types(setting) if kind == "env"]


def decor(env_type, line, pieces_of):
    """A Bg child that shows one environment upgrade. The level and the shop set "Bg" to a
    state, which plays on its children, so the decor holds the states named after its Type:
    Type (owned), Type + "Show" (previewed), Type + "Hide" (preview undone), Type +
    "HideBought" (just bought) and its line's "Back" (the line's hover left: not owned). Each
    piece pops about its own middle."""
    node = Node("BaseNode", env_type, visible=False, hit=False)
    pieces = []
    for i, (entry, left, top, pw, ph) in enumerate(pieces_of):
        cx, cy = left + pw / 2.0, top + ph / 2.0
        # Just over the studio picture, under everything that stands on the floor.
        piece = node.add(Node("BaseNode", "Piece%d" % (i + 1), pos=(cx, cy, DECOR_DEPTH), hit=False))
        piece.add(sprite("Face", entry, (-pw / 2.0, -ph / 2.0), hit=False))
        piece.state("Pop", main=[anim("Scale", DECOR_SHOW)])
        piece.state("Flourish", main=[anim("Scale", DECOR_BOUGHT)])
        pieces.append("Piece%d" % (i + 1))
    shown = set_props(("bool", "Visible", "true"))
    hidden = set_props(("bool", "Visible", "false"))
    node.state(env_type, start=[shown])
    node.state(env_type + "Show", start=[shown, set_states(("Pop", pieces))])
    node.state(env_type + "Hide", start=[hidden])
    node.state(env_type + "HideBought", start=[shown, set_states(("Flourish", pieces))])
    node.state(line + "Back", start=[hidden])
    return node


def level_scene(setting=1):
    w, h = SCENE_SIZE
    club = CLUBS[setting]
    level = Node("GGameLevelScene", "Level", bounds=(w, h, 0))
    bg = level.add(Node("ControlNode", "Bg", bounds=(w, h, 0)))
    # Every club's picture is the node "Studio", so the code and the checks find it by one name.
    bg.add(sprite("Studio", club["background"], (0, 0), hit=False))
    bg.add(Node("BaseNode", "Sandwich2", visible=False, hit=False))
    for env, line in env_lines(setting):
        bg.add(decor(env, line, club["decor"][env]))
        # Started on "Bg" itself rather than set, a state still reaches its decor.
        for suffix in ("", "Show", "Hide", "HideBought"):
            bg.state(env + suffix, start=[set_states((env + suffix, [env]))])
        bg.state(line + "Back", start=[set_states((line + "Back", [env]))])
    bg.state("Opened", main=[anim("TintColor", [(0, "FFFFFFFF", -1), (1, "FFFFFFFF", 0)])])
    bg.state("Closed", main=[anim("TintColor", [(0, "FFFFFFFF", -1), (800, "FF9088A8", 0)])])
    clubitems_scenes.add_sparks(bg)
    appear = level.add(Node("ControlNode", "AppearLocations", bounds=(w, h, 0)))
    for name, (x, y) in QUEUE_PLACES:
        place = appear.add(Node("GLocationNode", name, pos=(x, y, floor_depth(x, y, QUEUE_MARK_HALF_DEPTH)),
                                bounds=(72, 30, 0)))
        place.prop("string", "TemplateName", "QueuePlace")
    hx, hy = HERO_PLACE
    appear.add(Node("GLocationNode", "Hero", pos=(hx, hy, depth(hx, hy)), bounds=(40, 40, 0)))
    for place in staffscenes().staff_place(setting):
        appear.add(place)
    locations = level.add(Node("ControlNode", "LocationsNode", bounds=(w, h, 0)))
    for index, (name, template, (x, y)) in enumerate(LOCATIONS):
        kind = LOCATION_CLASSES.get(name, "GLocationNode")
        # A place the club starts without has no template: unbought, as the level shows it.
        sold = name in SOLD_LOCATIONS
        z = floor_depth(x, y, PAD_HALF_DEPTH) if name.startswith("DancePad") else depth(x, y)
        loc = locations.add(Node(kind, name, pos=(x, y, z), bounds=(100, 90, 0),
                                 visible=not sold))
        if not sold:
            loc.prop("string", "TemplateName", template)
        loc.state("HideBought", main=[anim("Scale", HIDE_BOUGHT)])
        if index == 0:
            # The shop gives the first location's overlay animations to every other one.
            loc.state("ShopAppear", main=[anim("Scale", SHOP_APPEAR)])
            loc.state("ShopDisappear", main=[anim("Scale", SHOP_DISAPPEAR)])
    clubitems_scenes.add_places(locations, setting)
    for place in staffscenes().level_places(setting):
        locations.add(place)
    machine_scenes.add_places(locations, setting)
    level.add(Node("ControlNode", "CharactersNode", bounds=(w, h, 0)))
    for layout in sorted(PAD_LAYOUTS):
        row = level.add(Node("BaseNode", layout, visible=False, hit=False))
        for i, (x, y) in enumerate(PAD_LAYOUTS[layout]):
            row.add(Node("BaseNode", "Pad%d" % (i + 1), pos=(x, y, floor_depth(x, y, PAD_HALF_DEPTH)), hit=False))
    env = level.add(Node("ControlNode", "EnvUpgradeButtons", visible=False))
    env.prop("bool", "Enabled", "false")
    # Deeper than anything on the floor, so earned money shows over every character.
    level.add(Node("BaseNode", "EffectsHolder", pos=(0, 0, EFFECTS_DEPTH), bounds=(w, h, 0), hit=False))
    return level


def particles():
    root = Element("ParticleCollection")
    for name, colour in (("Sparkle", "FFFFE27A"), ("HeartPuff", "FFE8354F")):
        em = root.add("ParticleEmitter", {"Type": "PointEmitter"})
        bag = em.add("Properties")
        bag.add("string", [("Name", "Name"), ("Value", name)], leaf=True)
        bag.add("color", [("Name", "Color"), ("Value", colour)], leaf=True)
    return root


def main():
    out.init(sys.argv[1])
    for setting in SETTINGS:
        folder = "levels/setting%d/" % setting
        out.write(folder + "Level.zscn", xml.document(level_scene(setting).element()))
        out.write(folder + "TemplateCollection.zscn",
                  xml.document(collection(setting_templates(setting) + shared_templates()).element()))
    out.write("levels/common/TemplateCollection.zscn", xml.document(collection(shared_templates()).element()))
    out.write("levels/common/ParticleCollection.xml", xml.document(particles()))
    out.finish(sys.argv[2])


from generators import machine_scenes  # noqa: E402  (it builds on the helpers above)

if __name__ == "__main__":
    main()
