#!/usr/bin/env python3
"""Compares the pictures the legacy-GL probe printed natively and in the browser: PSNR per
picture against its bound, no GL error on either side, and a side-by-side PNG of each pair
(native left, browser right) in the output folder."""

import math
import struct
import sys
import zlib

SIDE = 128
# Lines are one to four pixels wide, so nearly all their pixels are edge pixels, which the
# two rasterisers place differently; the smoothed points' hard rims fall on slightly other
# pixels; the rest differ only at edges and in rounding.
MIN_DB = {"wide_lines": 20.0, "points": 35.0}
DEFAULT_MIN_DB = 40.0


def read_pictures(path):
    pictures = {}
    for line in open(path, errors="replace"):
        parts = line.split()
        if len(parts) == 4 and parts[0] == "PICTURE":
            pictures[parts[1]] = (int(parts[2]), bytes.fromhex(parts[3]))
    return pictures


def psnr(a, b):
    mse = sum((x - y) ** 2 for x, y in zip(a, b)) / len(a)
    return 99.0 if mse == 0 else 10 * math.log10(255 * 255 / mse)


def write_pair(path, left, right):
    """Both pictures bottom-up as read back; the PNG is top-down with a magenta bar between."""
    row = SIDE * 3
    rows = []
    for y in reversed(range(SIDE)):
        rows.append(b"\0" + left[y * row:(y + 1) * row] + bytes([255, 0, 255]) * 4 + right[y * row:(y + 1) * row])

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", 2 * SIDE + 4, SIDE, 8, 2, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(b"".join(rows))) +
                chunk(b"IEND", b""))


def main():
    native, web, out = read_pictures(sys.argv[1]), read_pictures(sys.argv[2]), sys.argv[3]
    failures = 0
    if not native:
        print("no pictures from the native probe")
        return 1
    for name, (native_error, native_pixels) in native.items():
        if name not in web:
            print("%-24s missing in the browser" % name)
            failures += 1
            continue
        web_error, web_pixels = web[name]
        db = psnr(native_pixels, web_pixels)
        bound = MIN_DB.get(name, DEFAULT_MIN_DB)
        ok = db >= bound and native_error == 0 and web_error == 0
        failures += not ok
        print("%-24s %5.1f dB (bound %.0f)  GL error native %d, browser %d%s" %
              (name, db, bound, native_error, web_error, "" if ok else "  FAILED"))
        write_pair("%s/%s.png" % (out, name), native_pixels, web_pixels)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
