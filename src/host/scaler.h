// SPDX-License-Identifier: MIT
// The picture drawn into a window's own 32-bit pixels at its placement, nearest
// pixel by the maps of layout.h: only the marked pixels of the marked rows,
// each window row built once and copied to the rows that repeat it.
#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "host/dump.h"
#include "host/layout.h"

namespace host {

// The pixels of one row to draw again, x from x0 up to x1; none when empty.
struct Span {
  int16_t x0 = kScreenWidth, x1 = 0;
  explicit operator bool() const { return x0 < x1; }
  void add(int from, int to) {
    from = std::max(from, 0);
    to = std::min(to, kScreenWidth);
    if (from >= to) return;
    x0 = int16_t(std::min<int>(x0, from));
    x1 = int16_t(std::max<int>(x1, to));
  }
};
using Rows = std::array<Span, kScreenHeight>;  // by pixel row

// Picture pixels x0 up to x1 of the rows y0 up to y1.
struct Band {
  int x0, y0, x1, y1;
};

// Calls fn(band) for each run of marked pixel rows, the band as wide as the
// union of their spans.
template <typename Fn>
void for_each_band(const Rows& rows, Fn fn) {
  for (int y = 0; y < kScreenHeight;) {
    if (!rows[y]) {
      ++y;
      continue;
    }
    Span wide = rows[y];
    int end = y + 1;
    for (; end < kScreenHeight && rows[end]; ++end) wide.add(rows[end].x0, rows[end].x1);
    fn(Band{wide.x0, y, wide.x1, end});
    y = end;
  }
}

// Window pixels, 32 bits each, rows `pitch` pixels apart.
struct Pixels {
  uint32_t* at;
  int pitch;
};

class Scaler {
 public:
  // The placement must lie inside the window the pixels are drawn into.
  void place(const Placement& p);
  const Placement& placement() const { return p_; }

  // The window rectangle (x, y, w, h) that shows a band; w or h 0 when the
  // placement leaves all of it out.
  Placement shown(const Band& b) const;
  // Draws the marked pixels of each row in white (lit) and black (dark).
  void draw(const Picture& pic, const Rows& rows, Pixels out, uint32_t lit, uint32_t dark) const;
  // The whole picture.
  void draw_all(const Picture& pic, Pixels out, uint32_t lit, uint32_t dark) const;

 private:
  void draw_row(const uint8_t* row, int y, int x0, int x1, Pixels out, uint32_t lit,
                uint32_t dark) const;

  Placement p_{0, 0, 0, 0};
  std::vector<uint16_t> pixel_of_column_;       // by window column of the picture
  std::array<int, kScreenWidth + 1> column_{};  // first window column of each pixel
  std::array<int, kScreenHeight + 1> row_{};    // first window row of each pixel row
};

}  // namespace host
