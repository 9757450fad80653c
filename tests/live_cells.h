// SPDX-License-Identifier: MIT
// The live cells of the universe as (row, col) pairs, row-major: how the tests
// of every folder compare universes.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "life/life.h"
#include "pc/cga.h"

namespace brindlex::testing {

// The live cells of rows [0, rows) and columns [0, cols) of the universe's
// image, read from its bits.
inline std::vector<std::pair<int, int>> live_cells(int rows, int cols) {
  std::vector<std::pair<int, int>> cells;
  const uint8_t* image = universe_image();
  for (int r = 0; r < rows; ++r) {
    const uint8_t* row = image + pc::row_offset(r + 1);
    for (int c = 0; c < cols; ++c)
      if (row[c >> 2] & (0x40 >> 2 * (c & 3))) cells.emplace_back(r, c);
  }
  return cells;
}

}  // namespace brindlex::testing
