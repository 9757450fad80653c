// SPDX-License-Identifier: MIT
// What every reader must leave in an image that holds the universe: no live
// cell in the dead frame (the two border rows and the border column), no lit
// pixel between the cells, and live cells only inside a given rectangle.
#pragma once
#include <cstdint>

#include "fuzz/require.h"
#include "life/life.h"
#include "pc/cga.h"

namespace fuzz {

inline bool cell_in(const uint8_t* image, int row, int col) {
  return image[pc::row_offset(row + 1) + col / 4] & (0x40 >> (2 * (col % 4)));
}

// The universe in image holds nothing outside rows top..bottom and columns
// left..right (clipped to the universe), and nothing where no cell may be.
inline void require_only_inside(const uint8_t* image, int top, int left, int bottom, int right) {
  for (int y = 0; y < 200; ++y) {
    const uint8_t* row = image + pc::row_offset(y);
    for (int b = 0; b < brindlex::lifechrs; ++b) {
      if (y == 0 || y == 199) require(row[b] == 0);
      require((row[b] & 0xAA) == 0);
    }
    if (y > 0 && y < 199) require((row[brindlex::lifechrs - 1] & 0x01) == 0);
  }
  for (int r = 0; r < brindlex::liferows; ++r)
    for (int c = 0; c < brindlex::lifecols; ++c)
      if (cell_in(image, r, c)) require(r >= top && r <= bottom && c >= left && c <= right);
}

}  // namespace fuzz
