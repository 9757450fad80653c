// SPDX-License-Identifier: MIT
// Display memory as a plain picture and the pointer drawn over it: the one
// routine of every front end (window, browser, the script's dumps), apart from
// the files written from it, so that a build without libpng draws the same.
#include "host/picture.h"

#include <cstdint>

#include "pc/cga.h"

namespace host {

void render_row(int y, uint8_t* out) {
  const uint8_t* row = pc::vram() + pc::row_offset(y);
  for (int b = 0; b < kScreenWidth / 8; ++b) {
    const uint8_t bits = row[b];
    for (int i = 7; i >= 0; --i) *out++ = (bits >> i) & 1;
  }
}

void render(Picture& out) {
  const uint8_t* vram = pc::vram();
  uint8_t* px = out.data();
  if (pc::graphics_mode()) {
    for (int y = 0; y < kScreenHeight; ++y) render_row(y, px + y * kScreenWidth);
    return;
  }
  out.fill(0);
  for (int r = 0; r < 25; ++r) {
    for (int c = 0; c < 80; ++c) {
      const uint8_t* g = pc::glyph(vram[(r * 80 + c) * 2]);
      for (int gy = 0; gy < 8; ++gy) {
        uint8_t* p = px + (r * 8 + gy) * kScreenWidth + c * 8;
        for (int gx = 0; gx < 8; ++gx) p[gx] = (g[gy] >> (7 - gx)) & 1;
      }
    }
  }
}

void overlay_pointer(Picture& pic, int mx, int my, const uint16_t* shape) {
  for (int r = 0; r < 16; ++r) {
    const int y = my + r;
    if (y < 0 || y >= kScreenHeight) continue;
    for (int c = 0; c < 16; ++c) {
      const int x = mx + c;
      if (x < 0 || x >= kScreenWidth) continue;
      const int keep = (shape[r] >> (15 - c)) & 1, flip = (shape[16 + r] >> (15 - c)) & 1;
      uint8_t& p = pic[y * kScreenWidth + x];
      p = uint8_t((p & keep) ^ flip);
    }
  }
}

}  // namespace host
