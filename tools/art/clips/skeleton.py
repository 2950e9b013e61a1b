"""A skeleton in the exported JSON skeleton format ("Spine" 3.8 shape), built in content units.

Positions and sizes are given in content units with y pointing up; the file holds skeleton
units, four per content unit, because the clip player reads clips at scale 0.25. Only a small
subset of the format is written: bones, slots, one default skin of region attachments, and
animations with bone rotate/translate/scale and slot attachment/color timelines.
"""

import json

UNIT = 4  # skeleton units per content unit
CLOCK = "clock"  # a bone without pictures whose keys fix an animation's length
SCREEN_W, SCREEN_H = 480, 320
SPINE_VERSION = "3.8.99"

# Slot layers, back to front; a skeleton's draw order is the slots of each layer in turn.
LAYERS = ("back", "pip_back", "pip_body", "hug", "pip_front", "front")


def screen(x, y):
    """Content point (y down, origin top-left) -> skeleton-local content units (y up, origin centre)."""
    return x - SCREEN_W / 2, SCREEN_H / 2 - y


def _num(value):
    value = round(value, 3)
    return int(value) if value == int(value) else value


def _curve(key, ease):
    if ease == "stepped":
        key["curve"] = "stepped"
    elif ease == "smooth":
        key.update({"curve": 0.25, "c2": 0, "c3": 0.75, "c4": 1})
    elif ease == "out":
        key.update({"curve": 0.2, "c2": 0.6, "c3": 0.45, "c4": 1})
    return key


class Animation:
    def __init__(self):
        self.bones = {}
        self.slots = {}
        self.end = 0.0

    def _keys(self, table, owner, timeline):
        return table.setdefault(owner, {}).setdefault(timeline, [])

    def _mark(self, t):
        self.end = max(self.end, t)

    def rotate(self, bone, keys, ease="smooth"):
        """keys: (time, degrees) pairs; positive turns counter-clockwise."""
        out = self._keys(self.bones, bone, "rotate")
        for t, angle in keys:
            out.append(_curve({"time": _num(t), "angle": _num(angle)}, ease))
            self._mark(t)

    def translate(self, bone, keys, ease="smooth"):
        """keys: (time, dx, dy) in content units, relative to the bone's setup position, y up."""
        out = self._keys(self.bones, bone, "translate")
        for t, x, y in keys:
            out.append(_curve({"time": _num(t), "x": _num(x * UNIT), "y": _num(y * UNIT)}, ease))
            self._mark(t)

    def scale(self, bone, keys, ease="smooth"):
        out = self._keys(self.bones, bone, "scale")
        for t, sx, sy in keys:
            out.append(_curve({"time": _num(t), "x": _num(sx), "y": _num(sy)}, ease))
            self._mark(t)

    def attach(self, slot, keys):
        """keys: (time, attachment name or None to show nothing)."""
        out = self._keys(self.slots, slot, "attachment")
        for t, name in keys:
            out.append({"time": _num(t), "name": name})
            self._mark(t)

    def color(self, slot, keys, ease=None):
        """keys: (time, "RRGGBBAA")."""
        out = self._keys(self.slots, slot, "color")
        for t, rgba in keys:
            out.append(_curve({"time": _num(t), "color": rgba}, ease))
            self._mark(t)

    def hold(self, until):
        """Makes the animation last at least `until` seconds, by a key on a bone that holds nothing."""
        self.translate(CLOCK, [(0, 0, 0), (until, 0, 0)], ease=None)

    def to_json(self):
        out = {}
        for kind, table in (("bones", self.bones), ("slots", self.slots)):
            if table:
                out[kind] = {owner: {name: sorted(keys, key=lambda k: k["time"]) for name, keys in timelines.items()}
                             for owner, timelines in table.items()}
        return out


class Skeleton:
    def __init__(self, frames):
        """frames: frame name -> (width, height) in content units, from the clip's sprite sheets."""
        self.frames = frames
        self.bones = [{"name": "root", "x": 0, "y": 0, "rotation": 0, "scaleX": 1, "scaleY": 1, "length": 0}]
        self.bone(CLOCK, "root")
        self.layers = {layer: [] for layer in LAYERS}
        self.skin = {}
        self.animations = {}

    def bone(self, name, parent, x=0, y=0, rotation=0, scale=1, length=0):
        self.bones.append({"name": name, "parent": parent, "x": _num(x * UNIT), "y": _num(y * UNIT),
                           "rotation": _num(rotation), "scaleX": _num(scale), "scaleY": _num(scale),
                           "length": _num(length * UNIT)})
        return name

    def slot(self, name, bone, layer, pictures, shown=None, color="ffffffff"):
        """pictures: frame name -> (x, y, rotation) of the picture's centre on the bone, content units."""
        for frame, (x, y, rotation) in pictures.items():
            width, height = self.frames[frame]
            self.skin.setdefault(name, {})[frame] = {
                "x": _num(x * UNIT), "y": _num(y * UNIT), "rotation": _num(rotation), "scaleX": 1, "scaleY": 1,
                "width": width * UNIT, "height": height * UNIT}
        record = {"name": name, "bone": bone, "color": color}
        if shown:
            record["attachment"] = shown
        self.layers[layer].append(record)
        return name

    def animation(self, name):
        return self.animations.setdefault(name, Animation())

    def reset_at_start(self, name, after):
        """Keys the setup pose at time 0 of `name` for everything `after` moves and `name` does
        not, so that `name` starts from the same pose whether or not a runtime resets what the
        animation before it left behind."""
        anim, prior = self.animations[name], self.animations[after]
        for bone, timelines in prior.bones.items():
            for timeline in timelines:
                if timeline in anim.bones.get(bone, {}):
                    continue
                if timeline == "rotate":
                    anim.rotate(bone, [(0, 0)], ease=None)
                elif timeline == "translate":
                    anim.translate(bone, [(0, 0, 0)], ease=None)
                else:
                    anim.scale(bone, [(0, 1, 1)], ease=None)
        slots = {s["name"]: s for layer in LAYERS for s in self.layers[layer]}
        for slot, timelines in prior.slots.items():
            for timeline in timelines:
                if timeline in anim.slots.get(slot, {}):
                    continue
                if timeline == "attachment":
                    anim.attach(slot, [(0, slots[slot].get("attachment"))])
                else:
                    anim.color(slot, [(0, slots[slot]["color"])])

    def to_json(self):
        slots = [s for layer in LAYERS for s in self.layers[layer]]
        return {
            "skeleton": {"spine": SPINE_VERSION, "width": SCREEN_W * UNIT, "height": SCREEN_H * UNIT},
            "bones": self.bones,
            "slots": slots,
            "skins": [{"name": "default", "attachments": self.skin}],
            "animations": {name: a.to_json() for name, a in self.animations.items()},
        }

    def write(self, path):
        with open(path, "w", encoding="utf-8") as out:
            json.dump(self.to_json(), out, indent=1, sort_keys=False)
            out.write("\n")


def at(x=0, y=0, rotation=0):
    return (x, y, rotation)
