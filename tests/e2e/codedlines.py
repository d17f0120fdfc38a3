#!/usr/bin/env python3
"""Poem lines that can be read back from a screenshot without reading text.

Each coded line is a wide glyph, then its number in 9 glyphs, wide ("o") for 1 and narrow ("i")
for 0. `codedlines.py lines FIRST LAST` prints such lines; `codedlines.py read SHOT X Y W H` prints
the numbers of the coded lines that stand whole inside the page at (X, Y, W, H) of the screenshot,
top to bottom.
"""
import subprocess
import sys

BITS = 9
WIDE, NARROW = "o", "i"
# Inside the bevel and clear of the corner ornaments only text has ink.
TEXT_INSET = 19
CORNER = 32


def line(number):
    return WIDE + "".join(" " + (WIDE if number >> bit & 1 else NARROW) for bit in range(BITS - 1, -1, -1))


def decode(widths):
    if len(widths) != BITS + 1:
        return None
    widest = max(widths)
    bits = []
    for width in widths:
        part = width / widest
        if 0.45 < part < 0.7:
            return None
        bits.append(1 if part >= 0.7 else 0)
    if bits[0] != 1:
        return None
    return int("".join(map(str, bits[1:])), 2)


def read(shot, x, y, w, h):
    pgm = subprocess.run(["convert", shot, "-crop", f"{w}x{h}+{x}+{y}", "+repage", "-colorspace", "gray",
                          "-depth", "8", "pgm:-"], check=True, capture_output=True).stdout
    fields = pgm.split(maxsplit=4)
    width, height = int(fields[1]), int(fields[2])
    pixels = fields[4]
    ink = bytes(1 if value < 100 else 0 for value in range(256))
    rows = [pixels[r * width:(r + 1) * width].translate(ink) for r in range(height)]
    clear = bytes(width)
    for r in list(range(min(CORNER, height))) + list(range(max(height - CORNER, 0), height)):
        rows[r] = clear[:CORNER] + rows[r][CORNER:width - CORNER] + clear[:CORNER]
    left, right = TEXT_INSET, width - TEXT_INSET
    top, bottom = TEXT_INSET, height - TEXT_INSET
    numbers = []
    r = top
    while r < bottom:
        if 1 not in rows[r][left:right]:
            r += 1
            continue
        first = r
        while r + 1 < bottom and 1 in rows[r + 1][left:right]:
            r += 1
        last = r
        r += 1
        if first == top or last == bottom - 1:
            continue
        columns = bytes(map(max, zip(*(rows[k][left:right] for k in range(first, last + 1)))))
        widths = [len(run) for run in columns.split(b"\0") if run]
        number = decode(widths)
        if number is not None:
            numbers.append(number)
    return numbers


if __name__ == "__main__":
    if sys.argv[1] == "lines":
        for n in range(int(sys.argv[2]), int(sys.argv[3]) + 1):
            print(line(n))
    else:
        print(" ".join(map(str, read(sys.argv[2], *map(int, sys.argv[3:7])))))
