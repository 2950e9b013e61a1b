"""Clips of a scene written from its description (tools/new-story puts it into the story script):
the characters, where each chosen thing stands, and a list of moves played one after another.

A character is a stack of looks drawn on one canvas: "body", optional "eyes" and "eyes closed",
optional "mouth" and "mouth open", and any other look, hidden until a move shows it. A thing ("thing1" for the first blank's choice, "thing2" for the
second's) shows the picture of the word chosen for its blank. A move is "WHO MOVE", e.g.
"momo float in", "thing1 pop in" or "momo show rain"; see MOVES for the moves there are.
"""

from skeleton import at, screen

MOVE = 1.5  # seconds a move takes
THING_PLACES = ((330, 200), (400, 130))
INTRO_LENGTH = 3.0
IDLE_LENGTH = 2.4


def _slot_of(who, look):
    for group in ("eyes", "mouth"):
        if look == group or look.startswith(group + " "):
            return f"{who}_{group}"
    return f"{who}_{look.replace(' ', '_')}"


def build_character(sk, who, spec):
    sk.bone(who, "root", *screen(*spec["at"]))
    slots = {}
    for look, frame in spec["looks"].items():
        slots.setdefault(_slot_of(who, look), {})[look] = frame
    for slot, looks in slots.items():
        first = looks.get("body") or looks.get("eyes") or looks.get("mouth")
        sk.slot(slot, who, "pip_body", {frame: at() for frame in looks.values()}, first)


def build_things(sk, places, words, blanks):
    for k, (word, choices) in enumerate(zip(words, blanks), start=1):
        bone = f"thing{k}"
        x, y = places.get(bone, THING_PLACES[(k - 1) % len(THING_PLACES)])
        sk.bone(bone, "root", *screen(x, y))
        sk.slot(bone, bone, "front", {c: at() for c in choices}, word)


def _look(spec, who, look):
    return spec["characters"][who]["looks"].get(look) if who in spec["characters"] else None


# Each move writes keys from t to t + MOVE. "In" moves also key time 0, so that the mover is out of
# sight (or off screen) until its move begins.
def float_in(anim, who, t, spec):
    anim.translate(who, [(0, -300, 0), (t, -300, 0), (t + MOVE, 0, 0)])


def pop_in(anim, who, t, spec):
    anim.scale(who, [(0, 0, 0), (t, 0, 0), (t + 0.5, 1.25, 1.25), (t + 0.8, 1, 1)])


def bob(anim, who, t, spec, end=None):
    end = end or t + MOVE
    keys, s = [], t
    while s + 0.75 <= end + 1e-6:
        keys += [(s, 0, 0), (s + 0.375, 0, 8)]
        s += 0.75
    anim.translate(who, keys + [(s, 0, 0)])


def hop(anim, who, t, spec):
    anim.translate(who, [(t, 0, 0), (t + 0.35, 0, 28), (t + 0.7, 0, 0), (t + 1.05, 0, 20), (t + 1.4, 0, 0)])


def spin(anim, who, t, spec):
    # A whole turn ends where it began; held there, the next rotation key starts from an upright pose.
    anim.rotate(who, [(t, 0), (t + 0.5, 120), (t + 1.0, 240)], ease=None)
    anim.rotate(who, [(t + MOVE, 360)], ease="stepped")


def wiggle(anim, who, t, spec):
    anim.rotate(who, [(t + 0.25 * i, (10 if i % 2 else -10) if 0 < i < 6 else 0) for i in range(7)])


def grow(anim, who, t, spec):
    anim.scale(who, [(t, 1, 1), (t + 0.6, 1.4, 1.4), (t + 1.2, 1.4, 1.4), (t + MOVE, 1, 1)])


def smile(anim, who, t, spec):
    if _look(spec, who, "mouth open"):
        anim.attach(f"{who}_mouth", [(t, _look(spec, who, "mouth open")), (t + MOVE, _look(spec, who, "mouth"))])


def blink(anim, who, t, spec):
    if _look(spec, who, "eyes closed"):
        anim.attach(f"{who}_eyes", [(t + 0.5, _look(spec, who, "eyes closed")), (t + 0.7, _look(spec, who, "eyes"))])


def sleep(anim, who, t, spec):
    if _look(spec, who, "eyes closed"):
        anim.attach(f"{who}_eyes", [(t, _look(spec, who, "eyes closed"))])


def show(anim, who, t, spec, look):
    anim.attach(_slot_of(who, look), [(t, _look(spec, who, look))])


def hide(anim, who, t, spec, look):
    anim.attach(_slot_of(who, look), [(t, None)])


# Moves that take a look's name after them ("show rain").
LOOK_MOVES = {"show": show, "hide": hide}
INSTANT = ("smile", "blink", "sleep", "show", "hide")

MOVES = {"float in": float_in, "pop in": pop_in, "bob": bob, "hop": hop, "spin": spin, "wiggle": wiggle,
         "grow": grow, "smile": smile, "blink": blink, "sleep": sleep}


def play_moves(anim, moves, spec):
    """Plays the moves one after another; answers when the last ends and who fell asleep."""
    t, asleep = 0.0, set()
    for move in moves:
        who, _, name = move.partition(" ")
        verb, _, look = name.partition(" ")
        if verb in LOOK_MOVES:
            LOOK_MOVES[verb](anim, who, t, spec, look)
        elif name in MOVES:
            MOVES[name](anim, who, t, spec)
        else:
            raise ValueError(f"unknown move \"{name}\" (known: {', '.join(MOVES)}, show LOOK, hide LOOK)")
        if name == "sleep":
            asleep.add(who)
        if name not in INSTANT and verb not in LOOK_MOVES:
            t += MOVE
    return t, asleep


def _moved_bones(moves):
    return {m.partition(" ")[0] for m in moves if m.partition(" ")[2] in ("float in", "bob", "hop")}


class Described:
    def __init__(self, spec, blanks):
        self.spec = spec
        self.blanks = blanks  # the picture names of each blank's choices, in text order
        timed = [m for m in spec["moves"] if m.split(" ")[1] not in INSTANT]
        self.shortest = len(timed) * MOVE + 0.5

    def _characters(self, sk):
        for who, character in self.spec["characters"].items():
            build_character(sk, who, character)

    def intro(self, sk):
        self._characters(sk)
        play = sk.animation("play")
        play.hold(INTRO_LENGTH)
        play_moves(play, self.spec["intro"], self.spec)
        idle = sk.animation("idle")
        idle.hold(IDLE_LENGTH)
        for who in self.spec["characters"]:
            bob(idle, who, 0, self.spec, end=IDLE_LENGTH)
            blink(idle, who, 1.0, self.spec)
        sk.reset_at_start("idle", after="play")

    def clip(self, sk, name, words, length):
        self._characters(sk)
        build_things(sk, self.spec["things"], words, self.blanks)
        anim = sk.animation(name)
        anim.hold(length)
        end, asleep = play_moves(anim, self.spec["moves"], self.spec)
        # After the last move whoever is awake bobs gently until the clip ends.
        busy = _moved_bones(self.spec["moves"])
        for who in self.spec["characters"]:
            if who not in asleep and length - end >= 0.75:
                if who in busy:
                    bob(anim, who, end, self.spec, end=length)
                else:
                    bob(anim, who, 0, self.spec, end=length)
