"""Scene 1, "Bedtime": Pip in his bedroom hugs a cat, a bear or a frog and looks at the moon."""

import pip
from skeleton import at, screen

PIP_AT = screen(150, 228)
FLAMES = ["flame 1", "flame 2", "flame 3", "flame 4"]


def bedroom(sk):
    """The bed behind Pip, the candle beside it, and the moon in the window."""
    sk.bone("bed", "root", *screen(88, 236))
    sk.slot("bed_frame", "bed", "back", {"bed frame": at(0, -2)}, "bed frame")
    sk.slot("bed_pillow", "bed", "back", {"bed pillow": at(-58, 22)}, "bed pillow")
    sk.slot("bed_blanket", "bed", "back", {"bed blanket": at(4, 6)}, "bed blanket")
    sk.bone("candle", "root", *screen(226, 246))
    sk.slot("candle_holder", "candle", "back", {"candle holder": at(0, -14)}, "candle holder")
    sk.slot("candle", "candle", "back", {"candle": at(0, 0)}, "candle")
    sk.slot("flame", "candle", "back", {name: at(0, 24) for name in FLAMES}, "flame 1")
    sk.bone("lamp", "root", *screen(462, 136))
    sk.slot("lamp", "lamp", "back", {"lamp": at()}, "lamp")
    sk.bone("twinkle", "root", *screen(338, 122))
    sk.slot("twinkle", "twinkle", "back", {"star tiny": at()}, "star tiny")
    sk.bone("moon", "root", *screen(265, 64))
    sk.slot("moon_glow", "moon", "back", {"moon glow": at()}, "moon glow", color="ffffff00")
    sk.slot("moon", "moon", "back", {"moon": at()}, "moon")


def twinkle(anim, start, end, period=1.2):
    keys, t = [], start
    while t < end - 1e-6:
        keys += [(t, 1, 1), (t + period / 2, 0.4, 0.4)]
        t += period
    anim.scale("twinkle", keys + [(end, 1, 1)])


def flicker(anim, start, end, step=0.12):
    keys, t, i = [], start, 0
    while t < end - 1e-6:
        keys.append((t, FLAMES[i % 4]))
        t, i = t + step, i + 1
    keys.append((end, FLAMES[0]))
    anim.attach("flame", keys)


PETS = {
    "cat": [("pet_tail", {"cat tail": at(-20, -4)}), ("pet_body", {"cat body": at(0, 0)}),
            ("pet_paw.L", {"cat paw.L": at(-9, -15)}), ("pet_paw.R", {"cat paw.R": at(9, -15)}),
            ("pet_stripe", {"cat stripe": at(0, 10)}),
            ("pet_ear.L", {"cat ear.L": at(-12, 42)}), ("pet_ear.R", {"cat ear.R": at(12, 42)}),
            ("pet_head", {"cat head": at(0, 28)}),
            ("pet_eye.L", {"cat eye open": at(-7, 31), "cat eye closed": at(-7, 31)}),
            ("pet_eye.R", {"cat eye open": at(7, 31), "cat eye closed": at(7, 31)})],
    "bear": [("pet_leg.L", {"bear leg.L": at(-12, -16)}), ("pet_leg.R", {"bear leg.R": at(12, -16)}),
             ("pet_body", {"bear body": at(0, 0)}),
             ("pet_arm.L", {"bear arm.L": at(-20, 2)}), ("pet_arm.R", {"bear arm.R": at(20, 2)}),
             ("pet_ear.L", {"bear ear.L": at(-15, 42)}), ("pet_ear.R", {"bear ear.R": at(15, 42)}),
             ("pet_head", {"bear head": at(0, 30)}), ("pet_snout", {"bear snout": at(0, 24)}),
             ("pet_eye.L", {"bear eye": at(-8, 34)}), ("pet_eye.R", {"bear eye": at(8, 34)}),
             ("pet_bow", {"bear bow": at(0, 12)})],
    "frog": [("pet_leg.L", {"frog leg.L": at(-16, -12)}), ("pet_leg.R", {"frog leg.R": at(16, -12)}),
             ("pet_body", {"frog body": at(0, 0)}),
             ("pet_arm.L", {"frog arm.L": at(-14, -4)}), ("pet_arm.R", {"frog arm.R": at(14, -4)}),
             ("pet_head", {"frog head": at(0, 24)}), ("pet_mouth", {"frog mouth": at(0, 20)}),
             ("pet_eye.L", {"frog eye.L": at(-13, 38), "frog eye closed": at(-13, 38)}),
             ("pet_eye.R", {"frog eye.R": at(13, 38), "frog eye closed": at(13, 38)})],
}
def pet(sk, kind, x, y):
    sk.bone("pet", "root", x, y)
    for slot, pictures in PETS[kind]:
        sk.slot(slot, "pet", "hug", pictures, next(iter(pictures)))


def pet_sleeps(anim, kind, t):
    if kind == "cat":
        anim.attach("pet_eye.L", [(t, "cat eye closed")])
        anim.attach("pet_eye.R", [(t, "cat eye closed")])
    elif kind == "frog":
        anim.attach("pet_eye.L", [(t, "frog eye closed")])
        anim.attach("pet_eye.R", [(t, "frog eye closed")])


def intro(sk):
    bedroom(sk)
    pip.build(sk, *PIP_AT)
    play = sk.animation("play")
    play.attach("pip_blanket", [(0, "pip blanket")])
    play.attach("pip_tear", [(0.9, "pip sweat"), (2.4, None)])
    twinkle(play, 0, 3.0)
    pip.eyes(play, 0, "pip eye wide")
    pip.brows(play, 0, "pip brow sad")
    pip.mouth(play, 0, "pip mouth o")
    pip.hop(play, 0.2, count=2, height=8)
    play.attach("pip_eye.L", [(1.3, "pip eye side"), (2.0, "pip eye wide"), (2.7, "pip eye open")])
    play.attach("pip_eye.R", [(1.3, "pip eye side"), (2.0, "pip eye wide"), (2.7, "pip eye open")])
    play.rotate("pip_head", [(1.2, 0), (1.6, 8), (2.1, -8), (2.6, 0)])
    pip.mouth(play, 2.7, "pip mouth sad")
    pip.breathe(play, 0, 3.0)
    flicker(play, 0, 3.0)
    idle = sk.animation("idle")
    idle.attach("pip_blanket", [(0, "pip blanket")])
    twinkle(idle, 0, 2.4)
    pip.breathe(idle, 0, 2.4, period=2.4)
    pip.brows(idle, 0, "pip brow sad")
    pip.mouth(idle, 0, "pip mouth sad")
    pip.blink(idle, [1.1])
    flicker(idle, 0, 2.4)
    sk.reset_at_start("idle", after="play")


def clip(sk, name, words, length):
    kind = words[0]
    bedroom(sk)
    pip.build(sk, *PIP_AT)
    px, py = PIP_AT
    pet(sk, kind, px - 200, py)
    anim = sk.animation(name)
    anim.hold(length)
    flicker(anim, 0, length)
    twinkle(anim, 0, length)
    pip.breathe(anim, 0, length)
    # The pet comes in from the left with little hops, then jumps into Pip's arms.
    hops = [(0, 0, 0)]
    for i in range(4):
        t = 0.3 + 0.5 * i
        hops += [(t + 0.25, 35 * i + 17, 10), (t + 0.5, 35 * (i + 1), 0)]
    anim.translate("pet", hops + [(2.7, 200, 24), (2.9, 200, 18)])
    pip.eyes(anim, 1.0, "pip eye side")
    pip.mouth(anim, 2.0, "pip mouth grin")
    anim.attach("pip_tooth", [(2.0, "pip tooth"), (5.4, None)])
    pip.eyes(anim, 2.6, "pip eye open")
    pip.hug(anim, 2.8, 5.4)
    anim.attach("pip_blush", [(3.0, "pip heart"), (4.6, None)])
    anim.scale("pip_fx", [(3.0, 0.6, 0.6), (3.3, 1.2, 1.2), (3.6, 1, 1), (4.6, 1, 1)])
    pip.blink(anim, [4.2])
    # Both look up at the round moon, which glows.
    pip.look_up(anim, 5.4, 7.4)
    anim.rotate("pet", [(5.4, 0), (5.9, 8), (7.0, 8), (7.4, 0)])
    anim.color("moon_glow", [(5.4, "ffffff00"), (6.0, "ffffffff"), (7.0, "ffffffff"), (7.6, "ffffff60")])
    anim.scale("moon", [(5.6, 1, 1), (6.2, 1.1, 1.1), (6.8, 1, 1)])
    pip.mouth(anim, 5.4, "pip mouth smile")
    pip.yawn(anim, 7.6)
    pet_sleeps(anim, kind, 8.2)
    pip.fall_asleep(anim, max(9.4, length - 3.0), length)
