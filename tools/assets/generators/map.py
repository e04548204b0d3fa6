"""The map of levels: its picture, the "Map" atlas, the medal stars, the four map path files,
"scenes/MapScene.zscn", the map templates (one file each under "scenes/templates/") and the
map tutorial "levels/tutorials/MapLevel1.xml".

Roads, pavements and the promenade are drawn from the same curves the path files are cut
from, so a car path lies on asphalt and a walk on a pavement by construction.
"""

import math
import random
import sys

import cairo
import numpy as np

from generators.scenes import Node, anim, keyframe, set_props
from lib import image, out, ui, xml
from lib.image import fill_outlined, rounded_rect, set_colour
from lib.xml import Element
from tables import map as M
from tables import playflow as PF

ROOT = "../"  # scene files stand in "scenes/"
TEMPLATE_ROOT = "../../"  # template files stand in "scenes/templates/"
BACKGROUND = "scenes/images/Map/MapBackground.png"
C = M.COLOURS


# ---- geometry shared by the picture and the paths

def _sub(a, b):
    return (a[0] - b[0], a[1] - b[1])


def _len(v):
    return math.hypot(v[0], v[1])


def _unit(v):
    n = _len(v)
    return (v[0] / n, v[1] / n) if n > 0 else (0.0, 0.0)


def _line(a, b, step=2.0):
    n = max(1, int(math.ceil(_len(_sub(b, a)) / step)))
    return [(a[0] + (b[0] - a[0]) * i / n, a[1] + (b[1] - a[1]) * i / n) for i in range(n)]


def rounded(points, radius=M.CORNER_RADIUS):
    """The polyline with every corner replaced by a curve, as points about 2 units apart."""
    dense = []
    start = points[0]
    for i in range(1, len(points) - 1):
        a, b, c = points[i - 1], points[i], points[i + 1]
        u, v = _unit(_sub(b, a)), _unit(_sub(c, b))
        turn = math.acos(max(-1.0, min(1.0, u[0] * v[0] + u[1] * v[1])))
        cut = min(radius * math.tan(turn / 2), _len(_sub(b, a)) / 2, _len(_sub(c, b)) / 2)
        p1 = (b[0] - u[0] * cut, b[1] - u[1] * cut)
        p2 = (b[0] + v[0] * cut, b[1] + v[1] * cut)
        dense += _line(start, p1)
        steps = max(2, int(cut))
        for k in range(steps):
            t = k / steps
            dense.append(((1 - t) ** 2 * p1[0] + 2 * t * (1 - t) * b[0] + t * t * p2[0],
                          (1 - t) ** 2 * p1[1] + 2 * t * (1 - t) * b[1] + t * t * p2[1]))
        start = p2
    dense += _line(start, points[-1])
    dense.append(points[-1])
    return dense


def offset(dense, d):
    """The curve moved d units to the right of its direction of travel (y grows down)."""
    result = []
    for i, p in enumerate(dense):
        a, b = dense[max(0, i - 1)], dense[min(len(dense) - 1, i + 1)]
        t = _unit(_sub(b, a))
        result.append((p[0] - t[1] * d, p[1] + t[0] * d))
    return result


def resample(dense, step=M.PATH_STEP):
    """Points every `step` units along the curve, its last point included."""
    result = [dense[0]]
    carried = 0.0
    for a, b in zip(dense, dense[1:]):
        seg = _len(_sub(b, a))
        while carried + seg >= step:
            t = (step - carried) / seg
            a = (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)
            seg = _len(_sub(b, a))
            carried = 0.0
            result.append(a)
        carried += seg
    if _len(_sub(dense[-1], result[-1])) > 1.0:
        result.append(dense[-1])
    else:
        result[-1] = dense[-1]
    return result


def clamped(points):
    """Offsetting a road that leaves the map at a slant may step a fraction past the edge."""
    w, h = M.MAP_SIZE
    return [(min(max(x, 0.0), w), min(max(y, 0.0), h)) for x, y in points]


def road_curves():
    return [(name, rounded(points)) for name, points in M.ROADS]


def car_paths():
    paths = []
    for name, centre in road_curves():
        paths.append((name + "East", clamped(resample(offset(centre, M.LANE_OFFSET)))))
        paths.append((name + "West", clamped(resample(offset(list(reversed(centre)), M.LANE_OFFSET)))))
    return paths


def walk_curves():
    walks = []
    for name, centre in road_curves():
        walks.append((name, name + "Right", offset(centre, M.WALK_OFFSET), M.WALK_SPREAD))
        walks.append((name, name + "Left", offset(centre, -M.WALK_OFFSET), M.WALK_SPREAD))
    walks.append((None, "Promenade", rounded(M.PROMENADE), M.PROMENADE_SPREAD))
    return walks


def human_paths():
    return [(name, clamped(resample(curve)), spread) for _, name, curve, spread in walk_curves()]


# ---- the picture

def extended(dense, reach=40.0):
    """The curve carried on straight past both ends, so its stroke covers the map's edges."""
    a = _unit(_sub(dense[0], dense[1]))
    b = _unit(_sub(dense[-1], dense[-2]))
    return ([(dense[0][0] + a[0] * reach, dense[0][1] + a[1] * reach)] + dense +
            [(dense[-1][0] + b[0] * reach, dense[-1][1] + b[1] * reach)])


def stroke(ctx, dense, width, colour, dash=None):
    ctx.move_to(*dense[0])
    for p in dense[1:]:
        ctx.line_to(*p)
    ctx.set_line_width(width)
    ctx.set_line_cap(cairo.LINE_CAP_BUTT)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.set_dash(dash or [])
    set_colour(ctx, colour)
    ctx.stroke()
    ctx.set_dash([])


def coast_path(ctx, close_below):
    ctx.move_to(*M.COAST[0])
    dense = rounded(M.COAST, 120)
    for p in dense[1:]:
        ctx.line_to(*p)
    w, h = M.MAP_SIZE
    if close_below:
        ctx.line_to(w, h)
        ctx.line_to(0, h)
    else:
        ctx.line_to(w, 0)
        ctx.line_to(0, 0)
    ctx.close_path()


def keep_clear(x, y, w, h, curves, clearance):
    """True when the rectangle stays `clearance` units away from every curve point."""
    xs = np.linspace(x, x + w, 5)
    ys = np.linspace(y, y + h, 5)
    gx, gy = np.meshgrid(xs, ys)
    for pts in curves:
        dx = gx.reshape(-1, 1) - pts[:, 0].reshape(1, -1)
        dy = gy.reshape(-1, 1) - pts[:, 1].reshape(1, -1)
        if (dx * dx + dy * dy).min() < clearance * clearance:
            return False
    return True


def coast_y(x):
    dense = rounded(M.COAST, 120)
    best = min(dense, key=lambda p: abs(p[0] - x))
    return best[1]


def buildings(roads, walks):
    rng = random.Random(M.BLOCK_SEED)
    curves = [np.array(c) for _, c in roads] + [np.array(rounded(M.PROMENADE))]
    clearance = M.ROAD_WIDTH / 2 + M.PAVEMENT_WIDTH + 4
    blocks = []
    w, h = M.MAP_SIZE
    g = M.BLOCK_GRID
    for gy in range(0, h, g):
        for gx in range(0, w, g):
            bw, bh = rng.randint(20, g - 6), rng.randint(18, g - 8)
            x, y = gx + rng.randint(2, g - bw - 2), gy + rng.randint(2, g - bh - 2)
            roof = rng.choice(C["roof"])
            if y + bh > coast_y(x + bw / 2) - M.BEACH_WIDTH - 6:
                continue
            if any(px - 6 < x + bw and x < px + pw + 6 and py - 6 < y + bh and y < py + ph + 6
                   for px, py, pw, ph in M.PARKS):
                continue
            if keep_clear(x, y, bw, bh, curves, clearance):
                blocks.append((x, y, bw, bh, roof))
    return blocks


def draw_map():
    w, h = M.MAP_SIZE
    surface, ctx = image.canvas(w, h)
    # Districts, one ground colour each, then the sea and its beach over them.
    for _, _, ground, x0, y0, x1, y1 in M.DISTRICTS:
        set_colour(ctx, ground)
        ctx.rectangle(x0, y0, x1 - x0, y1 - y0)
        ctx.fill()
    set_colour(ctx, M.DISTRICTS[0][2])
    ctx.rectangle(0, 560, w, h - 560)
    ctx.fill()
    coast_path(ctx, True)
    set_colour(ctx, C["beach"])
    ctx.fill()
    ctx.save()
    ctx.translate(0, M.BEACH_WIDTH)
    coast_path(ctx, True)
    ctx.restore()
    set_colour(ctx, C["sea"])
    ctx.fill()
    set_colour(ctx, C["sea_deep"])
    ctx.rectangle(0, 720, w, h - 720)
    ctx.fill()
    rng = random.Random(M.BLOCK_SEED + 1)
    lane = np.array(rounded(M.SCOOTER_PATH, 0.0))
    for _ in range(60):
        x, y = rng.uniform(0, w), rng.uniform(630, 760)
        # The scooters' lane stays clear water: they ride over no crest.
        if (((lane - (x + 8, y)) ** 2).sum(axis=1)).min() < 20 * 20:
            continue
        stroke(ctx, [(x, y), (x + 8, y - 2), (x + 16, y)], 1.5, C["foam"])
    # Piers of the harbour district.
    for px in (90, 250, 380):
        y0 = coast_y(px) + M.BEACH_WIDTH - 4
        rounded_rect(ctx, px, y0, 14, 34, 2)
        fill_outlined(ctx, C["pier"], C["outline"], width=1.5, light=False)
    for x, y, pw, ph in M.PARKS:
        rounded_rect(ctx, x, y, pw, ph, 10)
        set_colour(ctx, C["park"])
        ctx.fill()
        prng = random.Random(int(x * 1000 + y))
        for _ in range(pw * ph // 500):
            cx, cy = prng.uniform(x + 8, x + pw - 8), prng.uniform(y + 8, y + ph - 8)
            ctx.arc(cx, cy, prng.uniform(4, 7), 0, 2 * math.pi)
            set_colour(ctx, C["tree"])
            ctx.fill()
    roads = [(name, extended(centre)) for name, centre in road_curves()]
    walks = [(owner, name, extended(curve), spread) for owner, name, curve, spread in walk_curves()]
    for x, y, bw, bh, roof in buildings(roads, walks):
        ctx.rectangle(x + 2, y + 3, bw, bh)
        set_colour(ctx, "000000", 0.18)
        ctx.fill()
        ctx.rectangle(x, y, bw, bh)
        fill_outlined(ctx, C["wall"], C["outline"], width=1.0, light=False)
        ctx.rectangle(x + 2, y + 2, bw - 4, bh * 0.55)
        set_colour(ctx, roof)
        ctx.fill()
    # The promenade, then every road's pavements under every road's asphalt.
    stroke(ctx, extended(rounded(M.PROMENADE)), M.PROMENADE_WIDTH, C["promenade"])
    for _, centre in roads:
        stroke(ctx, centre, M.ROAD_WIDTH + 2 * M.PAVEMENT_WIDTH, C["pavement"])
    for _, centre in roads:
        stroke(ctx, centre, M.ROAD_WIDTH, C["asphalt"])
    # Centre markings stop at junctions: a car crossing there keeps to plain asphalt.
    for owner, centre in roads:
        ctx.push_group()
        stroke(ctx, centre, 2.0, C["marking"], dash=[10.0, 8.0])
        ctx.set_operator(cairo.OPERATOR_DEST_OUT)
        for name, other in roads:
            if name != owner:
                stroke(ctx, other, M.ROAD_WIDTH + 4, C["asphalt"])
        ctx.set_operator(cairo.OPERATOR_OVER)
        ctx.pop_group_to_source()
        ctx.paint()
    # Raised crossings where a pavement walk meets another road's asphalt.
    for owner, _, curve, _ in walks:
        # DEST_IN clears all it does not cover, so each road gets a group of its own.
        for centre in [centre for name, centre in roads if name != owner]:
            ctx.push_group()
            stroke(ctx, curve, M.CROSSING_WIDTH, C["crossing"])
            ctx.set_operator(cairo.OPERATOR_DEST_IN)
            stroke(ctx, centre, M.ROAD_WIDTH, C["asphalt"])
            ctx.set_operator(cairo.OPERATOR_OVER)
            ctx.pop_group_to_source()
            ctx.paint()
    return image.to_image(surface, w, h)


# ---- the atlas and the stars

def star_path(ctx, cx, cy, outer, inner):
    for k in range(10):
        r = outer if k % 2 == 0 else inner
        a = -math.pi / 2 + k * math.pi / 5
        (ctx.move_to if k == 0 else ctx.line_to)(cx + r * math.cos(a), cy + r * math.sin(a))
    ctx.close_path()


def draw_star(colour):
    s = M.STAR_SIZE
    surface, ctx = image.canvas(s, s)
    star_path(ctx, s / 2, s / 2 + 1, s / 2 - 2, s / 4.6)
    set_colour(ctx, colour)
    ctx.fill_preserve()
    set_colour(ctx, C["outline"])
    ctx.set_line_width(1.5)
    ctx.stroke()
    return image.to_image(surface, s, s)


def sprite_image(w, h, draw):
    surface, ctx = image.canvas(w, h)
    draw(ctx, w, h)
    return image.to_image(surface, w, h)


def draw_disc(face, ring):
    def draw(ctx, w, h):
        ctx.arc(w / 2, h / 2, w / 2 - 3, 0, 2 * math.pi)
        fill_outlined(ctx, face, ring, width=3.0)
    return draw


def draw_panel(face):
    def draw(ctx, w, h):
        rounded_rect(ctx, 2, 2, w - 4, h - 4, 12)
        fill_outlined(ctx, face, C["outline"], width=2.0, light=False)
    return draw


def draw_car(colour, heading):
    def draw(ctx, w, h):
        ctx.translate(w / 2, h / 2)
        ctx.rotate(-math.radians(heading))  # headings turn counter-clockwise on screen
        rounded_rect(ctx, -11, -6, 22, 12, 3)
        fill_outlined(ctx, colour, C["outline"], width=1.2, light=False)
        rounded_rect(ctx, -2, -5, 8, 10, 2)
        set_colour(ctx, "CFE8F2")
        ctx.fill()
    return draw


def draw_person(colour):
    def draw(ctx, w, h):
        ctx.arc(w / 2, h / 2 + 3, 4, 0, 2 * math.pi)
        fill_outlined(ctx, colour, C["outline"], width=1.0, light=False)
        ctx.arc(w / 2, h / 2 - 3, 2.6, 0, 2 * math.pi)
        fill_outlined(ctx, "F1C7A5", C["outline"], width=1.0, light=False)
    return draw


def draw_scooter(colour):
    def draw(ctx, w, h):
        ctx.move_to(2, h / 2)
        ctx.line_to(w - 6, h / 2 - 5)
        ctx.line_to(w - 2, h / 2)
        ctx.line_to(w - 6, h / 2 + 5)
        ctx.close_path()
        fill_outlined(ctx, colour, C["outline"], width=1.2, light=False)
    return draw


def draw_plane(ctx, w, h):
    ctx.move_to(4, h / 2)
    ctx.line_to(w - 4, h / 2)
    ctx.set_line_width(7)
    set_colour(ctx, "F2F4FA")
    ctx.stroke()
    ctx.move_to(w / 2 - 2, 4)
    ctx.line_to(w / 2 + 6, h / 2)
    ctx.line_to(w / 2 - 2, h - 4)
    ctx.close_path()
    fill_outlined(ctx, "A9B4D6", C["outline"], width=1.2, light=False)


def draw_balloon(colour):
    def draw(ctx, w, h):
        r = w / 2 - 1.5
        cx, cy = w / 2, r + 1.5
        # The string first, so the knot covers its top.
        ctx.move_to(cx, cy + r + 2)
        ctx.curve_to(cx - 3, cy + r + 7, cx + 3, cy + r + 11, cx, h - 1)
        ctx.set_line_width(1.0)
        set_colour(ctx, C["outline"])
        ctx.stroke()
        ctx.save()
        ctx.translate(cx, cy)
        ctx.scale(1.0, 1.12)
        ctx.arc(0, 0, r - 0.5, 0, 2 * math.pi)
        ctx.restore()
        fill_outlined(ctx, colour, C["outline"], width=1.2, light=False)
        ctx.move_to(cx - 2, cy + r + 3)
        ctx.line_to(cx + 2, cy + r + 3)
        ctx.line_to(cx, cy + r)
        ctx.close_path()
        fill_outlined(ctx, colour, C["outline"], width=1.0, light=False)
        # A shine on its upper left.
        ctx.arc(cx - r * 0.4, cy - r * 0.45, r * 0.22, 0, 2 * math.pi)
        set_colour(ctx, "FFFFFF", 0.75)
        ctx.fill()
    return draw


def draw_sailboat(ctx, w, h):
    """A small white-sailed boat, its hull on the waterline at the bottom."""
    ctx.move_to(3, h - 9)
    ctx.line_to(w - 3, h - 9)
    ctx.line_to(w - 8, h - 2)
    ctx.line_to(8, h - 2)
    ctx.close_path()
    fill_outlined(ctx, "C8553D", C["outline"], width=1.2, light=False)
    ctx.move_to(w / 2, 2)
    ctx.line_to(w / 2, h - 10)
    ctx.line_to(5, h - 11)
    ctx.close_path()
    fill_outlined(ctx, "F2F4FA", C["outline"], width=1.1, light=False)
    ctx.move_to(w / 2 + 2, 6)
    ctx.line_to(w / 2 + 2, h - 11)
    ctx.line_to(w - 6, h - 11)
    ctx.close_path()
    fill_outlined(ctx, "F2C14E", C["outline"], width=1.1, light=False)


def draw_gull(wings_down):
    """A gull seen from above, heading right; the flap frame holds its wings swept back."""
    def draw(ctx, w, h):
        cx, cy = w / 2, h / 2
        sweep = 5 if wings_down else 1
        reach = h / 2 - 1 if not wings_down else h / 2 - 3
        for side in (-1, 1):
            ctx.move_to(cx + 2, cy)
            ctx.curve_to(cx, cy + side * reach * 0.6, cx - sweep, cy + side * reach,
                         cx - sweep - 3, cy + side * reach)
            ctx.line_to(cx - 4, cy + side * 1.5)
            ctx.close_path()
            fill_outlined(ctx, "F4F6F8", C["outline"], width=1.0, light=False)
            # Dark wing tips.
            ctx.arc(cx - sweep - 2, cy + side * (reach - 1), 1.4, 0, 2 * math.pi)
            set_colour(ctx, "3A3F4A")
            ctx.fill()
        ctx.save()
        ctx.translate(cx, cy)
        ctx.scale(1.0, 0.45)
        ctx.arc(0, 0, 6, 0, 2 * math.pi)
        ctx.restore()
        fill_outlined(ctx, "FFFFFF", C["outline"], width=1.0, light=False)
        ctx.move_to(cx + 6, cy - 1)
        ctx.line_to(cx + 9, cy)
        ctx.line_to(cx + 6, cy + 1)
        ctx.close_path()
        set_colour(ctx, "F2C14E")
        ctx.fill()
    return draw


def draw_wave(ctx, w, h):
    """A foam crest curling over: two white strokes, the front one thicker."""
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.move_to(2, h - 2)
    ctx.curve_to(w * 0.3, 1, w * 0.6, 1, w - 2, h - 3)
    ctx.set_line_width(2.2)
    set_colour(ctx, C["foam"])
    ctx.stroke()
    ctx.move_to(w * 0.25, h - 1)
    ctx.curve_to(w * 0.45, h * 0.45, w * 0.65, h * 0.45, w * 0.8, h - 1.5)
    ctx.set_line_width(1.2)
    set_colour(ctx, "FFFFFF", 0.8)
    ctx.stroke()


def draw_dancer(colour, arms_up):
    """A figure of the beach class seen from the front, feet at the bottom."""
    def draw(ctx, w, h):
        cx = w / 2
        ctx.set_line_cap(cairo.LINE_CAP_ROUND)
        ctx.set_line_width(1.6)
        set_colour(ctx, C["outline"])
        if arms_up:
            ctx.move_to(cx - 4.2, 1.2)
            ctx.line_to(cx - 1.5, 7)
            ctx.move_to(cx + 4.2, 1.2)
            ctx.line_to(cx + 1.5, 7)
        else:
            ctx.move_to(cx - 4.2, 11)
            ctx.line_to(cx - 1.5, 6.5)
            ctx.move_to(cx + 4.2, 11)
            ctx.line_to(cx + 1.5, 6.5)
        ctx.move_to(cx - 1.5, h - 0.8)
        ctx.line_to(cx - 1, 11)
        ctx.move_to(cx + 1.5, h - 0.8)
        ctx.line_to(cx + 1, 11)
        ctx.stroke()
        rounded_rect(ctx, cx - 2.6, 5.6, 5.2, 6.4, 1.5)
        fill_outlined(ctx, colour, C["outline"], width=0.8, light=False)
        ctx.arc(cx, 3.6, 2.2, 0, 2 * math.pi)
        fill_outlined(ctx, "F1C7A5", C["outline"], width=0.8, light=False)
    return draw


def draw_dolphin(ctx, w, h):
    """A dolphin's back arching out of the water, heading left."""
    ctx.move_to(2, h - 3)
    ctx.curve_to(5, 2, w - 8, 1, w - 2, h - 3)
    ctx.curve_to(w - 8, h - 6, 8, h - 7, 2, h - 3)
    ctx.close_path()
    fill_outlined(ctx, "6F8FA8", C["outline"], width=1.1, light=False)
    ctx.move_to(w / 2 + 1, 3.5)
    ctx.line_to(w / 2 + 5, 0.8)
    ctx.line_to(w / 2 + 5, 4.5)
    ctx.close_path()
    fill_outlined(ctx, "5A7890", C["outline"], width=0.9, light=False)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.move_to(0.8, h - 1.2)
    ctx.line_to(w - 0.8, h - 1.2)
    ctx.set_line_width(1.4)
    set_colour(ctx, C["foam"])
    ctx.stroke()


SCOOTER_COLOURS = ["E8467C", "F2C14E", "3FA7D6"]


def atlas_entries():
    entries = [
        ("Map_Button", sprite_image(M.LEVEL_BUTTON_SIZE, M.LEVEL_BUTTON_SIZE,
                                    draw_disc("3FA7D6", "1F3A5F"))),
        ("Map_ButtonCurrent", sprite_image(M.LEVEL_BUTTON_SIZE, M.LEVEL_BUTTON_SIZE,
                                           draw_disc("F29E4C", "5F2A1F"))),
        ("Map_ActButton", sprite_image(M.ACT_BUTTON_SIZE[0], M.ACT_BUTTON_SIZE[1], draw_panel("F2F4FA"))),
        ("Map_TextButton", sprite_image(M.PLAY_BUTTON[2], M.PLAY_BUTTON[3], draw_panel("F2C14E"))),
        ("Map_HintPanel", sprite_image(M.HINT_SIZE[0], M.HINT_SIZE[1], draw_panel("F2F4FA"))),
        ("Map_Plane", sprite_image(48, 40, draw_plane)),
    ]
    for name, colour in M.HUMANS:
        entries.append(("Map_" + name, sprite_image(12, 16, draw_person(colour))))
    for i, colour in enumerate(SCOOTER_COLOURS):
        entries.append(("Map_Scooter%d" % (i + 1), sprite_image(24, 14, draw_scooter(colour))))
    for name, colour in M.CARS:
        for f in range(M.CAR_FRAMES):
            entries.append(("Map_%s_%02d" % (name, f), sprite_image(28, 28, draw_car(colour, f * 10))))
    for i, colour in enumerate(M.BALLOON_COLOURS):
        entries.append(("Map_Balloon%d" % (i + 1), sprite_image(*M.BALLOON_SIZE, draw_balloon(colour))))
    entries.append(("Map_Gull", sprite_image(*M.GULL_SIZE, draw_gull(False))))
    entries.append(("Map_GullFlap", sprite_image(*M.GULL_SIZE, draw_gull(True))))
    for i, (w, h) in enumerate(M.WAVE_SIZES):
        entries.append(("Map_Wave%d" % (i + 1), sprite_image(w, h, draw_wave)))
    for i, colour in enumerate(M.DANCER_COLOURS):
        entries.append(("Map_Dancer%d" % (i + 1), sprite_image(*M.DANCER_SIZE, draw_dancer(colour, False))))
        entries.append(("Map_Dancer%dUp" % (i + 1), sprite_image(*M.DANCER_SIZE, draw_dancer(colour, True))))
    entries.append(("Map_Dolphin", sprite_image(*M.DOLPHIN_SIZE, draw_dolphin)))
    entries.append(("Map_Sailboat", sprite_image(*M.SAILBOAT_SIZE, draw_sailboat)))
    return entries


# ---- the path files

def path_file(paths):
    """paths: (id, points, spread, scale); every Path gets an end tag, whatever it holds."""
    root = Element("Paths")
    for pid, points, spread, scale in paths:
        if len(points) < 2:
            out.fail("map: path %s has fewer than two points" % pid)
        path = root.add("Path", [("ID", pid)])
        for x, y in points:
            attrs = [("p", "%.2f;%.2f" % (x, y))]
            if spread:
                attrs += [("d1", "%.1f" % spread), ("d2", "%.1f" % spread)]
            if scale != 1.0:
                attrs.append(("s", "%.2f" % scale))
            path.add("p", attrs, leaf=True)
    text = xml.document(root)
    if b"<Path " in text and b"/>" in b"".join(l for l in text.split(b"\r\n") if l.lstrip().startswith(b"<Path")):
        out.fail("map: a Path was written without its end tag")
    return text


def check_inside(name, points, margin):
    w, h = M.MAP_SIZE
    for x, y in points:
        if not (-margin <= x <= w + margin and -margin <= y <= h + margin):
            out.fail("map: %s has the point (%.1f, %.1f) outside the map" % (name, x, y))


# ---- scenes and templates

UI20 = "fonts/Ui20.zfnt"
UI16 = "fonts/Ui16.zfnt"
BODY18 = "fonts/Body18.zfnt"


def text_node(root, name, font, pos, bounds, value="", align=2, tint=None):
    node = Node("TextNode", name, pos=pos, bounds=bounds, tint=tint, hit=False)
    node.prop("font", "Font", root + font)
    node.prop("int", "TextHAlign", str(align))
    if value:
        node.prop("stringw", "Text", value)
    return node


def atlas_sprite(root, name, entry, pos=(0, 0, 0), **kw):
    node = Node("SpriteNode", name, pos=pos, hit=False, **kw)
    return node.prop("atlasTexture", "AtlasTexture", root + entry)


def looks(node, pressed_scale="0.94;0.94;1"):
    """The control looks every button face plays; the engine falls back to these."""
    node.state("Normal", main=[anim("TintColor", [(0, "FFFFFFFF", -1), (120, "FFFFFFFF", 0)])])
    node.state("NormalHover", main=[anim("TintColor", [(0, "FFFFFFFF", -1), (120, "FFFFF0C0", 0)])])
    node.state("NormalKillHover", main=[anim("TintColor", [(0, "FFFFF0C0", -1), (120, "FFFFFFFF", 0)])])
    node.state("Pressed", main=[anim("TintColor", [(0, "FFFFFFFF", -1), (60, "FFD0D0D0", 0)])])
    node.state("NormalDisable", main=[anim("TintColor", [(0, "FFFFFFFF", -1), (120, "FF8C8C8C", 0)])])
    return node


def level_button_template(name, face):
    s = M.LEVEL_BUTTON_SIZE
    root = Node("BaseNode", name, bounds=(s, s, 0))
    # "Face", not "Image": a button clears its "Image" to its own picture, and the face is what
    # the player sees and clicks.
    root.add(ui.hittable(looks(atlas_sprite(TEMPLATE_ROOT, "Face", face))))
    # The smaller outlined font, its letters drawn closer: "1.10" and wider names must stay
    # inside the round face. Centring counts the closing-up after the last letter too: the
    # label stands that much to the left.
    kerning = -4
    label = root.add(text_node(TEMPLATE_ROOT, "Text", UI16, (kerning / 2.0, s / 2 - 10, 1), (s, 20, 0)))
    label.prop("vector2d", "Kerning", xml.fmt_vec(kerning, 0))
    star = atlas_sprite(TEMPLATE_ROOT, "Star", "Map_Button", pos=(s - 24, -6, 2))
    star.props = [p for p in star.props if p[1] != "AtlasTexture"]  # the button sets the medal
    star.state("Appear", main=[anim("Scale", [(0, "0;0;1", -1), (350, "1.3;1.3;1", 2),
                                              (500, "1;1;1", 0)])])
    root.add(star)
    return root


def text_button_template():
    w, h = M.PLAY_BUTTON[2], M.PLAY_BUTTON[3]
    root = Node("BaseNode", "MapTextButton", bounds=(w, h, 0))
    root.add(ui.hittable(looks(atlas_sprite(TEMPLATE_ROOT, "Face", "Map_TextButton"))))
    # Centred on the face with its descenders ("Play").
    root.add(text_node(TEMPLATE_ROOT, "Text", UI20, (0, 8, 1), (w, 24, 0)))
    return root


DIRECTIONS = ["Right", "RightUp", "Up", "LeftUp", "Left", "LeftDown", "Down", "RightDown"]


def walker_states(node):
    node.state("Start", main=[anim("TintColor", [(0, "00FFFFFF", -1), (300, "FFFFFFFF", 0)])])
    node.state("Stop", main=[anim("TintColor", [(0, "FFFFFFFF", -1), (300, "00FFFFFF", 0)])])
    return node


def human_template(name):
    root = walker_states(ui.game_class(Node("BaseNode", name, visible=False, hit=False), "GPedestrianNode"))
    body = atlas_sprite(TEMPLATE_ROOT, "Body", "Map_" + name, pos=(-6, -14, 0))
    for k, d in enumerate(DIRECTIONS):
        # Walking: a small bob; the figure is seen from above, so it does not turn.
        body.state(d, main=[anim("Position", [(0, "-6;-14;0", -1), (200, "-6;-15;0", 0),
                                              (400, "-6;-14;0", 0)], loops=True)])
        lean = "%d;0;0" % ([1, 1, 0, -1, -1, -1, 0, 1][k])
        body.state(d + "Stand", main=[anim("Rotation", [(0, "0;0;0", -1), (300, lean, 0),
                                                        (600, "0;0;0", 0)])])
    root.add(body)
    return root


def car_template(name):
    root = walker_states(ui.game_class(Node("BaseNode", name, visible=False, hit=False), "GCarNode"))
    body = atlas_sprite(TEMPLATE_ROOT, "Body", "Map_%s_00" % name, pos=(-14, -14, 0))
    frames = [(f * 10, TEMPLATE_ROOT + "Map_%s_%02d" % (name, f), -1)
              for f in range(M.CAR_FRAMES)]
    body.state("Rotation", main=[keyframe("atlasTexture", "AtlasTexture", frames, False)])
    root.add(body)
    return root


def scooter_template(name):
    root = walker_states(ui.game_class(Node("BaseNode", name, visible=False, hit=False), "GScooterNode"))
    body = atlas_sprite(TEMPLATE_ROOT, "Body", "Map_Scooter1", pos=(-12, -7, 0))
    root.add(body)
    for i in range(3):
        root.state("Color%d" % (i + 1), start=[set_props(
            ("atlasTexture", "AtlasTexture", TEMPLATE_ROOT + "Map_Scooter%d" % (i + 1)))])
    for tilt in ("-2", "-1", "0", "1", "2"):
        root.state(tilt, main=[anim("Rotation", [(0, "0;0;0", -1), (200, "0;0;%d" % (3 * int(tilt)), 0)])])
    return root


def plane_template():
    root = ui.game_class(Node("BaseNode", "MapAirplane", visible=False, hit=False), "GPlaneNode")
    root.add(atlas_sprite(TEMPLATE_ROOT, "Body", "Map_Plane", pos=(-24, -20, 0)))
    for k in range(1, 9):
        root.state(str(k), main=[anim("Scale", [(0, "1;1;1", -1), (500, "%.2f;%.2f;1" % (1 + k * 0.02, 1 + k * 0.02), 0)])])
    return root


# Headings of the direction names, degrees counter-clockwise from the right with y up; a
# rotation turns clockwise on screen, so a heading is drawn as its negative.
HEADINGS = {d: 45 * k for k, d in enumerate(DIRECTIONS)}
GULL_TURN_MS = 300
GULL_FLAP = [(0, "Map_GullFlap"), (140, "Map_Gull"), (280, "Map_GullFlap"), (420, "Map_Gull"),
             (560, "Map_Gull")]


def gull_template():
    """A circling gull's "Body": one state per direction of flight and one with a flap. Gulls
    circle clockwise, so a new direction comes 45 degrees after the last one and the plain
    state turns from there; a flap keeps the heading, so it never jerks the bird back."""
    w, h = M.GULL_SIZE
    root = Node("BaseNode", M.GULL_TEMPLATE, hit=False)
    body = atlas_sprite(TEMPLATE_ROOT, "Body", "Map_Gull")
    body.prop("vector2d", "PivotPoint", xml.fmt_vec(w / 2.0, h / 2.0))
    for d in DIRECTIONS:
        heading = HEADINGS[d]
        body.state(d, main=[anim("Rotation", [(0, "0;0;%d" % -(heading + 45), -1),
                                              (GULL_TURN_MS, "0;0;%d" % -heading, 0)])])
        frames = [(t, TEMPLATE_ROOT + entry, -1) for t, entry in GULL_FLAP]
        # The picture first: a direction change carries the flap's time over to it.
        body.state(d + "_Flap", main=[keyframe("atlasTexture", "AtlasTexture", frames, False),
                                      anim("Rotation", [(0, "0;0;%d" % -heading, -1),
                                                        (GULL_FLAP[-1][0], "0;0;%d" % -heading, 0)])])
    root.add(body)
    return root


def templates():
    result = [level_button_template("MapButton", "Map_Button"),
              level_button_template("MapButtonCurrent", "Map_ButtonCurrent"),
              text_button_template(),
              scooter_template("MapScooter1"), scooter_template("MapScooter2"), plane_template()]
    result += [human_template(name) for name, _ in M.HUMANS]
    result += [car_template(name) for name, _ in M.CARS]
    result.append(gull_template())
    return result


def fade_state(node, name, start, end, visible_at_end=None):
    ends = [set_props(("bool", "Visible", "false"))] if visible_at_end is False else []
    starts = [set_props(("bool", "Visible", "true"))] if visible_at_end is True else []
    node.state(name, main=[anim("TintColor", [(0, start, -1), (250, end, 0)])], start=starts, end=ends)


def fmt_range(pair):
    return xml.fmt_vec(float(pair[0]), float(pair[1]))


def balloon(name, x, y, colour, life):
    w, h = M.BALLOON_SIZE
    node = ui.game_class(Node("BaseNode", name, pos=(x, y, 0), hit=False), "GBaloonNode")
    for prop in ("ScaleRange", "WidthRange", "XVelocityRange", "YVelocityRange", "YAccelRange",
                 "YAccelTimeRange"):
        node.prop("vector2d", prop, fmt_range(M.BALLOON_MOTION[prop]))
    node.prop("int", "DisappearTime", str(M.BALLOON_MOTION["DisappearTime"]))
    node.prop("int", "LifeTime", str(life))
    body = atlas_sprite(ROOT, "Body", "Map_Balloon%d" % (colour + 1))
    # The balloon's own middle on the node, so it sways and scales about itself.
    body.prop("vector2d", "PivotPoint", xml.fmt_vec(w / 2.0, w / 2.0))
    node.add(body)
    return node


def gull(name, x, y, ellipse1, ellipse2, velocity1, velocity2):
    node = ui.game_class(Node("BaseNode", name, pos=(x, y, M.GULL_DEPTH), hit=False),
                         "GCircularBirdNode")
    node.prop("string", "BirdTemplateID", M.GULL_TEMPLATE)
    node.prop("vector2d", "Ellipse1Size", fmt_range(ellipse1))
    node.prop("vector2d", "Ellipse2Size", fmt_range(ellipse2))
    node.prop("float", "AngularVelocity1", "%f" % velocity1)
    node.prop("float", "AngularVelocity2", "%f" % velocity2)
    return node


def sailboat(name):
    x, y = M.SAILBOAT["pos"]
    w, h = M.SAILBOAT_SIZE
    node = ui.game_class(Node("BaseNode", name, pos=(x, y, M.SAILBOAT_DEPTH), hit=False),
                         "GCircularMovableNode")
    node.prop("vector2d", "Ellipse1Size", fmt_range(M.SAILBOAT["ellipse1"]))
    node.prop("vector2d", "Ellipse2Size", fmt_range(M.SAILBOAT["ellipse2"]))
    node.prop("float", "AngularVelocity1", "%f" % M.SAILBOAT["velocity1"])
    node.prop("float", "AngularVelocity2", "%f" % M.SAILBOAT["velocity2"])
    # The mover sets its child's position: the picture stands in it, on the boat's waterline.
    boat = node.add(Node("BaseNode", "Boat", hit=False))
    boat.add(atlas_sprite(ROOT, "Picture", "Map_Sailboat", (-w / 2.0, -float(h), 0)))
    build = node.element

    def element():
        # The mover finds its child by name when the name is set: read after the child.
        el = build()
        el.add("Properties").add("string", [("Name", "MovableName"), ("Value", "Boat")], leaf=True)
        return el
    node.element = element
    return node


def wave(name, x, y, shape, period, life, velocity=0.0):
    w, h = M.WAVE_SIZES[shape]
    node = ui.game_class(Node("BaseNode", name, pos=(x, y, 0), hit=False), "GWaveNode")
    if velocity:
        node.prop("vector3d", "Velocity", xml.fmt_vec(velocity, 0.0, 0.0))
    node.prop("int", "LifeTime", str(life))
    crest = atlas_sprite(ROOT, "Wave", "Map_Wave%d" % (shape + 1))
    crest.prop("vector2d", "PivotPoint", xml.fmt_vec(w / 2.0, h / 2.0))
    half = period // 2
    # The crest rolls shorewards, stretching, and slides back.
    crest.state("Normal", main=[
        anim("Position", [(0, "0;0;0", -1), (half, "3;-2;0", 0), (period, "0;0;0", 0)], loops=True),
        anim("Scale", [(0, "0.8;1;1", -1), (half, "1.15;1;1", 0), (period, "0.8;1;1", 0)], loops=True)])
    node.add(crest)
    return node


def jumping_row(name, spec, member):
    x, y = spec["pos"]
    row = ui.game_class(Node("BaseNode", name, pos=(x, y, M.ROW_DEPTH), hit=False), "GJumpingRowNode")
    for prop in ("VelocityYRange", "AccelYRange", "JumpTimeRange", "ActionTimeRange"):
        row.prop("vector2d", prop, fmt_range(spec[prop]))
    for i in range(spec["count"]):
        one = row.add(Node("BaseNode", "%s%d" % (name, i + 1), pos=(i * spec["step"], 0, 0), hit=False))
        one.add(member(i))
    return row


def dancer(i):
    """A member of the beach class: the row sets "Action" on it, which its body plays: a cheer."""
    w, h = M.DANCER_SIZE
    colour = i % len(M.DANCER_COLOURS) + 1
    body = atlas_sprite(ROOT, "Body", "Map_Dancer%d" % colour)
    body.prop("vector2d", "PivotPoint", xml.fmt_vec(w / 2.0, float(h)))
    down, up = ROOT + "Map_Dancer%d" % colour, ROOT + "Map_Dancer%dUp" % colour
    frames = [(0, up, -1), (250, down, -1), (500, up, -1), (750, down, -1), (1000, up, -1),
              (1250, down, -1)]
    body.state("Action", main=[keyframe("atlasTexture", "AtlasTexture", frames, False)])
    return body


def dolphin(i):
    w, h = M.DOLPHIN_SIZE
    body = atlas_sprite(ROOT, "Body", "Map_Dolphin")
    body.prop("vector2d", "PivotPoint", xml.fmt_vec(w / 2.0, float(h)))
    # A roll of joy: a tilt one way, then the other.
    body.state("Action", main=[anim("Rotation", [(0, "0;0;0", -1), (200, "0;0;-16", 0),
                                                 (450, "0;0;12", 0), (650, "0;0;0", 0)])])
    return body


def decorations(bg):
    """Balloons, gulls, waves and the jumping rows, in the map's "Bg"."""
    birds = next(c for c in bg.children if c.props[0][2] == "Birds")
    for k, spec in enumerate(M.GULLS):
        birds.add(gull("Gull%d" % (k + 1), *spec))
    waves = bg.add(Node("BaseNode", "Waves", pos=(0, 0, M.WAVE_DEPTH), hit=False))
    for k, (x, y, shape, period) in enumerate(M.WAVE_SWELLS):
        waves.add(wave("Swell%d" % (k + 1), x, y, shape, period, M.WAVE_SWELL_LIFE))
    for k, (x, y, shape, velocity, life) in enumerate(M.WAVE_DRIFTS):
        waves.add(wave("Crest%d" % (k + 1), x, y, shape, 3000, life, velocity))
    bg.add(sailboat("Sailboat"))
    rows = bg.add(Node("BaseNode", "Rows", hit=False))
    rows.add(jumping_row("BeachClass", M.BEACH_CLASS, dancer))
    rows.add(jumping_row("Dolphins", M.DOLPHINS, dolphin))
    balloons = bg.add(Node("BaseNode", "Balloons", pos=(0, 0, M.BALLOON_DEPTH), hit=False))
    for k, (x, y, colour, life) in enumerate(M.BALLOONS_WEST + M.BALLOONS_EAST):
        balloons.add(balloon("Balloon%d" % (k + 1), x, y, colour, life))


def map_scene():
    w, h = M.MAP_SIZE
    root = ui.game_class(Node("SceneNode", "Map", bounds=(w, h, 0)), "GMapScene")
    scene = root.add(Node("ControlNode", "Scene", bounds=(w, h, 0)))
    # The whole backdrop draws as one item at its own depth, under the buttons, the hint and the
    # star, sorting what it holds by depth: walkers by their y among the waves, gulls and balloons.
    bg = scene.add(Node("BaseNode", "Bg", bounds=(w, h, 0), hit=False))
    bg.prop("bool", "ChildrenClipped", "true")
    back = bg.add(Node("SpriteNode", "Picture", pos=(0, 0, 0), bounds=(w, h, 0), hit=False))
    back.prop("atlasTexture", "AtlasTexture", ROOT + BACKGROUND)
    for layer in ("Sea", "Human", "Cars", "Birds"):
        bg.add(Node("BaseNode", layer, hit=False))
    decorations(bg)
    # Groups of buttons are controls: a plain node passes no pointer events to its children.
    buttons = scene.add(Node("ControlNode", "LevelButtons", pos=(0, 0, 10)))
    half = M.LEVEL_BUTTON_SIZE / 2
    for slot in range(M.LEVEL_SLOTS):
        cx = M.LEVEL_BUTTON_CENTRE[0] + M.LEVEL_BUTTON_STEP * slot
        b = ui.game_class(Node("ButtonNode", "Level%d" % (slot + 1), pos=(cx - half, M.LEVEL_BUTTON_CENTRE[1] - half, 0),
                               bounds=(M.LEVEL_BUTTON_SIZE, M.LEVEL_BUTTON_SIZE, 0)), "GMapLocationButton")
        b.prop("int", "AssociatedLevelIndex", str(slot))
        b.prop("string", "TemplateName", "MapButton")
        buttons.add(b)
    buttons.state("FirstTimeAnim", main=[anim("Position", [(0, "0;60;10", -1), (400, "0;0;10", 2)])])
    buttons.state("ChangeActBefore", main=[anim("TintColor", [(0, "FFFFFFFF", -1), (200, "00FFFFFF", 0)])],
                  next_state="ChangeActAfter")
    buttons.state("ChangeActAfter", main=[anim("TintColor", [(0, "00FFFFFF", -1), (200, "FFFFFFFF", 0)])])
    acts = scene.add(Node("ControlNode", "ActButtons", pos=(M.ACT_BUTTONS_POS[0], M.ACT_BUTTONS_POS[1], 10)))
    aw, ah = M.ACT_BUTTON_SIZE
    for i, (key, _, _, _, _, _, _) in enumerate(M.DISTRICTS):
        act = Node("ButtonNode", "Act%d" % (i + 1), pos=(i * M.ACT_BUTTON_STEP, 0, 0), bounds=(aw, ah, 0))
        act.prop("stringw", "Text", "%" + key + "%")
        face = ui.hittable(atlas_sprite(ROOT, "Face", "Map_ActButton"))
        face.state("Select", main=[anim("TintColor", [(0, "FFFFFFFF", -1), (150, "FFF2C14E", 0)])])
        face.state("Deselect", main=[anim("TintColor", [(0, "FFF2C14E", -1), (150, "FFFFFFFF", 0)])])
        face.state("HLOn", main=[anim("Scale", [(0, "1;1;1", -1), (120, "1.05;1.05;1", 0)])])
        face.state("HLOff", main=[anim("Scale", [(0, "1.05;1.05;1", -1), (120, "1;1;1", 0)])])
        act.add(face)
        # A button draws its text only into a template's "Text": the label holds it itself. Dark
        # body text on the light face, narrow enough for the longest district name.
        act.add(text_node(ROOT, "Text", BODY18, (0, 10, 1), (aw, 22, 0), value="%" + key + "%",
                          tint="FF1E2233"))
        acts.add(act)
    hw, hh = M.HINT_SIZE
    # Above the map and its walkers, which the panel would otherwise lie under, and the buttons.
    hint = scene.add(Node("BaseNode", "Hint", pos=(0, 0, 15), visible=False, hit=False))
    panel = hint.add(atlas_sprite(ROOT, "Panel", "Map_HintPanel", pos=(-hw / 2 + half, -hh - 8, 0)))
    del panel
    top = -hh - 8
    hint.add(text_node(ROOT, "ActText", UI20, (-hw / 2 + half, top + 10, 1), (hw, 24, 0), tint="FF1E2233"))
    hint.add(text_node(ROOT, "LevelText", UI20, (-hw / 2 + half, top + 34, 1), (hw, 24, 0), tint="FF1E2233"))
    # The three goals in body text: the outlined font's taller lines ran out of the panel.
    goals_h = hh - 64 - 12
    hint.add(text_node(ROOT, "MoneyLabelText", BODY18, (-hw / 2 + half + 12, top + 64, 1), (100, goals_h, 0),
                       align=0, tint="FF1E2233"))
    hint.add(text_node(ROOT, "MoneyText", BODY18, (half, top + 64, 1), (hw / 2 - 12, goals_h, 0),
                       align=ui.TEXT_ALIGN_RIGHT, tint="FF1E2233"))
    fade_state(hint, "OnAppear", "00FFFFFF", "FFFFFFFF", visible_at_end=True)
    fade_state(hint, "OnDisappear", "FFFFFFFF", "00FFFFFF", visible_at_end=False)
    scene.add(Node("BaseNode", "Effects", pos=(0, 0, 20), hit=False))
    for name, key, (x, y, bw, bh) in (("PlayButton", "Map_Play", M.PLAY_BUTTON),
                                      ("BackButton", "Map_Back", M.BACK_BUTTON)):
        b = Node("ButtonNode", name, pos=(x, y, 10), bounds=(bw, bh, 0))
        b.prop("string", "TemplateName", "MapTextButton")
        b.prop("stringw", "Text", "%" + key + "%")
        scene.add(b)
    for name in ("NavTo", "NavBackTo"):
        scene.state(name, main=[anim("TintColor", [(0, "00FFFFFF", -1), (300, "FFFFFFFF", 0)])])
    for name in ("NavFrom", "NavBackFrom"):
        scene.state(name, main=[anim("TintColor", [(0, "FFFFFFFF", -1), (300, "00FFFFFF", 0)])])
    return root


def tutorial():
    root = Element("Tutorial")
    # Shown once the first level is won: it points at the next one. The window stays clear of
    # the level row and of Play, and the step lets through every click a player may mean here
    # (the next level, the one just won, Play and the way back to the menu).
    next_level = M.LEVEL_BUTTON_CENTRE[0] + M.LEVEL_BUTTON_STEP
    hints = [("Map_Tutorial1", M.TUTORIAL_WINDOW, [("Timed", [("Time", "4000")])], []),
             ("Map_Tutorial2", M.TUTORIAL_WINDOW,
              [("ControlPress", [("Names", "Level2;Level1;PlayButton;BackButton")])],
              [((next_level, M.LEVEL_BUTTON_CENTRE[1] - 60), 0.0)])]
    for key, pos, actions, arrows in hints:
        hint = root.add("Hint")
        hint.value("Position", xml.fmt_vec(pos[0], pos[1], 0))
        # The heroine stands in the window's left part, as in the club: without her, that part
        # of the window is an empty frame.
        hint.value("VelnaPosition", xml.fmt_vec(pos[0] + PF.VELNA_OFFSET[0], pos[1] + PF.VELNA_OFFSET[1],
                                                PF.VELNA_DEPTH))
        hint.value("Text", "%" + key + "%")
        acts = hint.add("Actions")
        for kind, attrs in actions:
            acts.add("Action", [("Type", kind)] + attrs, leaf=True)
        if arrows:
            arr = hint.add("Arrows")
            for (x, y), rot in arrows:
                arr.add("Arrow", [("Position", xml.fmt_vec(x, y, M.TUTORIAL_ARROW_DEPTH)),
                                  ("Rotation", "%f" % rot)], leaf=True)
    return root


TEMPLATE_FILES = [("scenes/templates/%s.zscn" % t.props[0][2], t) for t in templates()]
# The UI collection lists the same templates.
assert [t.props[0][2] for t in templates()] == M.TEMPLATES


def main():
    out.init(sys.argv[1])
    out.write(BACKGROUND, image.png_bytes(draw_map()))
    for path, colour in M.STARS:
        out.write(path, image.png_bytes(draw_star(colour)))
    sheet, rects = image.pack(atlas_entries(), 512)
    root = xml.Element("AtlasTextureCollection")
    root.add("a", {"f": "Map.png"}, leaf=True)
    for name, left, top, right, bottom, before, after in rects:
        root.add("t", [("n", name), ("i", "0"), ("r", "%d;%d;%d;%d" % (left, top, right, bottom)),
                       ("b", "%d;%d" % before), ("a", "%d;%d" % after)], leaf=True)
    out.write("atlases/Map.png", image.png_bytes(sheet))
    out.write("atlases/Map.xml", xml.document(root))

    cars = car_paths()
    humans = human_paths()
    for name, points in cars:
        check_inside(name, points, 0)
    for name, points, _ in humans:
        check_inside(name, points, 0)
    check_inside("ScooterPath", M.SCOOTER_PATH, M.OFF_EDGE)
    check_inside("PlanePath", M.PLANE_PATH, M.OFF_EDGE)
    out.write("scenes/MapCarPaths.xml", path_file([(n, p, 0, 1.0) for n, p in cars]))
    out.write("scenes/MapHumanPaths.xml", path_file([(n, p, s, 1.0) for n, p, s in humans]))
    out.write("scenes/MapScooterPaths.xml", path_file([("Bay", M.SCOOTER_PATH, 0, 1.0)]))
    out.write("scenes/MapPlanePaths.xml", path_file([("Sky", M.PLANE_PATH, 0, M.PLANE_SCALE)]))

    out.write("scenes/MapScene.zscn", xml.document(map_scene().element()))
    for path, template in TEMPLATE_FILES:
        out.write(path, xml.document(template.element()))
    out.write("levels/tutorials/MapLevel1.xml", xml.document(tutorial()))
    out.finish(sys.argv[2])


if __name__ == "__main__":
    main()
