#!/usr/bin/env python3
"""Prints a standard MIDI file as one merged list of events, read by mido.

Usage: midi.py FILE

Written against the standard MIDI file format through an independent reader
(Debian's python3-mido), not from the program's reader. The tracks are merged
as mido merges them (by absolute time, the lower track first on equal times,
every track's own end of track dropped and one end placed last), and each
event is printed on a line:

    TICK SECONDS HEX

TICK is its absolute time in ticks, SECONDS its absolute time in seconds with
the tempo changes applied, HEX its bytes as a file stores them (status byte
first, then the data; meta events as FF, type, length, data; system
exclusive as F0 and the bytes after it). The last line is

    length SECONDS ticks_per_beat N

with mido's playing time of the file.
"""
import sys

import mido


def main():
    mid = mido.MidiFile(sys.argv[1])
    merged = mido.merge_tracks(mid.tracks)
    tick = 0
    seconds = 0.0
    tempo = 500000
    for msg in merged:
        tick += msg.time
        if msg.time:
            seconds += mido.tick2second(msg.time, mid.ticks_per_beat, tempo)
        raw = bytes(msg.bytes()) if msg.is_meta else bytes(msg.bin())
        print(f"{tick} {seconds:.9f} {raw.hex()}")
        if msg.type == "set_tempo":
            tempo = msg.tempo
    print(f"length {mid.length:.9f} ticks_per_beat {mid.ticks_per_beat}")


if __name__ == "__main__":
    main()
