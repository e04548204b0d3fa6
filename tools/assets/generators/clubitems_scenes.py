"""Scene parts of the club-wide items: their places in a club's "Level.zscn", their templates
(the boombox with its circling hearts, the queue box with its notes) and the sparks of a
closing day under the club's "Bg"."""

from lib import xml
from tables import clubitems as C


def _scenes():
    # Imported when used: generators/scenes.py builds its files with these parts.
    from generators import scenes
    return scenes


# A spent item greys until it has recharged.
SPENT = [(0, "FFFFFFFF", -1), (300, "FF8C8C96", 0)]
READY = [(0, "FF8C8C96", -1), (300, "FFFFFFFF", 0)]


def _spent_look(S, base):
    base.state("Recharging", main=[S.anim("TintColor", SPENT)])
    base.state("RechargeEnded", main=[S.anim("TintColor", READY)])


def boombox_hearts(S):
    """The hearts over the boombox: the level sends the one nearest to the client it picks. They
    go while it recharges and come back, a fresh set, once it is ready."""
    hearts = S.Node("GBoomboxHeartsEffectNode", "Hearts", pos=C.HEARTS_AT, hit=False)
    hearts.prop("string", "ObjTemplateID", "BoomboxHeart")
    hearts.prop("vector2d", "EllipseSize", xml.fmt_vec(*C.HEARTS_ELLIPSE))
    hearts.prop("vector2d", "AngularVelocityRange", xml.fmt_vec(*C.HEARTS_SPEED))
    hearts.prop("vector2d", "ObjectsCountRange", xml.fmt_vec(float(C.HEARTS_COUNT), float(C.HEARTS_COUNT)))
    for state in ("WantRecharge", "Recharging"):
        hearts.state(state, start=[S.set_props(("bool", "Visible", "false"))])
    hearts.state("RechargeEnded", start=[S.set_props(("bool", "Visible", "true"))])
    return hearts


def boombox_heart(S):
    heart = S.Node("BaseNode", "BoomboxHeart", bounds=(22, 20, 0), hit=False)
    heart.add(S.sprite("Heart", "Ch_Heart_Full", (-11, -10), hit=False))
    heart.state("Delivering", main=[S.anim("Scale", [(0, "1;1;1", -1), (150, "1.5;1.5;1", 0),
                                                     (150, "1.2;1.2;1", 0)], True)])
    return heart


def queue_box_notes(S):
    """The notes the queue box sends up while its tune plays; each hides itself when it has
    faded and starts afresh at the next tune."""
    notes = []
    w, h = C.NOTE_SIZE
    for i, (x, y) in enumerate(C.NOTES):
        note = S.Node("GQueueBoxEffectNode", "Note%d" % (i + 1), pos=(x - w / 2.0, y - h / 2.0, 200),
                      visible=False, hit=False)
        for key, value in (("VelocityXRange", (-24.0, 24.0)), ("VelocityYRange", (-75.0, -45.0)),
                           ("AccelYRange", (-25.0, 0.0)), ("EllipseSizeXRange", (4.0, 10.0)),
                           ("EllipseSizeYRange", (0.0, 3.0)), ("EllipseXVelRange", (2.0, 6.0)),
                           ("AngularVelocityRange", (200.0, 320.0))):
            note.prop("vector2d", key, xml.fmt_vec(*value))
        note.prop("int", "DisappearTime", "700")
        note.prop("int", "LifeTime", str(1500 + 100 * i))
        note.add(S.Node("SpriteNode", "Note", pos=(0, 0), hit=False))
        note.state("Action", start=[S.set_props(("bool", "Visible", "true"))])
        notes.append(note)
    return notes


def item_template(S, setting, type_name):
    entry, (w, h), base_pos = C.TEMPLATES[type_name]
    loc = S.location_template(type_name, "S%d_%s" % (setting, entry), None, (w, h, 0), base_pos)
    base = next(child for child in loc.children if child.props and child.props[0][2] == "Base")
    _spent_look(S, base)
    if type_name.startswith("Boombox"):
        loc.add(boombox_hearts(S))
    else:
        for note in queue_box_notes(S):
            loc.add(note)
    return loc


def templates(setting):
    """The item templates of the setting's club, and the heart its boombox sends."""
    S = _scenes()
    names = [name for name, _ in C.places(setting)]
    result = [item_template(S, setting, t) for t in sorted(C.TEMPLATES)
              if any(t.startswith(name) for name in names)]
    if "Boombox" in names:
        result.append(boombox_heart(S))
    return result


def add_places(locations, setting):
    """The item places of the setting's club: unbought, hidden and without a template, like the
    pads the shop sells."""
    S = _scenes()
    for name, (x, y) in C.places(setting):
        w, h = C.TEMPLATES[name + "1"][1]
        loc = locations.add(S.Node("GLocationNode", name, pos=(x, y, S.depth(x, y)), bounds=(w, h, 0),
                                   visible=False))
        loc.state("HideBought", main=[S.anim("Scale", S.HIDE_BOUGHT)])


def add_sparks(bg):
    """Sparks that burst over the club once the day is closed; each flies off and leaves."""
    S = _scenes()
    x, y = C.SPARKS_AT
    sparks = bg.add(S.Node("BaseNode", "SpeedUp", pos=(x, y, C.SPARKS_DEPTH), visible=False, hit=False))
    w, h = C.SPARK_SIZE
    for i in range(C.SPARK_COUNT):
        spark = sparks.add(S.Node("GSpeedUpNode", "Spark%d" % (i + 1), hit=False))
        spark.prop("vector2d", "VelocityRange", xml.fmt_vec(160.0, 320.0))
        spark.prop("vector2d", "StartAngleRange", xml.fmt_vec(20.0, 120.0))
        spark.prop("vector2d", "TargetAngleRange", xml.fmt_vec(-80.0, 80.0))
        spark.prop("int", "AppearTime", "250")
        spark.prop("int", "MovingTime", "900")
        spark.prop("int", "DisappearTime", "700")
        spark.add(S.sprite("Streak", "Loc_SpeedSpark", (-w / 2.0, -h / 2.0), hit=False))
    sparks.state("Closed", start=[S.set_props(("bool", "Visible", "true"))])
    return sparks
