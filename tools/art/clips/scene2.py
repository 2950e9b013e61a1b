"""Scene 2, "Warm drink": Mum gives Pip a cup of milk, cocoa or tea, then reads him a book about
a kite, a bee or a red bus, which comes out of the book."""

import pip
from skeleton import at, screen

PIP_AT = screen(160, 228)
DRINKS = {"milk": "mug milk", "cocoa": "mug cocoa", "tea": "cup tea"}


def mum(sk):
    sk.bone("mum", "root", *screen(52, 200))
    sk.slot("mum_body", "mum", "back", {"mum body": at(0, -12)}, "mum body")
    sk.bone("mum_head", "mum", 0, 40)
    sk.slot("mum_hair", "mum_head", "back", {"mum hair bun": at(0, 38)}, "mum hair bun")
    sk.slot("mum_head", "mum_head", "back", {"mum head": at(0, 20)}, "mum head")
    sk.bone("mum_arm", "mum", 24, 6)
    sk.slot("mum_arm", "mum_arm", "front", {"mum arm": at(28, 0)}, "mum arm")
    sk.slot("mum_hand", "mum_arm", "front", {"mum hand": at(60, 2)}, "mum hand")


def mum_nods(anim, start, end, step=1.2):
    """Mum's head rocks gently; it is level at both ends, so the move loops."""
    keys, t, up = [(start, 0)], start + step / 2, False
    while t < end - step / 2 + 1e-6:
        keys.append((t, 4 if up else -3))
        t, up = t + step, not up
    anim.rotate("mum_head", keys + [(end, 0)])


def drink(sk, word):
    """The drink rides on Mum's hand first; the bone is moved over to Pip."""
    sk.bone("drink", "mum_arm", 62, 14)
    sk.slot("saucer", "drink", "front", {"saucer": at(0, -10)}, "saucer" if word == "tea" else None)
    sk.slot("drink", "drink", "front", {DRINKS[word]: at()}, DRINKS[word])
    sk.bone("steam", "drink", 0, 22)
    sk.slot("steam", "steam", "front", {"steam 1": at(), "steam 2": at()}, "steam 1")
    sk.slot("puff", "steam", "front", {"puff": at(0, 10)})


def book(sk):
    sk.bone("book", "root", *screen(250, 140))
    sk.slot("book_page.L", "book", "front", {"book page.L": at(-19, 0)})
    sk.slot("book_page.R", "book", "front", {"book page.R": at(19, 0)})
    sk.slot("book_cover", "book", "front", {"book cover": at(0, 0)})


def picture_world(sk):
    """Sun and clouds that float out of the open book with its picture."""
    slots = []
    for name, frame, x, y in (("sun", "sun", -40, 40), ("cloud1", "cloud 1", 40, 30), ("cloud2", "cloud 2", -10, 56)):
        sk.bone(name, "book", x, y)
        slots.append(sk.slot(name, name, "back", {frame: at()}, frame))
    return slots


def kite(sk):
    sk.bone("thing", "book", 0, 0)
    return [sk.slot("kite_string", "thing", "front", {"kite string": at(0, -64)}, "kite string"),
            sk.slot("kite", "thing", "front", {"kite": at(0, 0)}, "kite"),
            sk.slot("kite_bow", "thing", "front", {"kite bow": at(1, -48)}, "kite bow")]


def bee(sk):
    sk.bone("thing", "book", 0, 0)
    sk.bone("bee_wing", "thing", 2, 10)
    return [sk.slot("bee_wing.R", "bee_wing", "front", {"bee wing.R": at(6, 6)}, "bee wing.R"),
            sk.slot("bee_body", "thing", "front", {"bee body": at(4, 0)}, "bee body"),
            sk.slot("bee_head", "thing", "front", {"bee head": at(-18, 2)}, "bee head"),
            sk.slot("bee_antenna", "thing", "front", {"bee antenna": at(-20, 14)}, "bee antenna"),
            sk.slot("bee_wing.L", "bee_wing", "front", {"bee wing.L": at(-4, 8)}, "bee wing.L")]


def bus(sk):
    sk.bone("thing", "book", 0, 0)
    slots = [sk.slot("bus_body", "thing", "front", {"bus body": at(0, 0)}, "bus body")]
    for i, x in enumerate((-30, -8, 14)):
        slots.append(sk.slot("bus_window%d" % i, "thing", "front", {"bus window": at(x, 8)}, "bus window"))
    slots.append(sk.slot("bus_door", "thing", "front", {"bus door": at(36, 0)}, "bus door"))
    slots.append(sk.slot("bus_light", "thing", "front", {"bus light": at(44, -10)}, "bus light"))
    for side, x in (("L", -28), ("R", 30)):
        sk.bone("bus_wheel." + side, "thing", x, -20)
        slots.append(sk.slot("bus_wheel." + side, "bus_wheel." + side, "front", {"bus wheel": at()}, "bus wheel"))
    return slots


THINGS = {"kite": kite, "bee": bee, "redbus": bus}


def thing_moves(anim, word, start, end):
    """Out of the open book, then about the left half of the screen until the end."""
    if word == "kite":
        anim.translate("thing", [(start, 0, 0), (start + 1.2, -60, 60), (start + 2.4, -130, 70),
                                 (start + 3.6, -90, 50), (end, -120, 66)])
        sway = [(start + i * 0.6, 12 if i % 2 else -12) for i in range(int((end - start) / 0.6))]
        anim.rotate("thing", [(start, 0)] + sway + [(end, 0)])
    elif word == "bee":
        loop = [(-40, 30), (-110, 10), (-150, 50), (-90, 80), (-40, 30)]
        keys, t, i = [(start, 0, 0)], start + 0.6, 0
        while t < end:
            keys.append((t, *loop[i % len(loop)]))
            t, i = t + 0.6, i + 1
        anim.translate("thing", keys)
        anim.rotate("bee_wing", [(start + 0.08 * i, 25 if i % 2 else -10) for i in range(int((end - start) / 0.08))])
    else:
        anim.translate("thing", [(start, 0, 0), (start + 0.6, -20, -80), (start + 2.6, -190, -82),
                                 (start + 3.4, -190, -82), (end, -60, -82)])
        turns = [(start + 0.1 * i, -36 * i) for i in range(int((end - start) / 0.1))]
        for side in ("L", "R"):
            anim.rotate("bus_wheel." + side, turns, ease=None)
    facing = -1 if word == "redbus" else 1  # the bus drives to the left, front first
    anim.scale("thing", [(start, 0.2 * facing, 0.2), (start + 0.5, facing, 1)])


def steam(anim, start, end):
    keys, t, i = [], start, 0
    while t < end - 1e-6:
        keys.append((t, "steam 2" if i % 2 else "steam 1"))
        t, i = t + 0.3, i + 1
    anim.attach("steam", keys + [(end, None)])
    anim.color("steam", [(start, "ffffff00"), (start + 0.4, "ffffffcc")])


def intro(sk):
    mum(sk)
    pip.build(sk, *PIP_AT)
    play = sk.animation("play")
    play.translate("mum", [(0, -80, 0), (1.0, 0, 0)])
    play.rotate("mum_arm", [(1.0, 0), (1.3, 60), (1.6, 40), (1.9, 60), (2.2, 0)])
    pip.wave(play, 1.2, 2.8)
    pip.mouth(play, 1.0, "pip mouth grin")
    pip.breathe(play, 0, 3.0)
    idle = sk.animation("idle")
    pip.breathe(idle, 0, 2.4, period=2.4)
    mum_nods(idle, 0, 2.4)
    pip.blink(idle, [0.9])
    sk.reset_at_start("idle", after="play")


def clip(sk, name, words, length):
    cup, thing = words
    mum(sk)
    pip.build(sk, *PIP_AT)
    drink(sk, cup)
    book(sk)
    thing_slots = THINGS[thing](sk) + picture_world(sk)
    anim = sk.animation(name)
    anim.hold(length)
    pip.breathe(anim, 0, length)
    mum_nods(anim, 4.6, length)
    # Mum hands over the warm drink; Pip sips and a puff of steam rises.
    anim.rotate("mum_arm", [(0, -20), (1.0, 8), (1.6, 8), (2.0, -25)])
    anim.translate("drink", [(0, 0, 0), (1.0, 10, 0), (1.6, 28, -10), (2.4, 30, 6), (3.2, 30, 6), (3.8, 40, -20)])
    steam(anim, 0.2, 4.0)
    anim.attach("puff", [(2.6, "puff"), (3.2, None)])
    anim.scale("steam", [(2.6, 0.5, 0.5), (3.2, 1.4, 1.4)])
    pip.mouth(anim, 2.3, "pip mouth o")
    pip.eyes(anim, 2.3, "pip eye closed")
    pip.mouth(anim, 3.2, "pip mouth grin")
    pip.eyes(anim, 3.2, "pip eye open")
    anim.color("drink", [(3.6, "ffffffff"), (4.0, "ffffff00")])
    anim.color("saucer", [(3.6, "ffffffff"), (4.0, "ffffff00")])
    # Then the book: shut, then open, and its picture comes alive.
    anim.attach("book_cover", [(3.8, "book cover"), (4.4, None)])
    anim.attach("book_page.L", [(4.4, "book page.L")])
    anim.attach("book_page.R", [(4.4, "book page.R")])
    anim.scale("book", [(3.8, 0.2, 0.2), (4.2, 1, 1), (4.4, 0.1, 1), (4.6, 1, 1)])
    thing_moves(anim, thing, 4.8, length)
    anim.translate("cloud1", [(4.8, 0, -30), (length, 30, 0)])
    anim.translate("cloud2", [(4.8, 0, -40), (length, -40, 0)])
    anim.translate("sun", [(4.8, 10, -40), (6.0, 0, 0)])
    anim.rotate("sun", [(4.8, 0), (length, 90)], ease=None)
    anim.attach("pip_blush", [(4.6, "pip sparkle"), (5.6, None)])
    for slot in thing_slots:
        anim.color(slot, [(0, "ffffff00"), (4.8, "ffffffff")], ease="stepped")
    pip.eyes(anim, 5.0, "pip eye side")
    pip.eyes(anim, 7.0, "pip eye open")
    pip.blink(anim, [8.0])
    pip.yawn(anim, max(8.6, length - 2.4))
