// SPDX-License-Identifier: MIT
// The cell primitives: getrow's span rules, putlife's flag keeping, clrrgn in
// both banks, and the overlay inversions that only ever touch display memory.
#include "life/cells.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "life/life.h"
#include "pc/cga.h"
#include "universe_support.h"

namespace brindlex {
namespace {

using testing::change_flag;
using testing::image_row;
using testing::OffscreenUniverse;

struct GetrowCase {
  const char* name;
  std::vector<int> live;  // columns of row 7
  int col, count;
  int n, first;
  std::vector<uint8_t> data;
};

class Getrow : public OffscreenUniverse, public ::testing::WithParamInterface<GetrowCase> {};

TEST_P(Getrow, PacksTheSpanFromTheFirstOccupiedCell) {
  const GetrowCase& gc = GetParam();
  // Lit non-cell pixels and live neighbouring rows must not count.
  std::memset(image_row(8), 0xAA, 80);
  std::memset(image_row(7), 0x55, 80);
  std::memset(image_row(9), 0x55, 80);
  for (int c : gc.live) putlife(7, c, 1);
  uint8_t buf[40];
  std::memset(buf, 0xCC, sizeof buf);
  int first = -99;
  EXPECT_EQ(getrow(7, gc.col, gc.count, buf, &first), gc.n);
  if (gc.n == 0) {
    EXPECT_EQ(first, -99);  // untouched
    EXPECT_EQ(buf[0], 0xCC);
    return;
  }
  EXPECT_EQ(first, gc.first);
  for (size_t i = 0; i < gc.data.size(); ++i) EXPECT_EQ(buf[i], gc.data[i]) << "byte " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Spans, Getrow,
    ::testing::Values(
        GetrowCase{"MidByteStartFindsTheLiveCellItself", {5, 9}, 5, 20, 8, 5, {0x88}},
        GetrowCase{"LaterByteStartsAtItsFirstCell", {5, 9}, 0, 20, 8, 4, {0x44}},
        GetrowCase{"ShortRangeEndsAtTheRange", {5}, 3, 3, 2, 4, {0x40}},
        GetrowCase{"LiveCellBeyondTheRangeInItsLastByte", {6}, 0, 5, 0, 0, {}},
        GetrowCase{"WholeByteEndingLive", {0}, 0, 8, 8, 0, {0x80}},
        GetrowCase{"DeadPaddedByteIsDropped", {0}, 0, 9, 8, 0, {0x80}},
        GetrowCase{"LiveLastBitKeepsTheWholeSpan", {2, 10}, 2, 9, 9, 2, {0x80, 0x80}},
        GetrowCase{"EmptyRange", {}, 0, 199, 0, 0, {}},
        GetrowCase{"ZeroCount", {4}, 4, 0, 0, 0, {}},
        GetrowCase{"NegativeCount", {4}, 4, -3, 0, 0, {}},
        GetrowCase{
            "RightOfTheUniverse", {250, 319}, 199, 121, 72, 248, {0x20, 0, 0, 0, 0, 0, 0, 0, 0x01}},
        GetrowCase{
            "FullRow", {0, 198}, 0, 199, 199, 0, {0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,   0,
                                                  0,    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x02}}),
    [](const auto& info) { return std::string(info.param.name); });

// Against a plain cell-by-cell reading of the span rules: random rows of
// several densities, ranges of every start and length the image can hold.
TEST_F(OffscreenUniverse, GetrowMatchesACellByCellReading) {
  std::mt19937 rng(7);
  const bool vectors = dolife_vectors;  // the 256-bit registers, where there are any
  for (int trial = 0; trial < 8000; ++trial) {
    dolife_vectors = vectors && trial % 2 == 1;
    const int density = trial % 5 == 0 ? 1 : (trial % 5) * 20;  // percent
    std::memset(image_row(8), 0, 80);
    std::memset(image_row(7), 0xFF, 80);  // neighbours and non-cell bits must not count
    std::memset(image_row(9), 0xFF, 80);
    for (int c = 0; c < 320; ++c)
      if (static_cast<int>(rng() % 100) < density) putlife(7, c, 1);
    for (int c = 0; c < 320; ++c)
      if (rng() % 2) image_row(8)[c >> 2] |= 0x80 >> 2 * (c & 3);
    const int col = static_cast<int>(rng() % 320);
    const int count = 1 + static_cast<int>(rng() % (320 - col));

    int want_first = -1, want_last = -1;
    for (int c = col; c < col + count; ++c)
      if (getlife(7, c)) {
        if (want_first < 0) want_first = c;
        want_last = c;
      }
    uint8_t buf[40];
    int first = -99;
    const int n = getrow(7, col, count, buf, &first);
    if (want_first < 0) {
      EXPECT_EQ(n, 0) << trial;
      continue;
    }
    // The span starts at the live cell itself when it lies in the range's
    // first image byte, otherwise at the start of its byte; it runs to the
    // range's end or to the end of its last live packed byte.
    const int start = want_first < (col / 4 + 1) * 4 ? want_first : want_first & ~3;
    ASSERT_EQ(first, start) << trial;
    const int span = col + count - start;
    const int want_n =
        (want_last - start) / 8 == (span - 1) / 8 ? span : ((want_last - start) / 8 + 1) * 8;
    ASSERT_EQ(n, want_n) << trial << " col " << col << " count " << count;
    for (int k = 0; k < (n + 7) / 8 * 8; ++k) {
      const bool bit = buf[k >> 3] & (0x80 >> (k & 7));
      const bool live = k < n && start + k < col + count && getlife(7, start + k);
      ASSERT_EQ(bit, live) << trial << " cell " << k;
    }
  }
}

TEST_F(OffscreenUniverse, GetlifeAndPutlifeAddressTheCellBit) {
  putlife(0, 0, 1);      // pixel row 1, byte 0, bit 40h
  putlife(1, 7, 1);      // pixel row 2, byte 1, bit 01h
  putlife(197, 198, 1);  // pixel row 198, byte 49, bit 04h
  EXPECT_EQ(image_row(1)[0], 0x40);
  EXPECT_EQ(image_row(2)[1], 0x01);
  EXPECT_EQ(image_row(198)[49], 0x04);
  EXPECT_EQ(getlife(0, 0), -1);
  EXPECT_EQ(getlife(0, 1), 0);
  EXPECT_EQ(getlife(1, 7), -1);
  EXPECT_EQ(getlife(197, 198), -1);
}

TEST_F(OffscreenUniverse, PutlifeFlagsOnlyARealChange) {
  putlife(10, 5, 1);
  EXPECT_EQ(change_flag(11), 0x10);
  result[pc::row_offset(11) + kChangeFlag] = 0;
  putlife(10, 5, 1);  // already live
  putlife(10, 6, 0);  // already dead
  EXPECT_EQ(change_flag(11), 0);
  putlife(10, 5, 0);
  EXPECT_EQ(change_flag(11), 0x10);
  EXPECT_EQ(image_row(11)[1], 0);
  image_row(11)[1] = 0x20;  // a non-cell pixel is left alone
  putlife(10, 5, 1);
  EXPECT_EQ(image_row(11)[1], 0x30);
}

// A block whose top row lies on an even or an odd pixel row: clearing one of
// its rows is seen by the next generation, so the rest dies.
class ClrrgnBank : public OffscreenUniverse, public ::testing::WithParamInterface<int> {};

TEST_P(ClrrgnBank, ClearingOneRowOfABlockWakesIt) {
  const int top = GetParam();
  for (int r = top; r < top + 2; ++r)
    for (int c = 30; c < 32; ++c) putlife(r, c, 1);
  dolife();
  dolife();
  ASSERT_EQ(change_flag(top + 1), 0);
  ASSERT_EQ(change_flag(top + 2), 0);
  clrrgn(top + 1, 30, 1, 2);
  EXPECT_NE(change_flag(top + 2), 0);
  EXPECT_EQ(change_flag(top + 1), 0);
  dolife();
  EXPECT_TRUE(testing::live_cells(liferows, lifecols).empty());
}

INSTANTIATE_TEST_SUITE_P(BothBanks, ClrrgnBank, ::testing::Values(20, 21));

TEST_F(OffscreenUniverse, ClrrgnClearsPairsOfEveryTouchedByteAndFlagsTheChange) {
  // Columns 5 to 9: bytes 1 and 2, the range starting and ending inside them.
  for (int r = 3; r <= 4; ++r) {
    image_row(r + 1)[1] = 0xFF;
    image_row(r + 1)[2] = 0xFF;
    image_row(r + 1)[3] = 0xFF;
  }
  clrrgn(3, 5, 2, 5);
  for (int r = 3; r <= 4; ++r) {
    EXPECT_EQ(image_row(r + 1)[1], 0x40) << "row " << r;  // column 4 stays, every AAh pixel goes
    EXPECT_EQ(image_row(r + 1)[2], 0x05) << "row " << r;  // columns 10 and 11 stay
    EXPECT_EQ(image_row(r + 1)[3], 0xFF) << "row " << r;  // untouched byte
    EXPECT_EQ(change_flag(r + 1), 0xBF | 0xFA) << "row " << r;
  }
  EXPECT_EQ(change_flag(3), 0);
  EXPECT_EQ(change_flag(6), 0);
}

TEST_F(OffscreenUniverse, ClrrgnReachesTheBorderRowsAndTheStripRightOfTheUniverse) {
  for (int y = 0; y < 200; ++y) std::memset(image_row(y) + 49, 0xFF, 31);
  clrrgn(-1, 199, liferows + 2, 121);
  for (int y = 0; y < 200; ++y) {
    EXPECT_EQ(image_row(y)[49], 0x54) << "pixel row " << y;  // the border column's pair cleared
    for (int k = 50; k < 80; ++k) ASSERT_EQ(image_row(y)[k], 0) << "pixel row " << y;
    EXPECT_NE(change_flag(y), 0) << "pixel row " << y;
  }
}

struct Overlay {
  const char* name;
  void (*draw)();
  std::vector<std::pair<int, int>> cells;
};

class Inversion : public ::testing::TestWithParam<Overlay> {};

// The universe is off screen with different contents, so any write there or
// to a flag would show; display memory carries a picture to invert over.
TEST_P(Inversion, InvertsCellPixelsOfDisplayMemoryAndTwiceRestores) {
  uint8_t* vram = pc::vram();
  for (int i = 0; i < 16384; ++i) vram[i] = static_cast<uint8_t>(i * 37);
  set_lifeseg(lifeimage);
  clrlife();
  const std::vector<uint8_t> screen(vram, vram + 16384), image(lifeseg, lifeseg + 16384),
      shadow(result, result + 16384);
  GetParam().draw();
  for (int y = 0; y < 200; ++y)
    for (int k = 0; k < 80; ++k) {
      uint8_t expect = screen[pc::row_offset(y) + k];
      for (auto [r, c] : GetParam().cells)
        if (r + 1 == y && c / 4 == k) expect ^= 0x40 >> 2 * (c % 4);
      ASSERT_EQ(vram[pc::row_offset(y) + k], expect) << "pixel row " << y << " byte " << k;
    }
  GetParam().draw();
  EXPECT_TRUE(std::vector<uint8_t>(vram, vram + 16384) == screen);
  EXPECT_TRUE(std::vector<uint8_t>(lifeseg, lifeseg + 16384) == image);
  EXPECT_TRUE(std::vector<uint8_t>(result, result + 16384) == shadow);
}

INSTANTIATE_TEST_SUITE_P(
    Overlays, Inversion,
    ::testing::Values(
        Overlay{"Row", [] { invrow(10, 2, 4); }, {{10, 2}, {10, 3}, {10, 4}, {10, 5}}},
        Overlay{"Column", [] { invcol(196, 198, 3); }, {{196, 198}, {197, 198}, {198, 198}}},
        Overlay{"Pixel", [] { invpix(-1, 0); }, {{-1, 0}}},
        Overlay{"EmptyRow", [] { invrow(10, 2, 0); }, {}},
        Overlay{"NegativeColumn", [] { invcol(10, 2, -1); }, {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace brindlex
