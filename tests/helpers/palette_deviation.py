#!/usr/bin/env python3
"""How far a decoded video frame is from the drawn picture over flat areas of
given colours.

usage: palette_deviation.py DRAWN.rgb DECODED.rgb WIDTH HEIGHT [R,G,B ...]

Both files are raw rgb24 frames of WIDTH x HEIGHT. A pixel counts for a colour
when the drawn picture has exactly that colour in the square of radius 3
around it (so that edges, where 4:2:0 chroma mixes neighbours, do not count).
For every colour with such pixels one line: the colour, the pixel count, the
mean difference decoded - drawn per channel (the bias) and the 99th
percentile of the largest channel difference (the spread). The last line,
"worst bias B spread S", gives the largest of each. Colours default to the
production's palette: coral, blue, ochre, ink and white.
"""
import sys

PALETTE = [(232, 84, 64), (38, 110, 178), (247, 189, 51), (33, 33, 41), (255, 255, 255)]
RADIUS = 3


def flat_pixels(drawn, width, height, colour):
    """Indices of the pixels whose neighbourhood is all `colour`."""
    target = bytes(colour)
    same = bytearray(width * height)
    for i in range(width * height):
        if drawn[3 * i:3 * i + 3] == target:
            same[i] = 1
    # Rows first, then columns: a run of 2 * RADIUS + 1 equal pixels.
    span = 2 * RADIUS + 1
    across = bytearray(width * height)
    for y in range(height):
        row = y * width
        run = 0
        for x in range(width):
            run = run + 1 if same[row + x] else 0
            if run >= span:
                across[row + x - RADIUS] = 1
    flat = []
    for x in range(width):
        run = 0
        for y in range(height):
            run = run + 1 if across[y * width + x] else 0
            if run >= span:
                flat.append((y - RADIUS) * width + x)
    return flat


def main():
    if len(sys.argv) < 5:
        sys.exit(__doc__)
    drawn = open(sys.argv[1], "rb").read()
    decoded = open(sys.argv[2], "rb").read()
    width, height = int(sys.argv[3]), int(sys.argv[4])
    if len(drawn) != 3 * width * height or len(decoded) != len(drawn):
        sys.exit("palette_deviation.py: the frames are not %dx%d rgb24" % (width, height))
    colours = [tuple(int(v) for v in arg.split(",")) for arg in sys.argv[5:]] or PALETTE
    worst_bias = worst_spread = 0.0
    for colour in colours:
        pixels = flat_pixels(drawn, width, height, colour)
        if not pixels:
            print("%s: no flat pixels" % (colour,))
            continue
        sums = [0, 0, 0]
        largest = []
        for i in pixels:
            d = [decoded[3 * i + c] - drawn[3 * i + c] for c in range(3)]
            for c in range(3):
                sums[c] += d[c]
            largest.append(max(abs(v) for v in d))
        bias = [s / len(pixels) for s in sums]
        largest.sort()
        spread = largest[min(len(largest) - 1, int(0.99 * len(largest)))]
        worst_bias = max(worst_bias, max(abs(b) for b in bias))
        worst_spread = max(worst_spread, spread)
        print("%s: %d pixels, bias %+.2f %+.2f %+.2f, 99%% within %d" % ((colour, len(pixels)) + tuple(bias) +
                                                                        (spread,)))
    print("worst bias %.2f spread %d" % (worst_bias, worst_spread))


main()
