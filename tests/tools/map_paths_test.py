#!/usr/bin/python3
"""The built map keeps its traffic where it is drawn: every car path point, sampled every 8
units along the straight legs and along the curve a car really drives, lies on a road pixel
of the map picture; every pedestrian point, at both ends of its sideways spread, on a pavement
pixel; the scooters on water; the airplane's path crosses the visible map. Every "Path" has an
end tag. Usage: map_paths_test.py <assets folder>."""

import math
import os
import re
import sys
import unittest
import xml.etree.ElementTree as ET

from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools", "assets"))
from tables import map as M  # noqa: E402

ASSETS = None
STEP = 8.0
TOLERANCE = 12


def read_paths(name):
    with open(os.path.join(ASSETS, "scenes", name), "rb") as f:
        data = f.read()
    root = ET.fromstring(data.decode("utf-8-sig").split("?>", 1)[1])
    paths = []
    for path in root.iter("Path"):
        points = []
        for p in path.findall("p"):
            x, y = (float(v) for v in p.get("p").split(";"))
            points.append((x, y, float(p.get("d1", "0")), float(p.get("d2", "0"))))
        paths.append((path.get("ID"), points))
    return data, paths


def polyline_samples(points):
    """(x, y, direction) every STEP units along the legs, the last point included."""
    out = []
    for a, b in zip(points, points[1:]):
        dx, dy = b[0] - a[0], b[1] - a[1]
        length = math.hypot(dx, dy)
        n = max(1, int(length // STEP))
        for k in range(n):
            t = k * STEP / length if length else 0.0
            out.append((a[0] + dx * t, a[1] + dy * t, (dx, dy), a, b, t))
    a, b = points[-2], points[-1]
    out.append((b[0], b[1], (b[0] - a[0], b[1] - a[1]), a, b, 1.0))
    return out


def hermite(a, b, ta, tb, t):
    h1, h2 = 2 * t ** 3 - 3 * t ** 2 + 1, 3 * t ** 2 - 2 * t ** 3
    h3, h4 = t ** 3 - 2 * t ** 2 + t, t ** 3 - t ** 2
    return (a[0] * h1 + b[0] * h2 + ta[0] * h3 + tb[0] * h4,
            a[1] * h1 + b[1] * h2 + ta[1] * h3 + tb[1] * h4)


def car_curve_samples(points):
    """Points of the curve a car drives: Catmull-Rom tangents, segments measured in 33 steps,
    tangents re-scaled to the measured lengths, then STEP units apart along each segment."""
    p = [(x, y) for x, y, _, _ in points]
    n = len(p)

    def sub(u, v):
        return (u[0] - v[0], u[1] - v[1])

    tin, tout = [None] * n, [None] * n
    for i in range(n):
        if i == 0:
            tout[0] = sub(p[1], p[0])
            tin[0] = (-tout[0][0], -tout[0][1])
        elif i == n - 1:
            tin[i] = tout[i] = sub(p[i], p[i - 1])
        else:
            d = sub(p[i + 1], p[i - 1])
            tin[i] = tout[i] = (d[0] * 0.5, d[1] * 0.5)
    lengths = []
    for i in range(n - 1):
        prev, total, t = p[i], 0.0, 0.03
        while t <= 1.0001:
            q = hermite(p[i], p[i + 1], tout[i], tin[i + 1], t)
            total += math.hypot(q[0] - prev[0], q[1] - prev[1])
            prev, t = q, t + 0.03
        lengths.append(total if total > 0.001 else 1.0)

    def scaled(v, length):
        m = math.hypot(*v)
        return (v[0] / m * length, v[1] / m * length) if m else (0.0, 0.0)

    out = []
    for i in range(n - 1):
        ta, tb = scaled(tout[i], lengths[i]), scaled(tin[i + 1], lengths[i])
        steps = max(1, int(lengths[i] // STEP))
        for k in range(steps + 1):
            out.append(hermite(p[i], p[i + 1], ta, tb, k / steps))
    return out


class MapPicture:
    def __init__(self):
        self.image = Image.open(os.path.join(ASSETS, "scenes/images/Map/MapBackground.png")).convert("RGB")
        self.pixels = self.image.load()

    def colour_at(self, x, y):
        w, h = self.image.size
        return self.pixels[min(max(int(x), 0), w - 1), min(max(int(y), 0), h - 1)]

    def is_class(self, x, y, classes):
        """The colour of one of the classes, or a blend of two of them where they meet (a
        crossing's edge on the asphalt is still road)."""
        got = self.colour_at(x, y)
        wanted = []
        for name in classes:
            v = int(M.COLOURS[name], 16)
            wanted.append(((v >> 16) & 255, (v >> 8) & 255, v & 255))
        for a in wanted:
            for b in wanted:
                ab = [bb - aa for aa, bb in zip(a, b)]
                span = sum(c * c for c in ab)
                t = 0.0 if span == 0 else sum((g - aa) * c for g, aa, c in zip(got, a, ab)) / span
                t = min(max(t, 0.0), 1.0)
                if all(abs(g - (aa + c * t)) <= TOLERANCE for g, aa, c in zip(got, a, ab)):
                    return True
        return False


def off_class(picture, samples, classes):
    return [(round(x, 1), round(y, 1), picture.colour_at(x, y)) for x, y in samples
            if not picture.is_class(x, y, classes)]


def walk_samples(points):
    """Both ends of the sideways spread at every sample, to the right and left of travel."""
    out = []
    for x, y, (dx, dy), a, b, t in polyline_samples(points):
        m = math.hypot(dx, dy) or 1.0
        nx, ny = -dy / m, dx / m
        d1 = a[2] + (b[2] - a[2]) * t
        d2 = a[3] + (b[3] - a[3]) * t
        out += [(x - nx * d1, y - ny * d1), (x + nx * d2, y + ny * d2)]
    return out


class MapPathsTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.picture = MapPicture()

    def test_every_path_has_an_end_tag_and_two_points(self):
        for name in ("MapCarPaths.xml", "MapHumanPaths.xml", "MapScooterPaths.xml", "MapPlanePaths.xml"):
            data, paths = read_paths(name)
            text = data.decode("utf-8-sig")
            self.assertIsNone(re.search(r"<Path\b[^>]*/>", text), name)
            self.assertEqual(text.count("<Path "), text.count("</Path>"), name)
            self.assertTrue(paths, name)
            for pid, points in paths:
                self.assertGreaterEqual(len(points), 2, pid)

    def test_cars_keep_to_the_roads(self):
        _, paths = read_paths("MapCarPaths.xml")
        self.assertGreaterEqual(len(paths), 2 * len(M.ROADS))
        for pid, points in paths:
            legs = [(x, y) for x, y, *_ in polyline_samples(points)]
            self.assertEqual(off_class(self.picture, legs, M.ROAD_CLASSES), [], pid)
            self.assertEqual(off_class(self.picture, car_curve_samples(points), M.ROAD_CLASSES), [], pid)

    def test_pedestrians_keep_to_the_pavements(self):
        _, paths = read_paths("MapHumanPaths.xml")
        self.assertGreater(len(paths), 0)
        for pid, points in paths:
            self.assertTrue(any(d1 > 0 for _, _, d1, _ in points), pid)
            self.assertEqual(off_class(self.picture, walk_samples(points), M.WALK_CLASSES), [], pid)

    def test_a_path_moved_off_its_road_is_caught(self):
        # The check itself must see a fault: the same car path 30 units north leaves the road.
        _, paths = read_paths("MapCarPaths.xml")
        pid, points = paths[0]
        moved = [(x, y - 30) for x, y, _, _ in points]
        self.assertNotEqual(off_class(self.picture, moved, M.ROAD_CLASSES), [], pid)
        _, walks = read_paths("MapHumanPaths.xml")
        wid, wpoints = walks[0]
        onto_road = [(x, y + 20, d1, d2) for x, y, d1, d2 in wpoints]
        self.assertNotEqual(off_class(self.picture, walk_samples(onto_road), M.WALK_CLASSES), [], wid)

    def test_scooters_stay_on_the_water(self):
        _, paths = read_paths("MapScooterPaths.xml")
        w, h = M.MAP_SIZE
        for pid, points in paths:
            inside = [(x, y) for x, y, *_ in polyline_samples(points) if 0 <= x < w and 0 <= y < h]
            self.assertTrue(inside, pid)
            self.assertEqual(off_class(self.picture, inside, M.WATER_CLASSES), [], pid)

    def test_the_plane_crosses_the_visible_map(self):
        _, paths = read_paths("MapPlanePaths.xml")
        w, h = M.MAP_SIZE
        points = paths[0][1]
        self.assertGreaterEqual(len(points), 9)  # numbered states 1 to 8 all play
        first, last = points[0], points[-1]
        self.assertTrue(first[0] < 0 and last[0] > w, (first, last))
        samples = [(x, y) for x, y, *_ in polyline_samples(points)]
        crossing = [x for x, y in samples if 0 <= x < w and 0 <= y < h]
        self.assertGreaterEqual(max(crossing) - min(crossing), w - STEP)
        for x, y in samples:
            self.assertTrue(-M.OFF_EDGE <= x <= w + M.OFF_EDGE and -M.OFF_EDGE <= y <= h + M.OFF_EDGE)


if __name__ == "__main__":
    ASSETS = sys.argv.pop(1)
    unittest.main()
