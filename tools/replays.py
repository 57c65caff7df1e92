#!/usr/bin/env python3
"""The replay fixtures of tests/app/replays: record them anew, check them, time one.

  tools/replays.py record [--build DIR]     every fixture recorded anew from its key script
  tools/replays.py check  [--build DIR]     every fixture played back against its lines
  tools/replays.py time NAME [--build DIR]  one fixture's playback, timed against real time

Recording test-plays the fixture's stage file on the sample game with its key
script, which presses F1 (or F2) to save the replay; the saved replay is then
played back from the title's replay entry, and its lines (the seed, every
"digest" and the attempt's end) must be the recorded attempt's. The replay and
the playback's lines are written beside the key script, so an intended change
of play is a reviewed change of these files.

DIR is the build folder (default: build/ of the tree) that holds the game
binary (DIR/quorvel) and the sample game it generated (DIR/sample).
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time
from concurrent.futures import ThreadPoolExecutor

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FIXTURES = os.path.join(ROOT, "tests", "app", "replays")
SAVED = "user_data/kyl7/fixture.kyl7_217"
# The title's menu down to its replay entry, which opens the file dialog.
TITLE_TO_REPLAY = "".join(f"{f} {k}\n{f + 1}\n" for f, k in
                          [(20, "DOWN"), (22, "DOWN"), (24, "DOWN"), (26, "DOWN"), (28, "Z")])
# The line that ends the saved attempt, by the fixture's end.
END_LINE = {"clear": "stage end ", "miss": "miss", "saved": "replay end"}
# Frames a playback may take beyond the recording's key script.
SPARE_FRAMES = 600
FPS = 60


class Fixture:
    def __init__(self, name, stage, end):
        if end not in END_LINE:
            raise SystemExit(f"replays.txt: {name}: no end \"{end}\" (clear, miss or saved)")
        self.name, self.stage, self.end = name, stage, end

    def path(self, ext):
        return os.path.join(FIXTURES, self.name + ext)

    def keys(self):
        with open(self.path(".keys"), encoding="utf-8") as f:
            return f.read()

    def last_key_frame(self):
        frames = [int(w[0]) for w in (l.split("#", 1)[0].split() for l in self.keys().splitlines()) if w]
        return frames[-1] if frames else 0


def fixtures():
    found = []
    with open(os.path.join(FIXTURES, "replays.txt"), encoding="utf-8") as f:
        for line in f:
            words = line.split("#", 1)[0].split()
            if words:
                found.append(Fixture(*words))
    return found


def run(build, folder, keys, answer, close_on, frames, args=(), replay=None):
    """One headless run in a fresh copy of the sample game; its trace as (frame, text) and its seconds."""
    shutil.copytree(os.path.join(build, "sample"), folder)
    if replay:
        shutil.copy(replay, os.path.join(folder, "replay.kyl7_217"))
    for name, text in (("keys.txt", keys), ("answers.txt", answer + "\n")):
        with open(os.path.join(folder, name), "w", encoding="utf-8") as f:
            f.write(text)
    runtime = os.path.join(folder, "runtime")
    os.mkdir(runtime, 0o700)
    env = dict(os.environ, QUORVEL_HEADLESS="1", QUORVEL_CLOCK="virtual", QUORVEL_KEYS="keys.txt",
               QUORVEL_DIALOG="answers.txt", QUORVEL_TRACE="trace.txt", QUORVEL_CLOSE_ON=close_on,
               QUORVEL_FRAMES=str(frames), XDG_RUNTIME_DIR=runtime)
    started = time.monotonic()
    done = subprocess.run([os.path.join(build, "quorvel"), *args], cwd=folder, env=env,
                          stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=900)
    seconds = time.monotonic() - started
    if done.returncode != 0:
        raise RuntimeError(f"the game ended with {done.returncode}: {done.stderr.decode(errors='replace')}")
    trace = []
    with open(os.path.join(folder, "trace.txt"), encoding="utf-8", errors="replace") as f:
        for line in f:
            frame, _, text = line.rstrip("\n").partition(" ")
            trace.append((int(frame), text))
    return trace, seconds


def attempt(trace, first, end):
    """The attempt's lines: from the first line beginning with first, its digests, up to the end line."""
    lines = None
    for _, text in trace:
        if lines is None:
            if text.startswith(first):
                lines = [text]
        elif text.startswith("digest ") or text.startswith(end):
            lines.append(text)
            if text.startswith(end):
                return lines
    return None


def saved_attempt(trace, end):
    """The recorded attempt that the save took: F1 (0x404 0) the one being played when the key
    was pressed, F2 (0x404 1) the one before it; its lines from its "replay record" line."""
    saved = next((i for i, (_, text) in enumerate(trace) if text.startswith("replay saved ")), None)
    request = next((text for _, text in trace[:saved] if text.startswith("0x404 ")), "0x404 0")
    starts = [i for i, (_, text) in enumerate(trace[:saved]) if text.startswith("replay record ")]
    back = 2 if request == "0x404 1" else 1
    if len(starts) < back:
        return None
    return attempt(trace[starts[-back]:], "replay record ", end)


def play_back(build, fixture, replay, scratch):
    """The playback's lines of the replay from the title's replay entry, the frames the run
    presented and its seconds."""
    trace, seconds = run(build, os.path.join(scratch, "play"), TITLE_TO_REPLAY, "replay.kyl7_217",
                         END_LINE[fixture.end], fixture.last_key_frame() + SPARE_FRAMES, replay=replay)
    lines = attempt(trace, "replay play ", END_LINE[fixture.end])
    if lines is None:
        raise RuntimeError(f"the playback never reached \"{END_LINE[fixture.end]}\"")
    return lines, trace[-1][0], seconds


def record(build, fixture):
    with tempfile.TemporaryDirectory() as scratch:
        trace, _ = run(build, os.path.join(scratch, "record"), fixture.keys(), SAVED, "replay saved",
                       fixture.last_key_frame() + 10, (fixture.stage,))
        if not any(text.startswith("replay saved ") for _, text in trace):
            raise RuntimeError("the key script saved no replay")
        recorded = saved_attempt(trace, END_LINE[fixture.end] if fixture.end != "saved" else "replay saved")
        if recorded is None:
            raise RuntimeError(f"the recorded attempt never reached \"{END_LINE[fixture.end]}\"")
        replay = os.path.join(scratch, "record", SAVED)
        lines, _, _ = play_back(build, fixture, replay, scratch)
        # The playback is the recording: the same seed and the same digests
        # (a replay saved in the middle holds the frames up to the save).
        expected = ["replay play " + recorded[0].split()[-1]] + recorded[1:]
        if fixture.end == "saved":
            expected = expected[:len(lines) - 1] + [lines[-1]]
        if lines != expected:
            raise RuntimeError("the playback does not reproduce the recording: " + first_difference(expected, lines))
        shutil.copy(replay, fixture.path(".kyl7_217"))
        with open(fixture.path(".trace"), "w", encoding="utf-8") as f:
            f.write("\n".join(lines) + "\n")
        return f"{len(lines) - 2} frames, {os.path.getsize(replay)} bytes"


def check(build, fixture):
    with tempfile.TemporaryDirectory() as scratch:
        lines, _, _ = play_back(build, fixture, fixture.path(".kyl7_217"), scratch)
        with open(fixture.path(".trace"), encoding="utf-8") as f:
            expected = f.read().splitlines()
        if lines != expected:
            raise RuntimeError("the playback differs from its lines: " + first_difference(expected, lines))
        return f"{len(lines) - 2} frames as recorded"


def first_difference(expected, got):
    for i, (a, b) in enumerate(zip(expected, got)):
        if a != b:
            return f"line {i + 1}: \"{b}\" where \"{a}\" was expected"
    return f"{len(got)} lines where {len(expected)} were expected"


def each(action, build, names):
    chosen = [f for f in fixtures() if not names or f.name in names]

    def one(fixture):
        try:
            return fixture.name, True, action(build, fixture)
        except (RuntimeError, subprocess.TimeoutExpired) as error:
            return fixture.name, False, str(error)

    with ThreadPoolExecutor(max_workers=2) as pool:
        results = list(pool.map(one, chosen))
    for name, ok, what in results:
        print(f"{name}: {'' if ok else 'FAILED: '}{what}")
    return all(ok for _, ok, _ in results)


def time_playback(build, name):
    fixture = next((f for f in fixtures() if f.name == name), None)
    if fixture is None:
        raise SystemExit(f"no fixture {name}")
    with tempfile.TemporaryDirectory() as scratch:
        lines, frames, seconds = play_back(build, fixture, fixture.path(".kyl7_217"), scratch)
    # The whole run (start-up, the title, the playback) against the real time
    # of its frames at the stage's 60 a second.
    print(f"replay {name} played back headless: {frames} frames ({len(lines) - 2} of them of play) "
          f"in {seconds:.2f} s, {frames / FPS / seconds:.1f}x real time")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("command", choices=["record", "check", "time"])
    parser.add_argument("names", nargs="*", help="fixtures (default: every one; time: exactly one)")
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    options = parser.parse_args()
    build = os.path.abspath(options.build)
    if options.command == "time":
        if len(options.names) != 1:
            parser.error("time takes one fixture")
        time_playback(build, options.names[0])
        return 0
    ok = each(record if options.command == "record" else check, build, options.names)
    if not ok and options.command == "check":
        print("An intended change of play? Record the fixtures anew with: tools/replays.py record "
              "(after building), and review the change of tests/app/replays.")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
