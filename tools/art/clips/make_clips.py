#!/usr/bin/env python3
"""Writes the skeleton clips of a story: each scene's intro ("play" and "idle") and one word clip
per combination of its choices, named as the clip player looks them up. A scene of "How to Sleep"
has its own module (scene1.py to scene3.py); a scene written by tools/new-story carries its
description in the script ("described", see described.py).

    make_clips.py --list STORY_SCRIPT          print the files it writes, ';'-separated
    make_clips.py STORY_SCRIPT RESOURCES DURATIONS

Frame sizes come from the sprite-sheet modules in RESOURCES. DURATIONS (the narration length of
every clip, written by the voice build) is read when it exists; a clip lasts its narration plus
a rest, and never less than the moves it shows.
"""

import itertools
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import described  # noqa: E402
import scene1  # noqa: E402
import scene2  # noqa: E402
import scene3  # noqa: E402
from skeleton import Skeleton  # noqa: E402

SCENES = {"scene1": scene1, "scene2": scene2, "scene3": scene3}
REST = 1.5  # seconds of quiet after the narration
SHORTEST = {"scene1": 11.5, "scene2": 10.0, "scene3": 10.0}  # the clips' own moves
NARRATION_WHEN_UNKNOWN = 12.0


def clip_words(scene):
    """The chosen words of every combination, in text order, run together as the clip name."""
    blanks = [[c["text"] for c in seg["choices"]] for seg in scene["text"] if "choices" in seg]
    for combo in itertools.product(*blanks):
        words = [w.replace(" ", "").lower() for w in combo]
        yield "".join(words), words


def outputs(story):
    files = []
    for scene in story["scenes"]:
        files.append(scene["introJSON"])
        files += [scene["json"] + name + ".json" for name, _ in clip_words(scene)]
    return files


def frames_of(resources, modules):
    """Frame sizes of the listed sheets; a name in two sheets comes from the first listed."""
    frames = {}
    for module in reversed(modules):
        with open(os.path.join(resources, module.replace(".", "/") + ".json"), encoding="utf-8") as f:
            data = json.load(f)
        for name, number in data["frameIndex"].items():
            frame = data["sheet"]["frames"][number - 1]
            frames[name] = (frame["width"], frame["height"])
    return frames


def narration(durations, scene_id, clip):
    clips = durations.get(scene_id, {}).get("clips", {})
    return clips.get(clip, NARRATION_WHEN_UNKNOWN)


class HandMade:
    """A scene of "How to Sleep", written by its own module."""

    def __init__(self, scene):
        module = SCENES[scene["id"]]
        self.shortest = SHORTEST[scene["id"]]
        self.intro, self.clip = module.intro, module.clip


def maker_of(scene):
    if "described" in scene:
        blanks = [[c["text"].replace(" ", "").lower() for c in seg["choices"]]
                  for seg in scene["text"] if "choices" in seg]
        return described.Described(scene["described"], blanks)
    return HandMade(scene)


def write(story, resources, durations):
    for scene in story["scenes"]:
        module = maker_of(scene)
        sk = Skeleton(frames_of(resources, scene["introSprites"]))
        module.intro(sk)
        sk.write(os.path.join(resources, scene["introJSON"]))
        frames = frames_of(resources, scene["spriteSheets"])
        for name, words in clip_words(scene):
            length = max(module.shortest, narration(durations, scene["id"], name) + REST)
            sk = Skeleton(frames)
            module.clip(sk, name, words, round(length, 2))
            path = os.path.join(resources, scene["json"] + name + ".json")
            os.makedirs(os.path.dirname(path), exist_ok=True)
            sk.write(path)


def main(argv):
    if len(argv) == 3 and argv[1] == "--list":
        with open(argv[2], encoding="utf-8") as f:
            print(";".join(outputs(json.load(f))))
        return 0
    if len(argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    with open(argv[1], encoding="utf-8") as f:
        story = json.load(f)
    durations = {}
    if os.path.exists(argv[3]):
        with open(argv[3], encoding="utf-8") as f:
            durations = json.load(f)
    write(story, argv[2], durations)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
