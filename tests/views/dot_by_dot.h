// SPDX-License-Identifier: MIT
// The magnifier's redraw as it was first written, one cell and one branch at a
// time: the oracle the byte-wise putmag and fastmag are compared with, and a
// helper that names the first byte where two pictures of display memory part.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "life/life.h"
#include "pc/cga.h"

namespace views_test {

// Into display memory like putmag (`fast` false) or fastmag (`fast` true):
// fastmag leaves the rows without a change flag and every dot whose line 0
// already shows its cell's state (1Ch bits) as they are.
inline void dot_by_dot_mag(int row, int col, int mrow, int mcol, int nrows, int ncols, bool fast) {
  using namespace brindlex;
  uint8_t* screen = pc::vram();
  const int line[3] = {pc::row_offset(0), pc::row_offset(1), pc::row_offset(2)};
  const uint8_t dot[3] = {0x1C, 0x3E, 0x1C};
  for (int i = 0; i < nrows; ++i) {
    const int img_row = pc::row_offset(row + i + 1);
    if (fast && result[img_row + kChangeFlag] == 0) continue;
    for (int j = 0; j < ncols; ++j) {
      const int c = col + j;
      const bool live = lifeseg[img_row + c / 4] & (0x40 >> (2 * (c % 4)));
      uint8_t* m = screen + (mrow + i) * 160 + mcol + j;
      const bool shown = (m[line[0]] & 0x1C) != 0;
      if (fast && live == shown) continue;
      for (int l = 0; l < 3; ++l) m[line[l]] = live ? dot[l] : 0;
    }
  }
}

// "same", or the offset and both values of the first byte that differs.
inline std::string first_difference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  for (size_t k = 0; k < a.size() && k < b.size(); ++k)
    if (a[k] != b[k])
      return "byte " + std::to_string(k) + ": " + std::to_string(a[k]) + " against " +
             std::to_string(b[k]);
  return a.size() == b.size() ? "same" : "sizes differ";
}

}  // namespace views_test
