// SPDX-License-Identifier: MIT
// The magnifier: the patterns of a magnified cell, the full and the fast
// redraw, the frame and ticks, the window's clamping, keeping the cursor in
// the window, and the rules that map a mouse position to a cell.
#include "views/magnifier.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "dot_by_dot.h"
#include "life/life.h"
#include "pc/cga.h"
#include "views_support.h"

using namespace brindlex;
using namespace views_test;

namespace {

class Magnifier : public ::testing::Test {
 protected:
  void SetUp() override { power_on(); }
};

// Lit pixels of the whole picture.
std::set<std::pair<int, int>> lit_pixels() {
  std::set<std::pair<int, int>> lit;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 640; ++x)
      if (pc::pixel(x, y)) lit.insert({x, y});
  return lit;
}

// The grid ticks the current window should show: the lower-left pixel of every
// cell whose row is the last of a 5-block and whose column the first of one,
// except in the magnifier's last row and first column.
std::set<std::pair<int, int>> grid_ticks() {
  std::set<std::pair<int, int>> t;
  for (int i = 0; i < magrows - 1; ++i)
    for (int j = 1; j < magcols; ++j)
      if ((lifetop + i) % 5 == 4 && (lifeleft + j) % 5 == 0)
        t.insert({8 * (magleft + j), 4 * (magtop + i) + 3});
  return t;
}

}  // namespace

TEST_F(Magnifier, PutdotWritesLinesZeroToTwoWholeAndLeavesTheTickLine) {
  for (int l = 0; l < 4; ++l) mag_line(5, 60, l) = 0xFF;
  putdot(5, 60, 1);
  EXPECT_EQ(mag_line(5, 60, 0), 0x1C);
  EXPECT_EQ(mag_line(5, 60, 1), 0x3E);
  EXPECT_EQ(mag_line(5, 60, 2), 0x1C);
  EXPECT_EQ(mag_line(5, 60, 3), 0xFF);
  putdot(5, 60, 0);
  for (int l = 0; l < 3; ++l) EXPECT_EQ(mag_line(5, 60, l), 0) << l;
  EXPECT_EQ(mag_line(5, 60, 3), 0xFF);
}

TEST_F(Magnifier, CursorMarkAndHighlightAreUndoneBySecondXor) {
  putdot(7, 51, 1);
  cursdot(7, 51);
  EXPECT_EQ(mag_line(7, 51, 0), 0x1C ^ 0x63);
  EXPECT_EQ(mag_line(7, 51, 1), 0x3E ^ 0x41);
  EXPECT_EQ(mag_line(7, 51, 2), 0x1C ^ 0x63);
  cursdot(7, 51);
  EXPECT_EQ(mag_line(7, 51, 0), 0x1C);

  puttic(8, 52);
  invdots(7, 51, 2, 3);
  for (int i = 7; i < 9; ++i)
    for (int j = 51; j < 54; ++j) EXPECT_EQ(mag_line(i, j, 1), i == 7 && j == 51 ? 0 : 0x3E);
  EXPECT_EQ(mag_line(8, 52, 3), 0x80);
  EXPECT_EQ(mag_line(9, 51, 1), 0);
  EXPECT_EQ(mag_line(7, 54, 1), 0);
  invdots(7, 51, 2, 3);
  EXPECT_EQ(mag_line(7, 51, 1), 0x3E);
  EXPECT_EQ(mag_line(8, 53, 1), 0);
}

// putmag must start in the middle of an image byte wherever the window's first
// column falls, and may read the universe from the off-screen image.
TEST_F(Magnifier, PutmagShowsEveryCellOfTheWindowAtEveryByteAlignment) {
  for (bool offscreen : {false, true}) {
    for (int left : {84, 85, 86, 87}) {
      SCOPED_TRACE(testing::Message() << "left " << left << (offscreen ? " off-screen" : ""));
      power_on();
      if (offscreen) set_lifeseg(lifeimage);
      std::mt19937 rng(left);
      for (int r = 80; r < 120; ++r)
        for (int c = 80; c < 120; ++c) set_cell(lifeseg, r, c, rng() & 1);
      lifetop = 83, lifeleft = int16_t(left);
      for (int i = 0; i < magrows; ++i)
        for (int j = 0; j < magcols; ++j) {
          mag_line(i, magleft + j, 0) = 0xFF;  // whatever was shown before
          mag_line(i, magleft + j, 3) = 0x80;
        }
      putmag(lifetop, lifeleft, magtop, magleft, magrows, magcols);
      for (int i = 0; i < magrows; ++i)
        for (int j = 0; j < magcols; ++j) {
          bool live = cell(lifeseg, lifetop + i, lifeleft + j);
          ASSERT_EQ(mag_line(i, magleft + j, 0), live ? 0x1C : 0) << i << "," << j;
          ASSERT_EQ(mag_line(i, magleft + j, 1), live ? 0x3E : 0) << i << "," << j;
          ASSERT_EQ(mag_line(i, magleft + j, 2), live ? 0x1C : 0) << i << "," << j;
          ASSERT_EQ(mag_line(i, magleft + j, 3), 0x80);
        }
      EXPECT_EQ(mag_line(0, magleft - 1, 0), 0);  // nothing left of the magnifier
    }
  }
}

// The byte-wise redraws against the dot-by-dot one in each geometry, at every
// alignment of the window's first column and at the universe's edges, over
// display memory and an image of random bytes: flagged and unflagged rows,
// dots shown right, wrong or scribbled on.
TEST_F(Magnifier, RedrawsMatchTheDotByDotOneOverRandomPictures) {
  struct Geometry {
    const char* name;
    void (*use)();
    int16_t lefts[5];
  };
  const Geometry geometries[] = {
      {"normal", use_normal, {0, 85, 86, 87, 169}},
      {"zoomed", use_zoomed, {0, 61, 62, 63, 119}},
      {"wide zoomed", use_wide_zoom, {0, 149, 150, 151, 207}},
  };
  for (const Geometry& g : geometries)
    for (int16_t left : g.lefts)
      for (bool fast : {false, true}) {
        SCOPED_TRACE(testing::Message() << g.name << ", left " << left << (fast ? ", fast" : ""));
        power_on();
        g.use();
        if (zoom_on) set_lifeseg(lifeimage);
        std::mt19937 rng(left);
        for (int k = 0; k < pc::kVramSize; ++k) pc::vram()[k] = uint8_t(rng());
        for (int k = 0; k < pc::kVramSize; ++k) lifeseg[k] = uint8_t(rng());
        for (int r = 0; r < liferows; ++r) set_flag(r, rng() % 3 ? uint8_t(rng()) : 0);
        lifetop = int16_t(liferows - magrows), lifeleft = left;
        const std::vector<uint8_t> before(pc::vram(), pc::vram() + pc::kVramSize);
        (fast ? fastmag : putmag)(lifetop, lifeleft, magtop, magleft, magrows, magcols);
        const std::vector<uint8_t> drawn(pc::vram(), pc::vram() + pc::kVramSize);
        std::copy(before.begin(), before.end(), pc::vram());
        dot_by_dot_mag(lifetop, lifeleft, magtop, magleft, magrows, magcols, fast);
        const std::vector<uint8_t> oracle(pc::vram(), pc::vram() + pc::kVramSize);
        EXPECT_EQ(first_difference(drawn, oracle), "same");
      }
}

TEST_F(Magnifier, FastmagSkipsUnflaggedRowsAndWritesOnlyCellsShownWrong) {
  lifetop = 85, lifeleft = 85;
  // Screen says: (0,0) live, (0,1) dead, (0,2) live with cursor mark, (0,3)
  // dead with a scribble in lines 1 and 2 that only a write would remove.
  putdot(0, 50, 1);
  putdot(0, 52, 1);
  cursdot(0, 52);
  mag_line(0, 53, 1) = 0x5A, mag_line(0, 53, 2) = 0x5A;
  putdot(1, 50, 1);
  // Universe: row 85 has (85,85) dead, (85,86) live, (85,87) live, (85,88) dead.
  set_cell(lifeseg, 85, 86, true);
  set_cell(lifeseg, 85, 87, true);
  set_flag(85, 0x10);
  // Row 86 changed too, but its flag says not: it keeps its stale picture.
  set_cell(lifeseg, 86, 86, true);
  set_flag(86, 0);

  fastmag(lifetop, lifeleft, magtop, magleft, magrows, magcols);

  EXPECT_EQ(mag_line(0, 50, 0), 0);  // live shown, dead now: cleared
  EXPECT_EQ(mag_line(0, 50, 1), 0);
  EXPECT_EQ(mag_line(0, 51, 0), 0x1C);  // dead shown, live now: drawn
  EXPECT_EQ(mag_line(0, 51, 1), 0x3E);
  EXPECT_EQ(mag_line(0, 52, 0), 0x1C ^ 0x63);  // shown right: untouched, mark kept
  EXPECT_EQ(mag_line(0, 52, 1), 0x3E ^ 0x41);
  EXPECT_EQ(mag_line(0, 53, 1), 0x5A);  // shown right (no 1Ch in line 0): untouched
  EXPECT_EQ(mag_line(1, 50, 0), 0x1C);  // unflagged row: stale
  EXPECT_EQ(mag_line(1, 51, 0), 0);
}

TEST_F(Magnifier, FrameAndTicksInBothGeometries) {
  struct Case {
    const char* name;
    void (*geometry)();
    int top, left;
  };
  const Case cases[] = {{"normal", use_normal, 85, 85},
                        {"normal off-grid", use_normal, 83, 87},
                        {"zoom", use_zoomed, 77, 60},
                        {"zoom off-grid", use_zoomed, 76, 61}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    power_on();
    k.geometry();
    lifetop = int16_t(k.top), lifeleft = int16_t(k.left);
    initmag();
    std::set<std::pair<int, int>> want = grid_ticks();
    for (int j = 1; j < magcols; ++j) {
      want.insert({8 * (magleft + j), 4 * (magtop + magrows) - 1});
      if (magtop) want.insert({8 * (magleft + j), 4 * magtop - 1});
    }
    if (magleft)
      for (int i = 0; i < magrows; ++i) want.insert({8 * magleft, 4 * (magtop + i) + 3});
    EXPECT_EQ(lit_pixels(), want);
  }
  // The frame lies where the screen layout puts it.
  power_on();
  initmag();
  EXPECT_TRUE(pc::pixel(400, 3) && pc::pixel(400, 115) && pc::pixel(639 - 7, 115));
  power_on();
  use_zoomed();
  initmag();
  EXPECT_TRUE(pc::pixel(8, 11) && pc::pixel(632, 11) && pc::pixel(8, 187) && !pc::pixel(0, 187));
}

TEST_F(Magnifier, WideViewWithoutZoomDrawsOnlyThePositionLine) {
  use_wide();
  lifetop = 77, lifeleft = 60;
  curs_row = 10, curs_col = 250;
  initmag();
  ticmag();
  EXPECT_TRUE(lit_pixels().empty());
  mag();
  EXPECT_EQ(curs_row, 77 + 22);  // both outside the zoom-sized window: its centre
  EXPECT_EQ(curs_col, 60 + 40);
  for (auto [x, y] : lit_pixels()) {
    ASSERT_LT(y, 8);
    ASSERT_GE(x, 8 * 72);
  }
  EXPECT_EQ(screen_text(0, 72, 3), "G: ");
}

TEST_F(Magnifier, MovemagClampsToTheUniverse) {
  struct Case {
    const char* name;
    void (*geometry)();
    int top, left, want_top, want_left;
  };
  const Case cases[] = {
      {"normal, negative", use_normal, -5, -30, 0, 0},
      {"normal, beyond", use_normal, 500, 300, 169, 169},
      {"normal, last", use_normal, 169, 168, 169, 168},
      {"normal, where it is", use_normal, 85, 85, 85, 85},
      {"normal, one past", use_normal, 170, 170, 169, 169},
      {"zoom, beyond", use_zoomed, 200, 200, 154, 119},
      {"wide zoom, beyond", use_wide_zoom, 200, 300, 154, 207},
      {"wide, negative", use_wide, -1, -1, 0, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    power_on();
    k.geometry();
    if (mag_shown()) mag_line(magtop + 1, magleft + 1, 1) = 0xFF;  // stale: no cell is live
    movemag(k.top, k.left);
    EXPECT_EQ(lifetop, k.want_top);
    EXPECT_EQ(lifeleft, k.want_left);
    // Redrawn even where the clamp leaves the window where it was.
    if (mag_shown()) {
      EXPECT_NE(mag_line(magtop + 1, magleft + 1, 1), 0xFF);
    }
    EXPECT_GE(curs_row, lifetop);  // the redraw keeps the cursor in the window
    EXPECT_LT(curs_row, lifetop + magrows);
    EXPECT_GE(curs_col, lifeleft);
    EXPECT_LT(curs_col, lifeleft + magcols);
  }
}

// A stray dot in the tick line survives exactly when the ticks were not
// redrawn; after a redraw the ticks are those of the new window.
TEST_F(Magnifier, MovesByWholeBlocksKeepTheTicks) {
  struct Case {
    int top, left, dtop, dleft;
    bool redrawn;
  };
  const Case cases[] = {
      {85, 85, 5, 0, false}, {85, 85, 0, -10, false}, {85, 85, 10, 5, false},
      {85, 85, 0, 0, false}, {0, 0, -3, -7, false},  // clamped back to where it was
      {85, 85, 1, 0, true},  {85, 85, 0, -1, true},   {85, 85, 5, 1, true},
      {3, 85, -10, 0, true},  // clamped to 0: a move by 3
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message()
                 << k.top << "," << k.left << " by " << k.dtop << "," << k.dleft);
    power_on();
    lifetop = int16_t(k.top), lifeleft = int16_t(k.left);
    initmag();
    mag_line(3, 61, 3) = 0x80;  // (3, 11) of the window is no tick position
    movemag(k.top + k.dtop, k.left + k.dleft);
    EXPECT_EQ(mag_line(3, 61, 3) == 0x80, !k.redrawn);
    if (k.redrawn) {
      std::set<std::pair<int, int>> shown;
      for (int i = 0; i < magrows - 1; ++i)
        for (int j = 1; j < magcols; ++j)
          if (mag_line(i, magleft + j, 3)) shown.insert({8 * (magleft + j), 4 * i + 3});
      EXPECT_EQ(shown, grid_ticks());
    }
  }
}

TEST_F(Magnifier, AdjCursClampsOneAxisOrCentresWhenBothAreOutside) {
  struct Case {
    void (*geometry)();
    int top, left, row, col, want_row, want_col;
  };
  const Case cases[] = {
      {use_normal, 85, 85, 82, 90, 85, 90},    // above, column inside: row only
      {use_normal, 85, 85, 114, 90, 113, 90},  // at lifetop + magrows: the last row
      {use_normal, 85, 85, 90, 115, 90, 114},  // at lifeleft + magcols: the last column
      {use_normal, 85, 85, 90, 3, 90, 85},     // left of the window
      {use_normal, 85, 85, 85, 114, 85, 114},  // inside: unchanged
      {use_normal, 85, 85, 82, 10, 99, 100},   // both outside: the centre
      {use_normal, 85, 85, 150, 150, 99, 100},  {use_zoomed, 77, 60, 0, 0, 99, 100},
      {use_zoomed, 77, 60, 121, 139, 120, 139},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.row << "," << k.col);
    k.geometry();
    lifetop = int16_t(k.top), lifeleft = int16_t(k.left);
    curs_row = int16_t(k.row), curs_col = int16_t(k.col);
    adj_curs();
    EXPECT_EQ(curs_row, k.want_row);
    EXPECT_EQ(curs_col, k.want_col);
  }
}

TEST_F(Magnifier, MagDrawsTheWindowAndTheCursorMark) {
  lifetop = 85, lifeleft = 85, curs_row = 90, curs_col = 95;
  set_cell(lifeseg, 90, 95, true);
  set_cell(lifeseg, 85, 85, true);
  mag();
  EXPECT_EQ(mag_line(5, 60, 0), 0x1C ^ 0x63);
  EXPECT_EQ(mag_line(5, 60, 1), 0x3E ^ 0x41);
  EXPECT_EQ(mag_line(0, 50, 1), 0x3E);
  EXPECT_EQ(mag_line(0, 51, 1), 0);
}

TEST_F(Magnifier, MouseRulesAtTheEdges) {
  struct Case {
    const char* name;
    void (*geometry)();
    int y, x;
    bool mag_hit;
    int mag_row, mag_col;
    bool life_hit;
    int life_row, life_col;
  };
  // Window at (85, 85) in every geometry.
  const Case cases[] = {
      {"frame column", use_normal, 0, 400, false, 0, 0, false, 0, 0},
      {"first column, first pixel", use_normal, 0, 401, true, 85, 85, false, 0, 0},
      {"first column, last pixel", use_normal, 3, 408, true, 85, 85, false, 0, 0},
      {"second column", use_normal, 4, 409, true, 86, 86, false, 0, 0},
      {"last cell", use_normal, 115, 639, true, 113, 114, false, 0, 0},
      {"below the window", use_normal, 116, 500, false, 0, 0, false, 0, 0},
      {"universe row 0 at y 0", use_normal, 0, 0, false, 0, 0, true, 0, 0},
      {"y 1", use_normal, 1, 1, false, 0, 0, true, 0, 0},
      {"y = liferows", use_normal, 198, 397, false, 0, 0, true, 197, 198},
      {"y past the universe", use_normal, 199, 10, false, 0, 0, false, 0, 0},
      {"x = 2 lifecols", use_normal, 50, 398, false, 0, 0, false, 0, 0},
      {"zoom, x 0", use_zoomed, 12, 0, false, 0, 0, false, 0, 0},
      {"zoom, x 1", use_zoomed, 12, 1, true, 85, 85, false, 0, 0},
      {"zoom, above", use_zoomed, 11, 100, false, 0, 0, false, 0, 0},
      {"zoom, last", use_zoomed, 187, 639, true, 128, 164, false, 0, 0},
      {"zoom, below", use_zoomed, 188, 100, false, 0, 0, false, 0, 0},
      {"wide, not shown", use_wide, 20, 300, false, 0, 0, true, 19, 150},
      {"wide, last column", use_wide, 20, 573, false, 0, 0, true, 19, 286},
      {"wide, past it", use_wide, 20, 574, false, 0, 0, false, 0, 0},
      {"wide zoom", use_wide_zoom, 20, 300, true, 87, 122, false, 0, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    k.geometry();
    lifetop = 85, lifeleft = 85;
    int row = -99, col = -99;
    ASSERT_EQ(mag_cell_at(k.y, k.x, &row, &col), k.mag_hit ? 1 : 0);
    if (k.mag_hit) {
      EXPECT_EQ(row, k.mag_row);
      EXPECT_EQ(col, k.mag_col);
    }
    row = -99, col = -99;
    ASSERT_EQ(life_cell_at(k.y, k.x, &row, &col), k.life_hit ? 1 : 0);
    if (k.life_hit) {
      EXPECT_EQ(row, k.life_row);
      EXPECT_EQ(col, k.life_col);
    }
  }
}
