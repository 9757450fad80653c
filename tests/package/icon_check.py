#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Checks the drawn icon: icon_check.py ICON48.png ICON256.png ICON.svg

Both PNGs decode to their sizes and show a glider of five magnifier dots on a
black tile with transparent corners; on the 48 x 48 each dot sits in its cell
of a 3 x 3 grid of 16-pixel cells with the magnifier's shape. The SVG shows
the very pixels of the 48 x 48. Exit status 1 with a message when one fails.
"""
import struct
import sys
import xml.etree.ElementTree as ET
import zlib

GLIDER = {(0, 1), (1, 2), (2, 0), (2, 1), (2, 2)}  # (row, column)
# Rows of a dot on the 48 x 48: the magnifier's three lines (3, 5, 3 pixels
# wide), each pixel two icon pixels wide and four high.
DOT_ROWS_48 = [6] * 4 + [10] * 4 + [6] * 4


def fail(message):
    print("icon check:", message)
    sys.exit(1)


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    return a if pa <= pb and pa <= pc else (b if pb <= pc else c)


def read_rgba(path):
    """The pixels of an 8-bit RGBA PNG: (width, height, rows of (r, g, b, a))."""
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        fail(f"{path}: not a PNG")
    pos, idat, width, height = 8, b"", 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if (depth, colour, interlace) != (8, 6, 0):
                fail(f"{path}: depth {depth}, colour type {colour}, interlace {interlace}")
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride, rows, prev = width * 4, [], bytearray(width * 4)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            left = line[i - 4] if i >= 4 else 0
            up, up_left = prev[i], (prev[i - 4] if i >= 4 else 0)
            pred = [0, left, up, (left + up) // 2, paeth(left, up, up_left)][kind]
            line[i] = (line[i] + pred) & 255
        rows.append([tuple(line[4 * x:4 * x + 4]) for x in range(width)])
        prev = line
    return width, height, rows


def white(rows):
    return {(x, y) for y, row in enumerate(rows) for x, p in enumerate(row)
            if p == (255, 255, 255, 255)}


def components(points):
    """The 4-connected groups of a set of pixels."""
    left, groups = set(points), []
    while left:
        todo, group = [left.pop()], set()
        while todo:
            x, y = todo.pop()
            group.add((x, y))
            for n in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)):
                if n in left:
                    left.remove(n)
                    todo.append(n)
        groups.append(group)
    return groups


def centre(group):
    return (sum(x + 0.5 for x, _ in group) / len(group),
            sum(y + 0.5 for _, y in group) / len(group))


def check_png(path, size):
    width, height, rows = read_rgba(path)
    if (width, height) != (size, size):
        fail(f"{path}: {width} x {height}, not {size} x {size}")
    for x, y in ((0, 0), (size - 1, 0), (0, size - 1), (size - 1, size - 1)):
        if rows[y][x][3] != 0:
            fail(f"{path}: corner ({x}, {y}) is not transparent: {rows[y][x]}")
    for x, y in ((size // 2, 0), (0, size // 2), (size // 2, size - 1), (size - 1, size // 2)):
        if rows[y][x] != (0, 0, 0, 255):
            fail(f"{path}: edge ({x}, {y}) is not the black tile: {rows[y][x]}")
    others = {p for row in rows for p in row} - {(255, 255, 255, 255), (0, 0, 0, 255)}
    if any(a == 255 for *_, a in others):
        fail(f"{path}: an opaque pixel neither white nor black")
    dots = components(white(rows))
    if len(dots) != 5:
        fail(f"{path}: {len(dots)} white dots, not the glider's five")
    # The dots' centres, on a grid whose pitch is half their spread.
    centres = [centre(d) for d in dots]
    xs, ys = [c[0] for c in centres], [c[1] for c in centres]
    pitch_x, pitch_y = (max(xs) - min(xs)) / 2, (max(ys) - min(ys)) / 2
    cells = {(round((y - min(ys)) / pitch_y), round((x - min(xs)) / pitch_x)) for x, y in centres}
    if cells != GLIDER:
        fail(f"{path}: the dots make {sorted(cells)}, not a glider")
    shapes = {frozenset((x - min(p[0] for p in d), y - min(p[1] for p in d)) for x, y in d)
              for d in dots}
    if len(shapes) != 1:
        fail(f"{path}: the dots are not all the same shape")
    return rows, dots


def check_48(rows, dots):
    want = {(16 * c + 8, 16 * r + 8) for r, c in GLIDER}
    got = {centre(d) for d in dots}
    if got != want:
        fail(f"48 x 48: dots centred at {sorted(got)}, not {sorted(want)}")
    dot = dots[0]
    widths = [sum(1 for _, y in dot if y == row) for row in sorted({y for _, y in dot})]
    if widths != DOT_ROWS_48:
        fail(f"48 x 48: a dot's rows are {widths} pixels wide, not {DOT_ROWS_48}")


def check_svg(path, rows48):
    ns = "{http://www.w3.org/2000/svg}"
    try:
        root = ET.parse(path).getroot()
    except ET.ParseError as e:
        fail(f"{path}: {e}")
    if root.tag != ns + "svg" or root.get("viewBox") != "0 0 48 48":
        fail(f"{path}: not an SVG of viewBox 0 0 48 48")
    rects = root.findall(ns + "rect")
    if not rects or rects[0].get("fill") != "#000" or rects[0].get("width") != "48":
        fail(f"{path}: the first shape is not the black tile")
    lit = set()
    for r in rects[1:]:
        if r.get("fill") != "#fff":
            fail(f"{path}: a shape that is not white: {r.attrib}")
        x, y, w, h = (int(r.get(k)) for k in ("x", "y", "width", "height"))
        lit |= {(i, j) for i in range(x, x + w) for j in range(y, y + h)}
    if lit != white(rows48):
        fail(f"{path}: its white pixels differ from the 48 x 48 PNG's "
             f"({len(lit ^ white(rows48))} differ)")


def main():
    if len(sys.argv) != 4:
        print(__doc__)
        sys.exit(2)
    rows48, dots48 = check_png(sys.argv[1], 48)
    check_48(rows48, dots48)
    check_png(sys.argv[2], 256)
    check_svg(sys.argv[3], rows48)
    print("icon check: 48 x 48, 256 x 256 and SVG show the glider")


if __name__ == "__main__":
    main()
