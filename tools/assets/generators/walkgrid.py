"""The walk grids "levels/setting<n>/wgrid.bin": cell size, size, no reserved values and the
footprint of every location template, little-endian, areas in name order."""

import struct
import sys

from lib import out
from tables import machines, places_staff, upgrades, walkgrid
from tables.club import LOCATIONS, SETTINGS


def grid(setting):
    areas = walkgrid.AREAS_OF[setting]
    data = struct.pack("<iiiI", walkgrid.CELL_SIZE, walkgrid.WIDTH, walkgrid.HEIGHT, 0)
    # A bought model stamps its own footprint: every location Type the shop sells needs one.
    sold = {t for t, _, kind in upgrades.shop_types(setting) if kind == "location"}
    club = places_staff.club_of(setting)
    if club:
        sold.add(club["type"])
    # A machine the club gives on its day is no shop offer, but it stands in the club all the same.
    if setting in machines.STEPS:
        sold.add(machines.STEPS[setting][1])
    sold.update(machines.GIVEN.get(setting, []))
    templates = sorted({template for _, template, _ in LOCATIONS} | sold)
    missing = [t for t in templates if t not in areas]
    if missing:
        out.fail("walk grid of setting %d: no footprint for %s" % (setting, ", ".join(missing)))
    data += struct.pack("<I", len(templates))
    for name in templates:
        entries = areas[name]
        data += struct.pack("<B", len(name)) + name.encode("ascii") + struct.pack("<I", len(entries))
        for dx, dy, weight in entries:
            data += struct.pack("<I", ((dx & 255) << 16) | ((dy & 255) << 8) | (weight & 255))
    return data


def main():
    out.init(sys.argv[1])
    for setting in SETTINGS:
        out.write("levels/setting%d/wgrid.bin" % setting, grid(setting))
    out.finish(sys.argv[2])


if __name__ == "__main__":
    main()
