#!/usr/bin/env python3
"""Draws stills of skeleton clips, posed as the clip player shows them, for checking the art.

    preview_clips.py STORY_SCRIPT RESOURCES OUT_SVG CLIP TIMES [CLIP TIMES ...]

CLIP is a story clip path below RESOURCES ("howtosleep/scene1_cat.json"); TIMES a comma list of
seconds ("0,3,6"), or "play:1.5" / "idle:0.5" for an intro's animations. Each clip is drawn on
its scene's background, row by row, one still per time, into one SVG (render it with rsvg-convert).
The sheets and the background come from the story script, looked up by the clip's path.
"""

import base64
import bisect
import json
import math
import os
import sys

UNIT = 4


def bezier_y(key, x):
    """Spine's bezier curve from (0,0) to (1,1) with the key's two control points, solved for x."""
    cx1, cy1, cx2, cy2 = key["curve"], key.get("c2", 0), key.get("c3", 1), key.get("c4", 1)
    lo, hi = 0.0, 1.0
    for _ in range(30):
        t = (lo + hi) / 2
        bx = 3 * (1 - t) ** 2 * t * cx1 + 3 * (1 - t) * t * t * cx2 + t ** 3
        lo, hi = (t, hi) if bx < x else (lo, t)
    t = (lo + hi) / 2
    return 3 * (1 - t) ** 2 * t * cy1 + 3 * (1 - t) * t * t * cy2 + t ** 3


def sample(keys, time, fields):
    """Value of a timeline at `time`: the setup pose before the first key, the last value after it."""
    times = [k["time"] for k in keys]
    if time < times[0]:
        return None
    i = bisect.bisect_right(times, time) - 1
    a = keys[i]
    if i + 1 == len(keys) or a.get("curve") == "stepped":
        return [a.get(f, 0) for f in fields]
    b = keys[i + 1]
    p = (time - a["time"]) / (b["time"] - a["time"])
    if isinstance(a.get("curve"), (int, float)):
        p = bezier_y(a, p)
    return [a.get(f, 0) + (b.get(f, 0) - a.get(f, 0)) * p for f in fields]


def matrix(x, y, rotation, sx, sy):
    c, s = math.cos(math.radians(rotation)), math.sin(math.radians(rotation))
    return (c * sx, s * sx, -s * sy, c * sy, x, y)


def multiply(p, q):
    a, b, c, d, e, f = p
    a2, b2, c2, d2, e2, f2 = q
    return (a * a2 + c * b2, b * a2 + d * b2, a * c2 + c * d2, b * c2 + d * d2, a * e2 + c * f2 + e, b * e2 + d * f2 + f)


def pose(skeleton, animation, time):
    """World matrix of every bone (skeleton units, y up) and every slot's picture and colour."""
    anim = skeleton["animations"].get(animation, {})
    world = {}
    for bone in skeleton["bones"]:
        tl = anim.get("bones", {}).get(bone["name"], {})
        x, y, r = bone["x"], bone["y"], bone["rotation"]
        sx, sy = bone["scaleX"], bone["scaleY"]
        if "rotate" in tl and (v := sample(tl["rotate"], time, ["angle"])):
            r += v[0]
        if "translate" in tl and (v := sample(tl["translate"], time, ["x", "y"])):
            x, y = x + v[0], y + v[1]
        if "scale" in tl and (v := sample(tl["scale"], time, ["x", "y"])):
            sx, sy = sx * v[0], sy * v[1]
        local = matrix(x, y, r, sx, sy)
        world[bone["name"]] = multiply(world[bone["parent"]], local) if "parent" in bone else local
    shown = []
    for slot in skeleton["slots"]:
        tl = anim.get("slots", {}).get(slot["name"], {})
        name, color = slot.get("attachment"), slot["color"]
        if "attachment" in tl and (keys := [k for k in tl["attachment"] if k["time"] <= time]):
            name = keys[-1]["name"]
        if "color" in tl and (keys := [k for k in tl["color"] if k["time"] <= time]):
            color = keys[-1]["color"]
        if name:
            shown.append((slot, name, color))
    return world, shown


def data_uri(path, kind):
    with open(path, "rb") as f:
        return "data:image/%s;base64,%s" % (kind, base64.b64encode(f.read()).decode())


class Sheets:
    def __init__(self, resources, modules):
        self.frames = {}
        self.images = []
        for module in reversed(modules):
            with open(os.path.join(resources, module.replace(".", "/") + ".json")) as f:
                data = json.load(f)
            index = len(self.images)
            self.images.append(data_uri(os.path.join(resources, module + ".png"), "png"))
            for name, number in data["frameIndex"].items():
                self.frames[name] = (index, data["sheet"]["frames"][number - 1])

    def defs(self):
        return "".join('<image id="sheet%d" href="%s"/>' % (i, uri) for i, uri in enumerate(self.images))


def still(skeleton, sheets, animation, time, background):
    world, shown = pose(skeleton, animation, time)
    out = ['<image href="%s" x="-45" y="-30" width="570" height="380"/>' % background]
    for slot, name, color in shown:
        att = skeleton["skins"][0]["attachments"][slot["name"]][name]
        sheet, frame = sheets.frames[name]
        m = multiply(world[slot["bone"]], matrix(att["x"], att["y"], att["rotation"], att["scaleX"], att["scaleY"]))
        # skeleton units, y up, origin at the screen centre -> content units, y down.
        a, b, c, d, e, f = m
        m = (a, -b, -c, d, 240 + e / UNIT, 160 - f / UNIT)
        w, h = att["width"] / UNIT, att["height"] / UNIT
        alpha = int(color[6:8], 16) / 255
        out.append('<g transform="matrix(%s)" opacity="%.3f"><svg x="%s" y="%s" width="%s" height="%s" '
                   'viewBox="%d %d %d %d"><use href="#sheet%d"/></svg></g>' % (
                       " ".join("%.4f" % v for v in m), alpha, -w / 2, -h / 2, w, h,
                       frame["x"], frame["y"], frame["width"], frame["height"], sheet))
    return "".join(out)


def scene_of(story, clip):
    for scene in story["scenes"]:
        if clip == scene["introJSON"]:
            return scene, scene["introSprites"]
        if clip.startswith(scene["json"]):
            return scene, scene["spriteSheets"]
    raise SystemExit("no scene plays " + clip)


def main(argv):
    if len(argv) < 6 or len(argv) % 2:
        print(__doc__, file=sys.stderr)
        return 2
    resources, out_file = argv[2], argv[3]
    with open(argv[1]) as f:
        story = json.load(f)
    rows, defs = [], []
    columns = 0
    for clip, times in zip(argv[4::2], argv[5::2]):
        scene, modules = scene_of(story, clip)
        sheets = Sheets(resources, modules)
        defs.append(sheets.defs().replace('id="sheet', 'id="r%d_sheet' % len(rows)))
        background = data_uri(os.path.join(resources, scene["backgroundImage"]), "jpeg")
        with open(os.path.join(resources, clip)) as f:
            skeleton = json.load(f)
        name = os.path.basename(clip)[len(os.path.basename(scene["json"])):-5]
        cells = []
        for item in times.split(","):
            animation, _, t = item.rpartition(":")
            drawn = still(skeleton, sheets, animation or name, float(t), background)
            cells.append(drawn.replace('href="#sheet', 'href="#r%d_sheet' % len(rows)))
        rows.append((clip, times.split(","), cells))
        columns = max(columns, len(cells))
    width, height = columns * 490 + 10, len(rows) * 350 + 10
    svg = ['<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d"><rect width="100%%" height="100%%" '
           'fill="#222"/><defs>%s</defs>' % (width, height, "".join(defs))]
    for r, (clip, times, cells) in enumerate(rows):
        for c, cell in enumerate(cells):
            x, y = 10 + c * 490, 10 + r * 350
            svg.append('<svg x="%d" y="%d" width="480" height="320" viewBox="0 0 480 320">%s</svg>' % (x, y, cell))
            svg.append('<text x="%d" y="%d" font-family="DejaVu Sans" font-size="12" fill="#fff">%s @ %s</text>'
                       % (x, y + 334, clip, times[c]))
    svg.append("</svg>")
    with open(out_file, "w") as f:
        f.write("".join(svg))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
