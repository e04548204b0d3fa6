"""Scene parts of the places that come with a worker (tables/places_staff.py): their nodes in
the club's "Level.zscn", the worker's waiting place, and their templates in the club's
collection."""

from generators import scenes as S
from tables import places_staff as PS
from tables import templates as T


def level_places(setting):
    """The club's pair of places under "LocationsNode": hidden and without a template, like
    the pads the club is sold, until the day's upgrades give them."""
    club = PS.club_of(setting)
    if not club:
        return []
    nodes = []
    for name, (x, y) in zip(club["places"], PS.PLACE_POSITIONS):
        node = S.Node("GLocationNode", name, pos=(x, y, S.depth(x, y)), bounds=(100, 90, 0),
                      visible=False)
        node.state("HideBought", main=[S.anim("Scale", S.HIDE_BOUGHT)])
        nodes.append(node)
    return nodes


def staff_place(setting):
    """The worker's waiting place under "AppearLocations", named after its line."""
    club = PS.club_of(setting)
    if not club:
        return []
    x, y = PS.STAFF_PLACE
    return [S.Node("GLocationNode", club["line"], pos=(x, y, S.depth(x, y)), bounds=(40, 40, 0))]


def worker_template(club):
    w, h = PS.FIGURE_SIZE
    states = T.hero_states() + [
        # the worker's idle variant: a stretch
        ("Stand1", "Rotation", [(0, "0;0;0", -1), (300, "0;0;-5", 0), (300, "0;0;5", 0), (300, "0;0;0", 0)],
         False)]
    worker = S.Node("GStaffNode", club["staff"], bounds=(w, h, 0))
    worker.add(S.sprite("Shadow", "Ch_Shadow", (-32, -11), hit=False))
    worker.add(S.figure_part("Figure", PS.figure_entry(club), (w, h), hit=False,
                             states=states))
    # No hands: a worker carries nothing.
    worker.add(S.Node("BaseNode", "CarriedIcons", hit=False))
    prog = worker.add(S.Node("BaseNode", "ProgressIcon", pos=(0, -150, 0), visible=False, hit=False))
    prog.add(S.sprite("Icon", "Ch_Heart_Full", (-24, -24), hit=False))
    prog.add(S.progress("ActionProgress1", (-32, 26)))
    worker.add(S.Node("SoundNode", "Sound", hit=False))
    worker.prop("string", "DefaultState", "Stand")
    return worker


def templates(setting):
    """The club's place, and every worker: the staff configurations are the game's, so any
    club could hire any of them."""
    workers = [worker_template(c) for _, c in sorted(PS.CLUBS.items())]
    club = PS.club_of(setting)
    if not club:
        return workers
    w, h = PS.PLACE_SIZES[club["type"]]
    place = S.location_template(club["type"], PS.place_entry(setting, club["type"]), None, (w, h, 0),
                                (-w // 2, -h))
    return [place] + workers
