#!/usr/bin/env python3
"""Writes the skeletal character of the spare kit's gallery: Pip's rig from the story, with the
features animators' exports use most on top: a weighted mesh tail that bends between two bones,
a head that an IK constraint turns towards a target bone, a body that leans by shear, feet that
keep level whatever the legs do (transform mode "noRotationOrReflection"), and a bounding box
round him for hit tests.

    make_walker.py RESOURCES OUT_JSON

Frame sizes come from Pip's sprite-sheet module in RESOURCES. Animations: "walk" (a loop), "wave",
"hop" and "idle".
"""

import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import pip  # noqa: E402
from skeleton import UNIT, Skeleton, _num  # noqa: E402

SHEET = "story_howtosleep_frank_sprites"
HIP_HEIGHT = 34  # content units from the ground to Pip's hip
STEP = 0.5  # seconds a step


def frames_of(resources):
    with open(os.path.join(resources, SHEET + ".json"), encoding="utf-8") as f:
        data = json.load(f)
    return {name: (data["sheet"]["frames"][n - 1]["width"], data["sheet"]["frames"][n - 1]["height"])
            for name, n in data["frameIndex"].items()}


def tail_mesh(width, height):
    """The tail picture as a strip of three columns: the first follows the tail bone, the last the
    tail tip bone (28 along), the middle both by half, so the strip bends smoothly."""
    centre = 14
    columns = [centre - width / 2, centre, centre + width / 2]
    tail, tip = "pip_tail", "pip_tail_tip"
    uvs, vertices = [], []
    for row, y in enumerate((height / 2, -height / 2)):
        for col, x in enumerate(columns):
            uvs += [col / 2, row]
            weights = {0: [(tail, 1)], 1: [(tail, 0.5), (tip, 0.5)], 2: [(tip, 1)]}[col]
            vertices.append([(bone, x - (28 if bone == tip else 0), y, w) for bone, w in weights])
    return uvs, vertices, [0, 1, 4, 0, 4, 3, 1, 2, 5, 1, 5, 4]


def add_features(skeleton_json, frames):
    bones = skeleton_json["bones"]
    index = {b["name"]: i for i, b in enumerate(bones)}
    for foot in ("pip_foot.L", "pip_foot.R"):
        bones[index[foot]]["transform"] = "noRotationOrReflection"
    bones.append({"name": "pip_tail_tip", "parent": "pip_tail", "x": 28 * UNIT, "length": 12 * UNIT})
    bones.append({"name": "look", "parent": "root", "x": 120 * UNIT, "y": (HIP_HEIGHT + 80) * UNIT})
    index = {b["name"]: i for i, b in enumerate(bones)}
    skin = skeleton_json["skins"][0]["attachments"]
    width, height = frames["pip tail"]
    uvs, vertices, triangles = tail_mesh(width, height)
    flat = []
    for weights in vertices:
        flat.append(len(weights))
        for bone, x, y, w in weights:
            flat += [index[bone], _num(x * UNIT), _num(y * UNIT), w]
    skin["pip_tail"] = {"pip tail": {"type": "mesh", "width": width * UNIT, "height": height * UNIT, "uvs": uvs,
                                     "triangles": triangles, "vertices": flat, "hull": 6}}
    for slot in skeleton_json["slots"]:
        if slot["name"] == "pip_tail_tip":
            slot["bone"] = "pip_tail_tip"
    skin["pip_tail_tip"]["pip tail tip"]["x"] = 3 * UNIT
    # A box round all of him, for taps.
    skeleton_json["slots"].append({"name": "pip_hit", "bone": "pip", "attachment": "hit"})
    box = [-40, -HIP_HEIGHT, 40, -HIP_HEIGHT, 40, 110, -40, 110]
    skin["pip_hit"] = {"hit": {"type": "boundingbox", "vertexCount": 4, "vertices": [v * UNIT for v in box]}}
    skeleton_json["ik"] = [{"name": "gaze", "order": 0, "bones": ["pip_head"], "target": "look", "mix": 0.35}]


def walk(anim):
    end = 4 * STEP
    keys = []
    for i in range(5):
        keys.append((i * STEP, 28 if i % 2 else -28))
    anim.rotate("pip_leg.L", keys)
    anim.rotate("pip_leg.R", [(t, -a) for t, a in keys])
    anim.rotate("pip_arm.L", [(t, -a * 0.8) for t, a in keys])
    anim.rotate("pip_arm.R", [(t, a * 0.8) for t, a in keys])
    anim.translate("pip", [(i * STEP / 2, 0, 3 if i % 2 else 0) for i in range(9)])
    anim.rotate("pip_tail_tip", [(0, -25), (STEP, 25), (2 * STEP, -25), (3 * STEP, 25), (end, -25)])
    anim.bones.setdefault("pip_body", {})["shear"] = [
        {"time": 0, "x": 0, "y": 6}, {"time": STEP, "x": 0, "y": -6}, {"time": 2 * STEP, "x": 0, "y": 6},
        {"time": 3 * STEP, "x": 0, "y": -6}, {"time": end, "x": 0, "y": 6}]


def build(frames):
    sk = Skeleton(frames)
    pip.build(sk, 0, HIP_HEIGHT)
    walk(sk.animation("walk"))
    pip.wave(sk.animation("wave"), 0, 2.2)
    pip.blink(sk.animation("wave"), [1.0])
    pip.hop(sk.animation("hop"), 0, count=2, height=14)
    idle = sk.animation("idle")
    pip.breathe(idle, 0, 3)
    pip.blink(idle, [0.8, 2.4])
    idle.translate("look", [(0, 0, 0), (1, 0, 60), (2, 0, -50), (3, 0, 0)])
    out = sk.to_json()
    add_features(out, frames)
    return out


def main(argv):
    if len(argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    resources, out_path = argv[1], argv[2]
    rig = build(frames_of(resources))
    with open(out_path, "w", encoding="utf-8") as out:
        json.dump(rig, out, indent=1)
        out.write("\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
