// SPDX-License-Identifier: MIT
// The picture drawn into a window's own 32-bit pixels at its placement, nearest
// pixel by the maps of layout.h: only the marked pixels of the marked rows,
// each window row built once and copied to the rows that repeat it.
#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "host/picture.h"
#include "host/window/layout.h"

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
  // The placement must lie inside the window the pixels are drawn into; lit
  // and dark are white and black in the window's pixel format.
  void place(const Placement& p, uint32_t lit, uint32_t dark);
  const Placement& placement() const { return p_; }

  // The window rectangle (x, y, w, h) that shows a band; w or h 0 when the
  // placement leaves all of it out.
  Placement shown(const Band& b) const;
  // Calls fn(rect) with window rectangles that together hold every window
  // pixel of the marked pixels: runs of rows whose spans are alike share one,
  // so that the display copies little more than what changed.
  template <typename Fn>
  void for_each_changed(const Rows& rows, Fn fn) const;
  // Draws the marked pixels of each row.
  void draw(const Picture& pic, const Rows& rows, Pixels out) const;
  // The whole picture.
  void draw_all(const Picture& pic, Pixels out) const;

 private:
  void draw_row(const uint8_t* row, int y, int x0, int x1, Pixels out) const;
  void build_whole(const uint8_t* row, int x0, int x1, uint32_t* line) const;

  Placement p_{0, 0, 0, 0};
  uint32_t lit_ = 0, dark_ = 0;
  int k_ = 0;                                   // the whole multiple; 0 for any other size
  std::vector<uint32_t> eight_;                 // at a whole multiple: 8 pixels' window pixels
  std::vector<uint16_t> pixel_of_column_;       // by window column of the picture
  std::array<int, kScreenWidth + 1> column_{};  // first window column of each pixel
  std::array<int, kScreenHeight + 1> row_{};    // first window row of each pixel row
};

template <typename Fn>
void Scaler::for_each_changed(const Rows& rows, Fn fn) const {
  for (int y = 0; y < kScreenHeight;) {
    if (!rows[y]) {
      ++y;
      continue;
    }
    Span wide = rows[y];
    int end = y + 1, drawn = rows[y].x1 - rows[y].x0;
    for (; end < kScreenHeight && rows[end]; ++end) {
      Span grown = wide;
      grown.add(rows[end].x0, rows[end].x1);
      const int more = drawn + rows[end].x1 - rows[end].x0;
      // Taken in while the rectangle stays within an eighth of what is drawn.
      if (8 * (grown.x1 - grown.x0) * (end + 1 - y) > 9 * more) break;
      wide = grown;
      drawn = more;
    }
    const Placement r = shown(Band{wide.x0, y, wide.x1, end});
    if (r.w > 0 && r.h > 0) fn(r);
    y = end;
  }
}

}  // namespace host
