"""The walk grids of the settings: cell size, size in cells and the footprint of each location
template, as (dx, dy, weight) cells around the location's own cell."""

from tables import machines

CELL_SIZE = 20
WIDTH = 52
HEIGHT = 39


def block(x0, x1, y0, y1, weight):
    return [(dx, dy, weight) for dy in range(y0, y1 + 1) for dx in range(x0, x1 + 1)]


AREAS = {
    # the pad's ellipse: its rectangle without the corners, heavy so walkers go round it
    "DancePad1": [c for c in block(-3, 3, -2, 1, 255) if abs(c[0]) < 3 or c[1] in (-1, 0)],
    "WaterBar1": block(-3, 2, -4, 0, 255),
    "WaterBar2": block(-3, 2, -4, 0, 255),
    "WaterBar3": block(-3, 2, -4, 0, 255),
    "TowelShelf1": block(-3, 2, -5, 0, 255),
    "TowelShelf2": block(-3, 2, -5, 0, 255),
    "TowelShelf3": block(-3, 2, -5, 0, 255),
    "RecycleBin1": block(-2, 1, -3, 0, 255),
}

AREAS.update(machines.AREAS)

# Every club stands on the same floor plan and draws its places at the studio's sizes, so each
# setting's templates take the studio's footprints.
from tables import clubitems  # noqa: E402

AREAS.update(clubitems.AREAS)
AREAS_OF = {setting: AREAS for setting in (1, 2, 3, 4)}

# The places that come with a worker.
from tables import places_staff  # noqa: E402

AREAS.update(places_staff.AREAS)
