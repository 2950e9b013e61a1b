"""Pip, the story's little monster: one rig shared by every clip, and the moves he makes.

The rig's master bone "pip" stands at his hip; moving it moves all of him. Bones below it keep
rotation 0 in the setup pose, so each turns about its own joint when animated.
"""

from skeleton import at

EYES = ("pip eye open", "pip eye closed", "pip eye half", "pip eye up", "pip eye wide", "pip eye side")
MOUTHS = ("pip mouth smile", "pip mouth grin", "pip mouth open", "pip mouth o", "pip mouth yawn",
          "pip mouth sleepy", "pip mouth sad")


def build(sk, x, y):
    """Adds Pip with his hip at content point (x, y) of the skeleton (y up, origin at the centre)."""
    sk.bone("pip", "root", x, y)
    sk.bone("pip_body", "pip")
    sk.bone("pip_head", "pip_body", 0, 50, length=50)
    sk.bone("pip_arm.L", "pip_body", -22, 40, length=30)
    sk.bone("pip_arm.R", "pip_body", 22, 40, length=30)
    sk.bone("pip_hand.L", "pip_arm.L", 0, -31)
    sk.bone("pip_hand.R", "pip_arm.R", 0, -31)
    sk.bone("pip_leg.L", "pip", -11, 2, length=24)
    sk.bone("pip_leg.R", "pip", 11, 2, length=24)
    sk.bone("pip_foot.L", "pip_leg.L", 0, -24)
    sk.bone("pip_foot.R", "pip_leg.R", 0, -24)
    sk.bone("pip_tail", "pip", 20, 8, length=30)
    sk.bone("pip_fx", "pip_head", 0, 0)

    back = "pip_back"
    sk.slot("pip_shadow", "pip", back, {"pip shadow": at(0, -28)}, "pip shadow")
    sk.slot("pip_tail", "pip_tail", back, {"pip tail": at(14, 0)}, "pip tail")
    sk.slot("pip_tail_tip", "pip_tail", back, {"pip tail tip": at(31, 3)}, "pip tail tip")
    sk.slot("pip_leg.L", "pip_leg.L", back, {"pip leg.L": at(0, -11)}, "pip leg.L")
    sk.slot("pip_leg.R", "pip_leg.R", back, {"pip leg.R": at(0, -11)}, "pip leg.R")
    sk.slot("pip_foot.L", "pip_foot.L", back, {"pip foot.L": at(-3, 2)}, "pip foot.L")
    sk.slot("pip_foot.R", "pip_foot.R", back, {"pip foot.R": at(3, 2)}, "pip foot.R")

    body = "pip_body"
    sk.slot("pip_body", "pip_body", body, {"pip body": at(0, 27)}, "pip body")
    sk.slot("pip_belly", "pip_body", body, {"pip belly": at(0, 20)}, "pip belly")
    sk.slot("pip_pyjamas", "pip_body", body, {"pip pyjamas": at(0, 26)})
    sk.slot("pip_ear.L", "pip_head", body, {"pip ear.L": at(-36, 30)}, "pip ear.L")
    sk.slot("pip_ear.R", "pip_head", body, {"pip ear.R": at(36, 30)}, "pip ear.R")
    sk.slot("pip_horn.L", "pip_head", body, {"pip horn.L": at(-15, 55)}, "pip horn.L")
    sk.slot("pip_horn.R", "pip_head", body, {"pip horn.R": at(15, 55)}, "pip horn.R")
    sk.slot("pip_head", "pip_head", body, {"pip head": at(0, 27)}, "pip head")
    sk.slot("pip_cheek.L", "pip_head", body, {"pip cheek": at(-21, 17)}, "pip cheek")
    sk.slot("pip_cheek.R", "pip_head", body, {"pip cheek": at(21, 17)}, "pip cheek")
    eye_pictures = {name: at() for name in EYES}
    sk.bone("pip_eye.L", "pip_head", -12, 31)
    sk.bone("pip_eye.R", "pip_head", 12, 31)
    sk.slot("pip_eye.L", "pip_eye.L", body, eye_pictures, "pip eye open")
    sk.slot("pip_eye.R", "pip_eye.R", body, eye_pictures, "pip eye open")
    brows = {"pip brow": at(), "pip brow sad": at()}
    sk.bone("pip_brow.L", "pip_head", -12, 45)
    sk.bone("pip_brow.R", "pip_head", 12, 45)
    sk.slot("pip_brow.L", "pip_brow.L", body, brows, "pip brow")
    sk.slot("pip_brow.R", "pip_brow.R", body, brows, "pip brow")
    sk.slot("pip_nose", "pip_head", body, {"pip nose": at(0, 21)}, "pip nose")
    sk.slot("pip_mouth", "pip_head", body, {name: at(0, 12) for name in MOUTHS}, "pip mouth smile")
    sk.slot("pip_tooth", "pip_head", body, {"pip tooth": at(4, 11)})
    sk.slot("pip_nightcap", "pip_head", body, {"pip nightcap": at(6, 55, -8)})
    sk.slot("pip_pompom", "pip_head", body, {"pip nightcap pompom": at(33, 50)})

    front = "pip_front"
    sk.slot("pip_blanket", "pip_hand.L", front, {"pip blanket": at(2, -14, 80)})
    sk.slot("pip_arm.L", "pip_arm.L", front, {"pip arm.L": at(0, -15)}, "pip arm.L")
    sk.slot("pip_arm.R", "pip_arm.R", front, {"pip arm.R": at(0, -15)}, "pip arm.R")
    hands_l = {"pip hand.L": at(), "pip hand wave": at(0, 2), "pip hand point": at(2, 0)}
    hands_r = {"pip hand.R": at(), "pip hand wave": at(0, 2), "pip hand point": at(2, 0)}
    sk.slot("pip_hand.L", "pip_hand.L", front, hands_l, "pip hand.L")
    sk.slot("pip_hand.R", "pip_hand.R", front, hands_r, "pip hand.R")
    sk.slot("pip_tear", "pip_fx", front, {"pip tear": at(-22, 24), "pip sweat": at(30, 44)})
    sk.slot("pip_blush", "pip_fx", front, {"pip heart": at(34, 70), "pip sparkle": at(-36, 66)})
    sk.bone("pip_zz", "pip_head", 30, 64)
    sk.slot("pip_zz.big", "pip_zz", front, {"zz.big": at(8, 14)})
    sk.slot("pip_zz.small", "pip_zz", front, {"zz.small": at()})


# --- Moves: each writes keys into an animation between two times --------------------------------

def breathe(anim, start, end, period=2.0):
    t, keys = start, []
    while t < end - 1e-6:
        keys += [(t, 1, 1), (min(t + period / 2, end), 1.02, 1.04)]
        t += period
    keys.append((end, 1, 1))
    anim.scale("pip_body", keys)
    anim.rotate("pip_tail", [(start, 0), ((start + end) / 2, 8), (end, 0)])


def blink(anim, times, open_eye="pip eye open"):
    for eye in ("pip_eye.L", "pip_eye.R"):
        anim.attach(eye, [k for t in times for k in ((t, "pip eye closed"), (t + 0.14, open_eye))])


def eyes(anim, t, picture):
    for eye in ("pip_eye.L", "pip_eye.R"):
        anim.attach(eye, [(t, picture)])


def mouth(anim, t, picture):
    anim.attach("pip_mouth", [(t, picture)])


def brows(anim, t, picture):
    for brow in ("pip_brow.L", "pip_brow.R"):
        anim.attach(brow, [(t, picture)])


def wave(anim, start, end):
    anim.rotate("pip_arm.R", [(start, 0), (start + 0.3, 140)] +
                [(start + 0.3 + 0.25 * i, 160 if i % 2 else 125) for i in range(1, int((end - start - 0.6) / 0.25))] +
                [(end - 0.3, 140), (end, 0)])
    anim.attach("pip_hand.R", [(start + 0.2, "pip hand wave"), (end - 0.1, "pip hand.R")])


def hug(anim, start, end):
    """Arms round whatever sits on his chest from start to end."""
    anim.rotate("pip_arm.L", [(start, 0), (start + 0.4, 55), (end - 0.4, 55), (end, 55)])
    anim.rotate("pip_arm.R", [(start, 0), (start + 0.4, -55), (end - 0.4, -55), (end, -55)])
    anim.rotate("pip_head", [(start, 0), (start + 0.5, -6), (start + 1.0, 4), (start + 1.5, -3), (start + 2, 0)])


def hop(anim, start, count=2, height=10, dx=0.0, base=(0, 0)):
    bx, by = base
    keys = [(start, bx, by)]
    for i in range(count):
        t = start + i * 0.5
        keys += [(t + 0.25, bx + dx * (i + 0.5), by + height), (t + 0.5, bx + dx * (i + 1), by)]
    anim.translate("pip", keys, ease="smooth")
    return bx + dx * count


def look_up(anim, start, end):
    anim.rotate("pip_head", [(start, 0), (start + 0.5, 10), (end - 0.5, 10), (end, 0)])
    anim.attach("pip_eye.L", [(start, "pip eye up"), (end, "pip eye open")])
    anim.attach("pip_eye.R", [(start, "pip eye up"), (end, "pip eye open")])


def yawn(anim, start):
    """A big yawn with a stretch, and a little tear."""
    mouth(anim, start, "pip mouth yawn")
    anim.attach("pip_tear", [(start + 0.6, "pip tear"), (start + 1.8, None)])
    eyes(anim, start, "pip eye closed")
    anim.rotate("pip_arm.L", [(start, 0), (start + 0.5, -150), (start + 1.3, -150), (start + 1.8, 0)])
    anim.rotate("pip_arm.R", [(start, 0), (start + 0.5, 150), (start + 1.3, 150), (start + 1.8, 0)])
    mouth(anim, start + 1.6, "pip mouth sleepy")
    eyes(anim, start + 1.6, "pip eye half")


def fall_asleep(anim, start, end):
    """Eyes shut, head drops, and little z letters drift up until the end."""
    eyes(anim, start, "pip eye closed")
    mouth(anim, start, "pip mouth sleepy")
    anim.rotate("pip_head", [(start, 0), (start + 0.8, -12)])
    anim.attach("pip_zz.small", [(start + 0.5, "zz.small")])
    anim.attach("pip_zz.big", [(start + 1.0, "zz.big")])
    t, keys, colors = start + 0.5, [], []
    while t + 2 <= end:
        keys += [(t, 0, 0), (t + 2, 10, 20)]
        colors += [(t, "ffffff00"), (t + 0.4, "ffffffff"), (t + 1.6, "ffffffff"), (t + 2, "ffffff00")]
        t += 2
    if keys:
        anim.translate("pip_zz", keys, ease=None)
        anim.color("pip_zz.big", colors)
        anim.color("pip_zz.small", colors)
