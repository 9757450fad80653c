#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Checks of the headless run's dumps that need to read the picture itself.

  mag PNG CELLS STATE       every magnified dot shows its cell of CELLS
  universe PNG CELLS        the universe picture shows exactly the cells of CELLS
  dark PNG X0 Y0 X1 Y1      no lit pixel in the box (inclusive)
  lit PNG X0 Y0 X1 Y1       some lit pixel in the box
  life CELLS0 N CELLS1      CELLS1 is CELLS0 after N generations (B3/S23, dead frame)

PNG is the 640 x 200 grey `screen` dump, CELLS a `cells` dump ('*' live),
STATE a `state` dump. Exit status 1 with a message when a check fails.
"""
import json
import struct
import sys
import zlib


def read_png(path):
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    pos, idat, width, height = 8, b"", 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and colour == 0, "expected 8-bit grey"
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    rows, prev = [], bytearray(width)
    for y in range(height):
        start = y * (width + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + width])
        for x in range(width):
            left = line[x - 1] if x else 0
            up, up_left = prev[x], (prev[x - 1] if x else 0)
            if kind == 1:
                line[x] = (line[x] + left) & 255
            elif kind == 2:
                line[x] = (line[x] + up) & 255
            elif kind == 3:
                line[x] = (line[x] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - up_left
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - up_left)
                pred = left if pa <= pb and pa <= pc else (up if pb <= pc else up_left)
                line[x] = (line[x] + pred) & 255
        rows.append(line)
        prev = line
    return lambda x, y: rows[y][x] != 0


def read_cells(path):
    lines = open(path).read().split("\n")
    lines = [l for l in lines if l]
    live = {(r, c) for r, l in enumerate(lines) for c, ch in enumerate(l) if ch == "*"}
    return live, len(lines), len(lines[0]) if lines else 0


def fail(message):
    print("picture check:", message)
    sys.exit(1)


def check_mag(png, cells, state):
    lit = read_png(png)
    live, _, _ = read_cells(cells)
    s = json.load(open(state))
    for i in range(s["magrows"]):
        for j in range(s["magcols"]):
            r, c = s["lifetop"] + i, s["lifeleft"] + j
            # Line 0 of a live dot lights pixels 3-5 of its byte; the cursor
            # mark never touches them.
            x, y = 8 * (s["magleft"] + j), 4 * (s["magtop"] + i)
            shown = [lit(x + k, y) for k in (3, 4, 5)]
            if shown != [(r, c) in live] * 3:
                fail(f"dot ({i}, {j}) of cell ({r}, {c}) shows {shown}")


def check_universe(png, cells):
    lit = read_png(png)
    live, rows, cols = read_cells(cells)
    for r in range(rows):
        for c in range(cols):
            if lit(2 * c + 1, r + 1) != ((r, c) in live):
                fail(f"cell ({r}, {c}) is shown {'lit' if lit(2 * c + 1, r + 1) else 'dark'}")
            if lit(2 * c, r + 1):
                fail(f"the left pixel of cell ({r}, {c}) is lit")


def check_box(png, box, want_lit):
    lit = read_png(png)
    x0, y0, x1, y1 = map(int, box)
    found = [(x, y) for y in range(y0, y1 + 1) for x in range(x0, x1 + 1) if lit(x, y)]
    if want_lit and not found:
        fail(f"nothing lit in {box}")
    if not want_lit and found:
        fail(f"{len(found)} lit pixels in {box}, the first at {found[0]}")


def check_life(start, n, end):
    live, rows, cols = read_cells(start)
    for _ in range(int(n)):
        counts = {}
        for r, c in live:
            for dr in (-1, 0, 1):
                for dc in (-1, 0, 1):
                    if dr or dc:
                        counts[(r + dr, c + dc)] = counts.get((r + dr, c + dc), 0) + 1
        live = {p for p, k in counts.items()
                if 0 <= p[0] < rows and 0 <= p[1] < cols and (k == 3 or (k == 2 and p in live))}
    got, _, _ = read_cells(end)
    if got != live:
        fail(f"after {n} generations: {sorted(got ^ live)[:8]} differ")


def main(args):
    kind = args[0]
    if kind == "mag":
        check_mag(*args[1:4])
    elif kind == "universe":
        check_universe(*args[1:3])
    elif kind in ("dark", "lit"):
        check_box(args[1], args[2:6], kind == "lit")
    elif kind == "life":
        check_life(*args[1:4])
    else:
        fail(f"unknown check {kind}")


if __name__ == "__main__":
    main(sys.argv[1:])
