// SPDX-License-Identifier: MIT
// Checks shared by the tests of the zoomed, wide and second universes: random
// soups, whether every magnified dot shows its cell, and a universe computed
// aside with the per-cell engine to compare a run of Go with.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "life/cells.h"
#include "life/life.h"
#include "live_cells.h"
#include "pc/cga.h"
#include "views/magnifier.h"

namespace view_checks {

using Cells = std::vector<std::pair<int, int>>;

// pct % of the cells of rows [top, bottom] and columns [left, right] live.
inline void soup(unsigned seed, int pct, int top, int left, int bottom, int right) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> d(0, 99);
  for (int r = top; r <= bottom; ++r)
    for (int c = left; c <= right; ++c) brindlex::putlife(r, c, d(rng) < pct);
}

using brindlex::testing::live_cells;

// Every magnified dot against its universe cell: line 0 of a live dot has the
// blob's pixels (which the cursor mark never touches), a dead one none, and
// line 1 agrees.
inline ::testing::AssertionResult magnifier_shows_universe() {
  using namespace brindlex;
  const uint8_t* screen = pc::vram();
  for (int i = 0; i < magrows; ++i)
    for (int j = 0; j < magcols; ++j) {
      const int top = 4 * (magtop + i), col = magleft + j;
      const bool live = getlife(lifetop + i, lifeleft + j) != 0;
      const uint8_t line0 = screen[pc::row_offset(top) + col] & 0x1C,
                    line1 = screen[pc::row_offset(top + 1) + col] & 0x3E;
      if (line0 != (live ? 0x1C : 0) || line1 != (live ? 0x3E : 0))
        return ::testing::AssertionFailure()
               << "dot (" << i << ", " << j << ") of cell (" << lifetop + i << ", " << lifeleft + j
               << ") shows " << int(line0) << "/" << int(line1) << ", cell is "
               << (live ? "live" : "dead");
    }
  return ::testing::AssertionSuccess();
}

// The image lifeseg names and the shadow buffer, kept aside.
struct Universe {
  std::vector<uint8_t> image, shadow;
  static Universe take() {
    Universe u;
    u.image.assign(brindlex::lifeseg, brindlex::lifeseg + pc::kVramSize);
    u.shadow.assign(brindlex::result, brindlex::result + sizeof brindlex::result);
    return u;
  }
};

// The live cells after n generations of the per-cell engine from `start`,
// computed in a scratch image; the program's universe is left as it was.
inline Cells reference_after(const Universe& start, int n) {
  using namespace brindlex;
  static uint8_t scratch[pc::kVramSize + 16];
  uint8_t* const seg = lifeseg;
  std::vector<uint8_t> shadow(result, result + sizeof result);
  set_lifeseg(scratch);
  std::memcpy(lifeseg, start.image.data(), pc::kVramSize);
  std::memcpy(result, start.shadow.data(), sizeof result);
  for (int i = 0; i < n; ++i) dolife_reference();
  Cells cells = live_cells(liferows, lifecols);
  lifeseg = seg;
  std::memcpy(result, shadow.data(), sizeof result);
  return cells;
}

// Whether any pixel of rows [y0, y1] and columns [x0, x1] of the screen is lit.
inline bool any_lit(int x0, int y0, int x1, int y1) {
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x)
      if (pc::pixel(x, y)) return true;
  return false;
}

}  // namespace view_checks
