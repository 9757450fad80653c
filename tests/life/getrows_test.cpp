// SPDX-License-Identifier: MIT
// The rows of a rectangle packed in one pass against getrow row by row: random
// display rows (cells, stray pair bits, empty and sparse rows) in both
// geometries, every alignment of the range, the 64-bit and 256-bit paths.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>

#include "life/cells.h"
#include "life/life.h"
#include "pc/cga.h"
#include "universe_support.h"

namespace brindlex {
namespace {

using testing::image_row;

// Every pixel row filled, the columns past the universe and the pair bits
// too: a row at a density of its own, so that some are empty and some have
// their first live cell far into the row.
void random_display(std::mt19937& rng) {
  for (int y = 0; y < 200; ++y) {
    uint8_t* line = image_row(y);
    const int kind = static_cast<int>(rng() % 6);
    const int lo = kind == 0 ? 320 : kind == 1 ? static_cast<int>(rng() % 320) : 0;
    const int density = kind == 2 ? 2 : 35;
    std::memset(line, 0, 80);
    for (int c = lo; c < 320; ++c)
      if (static_cast<int>(rng() % 100) < density) line[c >> 2] |= 0x40 >> 2 * (c & 3);
    for (int k = 0; k < 80; ++k)
      if (rng() % 4 == 0) line[k] |= 0x80 >> 2 * (rng() % 4);
  }
}

struct Range {
  int top, bottom, col, count;
};

Range random_range(std::mt19937& rng, int trial) {
  Range g{};
  g.top = static_cast<int>(rng() % 200) - 1;
  g.bottom = g.top + static_cast<int>(rng() % (199 - g.top));
  switch (trial % 4) {
    case 0:  // the whole universe, as the trace takes it
      g.top = 0, g.bottom = liferows - 1, g.col = 0, g.count = lifecols;
      break;
    case 1:  // to the universe's right edge
      g.col = static_cast<int>(rng() % lifecols), g.count = lifecols - g.col;
      break;
    case 2:  // anywhere on the display row
      g.col = static_cast<int>(rng() % 320), g.count = 1 + static_cast<int>(rng() % (320 - g.col));
      break;
    default:  // short ranges
      g.col = static_cast<int>(rng() % 300), g.count = 1 + static_cast<int>(rng() % 20);
  }
  return g;
}

class Getrows : public testing::OffscreenUniverse,
                public ::testing::WithParamInterface<testing::Geometry> {
 protected:
  void SetUp() override {
    OffscreenUniverse::SetUp();
    testing::use_geometry(GetParam());
  }
  void TearDown() override { dolife_vectors = dolife_vectors_available(); }
};

TEST_P(Getrows, GiveEveryRowGetrowGives) {
  std::mt19937 rng(GetParam().cols);
  alignas(8) static uint8_t bufs[200 * kPackedStride];
  static row_span spans[200];
  for (int trial = 0; trial < 600; ++trial) {
    dolife_vectors = trial % 2 == 1 && dolife_vectors_available();
    if (trial % 8 == 0) random_display(rng);
    const Range g = random_range(rng, trial);
    const int kept = getrows(g.top, g.bottom, g.col, g.count, bufs, spans);
    int k = 0;
    for (int r = g.top; r <= g.bottom; ++r) {
      uint8_t want[40];
      int first = -99;
      const int n = getrow(r, g.col, g.count, want, &first);
      if (n == 0) continue;
      ASSERT_LT(k, kept) << "trial " << trial << " row " << r;
      ASSERT_EQ(spans[k].row, r) << "trial " << trial;
      ASSERT_EQ(spans[k].first, first) << "trial " << trial << " row " << r;
      ASSERT_EQ(spans[k].n, n) << "trial " << trial << " row " << r;
      ASSERT_EQ(std::memcmp(bufs + k * kPackedStride, want, (n + 7) / 8), 0)
          << "trial " << trial << " row " << r << " col " << g.col << " count " << g.count;
      ++k;
    }
    ASSERT_EQ(kept, k) << "trial " << trial;
  }
}

INSTANTIATE_TEST_SUITE_P(Geometries, Getrows, ::testing::Values(testing::kNormal, testing::kWide),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace brindlex
