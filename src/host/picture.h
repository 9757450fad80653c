// SPDX-License-Identifier: MIT
// The display as every front end shows it: the 640 x 200 picture of display
// memory and the mouse pointer drawn over it. The window, the page and the
// script's dumps all draw from this, so they agree pixel for pixel.
#pragma once
#include <array>
#include <cstdint>

namespace host {

constexpr int kScreenWidth = 640, kScreenHeight = 200;
using Picture = std::array<uint8_t, kScreenWidth * kScreenHeight>;  // 1 = lit, row by row

// The picture display memory shows now: in the graphics modes its bits in the
// interlaced layout; in the text modes the 80 x 25 characters drawn with the
// character set.
void render(Picture& out);
// One pixel row (640 pixels) of a graphics mode picture.
void render_row(int y, uint8_t* out);

// Draws the mouse pointer over a picture as the driver would: each pixel of
// its 16 x 16 cell kept by the AND mask, then flipped by the XOR mask (16 AND
// words, then 16 XOR words, bit 15 leftmost), its hot spot at (x, y); clipped
// at the picture's edges.
void overlay_pointer(Picture& pic, int x, int y, const uint16_t* shape);

}  // namespace host
