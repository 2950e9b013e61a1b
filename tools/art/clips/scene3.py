"""Scene 3, "Counting": in the night garden Pip counts sheep, stars or fish until his eyes are
heavy, then falls asleep in his bed, a nest or a boat. The intro, with fireflies and an owl,
draws on scene 2's second sheet."""

import pip
from skeleton import at, screen

PIP_AT = screen(110, 226)
FLAMES = ["flame 1", "flame 2", "flame 3", "flame 4"]
COUNT_AT = [screen(175, 130), screen(225, 95), screen(270, 130)]


def garden(sk):
    sk.bone("hill", "root", *screen(380, 232))
    sk.slot("hill", "hill", "back", {"hill": at()}, "hill")
    sk.bone("tree", "root", *screen(395, 170))
    sk.slot("tree", "tree", "back", {"tree": at()}, "tree")
    sk.bone("big_moon", "root", *screen(330, 60))
    sk.slot("big_moon", "big_moon", "back", {"moon.big": at()})
    for i, (x, y) in enumerate(((60, 40), (300, 110), (430, 40))):
        sk.bone("small_star%d" % i, "root", *screen(x, y))
        sk.slot("small_star%d" % i, "small_star%d" % i, "back", {"star small": at()}, "star small")
    sk.bone("fence", "root", *screen(225, 240))
    sk.slot("fence", "fence", "back", {"fence": at()}, "fence")
    sk.bone("lantern", "root", *screen(30, 226))
    sk.slot("lantern", "lantern", "back", {"lantern": at()}, "lantern")
    sk.slot("flame", "lantern", "back", {name: at(0, -1) for name in FLAMES}, "flame 1")
    sk.bone("cloud", "root", *screen(150, 40))
    sk.slot("cloud", "cloud", "back", {"cloud night": at()}, "cloud night")


def flicker(anim, start, end, step=0.14):
    keys, t, i = [], start, 0
    while t < end - 1e-6:
        keys.append((t, FLAMES[(i * 3) % 4]))
        t, i = t + step, i + 1
    anim.attach("flame", keys + [(end, FLAMES[0])])


def counters(sk, word):
    """Three of the counted things, and the numbers that pop up over them."""
    pictures = {"sheep": {"sheep body": at(0, 0)}, "stars": {"star big": at()}, "fish": {"fish body": at()}}[word]
    for i in range(3):
        bone = sk.bone("count%d" % i, "root", *COUNT_AT[i])
        if word == "sheep":
            for leg, x in (("a", -12), ("b", 12)):
                sk.slot("count%d_leg%s" % (i, leg), bone, "front", {"sheep leg": at(x, -16)}, None)
        if word == "fish":
            sk.slot("count%d_tail" % i, bone, "front", {"fish tail": at(22, 0)}, None)
        sk.slot("count%d" % i, bone, "front", pictures, None)
        if word == "sheep":
            sk.slot("count%d_head" % i, bone, "front", {"sheep head": at(-24, 6)}, None)
            sk.slot("count%d_ear" % i, bone, "front", {"sheep ear": at(-30, 14)}, None)
        if word == "stars":
            sk.slot("count%d_face" % i, bone, "front", {"star face": at(0, -1)}, None)
        if word == "fish":
            sk.slot("count%d_fin" % i, bone, "front", {"fish fin": at(0, 10)}, None)
        sk.slot("count%d_splash" % i, bone, "front", {"puff": at(0, -20), "bubble": at(-14, 12)}, None)
        sk.bone("number%d" % i, bone, 0, 34)
        sk.slot("number%d" % i, "number%d" % i, "front", {"number %d" % (i + 1): at()}, None)


def count(anim, sk, word, start, gap=1.4):
    """The things appear one after another, each with its number; Pip's eyes follow."""
    for i in range(3):
        t = start + gap * i
        bone = "count%d" % i
        shown = [s["name"] for s in sk.layers["front"] if s["bone"] == bone and s["name"] != bone + "_splash"]
        for slot in shown:
            picture = next(iter(sk.skin[slot]))
            anim.attach(slot, [(t, picture)])
        if word == "sheep":  # hops over the fence from the right
            anim.translate(bone, [(t, 70, -60), (t + 0.5, 20, 0), (t + 1.0, 0, -10)])
        elif word == "fish":  # leaps up out of the dark
            anim.translate(bone, [(t, 20, -70), (t + 0.5, 0, 10), (t + 1.0, 0, 0)])
            anim.rotate(bone, [(t, 40), (t + 0.5, 0), (t + 1.0, -15)])
        else:  # pops out in the sky
            anim.scale(bone, [(t, 0.1, 0.1), (t + 0.3, 1.3, 1.3), (t + 0.5, 1, 1)])
        anim.attach(bone + "_splash", [(t + 0.9, "puff" if word != "fish" else "bubble"), (t + 1.3, None)])
        anim.attach("number%d" % i, [(t + 0.5, "number %d" % (i + 1))])
        anim.scale("number%d" % i, [(t + 0.5, 0.2, 0.2), (t + 0.8, 1.2, 1.2), (t + 1.0, 1, 1)])
    pip.eyes(anim, start, "pip eye side")
    anim.attach("pip_hand.R", [(start + gap * i + 0.4, "pip hand point") for i in range(3)] +
                [(start + gap * 3, "pip hand.R")])
    anim.rotate("pip_arm.R", [(start, 0), (start + 0.4, 100), (start + gap * 3 - 0.2, 110), (start + gap * 3 + 0.2, 0)])
    anim.attach("pip_mouth", [k for i in range(3) for k in ((start + gap * i + 0.5, "pip mouth open"),
                                                              (start + gap * i + 0.9, "pip mouth smile"))])
    anim.rotate("pip_head", [(start, 0), (start + 0.6, -4), (start + 1.4, 4), (start + 2.0, -4), (start + 2.8, 4),
                             (start + 3.6, 0)])


def bed(sk):
    sk.bone("sleep", "root", *screen(110, 236))
    sk.slot("sleep_back", "sleep", "back", {"dream bed": at(0, 0)}, "dream bed")
    sk.slot("sleep_pillow", "sleep", "pip_back", {"dream pillow": at(-44, 20)}, "dream pillow")
    sk.slot("sleep_front", "sleep", "front", {"dream blanket": at(8, 10)}, "dream blanket")


def nest(sk):
    sk.bone("sleep", "root", *screen(110, 240))
    sk.slot("sleep_back", "sleep", "back", {"nest": at(0, 2)}, "nest")
    sk.slot("sleep_front", "sleep", "front", {"nest front": at(0, -6)}, "nest front")
    sk.slot("sleep_leaf", "sleep", "front", {"leaf": at(40, 4, 20)}, "leaf")


def boat(sk):
    sk.bone("sleep", "root", *screen(110, 240))
    sk.slot("sleep_mast", "sleep", "back", {"boat mast": at(26, 40)}, "boat mast")
    sk.slot("sleep_sail", "sleep", "back", {"boat sail": at(38, 52)}, "boat sail")
    sk.slot("sleep_front", "sleep", "front", {"boat hull": at(0, -4)}, "boat hull")
    sk.slot("sleep_wave", "sleep", "front", {"wave": at(0, -18)}, "wave")


PLACES = {"bed": bed, "nest": nest, "boat": boat}


def intro(sk):
    sk.bone("moon", "root", *screen(250, 56))
    sk.slot("moon", "moon", "back", {"moon crescent": at()}, "moon crescent")
    sk.bone("bush", "root", *screen(230, 236))
    sk.slot("bush", "bush", "back", {"bush": at()}, "bush")
    sk.bone("owl", "bush", 10, 26)
    sk.slot("owl", "owl", "back", {"owl body": at()}, "owl body")
    for side, x in (("L", -5), ("R", 5)):
        sk.slot("owl_eye." + side, "owl", "back", {"owl eye": at(x, 8)}, "owl eye")
    sk.bone("star", "root", *screen(180, 60))
    sk.slot("star", "star", "back", {"star twinkle": at()}, "star twinkle")
    for i, (x, y) in enumerate(((170, 180), (60, 150), (200, 120))):
        sk.bone("firefly%d" % i, "root", *screen(x, y))
        sk.slot("firefly%d_glow" % i, "firefly%d" % i, "front", {"firefly glow": at()}, "firefly glow")
        sk.slot("firefly%d" % i, "firefly%d" % i, "front", {"firefly": at()}, "firefly")
    for i, x in enumerate((20, 150, 260)):
        sk.bone("grass%d" % i, "root", *screen(x, 262))
        sk.slot("grass%d" % i, "grass%d" % i, "back", {"grass tuft" if i != 1 else "flower": at()},
                "grass tuft" if i != 1 else "flower")
    pip.build(sk, *PIP_AT)
    play = sk.animation("play")
    pip.mouth(play, 0, "pip mouth o")
    pip.look_up(play, 0.3, 2.6)
    fireflies(play, 0, 3.0)
    pip.breathe(play, 0, 3.0)
    idle = sk.animation("idle")
    fireflies(idle, 0, 2.4)
    pip.breathe(idle, 0, 2.4, period=2.4)
    pip.blink(idle, [1.3])
    idle.scale("star", [(0, 1, 1), (1.2, 1.3, 1.3), (2.4, 1, 1)])
    idle.attach("owl_eye.L", [(0.8, None), (0.95, "owl eye")])
    idle.attach("owl_eye.R", [(0.8, None), (0.95, "owl eye")])
    sk.reset_at_start("idle", after="play")


def fireflies(anim, start, end):
    """Each firefly drifts round a small loop that closes at the end, so the idle loop is seamless."""
    span = end - start
    for i in range(3):
        r = 10 + 4 * i
        path = [(start, 0, 0), (start + span / 4, r, r / 2), (start + span / 2, 0, r),
                (start + 3 * span / 4, -r, r / 2), (end, 0, 0)]
        anim.translate("firefly%d" % i, path)
        anim.color("firefly%d_glow" % i, [(start, "ffffffff"), (start + span / 2, "ffffff40"), (end, "ffffffff")])


def clip(sk, name, words, length):
    counted, place = words
    garden(sk)
    PLACES[place](sk)
    pip.build(sk, *PIP_AT)
    counters(sk, counted)
    anim = sk.animation(name)
    anim.hold(length)
    flicker(anim, 0, length)
    pip.breathe(anim, 0, length)
    anim.translate("cloud", [(0, 0, 0), (length, 60, 0)], ease=None)
    for slot in [s["name"] for layer in ("back", "pip_back", "front") for s in sk.layers[layer] if s["bone"] == "sleep"]:
        anim.color(slot, [(0, "ffffff00"), (4.8, "ffffff00"), (5.6, "ffffffff")])
    anim.attach("pip_nightcap", [(0, "pip nightcap")])
    anim.attach("pip_pyjamas", [(0, "pip pyjamas")])
    anim.attach("big_moon", [(6.8, "moon.big")])
    anim.color("big_moon", [(6.8, "ffffff00"), (7.8, "ffffffff")])
    anim.translate("big_moon", [(6.8, 0, -20), (7.8, 0, 0)])
    for i in range(3):
        anim.scale("small_star%d" % i, [(0.4 * i + 1.2 * k, 1 if k % 2 else 0.5, 1 if k % 2 else 0.5)
                                        for k in range(int(length / 1.2))])
    anim.attach("pip_pompom", [(0, "pip nightcap pompom")])
    count(anim, sk, counted, 0.4)
    pip.eyes(anim, 4.6, "pip eye half")
    pip.yawn(anim, 4.8)
    # Into the bed, the nest or the boat, which rocks him to sleep.
    anim.translate("pip", [(5.6, 0, 0), (6.0, 0, 10), (6.4, 0, 0)])
    pip.fall_asleep(anim, 6.8, length)
    if place != "bed":
        anim.rotate("sleep", [(6.6 + 1.2 * i, 4 if i % 2 else -4) for i in range(int((length - 6.6) / 1.2) + 1)])
