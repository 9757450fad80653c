// SPDX-License-Identifier: MIT
// The shared helpers of the selection tests.
#include "select_support.h"

#include <algorithm>

#include "pc/keys.h"

namespace brindlex::testing {

// Copies all 0x4000 bytes, so comparing two pictures also catches stray changes outside the cells.
Picture picture() { return Picture(pc::vram(), pc::vram() + 0x4000); }

CellSet inverted_cells(const Picture& before) {
  CellSet out;
  const uint8_t* now = pc::vram();
  for (int r = 0; r < liferows; ++r)
    for (int c = 0; c < lifecols; ++c) {
      const int at = pc::row_offset(r + 1) + c / 4;
      // Four cells share a byte, two pixels each, and only the right pixel of a pair is tested.
      // Column 5 gives byte 1 and mask 0x40 >> 2 = 0x10, which is pixel 11, as in life_x.
      const uint8_t bit = uint8_t(0x40 >> 2 * (c % 4));
      if ((now[at] ^ before[at]) & bit) out.insert({r, c});
    }
  return out;
}

CellSet border(int r1, int c1, int r2, int c2) {
  CellSet out;
  const int top = std::min(r1, r2), bottom = std::max(r1, r2);
  const int left = std::min(c1, c2), right = std::max(c1, c2);
  for (int r = top; r <= bottom; ++r)
    for (int c = left; c <= right; ++c)
      if (r == top || r == bottom || c == left || c == right) out.insert({r, c});
  return out;
}

CellSet highlighted_cells(const Picture& before, CellSet* wrong) {
  // Each magnified cell is compared with the dot its universe cell had in the
  // picture before (the window may have moved since); it may also differ by
  // the cursor mark, on the cursor's cell.
  constexpr uint8_t kHighlight = 0x3E, kMark[3] = {0x63, 0x41, 0x63};
  constexpr uint8_t kLive[3] = {0x1C, 0x3E, 0x1C};
  CellSet out;
  const uint8_t* now = pc::vram();
  for (int i = 0; i < magrows; ++i)
    for (int j = 0; j < magcols; ++j) {
      const int r = lifetop + i, c = lifeleft + j;
      // Liveness comes from the saved picture, so the result does not depend on the universe data.
      const bool live = before[pc::row_offset(r + 1) + c / 4] & (0x40 >> 2 * (c % 4));
      const bool cursor = r == curs_row && c == curs_col;
      bool lit = true, plain = true;
      // Only the first three of a cell's four pixel lines are compared.
      for (int line = 0; line < 3; ++line) {
        const int at = pc::row_offset(4 * (magtop + i) + line) + magleft + j;
        const uint8_t shown = uint8_t(now[at] ^ (cursor ? kMark[line] : 0));
        // XOR peels off the mark and then the dot, leaving just the highlight. On the middle line
        // of a highlighted live cell the screen holds 0x3E ^ 0x3E = 0, and 0 ^ 0x3E gives 0x3E
        // again.
        const uint8_t x = uint8_t(shown ^ (live ? kLive[line] : 0));
        lit = lit && x == kHighlight;
        plain = plain && x == 0;
      }
      // A cell changed on only some lines is neither plain nor lit, so it lands in both sets.
      if (plain) continue;
      out.insert({r, c});
      if (!lit && wrong) wrong->insert({r, c});
    }
  return out;
}

CellSet in_window(int r1, int c1, int r2, int c2) {
  CellSet out;
  // Without overlap the loop starts past its end and the set stays empty: with lifetop 85, rows 50
  // to 80 would run from 85 to 80.
  for (int r = std::max(std::min(r1, r2), int(lifetop));
       r <= std::min(std::max(r1, r2), lifetop + magrows - 1); ++r)
    for (int c = std::max(std::min(c1, c2), int(lifeleft));
         c <= std::min(std::max(c1, c2), lifeleft + magcols - 1); ++c)
      out.insert({r, c});
  return out;
}

CellSet crosshair(int row, int col) {
  CellSet out;
  for (int c = 0; c < lifecols; ++c)
    if (c != col) out.insert({row, c});
  for (int r = 0; r < liferows; ++r)
    if (r != row) out.insert({r, col});
  return out;
}

// Rows come first, then columns: (10, 20) to (5, 8) gives five Up and twelve Left, and equal cells
// give no keys.
std::vector<uint16_t> walk(int r1, int c1, int r2, int c2) {
  std::vector<uint16_t> keys;
  for (int r = r1; r < r2; ++r) keys.push_back(pc::key::Down);
  for (int r = r1; r > r2; --r) keys.push_back(pc::key::Up);
  for (int c = c1; c < c2; ++c) keys.push_back(pc::key::Right);
  for (int c = c1; c > c2; --c) keys.push_back(pc::key::Left);
  return keys;
}

void show_zoomed() {
  zoom_on = 1;
  magtop = 3, magleft = 0, magcols = 80, magrows = 44;
  lifetop = 77, lifeleft = 60;
  vid_cls();
  mag();
}

void show_wide() {
  wide_on = 1;
  lifechrs = 72, lifecols = 287;
  magtop = 3, magleft = 0, magcols = 80, magrows = 44;
  lifetop = 77, lifeleft = 103;
  vid_cls();
  initlife();
}

// Compares the 32 words by content, not by address.
bool pointer_is(const uint16_t* shape) { return std::equal(shape, shape + 32, pc::mouse::shape()); }

}  // namespace brindlex::testing
