#!/usr/bin/env python3
"""Prints each figure of the benchmarks' JSON reports beside its goal, one line a figure.

Usage: report.py DIR, where DIR holds one NAME.json (from --benchmark_format=json) per benchmark
program. A program that failed to report leaves NAME.json empty and its error in NAME.log.
Exits 1 when a program gave no report.
"""
import json
import operator
import pathlib
import sys
from dataclasses import dataclass

SHARE = "{:.2f}% of a 60 Hz frame"
TIMES = "{:.0f}x real time"
MB = "{:.0f} MB"
RATIO = "{:.2f}x a bare SDL window"
MS = "{:.1f} ms"
GOAL_TESTS = {"<": operator.lt, "<=": operator.le, ">=": operator.ge}
# Not a counter either: the benchmark's label, shown as it stands (the GL renderer that drew, say).
LABEL = "label"

# The sizes of the scaling benchmark's display trees, with their names in the report.
TREE_SIZES = ((1000, "1,000"), (10000, "10,000"), (100000, "100,000"))

# The fields of a benchmark's entry in the report that are not its counters.
KNOWN_FIELDS = {"family_index", "per_family_instance_index", "run_name", "run_type", "repetitions",
                "repetition_index", "threads", "iterations", "real_time", "cpu_time", "time_unit",
                "name", "error_occurred", "error_message", "label", "aggregate_name"}


@dataclass
class Figure:
    program: str
    benchmark: str
    counter: str
    label: str
    form: str
    test: str
    goal: float
    goal_text: str
    # Other figures of the same run to show beside it: (benchmark, counter, label, form) each.
    beside: tuple = ()


FIGURES = [
    Figure("story_play_frame", "BM_StoryBusiestFrame", "pct_of_60Hz_frame",
           "engine update, busiest story frame", SHARE, "<", 2, "< 2%",
           (("BM_StoryChoosingFrame", "pct_of_60Hz_frame", "a choosing frame", "{:.2f}%"),)),
    Figure("text_layout", "BM_TextLayoutJapanese", "pct_of_60Hz_frame",
           "text layout, the kid lock's question in Japanese", SHARE, "<", 2, "< 2%",
           (("BM_TextLayoutEnglish", "pct_of_60Hz_frame", "in English", "{:.3f}%"),
            ("BM_TextLayoutThai", "pct_of_60Hz_frame", "in Thai", "{:.3f}%"))),
    Figure("puzzle_frame", "BM_PuzzleFrame", "pct_of_60Hz_frame",
           "engine update, puzzle frame of eight letters", SHARE, "<", 0.5, "< 0.5%"),
    Figure("clip_frame", "BM_HeaviestClipFrame", "pct_of_60Hz_frame",
           "clip frame, heaviest clip", SHARE, "<", 1, "< 1%",
           (("BM_HeaviestClipSetupPose", "pct_of_60Hz_frame", "its setup pose", "{:.2f}%"),)),
    Figure("clip_frame", "BM_FeatureRigFrame", "pct_of_60Hz_frame",
           "clip frame, mesh + IK + shear rig", SHARE, "<", 1, "< 1%",
           (("BM_FeatureRigSetupPose", "pct_of_60Hz_frame", "its setup pose", "{:.2f}%"),)),
    Figure("draw_busy_scene", "BM_DrawBusyScene", "pct_of_60Hz_frame",
           "drawing, busiest frame", SHARE, "<", 25, "< 25%",
           (("BM_DrawEmptyFrame", "pct_of_60Hz_frame", "an empty frame", "{:.2f}%"),
            ("BM_DrawBusyScene", "cpu_pct_of_60Hz_frame", "CPU of the drawing thread", "{:.2f}%"),
            ("BM_DrawPictures", "pct_of_60Hz_frame", "its 60 pictures alone", "{:.2f}%"),
            ("BM_DrawPictures", "bare_pct_of_60Hz_frame", "the same by bare SDL", "{:.2f}%"),
            ("BM_DrawBusyScene", LABEL, "drawn by", "{}"))),
    # The renderer's frames and bare SDL's ran in turns; each ratio is the median of the turns'.
    Figure("draw_busy_scene", "BM_DrawBusyScene", "to_bare",
           "drawing, busiest frame against the same pixels by bare SDL", "{:.2f}x", "<=", 1.3, "<= 1.3x",
           (("BM_DrawBusyScene", "bare_pct_of_60Hz_frame", "bare SDL", "{:.2f}%"),)
           + tuple((f"BM_Draw{kind}", "to_bare", label, "{:.2f}x")
                   for kind, label in (("Pictures", "pictures"), ("Texts", "texts"), ("Masks", "masked groups"),
                                       ("Wobbles", "wobble meshes"), ("EmptyFrame", "clear and present")))),
    Figure("autoplay_run", "BM_AutoplayWholeStory", "story_time_per_wall_time",
           "headless autoplay speed, whole story", TIMES, ">=", 1000, ">= 1000x",
           (("BM_AutoplayWholeStory", "story_s", "story", "{:.0f} s"),)),
    Figure("autoplay_run", "BM_AutoplayWholeStory", "peak_MB",
           "peak memory, headless autoplay", MB, "<=", 32, "<= 32 MB"),
    Figure("cold_start", "BM_ColdStart", "app_to_bare_window",
           "cold start to the first selector frame", RATIO, "<=", 1.2, "<= 1.2x",
           (("BM_ColdStart", "app_ms", "app", "{:.0f} ms"),
            ("BM_ColdStart", "bare_window_ms", "bare window", "{:.0f} ms"),
            ("BM_ColdStart", "picture_window_ms", "a bare window drawing one picture", "{:.0f} ms"),
            ("BM_ColdStart", "app_to_picture_window", "the app against it", "{:.2f}x"),
            ("BM_ColdStart", "app_libraries_ms", "loading the app's libraries", "{:.1f} ms"),
            ("BM_ColdStart", "bare_libraries_ms", "the bare window's", "{:.1f} ms"))),
    Figure("idle_shelf", "BM_IdleShelf", "app_cpu_pct",
           "shelf at rest in a window, CPU over 10 s", "{:.1f}% of one core", "<=", 2, "<= 2%",
           (("BM_IdleShelf", "bare_window_cpu_pct", "a bare window clearing in a loop", "{:.1f}%"),)),
    Figure("idle_shelf", "BM_IdleShelf", "rss_to_bare_window",
           "resident size at rest on the shelf", RATIO, "<=", 1.25, "<= 1.25x",
           (("BM_IdleShelf", "app_rss_MB", "app", MB),
            ("BM_IdleShelf", "bare_window_rss_MB", "bare window", MB),
            ("BM_IdleShelf", "app_gl_compiler_MB", "GL's shader compiler in the app", MB),
            ("BM_IdleShelf", "bare_window_gl_compiler_MB", "in the bare window", MB),
            ("BM_IdleShelf", "picture_window_rss_MB", "a bare window drawing one picture", MB),
            ("BM_IdleShelf", "rss_to_picture_window", "the app against it", "{:.2f}x"))),
    # The goal is 1.25 times the bare window's resident size under llvmpipe on this machine (86 MB),
    # which idle_shelf measures in the same run.
    Figure("read_along_gap", "BM_ReadAlongGap", "window_peak_MB",
           "peak memory, whole story in a window", MB, "<=", 108, "<= 108 MB, 1.25x a bare window",
           (("BM_ReadAlongGap", "sounds_peak_MB", "decoded sounds at most", "{:.1f} MB"),
            ("BM_ReadAlongGap", "peak_gl_compiler_MB", "GL's shader compiler near the peak", MB),
            ("BM_ReadAlongGap", "peak_gl_driver_MB", "the rest of the GL driver's libraries", MB))),
    Figure("scaling", "BM_TreeUpdate100000/BM_TreeUpdate1000", "us_per_object",
           "engine update per object, 100,000 objects against 1,000", "{:.2f}x", "<=", 1.5, "<= 1.5x",
           (("BM_TreeUpdate1000", "us_per_object", "1,000", "{:.4f} us"),
            ("BM_TreeUpdate10000", "us_per_object", "10,000", "{:.4f} us"),
            ("BM_TreeUpdate100000", "us_per_object", "100,000", "{:.4f} us"))),
    # Bare SDL draws the same copies of each tree in turns with the renderer; "ours against bare" is
    # the median of those turns' ratios.
    Figure("scaling", "BM_TreeDraw100000/BM_TreeDraw1000", "us_per_object",
           "drawing per object, 100,000 objects against 1,000", "{:.2f}x", "<=", 1.5, "<= 1.5x",
           (("BM_TreeDraw1000", "us_per_object", "1,000", "{:.2f} us"),
            ("BM_TreeDraw10000", "us_per_object", "10,000", "{:.2f} us"),
            ("BM_TreeDraw100000", "us_per_object", "100,000", "{:.2f} us"))
           + tuple((f"BM_TreeDrawBare{n}", "us_per_object", f"bare SDL {label}", "{:.2f} us")
                   for n, label in TREE_SIZES)
           + (("BM_TreeDrawBare100000/BM_TreeDrawBare1000", "us_per_object", "bare SDL 100,000 against 1,000",
               "{:.2f}x"),)
           + tuple((f"BM_TreeDrawBare{n}", "to_bare", f"ours against bare at {label}", "{:.2f}x")
                   for n, label in TREE_SIZES)),
    Figure("scaling", "BM_ShelfFrame1000/BM_ShelfFrame10", "frame_us",
           "scroller frame, 1,000 books against 10", "{:.2f}x", "<=", 1.5, "<= 1.5x",
           (("BM_ShelfFrame10", "frame_us", "10", "{:.0f} us"),
            ("BM_ShelfFrame100", "frame_us", "100", "{:.0f} us"),
            ("BM_ShelfFrame1000", "frame_us", "1,000", "{:.0f} us"))),
    Figure("narration_heard", "BM_NarrationHeard", "festival_wer",
           "narration word error rate heard by pocketsphinx (Festival)", "{:.1%}", "<=", 0.42, "<= 42%",
           (("BM_NarrationHeard", "espeak_wer", "espeak", "{:.1%}"),
            ("BM_NarrationHeard", "words", "words", "{:.0f}"))),
    Figure("narration_heard", "BM_NarrationHeard", "festival_timing_share",
           "narration words heard within 100 ms of their timing (Festival)", "{:.1%}", ">=", 0.95, ">= 95%",
           (("BM_NarrationHeard", "espeak_timing_share", "espeak", "{:.1%}"),)),
    Figure("narration_heard", "BM_NarrationHeard", "espeak_letters_right",
           "letter names heard right of 26 (espeak, the letters' voice)", "{:.0f}", ">=", 15, ">= 15",
           (("BM_NarrationHeard", "festival_letters_right", "Festival", "{:.0f}"),)),
    Figure("read_along_gap", "BM_ReadAlongGap", "largest_gap_ms",
           "read-along, largest gap of a word's highlight to its voice", MS, "<=", 16.7, "<= 16.7 ms",
           (("BM_ReadAlongGap", "mean_gap_ms", "mean", "{:+.1f} ms"),
            ("BM_ReadAlongGap", "words", "words", "{:.0f}"),
            ("BM_ReadAlongGap", "dummy_pace", "dummy driver's pace", "{:.3f}"),
            ("BM_ReadAlongGap", "largest_wait_for_frame_ms", "of it waiting for a frame", "{:.1f} ms"),
            ("BM_ReadAlongGap", "longest_frame_ms", "longest frame", "{:.1f} ms"))),
]


def load(folder: pathlib.Path, program: str):
    """The program's benchmarks by name, or the reason there are none."""
    try:
        report = json.loads((folder / f"{program}.json").read_text())
    except (OSError, ValueError):
        log = folder / f"{program}.log"
        lines = log.read_text(errors="replace").strip().splitlines() if log.exists() else []
        return f"no report ({lines[-1] if lines else 'the program did not run'})"
    return {b["name"].split("/")[0]: b for b in report.get("benchmarks", [])
            if b.get("run_type", "iteration") == "iteration"}


def value(runs: dict, benchmark: str, counter: str):
    """The counter's value, or the reason it is missing; "A/B" names the ratio of A's to B's."""
    if "/" in benchmark:
        over, under = (value(runs, name, counter) for name in benchmark.split("/"))
        for part in (over, under):
            if isinstance(part, str):
                return part
        return over / under if under else "a zero to divide by"
    run = runs.get(benchmark)
    if run is None:
        return f"{benchmark} did not run"
    if run.get("error_occurred"):
        return f"skipped: {run.get('error_message', 'no reason given')}"
    if counter == LABEL:
        return run.get("label") or f"{benchmark} has no label"
    if counter not in run:
        return f"{benchmark} has no counter {counter}"
    return float(run[counter])


def line(figure: Figure, runs) -> str:
    if isinstance(runs, str):
        return f"{figure.label}: not measured, {figure.program} gave {runs}"
    measured = value(runs, figure.benchmark, figure.counter)
    if isinstance(measured, str):
        return f"{figure.label}: not measured ({measured})"
    text = f"{figure.label}: {figure.form.format(measured)}"
    verdict = "ok" if GOAL_TESTS[figure.test](measured, figure.goal) else "MISSED"
    text += f" (goal {figure.goal_text}"
    for benchmark, counter, label, form in figure.beside:
        other = value(runs, benchmark, counter)
        if counter == LABEL or not isinstance(other, str):
            text += f"; {label}: {form.format(other)}"
    return text + f") {verdict}"


def other_counters(program: str, runs: dict):
    """Lines for the counters of programs no figure names, so that a new benchmark still shows."""
    for name, run in runs.items():
        counters = {k: v for k, v in run.items() if k not in KNOWN_FIELDS and isinstance(v, (int, float))}
        for counter, number in counters.items():
            yield f"{program} {name} {counter}: {number:.4g} (no goal set)"


def main() -> int:
    folder = pathlib.Path(sys.argv[1])
    programs = sorted(p.stem for p in folder.glob("*.json"))
    loaded = {p: load(folder, p) for p in programs}
    missing = False
    for figure in FIGURES:
        if figure.program not in loaded:
            print(f"{figure.label}: not measured (no benchmark {figure.program} in bench/)")
            continue
        print(line(figure, loaded[figure.program]))
    named = {f.program for f in FIGURES}
    for program, runs in loaded.items():
        if isinstance(runs, str):
            missing = True
            if program not in named:
                print(f"{program}: {runs}")
        elif program not in named:
            for text in other_counters(program, runs):
                print(text)
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
