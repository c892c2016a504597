#!/usr/bin/env python3
"""Writes the finale's track files into data/tracks/, as a tracker editor's
save would: the greetings' band rising in the bar before the crash at 192000
and dissolving while the last chord rings out (208500 - 211500). Rows at the
script's rate of 16 a second (120 beats a minute, 8 rows a beat).

Each file: a little-endian 32-bit key count, then per key a 32-bit row, a
32-bit float value and a one-byte type (0 step, 1 linear, 2 smooth, 3 ramp).
"""
import os
import struct
import sys

SMOOTH, STEP = 2, 0
TRACKS = {
    "greetings:band.rise": [(3056, 0.0, SMOOTH), (3072, 1.0, STEP)],
    "greetings:band.fade": [(3336, 1.0, SMOOTH), (3384, 0.0, STEP)],
}


def file_name(track):
    kept = lambda c: c.isascii() and (c.isalnum() or c in "._/")
    return "vella_" + "".join(c if kept(c) else "-%02X" % ord(c) for c in track) + ".track"


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "data", "tracks")
    for track, keys in TRACKS.items():
        data = struct.pack("<I", len(keys)) + b"".join(struct.pack("<IfB", r, v, t) for r, v, t in keys)
        with open(os.path.join(folder, file_name(track)), "wb") as out:
            out.write(data)


if __name__ == "__main__":
    main()
