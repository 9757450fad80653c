#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Checks of the window's pictures after drops and pastes, in universe cells.

  fires PNG CELLS MAX          PNG's universe is CELLS after N generations for
                               some N from 1 to MAX, with live cells outside
                               CELLS's box (what a gun has fired); prints N
  same PNG1 PNG2               the two pictures show the same universe
  paste_step PNG1 PNG2 R C     PNG2's universe is PNG1's with a glider pasted
                               centred on (R, C), one generation later

The universe is the normal view's: 198 rows of 199 cells, cell (r, c) the
right pixel of the pair at x = 2c, y = r + 1.
"""
import sys

from picture_check import fail, read_cells, read_png

ROWS, COLS = 198, 199
GLIDER = [".O.", "..O", "OOO"]


def universe(png):
    lit = read_png(png)
    return {(r, c) for r in range(ROWS) for c in range(COLS) if lit(2 * c + 1, r + 1)}


def generation(live):
    counts = {}
    for r, c in live:
        for dr in (-1, 0, 1):
            for dc in (-1, 0, 1):
                if dr or dc:
                    counts[(r + dr, c + dc)] = counts.get((r + dr, c + dc), 0) + 1
    return {p for p, k in counts.items()
            if 0 <= p[0] < ROWS and 0 <= p[1] < COLS and (k == 3 or (k == 2 and p in live))}


def fires(png, cells, most):
    live, _, _ = read_cells(cells)
    top, bottom = min(r for r, _ in live), max(r for r, _ in live)
    left, right = min(c for _, c in live), max(c for _, c in live)
    shown = universe(png)
    for n in range(1, int(most) + 1):
        live = generation(live)
        if live == shown:
            away = [p for p in shown
                    if not (top <= p[0] <= bottom and left <= p[1] <= right)]
            if not away:
                fail(f"generation {n}: nothing has left the pattern's box")
            print(n)
            return
    fail(f"the picture is no generation from 1 to {most} of {cells}")


def same(png1, png2):
    a, b = universe(png1), universe(png2)
    if a != b:
        fail(f"the universes differ in {sorted(a ^ b)[:8]}")


def paste_step(png1, png2, row, col):
    row, col = int(row) - 1, int(col) - 1  # the glider's top left corner
    live = {p for p in universe(png1)
            if not (row <= p[0] < row + 3 and col <= p[1] < col + 3)}
    live |= {(row + r, col + c) for r in range(3) for c in range(3) if GLIDER[r][c] == "O"}
    want, got = generation(live), universe(png2)
    if want != got:
        fail(f"after the paste and a step: {sorted(want ^ got)[:8]} differ")


def main(args):
    checks = {"fires": fires, "same": same, "paste_step": paste_step}
    if not args or args[0] not in checks:
        fail(f"unknown check {args[:1]}")
    checks[args[0]](*args[1:])


if __name__ == "__main__":
    main(sys.argv[1:])
