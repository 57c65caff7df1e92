#!/usr/bin/env python3
"""Reference model of the effect runners (screen and character effects).

Written from the effects' description alone. An effect record has a kind, a
run time T in tenths of a second (below 1 counts as 1) and values p1 to p4.
A time-counting kind runs its value from 0 by 1/6 a frame up to T; any other
kind runs it from p1 toward p2 by |p2 - p1| / (T x 6) a frame. The reversed
row exchanges p1 and p2 (time-counting kinds have nothing to exchange).

Each frame the value moves toward the end of its interval; the effect goes
on while the value is still within the interval: the screen form truncates
the value toward zero before comparing, the character form compares the
value itself. At the end: with loop set, or in mode 2 (forward, then
reversed) while the forward row is in use, the runner restarts (mode 2 turns
to the other row), the value goes back to its row's start, and the frame
reports 0; otherwise the frame reports 1. Mode 1 plays the reversed row;
any other mode the stored one.

Command line (used by the C++ tests):
    effect_runner.py FORM KIND T P1 P2 MODE LOOP FRAMES
        FORM "screen" or "chara"; KIND "time" or "value".
        Prints one line per frame: the frame's result and the value after it
        (repr), until a frame reports 1 or FRAMES frames have run.
"""

import sys


def row(kind, time, p1, p2, reversed_now):
    time = max(time, 1)
    if kind == "time":
        return {"start": 0, "end": time, "value": 0.0, "step": 1.0 / 6.0}
    if reversed_now:
        p1, p2 = p2, p1
    return {"start": p1, "end": p2, "value": float(p1), "step": abs(p2 - p1) / (time * 6.0)}


def run(form, kind, time, p1, p2, mode, loop, frames):
    reversed_now = mode == 1
    r = row(kind, time, p1, p2, reversed_now)
    out = []
    for _ in range(frames):
        descending = r["end"] < r["start"]
        r["value"] += -r["step"] if descending else r["step"]
        v = int(r["value"]) if form == "screen" else r["value"]
        going = v >= r["end"] if descending else v <= r["end"]
        result = 0
        if not going:
            if loop or (mode == 2 and not reversed_now):
                if mode == 2:
                    reversed_now = not reversed_now
                r = row(kind, time, p1, p2, reversed_now)
            else:
                result = 1
        out.append((result, r["value"]))
        if result:
            break
    return out


def main(argv):
    form, kind = argv[1], argv[2]
    time, p1, p2, mode, loop, frames = (int(a) for a in argv[3:9])
    for result, value in run(form, kind, time, p1, p2, mode, loop, frames):
        print(result, repr(value))


if __name__ == "__main__":
    main(sys.argv)
