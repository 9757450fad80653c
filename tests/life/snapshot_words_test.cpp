// SPDX-License-Identifier: MIT
// The word-at-a-time restore, take and clear against plain cell-by-cell and
// byte-by-byte forms of them: random soups in both geometries, rectangles of
// every alignment, put back elsewhere with clipping, the change flags compared
// byte for byte, and a generation after it against the reference engine.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "life/cells.h"
#include "life/heap.h"
#include "life/life.h"
#include "life/snapshot.h"
#include "universe_support.h"

namespace brindlex {
namespace {

using testing::UniverseState;

// The restore as it was: every cell of every record through putlife.
void rest_cell_by_cell(const rgn_row* snap, int top, int left) {
  for (; snap->ncells != 0; ++snap)
    for (int k = 0; k < snap->ncells; ++k) {
      const int r = top + snap->r_off, c = left + snap->c_off + k;
      if (r < 0 || r >= liferows || c < 0 || c >= lifecols) continue;
      putlife(r, c, snap->cells[k >> 3] >> (7 - (k & 7)) & 1);
    }
}

// The clear as it was: each touched byte loses its pairs and, inside the
// range, its cells; the change flag takes every changed bit.
void clear_byte_by_byte(int top, int left, int bottom, int right) {
  if (bottom > liferows - 1) bottom = liferows - 1;
  if (right > lifecols - 1) right = lifecols - 1;
  if (top < 0) top = 0;
  if (left < 0) left = 0;
  if (bottom < top || right < left) return;
  uint8_t* img = universe_image();
  for (int row = top; row <= bottom; ++row) {
    const int off = pc::row_offset(row + 1);
    for (int k = left >> 2; k <= right >> 2; ++k) {
      uint8_t m = 0xAA;
      for (int c = 4 * k; c < 4 * k + 4; ++c)
        if (c >= left && c <= right) m |= 0x40 >> 2 * (c & 3);
      result[off + kChangeFlag] |= img[off + k] & m;
      img[off + k] &= ~m;
    }
  }
}

// A soup of the given density, stray pair bits in some bytes, and change
// flags as a run of generations leaves them (some rows flagged, some not).
void soup(std::mt19937& rng, int percent) {
  clrlife();
  for (int r = 0; r < liferows; ++r)
    for (int c = 0; c < lifecols; ++c)
      if (static_cast<int>(rng() % 100) < percent) putlife(r, c, 1);
  for (int i = 0; i < 40; ++i)
    universe_image()[pc::row_offset(1 + rng() % 198) + rng() % lifechrs] |= 0x80;
  for (int y = 0; y < 200; ++y)
    result[pc::row_offset(y) + kChangeFlag] = rng() % 3 == 0 ? 0 : static_cast<uint8_t>(rng());
}

struct Rect {
  int top, left, bottom, right;
};

// A rectangle inside the universe, at times its whole width or height, at
// times touching an edge.
Rect random_rect(std::mt19937& rng) {
  auto span = [&](int n, int& lo, int& hi) {
    switch (rng() % 4) {
      case 0:
        lo = 0, hi = n - 1;
        break;
      case 1:
        lo = static_cast<int>(rng() % n), hi = n - 1;
        break;
      default:
        lo = static_cast<int>(rng() % n), hi = lo + static_cast<int>(rng() % (n - lo));
    }
  };
  Rect r{};
  span(liferows, r.top, r.bottom);
  span(lifecols, r.left, r.right);
  return r;
}

bool same(const UniverseState& a, const UniverseState& b) {
  return a.image == b.image && a.shadow == b.shadow;
}

class Words : public testing::OffscreenUniverse,
              public ::testing::WithParamInterface<testing::Geometry> {
 protected:
  void SetUp() override {
    OffscreenUniverse::SetUp();
    testing::use_geometry(GetParam());
    clrlife();
  }
};

// Snapshots of random rectangles put back at random places, partly outside
// the universe on any side, over another soup: the same cells, pair bits
// and change flags as the cell-by-cell restore, and the same generation after.
TEST_P(Words, RestoreMatchesTheCellByCellRestore) {
  std::mt19937 rng(11);
  for (int trial = 0; trial < 300; ++trial) {
    soup(rng, trial % 4 == 0 ? 3 : 35);
    const Rect r = random_rect(rng);
    rgn_row* snap = t_save_rgn(r.top, r.left, r.bottom, r.right);
    ASSERT_NE(snap, nullptr);
    soup(rng, trial % 3 == 0 ? 0 : 50);
    const int h = r.bottom - r.top + 1, w = r.right - r.left + 1;
    const int top = trial % 5 == 0 ? r.top : static_cast<int>(rng() % (liferows + h)) - h;
    const int left = trial % 5 == 0 ? r.left : static_cast<int>(rng() % (lifecols + w)) - w;
    UniverseState start, plain, words;
    start.take();
    rest_cell_by_cell(snap, top, left);
    plain.take();
    start.put();
    ASSERT_EQ(rest_rgn(snap, top, left), 0);
    words.take();
    ASSERT_TRUE(same(plain, words)) << "trial " << trial << " at " << top << ", " << left;
    dolife();
    UniverseState fast, reference;
    fast.take();
    plain.put();
    dolife_reference();
    reference.take();
    ASSERT_TRUE(same(fast, reference)) << "generation after trial " << trial;
    free_rgn(snap);
  }
  EXPECT_EQ(heap_used(), 0u);
}

// The records of a random rectangle read back cell by cell: every live cell
// of the rectangle and no other lies in a span, and the heap holds exactly
// the records and their cell bytes.
TEST_P(Words, TakeKeepsEveryLiveCellOfTheRectangle) {
  std::mt19937 rng(12);
  for (int trial = 0; trial < 300; ++trial) {
    soup(rng, trial % 4 == 0 ? 2 : 35);
    const Rect r = random_rect(rng);
    rgn_row* snap = save_rgn(r.top, r.left, r.bottom, r.right);
    ASSERT_NE(snap, nullptr);
    EXPECT_EQ(heap_used(), rgn_bytes(snap));
    std::vector<uint8_t> kept(static_cast<size_t>(liferows) * lifecols);
    int records = 0;
    for (const rgn_row* rec = snap; rec->ncells != 0; ++rec, ++records) {
      int first = 0;
      uint8_t buf[40];
      const int n = getrow(r.top + rec->r_off, r.left, r.right - r.left + 1, buf, &first);
      ASSERT_EQ(n, rec->ncells);
      ASSERT_EQ(first, r.left + rec->c_off);
      ASSERT_EQ(std::memcmp(buf, rec->cells, (n + 7) / 8), 0);
      for (int k = 0; k < rec->ncells; ++k)
        if (rec->cells[k >> 3] >> (7 - (k & 7)) & 1)
          kept[(r.top + rec->r_off) * lifecols + r.left + rec->c_off + k] = 1;
    }
    int rows_with_cells = 0;
    for (int row = r.top; row <= r.bottom; ++row) {
      bool any = false;
      for (int c = r.left; c <= r.right; ++c) {
        ASSERT_EQ(kept[row * lifecols + c], getlife(row, c) ? 1 : 0) << row << ", " << c;
        any = any || getlife(row, c);
      }
      rows_with_cells += any;
    }
    EXPECT_EQ(records, rows_with_cells);
    free_rgn(snap);
  }
}

// Random rectangles reaching past every edge, over soups with stray pair
// bits: the same image and change flags as the byte-by-byte clear.
TEST_P(Words, ClearMatchesTheByteByByteClear) {
  std::mt19937 rng(13);
  for (int trial = 0; trial < 400; ++trial) {
    soup(rng, 40);
    int top = static_cast<int>(rng() % (liferows + 10)) - 5;
    int left = static_cast<int>(rng() % (lifecols + 10)) - 5;
    const int bottom = top + static_cast<int>(rng() % 60) - 3;
    const int right = left + static_cast<int>(rng() % (trial % 3 == 0 ? 300 : 70)) - 3;
    if (trial % 7 == 0) top = left = -2;
    UniverseState start, plain, words;
    start.take();
    clear_byte_by_byte(top, left, bottom, right);
    plain.take();
    start.put();
    do_clr_rgn(top, left, bottom, right);
    words.take();
    ASSERT_TRUE(same(plain, words))
        << "trial " << trial << ": " << top << ", " << left << " - " << bottom << ", " << right;
  }
}

INSTANTIATE_TEST_SUITE_P(BothGeometries, Words, ::testing::Values(testing::kNormal, testing::kWide),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace brindlex
