#!/usr/bin/env python3
"""tools/new-story on copies of the Momo story in a scratch stories folder: a sound script puts its
book on the shelf and writes the same files again; each broken script is one clear line, exit 1,
and nothing written."""

import copy
import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

TOOLS = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
COMMAND = os.path.join(TOOLS, "new-story")
MOMO = os.path.join(TOOLS, "..", "assets", "story", "momo")


def scene(script, number):
    return script["scenes"][number - 1]


BROKEN = [
    ("a blank of two words", lambda s: scene(s, 2).update(text="She found a [ball|drum]."),
     "momo scene2: a blank offers three lower-case words, not [ball|drum]"),
    ("a capital in a blank", lambda s: scene(s, 2).update(text="She found a [Ball|drum|kite]."),
     "a blank offers three lower-case words"),
    ("a scene without a blank", lambda s: scene(s, 1).update(text="Momo floated."), "momo scene1: the text has no blank"),
    ("an unknown move", lambda s: scene(s, 1)["clip"]["moves"].append("momo jump"), 'unknown move "jump"'),
    ("a move by nobody", lambda s: scene(s, 1)["intro"].append("pip hop"), 'names "pip", neither a character nor a thing'),
    ("a thing of a blank the scene lacks", lambda s: scene(s, 1)["clip"]["moves"].append("thing2 hop"),
     'names "thing2"'),
    ("a look the character lacks", lambda s: scene(s, 1)["intro"].append("momo show hat"), "shows a look that momo does not have"),
    ("a word without a picture", lambda s: s["pictures"].pop("kite"), 'no picture for "kite"'),
    ("a picture file that is missing", lambda s: s["pictures"].update(kite="pictures/none.svg"), "cannot read picture"),
    ("a character without a body", lambda s: s["characters"]["momo"]["looks"].pop("body"), 'momo needs a "body" look'),
    ("an id of two words", lambda s: s.update(id="momo cloud"), '"id" is one lower-case word'),
    ("scenes that are no list", lambda s: s.update(scenes=5), "is not shaped as docs/authoring.md shows"),
]


class NewStory(unittest.TestCase):
    def setUp(self):
        self.stories = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.stories)
        self.folder = os.path.join(self.stories, "momo")
        shutil.copytree(os.path.join(MOMO, "pictures"), os.path.join(self.folder, "pictures"))
        with open(os.path.join(MOMO, "story.json"), encoding="utf-8") as f:
            self.script = json.load(f)
        self.registry = os.path.join(self.stories, "registry.json")
        with open(self.registry, "w", encoding="utf-8") as f:
            json.dump({"books": [{"name": "First", "image": "a.png", "data": "story_a_data",
                                  "color": {"r": 1, "g": 1, "b": 1}, "script": "a.story.json"}]}, f)

    def run_on(self, script, *flags):
        path = os.path.join(self.folder, "story.json")
        with open(path, "w", encoding="utf-8") as f:
            json.dump(script, f)
        return subprocess.run([sys.executable, COMMAND, *flags, path], capture_output=True, text=True)

    def test_a_sound_script_puts_its_book_last_on_the_shelf_and_writes_the_same_files_again(self):
        first = self.run_on(self.script)
        self.assertEqual(first.returncode, 0, first.stderr)
        with open(self.registry, encoding="utf-8") as f:
            books = json.load(f)["books"]
        self.assertEqual([b["data"] for b in books], ["story_a_data", "story_momo_data"])
        self.assertEqual(books[1]["script"], "momo/generated/story.json")
        with open(os.path.join(self.folder, "generated", "story.json"), encoding="utf-8") as f:
            story = json.load(f)
        self.assertEqual([s["id"] for s in story["scenes"]], ["scene1", "scene2", "scene3"])
        choices = story["scenes"][0]["text"][1]["choices"]
        self.assertEqual([c["print"] for c in choices], [["dog."], ["duck."], ["hen."]])
        again = self.run_on(self.script)
        self.assertEqual((again.returncode, again.stdout), (0, ""))
        self.assertEqual(self.run_on(self.script, "--check").returncode, 0)

    def test_a_two_word_choice_prints_both_words_and_joins_them_in_its_names(self):
        changed = copy.deepcopy(self.script)
        scene(changed, 2)["text"] = "She found a [red ball|drum|kite] for her friend."
        changed["pictures"]["red ball"] = "pictures/ball.svg"
        done = self.run_on(changed)
        self.assertEqual(done.returncode, 0, done.stderr)
        with open(os.path.join(self.folder, "generated", "story.json"), encoding="utf-8") as f:
            choice = json.load(f)["scenes"][1]["text"][1]["choices"][0]
        self.assertEqual((choice["text"], choice["print"], choice["image"]), ("red ball", ["red", "ball"], "word_redball"))

    def test_a_broken_script_is_one_clear_line_and_writes_nothing(self):
        with open(self.registry, encoding="utf-8") as f:
            shelf = f.read()
        for what, breaks, message in BROKEN:
            with self.subTest(what):
                broken = copy.deepcopy(self.script)
                breaks(broken)
                done = self.run_on(broken)
                self.assertEqual(done.returncode, 1, done.stderr)
                self.assertIn(message, done.stderr)
                self.assertEqual(done.stderr.count("\n"), 1, done.stderr)
                self.assertFalse(os.path.exists(os.path.join(self.folder, "generated")))
                with open(self.registry, encoding="utf-8") as f:
                    self.assertEqual(f.read(), shelf)


if __name__ == "__main__":
    unittest.main()
