#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Checks what the window shows on the X server against the headless pictures.

  screen_check.py [--fit] XWD WX WY WW WH POINTER PNG...

XWD is Xvfb's screen (its -fbdir file), WX WY WW WH the window's place on it,
POINTER "none" or "X,Y" (the driver's pixel under the pointer's hot spot), and
each PNG a headless `screen` dump of the moment. The window must show one of
the PNGs exactly: the picture centred at the largest whole multiple k of
640 x 400 that fits (every picture pixel a block of k x 2k window pixels of
one colour), or with --fit the largest 4:3 rectangle, every window pixel in
it the colour of the picture pixel under its centre; black around it; with a
pointer, differing from the PNG only inside the pointer's 16 x 16 cell, and
somewhere there. Exit status 1 with the reason.
"""
import os
import struct
import sys
from array import array

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from picture_check import read_png  # noqa: E402

W, H = 640, 200


def read_xwd(path):
    data = open(path, "rb").read()
    header = struct.unpack(">25I", data[:100])
    size, width, height = header[0], header[4], header[5]
    order, bpp, line, ncolors = header[7], header[11], header[12], header[19]
    assert bpp == 32, "expected a 32-bit screen"
    start = size + 12 * ncolors
    pixels = array("I", data[start:start + line * height])
    if (order == 0) != (sys.byteorder == "little"):
        pixels.byteswap()
    stride = line // 4
    return lambda x, y: pixels[y * stride + x] & 0xFFFFFF


def placement(ww, wh, fit):
    """The picture's place in a window of ww x wh: x, y, width, height."""
    if fit:
        if ww * 3 <= wh * 4:
            pw, ph = ww, (ww * 6 + 4) // 8
        else:
            pw, ph = (wh * 8 + 3) // 6, wh
    else:
        k = max(1, min(ww // W, wh // (2 * H)))
        pw, ph = W * k, 2 * H * k
    return (ww - pw) // 2, (wh - ph) // 2, pw, ph


def nearest(offset, shown, size):
    """The picture pixel under the centre of window pixel offset."""
    return (2 * offset + 1) * size // (2 * shown)


def window_picture(px, wx, wy, ww, wh, fit):
    """The 640 x 200 picture the window shows, or the reason it shows none."""
    ox, oy, pw, ph = placement(ww, wh, fit)
    for y in range(wh):
        for x in range(ww):
            inside = ox <= x < ox + pw and oy <= y < oy + ph
            if not inside and px(wx + x, wy + y) != 0:
                return None, f"the border is not black at ({x}, {y})"
    columns = [nearest(x, pw, W) for x in range(pw)]
    shown = [[None] * W for _ in range(H)]
    for y in range(ph):
        row, sy = shown[nearest(y, ph, H)], nearest(y, ph, H)
        for x in range(pw):
            colour, sx = px(wx + ox + x, wy + oy + y), columns[x]
            if colour not in (0, 0xFFFFFF) or row[sx] not in (None, colour):
                what = f"one black or white block of {pw // W} x {ph // H}" if not fit else \
                    "shown in one colour, black or white"
                return None, f"pixel ({sx}, {sy}) is not {what}"
            row[sx] = colour
    if any(None in row for row in shown):
        return None, "the window leaves out some pixels of the picture"
    return [[c != 0 for c in row] for row in shown], None


def differs(pic, ref, pointer):
    """Why pic is not ref (with the pointer over it), or None."""
    diff = [(x, y) for y in range(H) for x in range(W) if pic[y][x] != ref(x, y)]
    if pointer is None:
        return f"{len(diff)} pixels differ, the first at {diff[0]}" if diff else None
    mx, my = pointer
    outside = [(x, y) for x, y in diff if not (mx <= x < mx + 16 and my <= y < my + 16)]
    if outside:
        return f"{len(outside)} pixels outside the pointer differ, the first at {outside[0]}"
    return None if diff else "no pointer is drawn"


def main(argv):
    fit = argv[1:2] == ["--fit"]
    if fit:
        argv = argv[:1] + argv[2:]
    xwd, wx, wy, ww, wh, pointer = argv[1], *map(int, argv[2:6]), argv[6]
    pointer = None if pointer == "none" else tuple(map(int, pointer.split(",")))
    pic, why = window_picture(read_xwd(xwd), wx, wy, ww, wh, fit)
    if pic is None:
        print(f"FAIL: {why}")
        return 1
    reasons = []
    for path in argv[7:]:
        why = differs(pic, read_png(path), pointer)
        if why is None:
            return 0
        reasons.append(f"{os.path.basename(path)}: {why}")
    print("FAIL: the window shows none of the headless pictures: " + "; ".join(reasons))
    return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
