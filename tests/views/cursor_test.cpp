// SPDX-License-Identifier: MIT
// The cursor keys, the position line and the crosshair.
#include "views/cursor.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "console/console.h"
#include "life/life.h"
#include "pc/cga.h"
#include "pc/keys.h"
#include "shell/shell.h"
#include "views/magnifier.h"
#include "views_support.h"

using namespace brindlex;
using namespace views_test;

namespace {

// Drives the cursor keys, the position line and the crosshair through the global view state, then
// checks both that state and the pixels left in video memory. A test sets a geometry, places the
// window (lifetop, lifeleft) and the cursor (curs_row, curs_col), usually draws the magnifier, and
// then calls the code under test. Expected pictures are built separately from a snapshot, so stray
// or leftover pixels count as failures. The fixture powers on once per test, so tests that loop
// over cases call power_on() again to keep one case from leaking into the next.
class Cursor : public ::testing::Test {
 protected:
  void SetUp() override { power_on(); }
};

// The toggle of kb_moves, recording the window it saw at every call.
std::vector<std::pair<int, int>> toggled;
// Stores the window origin at the moment of the call, so the order of entries shows whether the
// toggle ran before or after the move. The list is global and has to be cleared before each use.
void record_toggle() { toggled.push_back({lifetop, lifeleft}); }

namespace key = pc::key;

// One key press: the starting window and cursor, the key, and where both must end. The moved flag
// follows the window path, not an actual change: Left at column 0 leaves all four numbers alone
// and still expects true.
struct Move {
  const char* name;
  void (*geometry)();
  int top, left, row, col;
  uint16_t key;
  int want_top, want_left, want_row, want_col;
  bool moved;  // nonzero result, the toggle called twice, the magnifier redrawn
};

// With an empty universe the magnifier shows nothing but the cursor mark.
void expect_only_cursor_mark() {
  for (int i = 0; i < magrows; ++i)
    for (int j = 0; j < magcols; ++j) {
      // Magnified cell (i, j) shows universe cell (lifetop + i, lifeleft + j). A failed ASSERT
      // leaves only this helper, so the calling test carries on.
      bool at_cursor = lifetop + i == curs_row && lifeleft + j == curs_col;
      ASSERT_EQ(mag_line(magtop + i, magleft + j, 1), at_cursor ? 0x41 : 0)
          << "magnified cell " << i << "," << j;
    }
}

}  // namespace

TEST_F(Cursor, KeysMoveTheCursorAndTheWindow) {
  // The normal window is 29 rows by 30 columns, so with its left edge at 169 it ends at column
  // 198, the last one. When a window jump leaves the cursor outside on one axis, that axis is
  // pulled to the nearest edge: Home moves the window to columns 75 to 104, and column 110 becomes
  // 104. When it is outside on both axes, it goes to the middle: Ctrl+Home puts the window at 35,
  // 34 and the cursor at 49, 49, which is 14 rows and 15 columns in.
  const Move cases[] = {
      {"Left at the window's edge", use_normal, 85, 85, 100, 85, key::Left, 85, 84, 100, 84, true},
      {"Left inside", use_normal, 85, 85, 100, 90, key::Left, 85, 85, 100, 89, false},
      {"Left at column 0", use_normal, 85, 0, 100, 0, key::Left, 85, 0, 100, 0, true},
      {"Right at the window's edge", use_normal, 85, 85, 100, 114, key::Right, 85, 86, 100, 115,
       true},
      {"Right at the last column", use_normal, 85, 169, 100, 198, key::Right, 85, 169, 100, 198,
       true},
      {"Up at the window's edge", use_normal, 85, 85, 85, 100, key::Up, 84, 85, 84, 100, true},
      {"Up at row 0", use_normal, 0, 85, 0, 100, key::Up, 0, 85, 0, 100, true},
      {"Down inside", use_normal, 85, 85, 100, 100, key::Down, 85, 85, 101, 100, false},
      {"Down at the last row", use_normal, 169, 85, 197, 100, key::Down, 169, 85, 197, 100, true},
      {"keypad 4 inside", use_normal, 85, 85, 100, 100, key::Pad4, 85, 85, 100, 90, false},
      {"keypad 4 at column 0", use_normal, 85, 0, 100, 5, key::Pad4, 85, 0, 100, 5, true},
      {"keypad 4, window at 3", use_normal, 85, 3, 100, 3, key::Pad4, 85, 0, 100, 3, true},
      {"keypad 4 scrolls and follows", use_normal, 85, 85, 100, 90, key::Pad4, 85, 75, 100, 80,
       true},
      {"keypad 6 scrolls and follows", use_normal, 85, 85, 100, 110, key::Pad6, 85, 95, 100, 120,
       true},
      {"keypad 6 at the right edge", use_normal, 85, 169, 100, 190, key::Pad6, 85, 169, 100, 190,
       true},
      {"keypad 8 scrolls and follows", use_normal, 85, 85, 90, 100, key::Pad8, 75, 85, 80, 100,
       true},
      {"keypad 2 scrolls and follows", use_normal, 85, 85, 110, 100, key::Pad2, 95, 85, 120, 100,
       true},
      {"keypad 2 inside", use_normal, 85, 85, 90, 100, key::Pad2, 85, 85, 100, 100, false},
      {"Home, cursor in the last columns", use_normal, 85, 85, 100, 110, key::Home, 85, 75, 100,
       104, true},
      {"Home at column 4", use_normal, 85, 4, 100, 20, key::Home, 85, 0, 100, 20, true},
      {"End", use_normal, 85, 85, 100, 90, key::End, 85, 95, 100, 95, true},
      {"PgUp", use_normal, 85, 85, 110, 100, key::PgUp, 75, 85, 103, 100, true},
      {"PgDn", use_normal, 85, 85, 110, 100, key::PgDn, 95, 85, 110, 100, true},
      {"keypad 7", use_normal, 85, 85, 100, 114, key::Pad7, 85, 84, 100, 113, true},
      {"keypad 1", use_normal, 85, 85, 100, 85, key::Pad1, 85, 86, 100, 86, true},
      {"keypad 9", use_normal, 85, 85, 113, 100, key::Pad9, 84, 85, 112, 100, true},
      {"keypad 3", use_normal, 85, 85, 85, 100, key::Pad3, 86, 85, 86, 100, true},
      {"keypad 5", use_normal, 85, 85, 86, 90, key::Pad5, 85, 85, 99, 100, false},
      {"keypad 5 zoomed", use_zoomed, 77, 60, 80, 70, key::Pad5, 77, 60, 99, 100, false},
      {"Ctrl+Home", use_normal, 85, 85, 100, 100, key::CtrlHome, 35, 34, 49, 49, true},
      {"Ctrl+PgUp", use_normal, 85, 85, 100, 100, key::CtrlPgUp, 35, 132, 49, 147, true},
      {"Ctrl+End", use_normal, 85, 85, 100, 100, key::CtrlEnd, 133, 34, 147, 49, true},
      {"Ctrl+PgDn", use_normal, 85, 85, 100, 100, key::CtrlPgDn, 133, 132, 147, 147, true},
      {"Ctrl+Left", use_normal, 85, 85, 100, 100, key::CtrlLeft, 85, 84, 100, 100, true},
      {"wide Ctrl+Home", use_wide, 77, 60, 100, 100, key::CtrlHome, 27, 31, 70, 100, true},
      {"wide Ctrl+PgUp", use_wide, 77, 60, 100, 100, key::CtrlPgUp, 27, 173, 49, 213, true},
      {"wide Ctrl+End", use_wide, 77, 60, 100, 100, key::CtrlEnd, 125, 31, 125, 100, true},
      {"wide Ctrl+PgDn", use_wide, 77, 60, 100, 100, key::CtrlPgDn, 125, 173, 147, 213, true},
      {"wide Ctrl+Left", use_wide, 77, 60, 100, 100, key::CtrlLeft, 77, 103, 100, 103, true},
      {"wide zoom Ctrl+PgDn", use_wide_zoom, 77, 60, 100, 100, key::CtrlPgDn, 125, 173, 147, 213,
       true},
  };
  for (const Move& k : cases) {
    SCOPED_TRACE(k.name);
    power_on();
    k.geometry();
    // Set after the geometry call, so that the row's own window and cursor are the ones in force
    // when the key arrives.
    lifetop = int16_t(k.top), lifeleft = int16_t(k.left);
    curs_row = int16_t(k.row), curs_col = int16_t(k.col);
    // The magnifier must be on screen before the key: a move inside the window has to take the old
    // mark off this picture, and the final check would find one left behind.
    mag();
    toggled.clear();
    int result = kb_moves(k.key, record_toggle);
    // Only zero against nonzero matters; no particular nonzero value is promised.
    EXPECT_EQ(result != 0, k.moved);
    EXPECT_EQ(lifetop, k.want_top);
    EXPECT_EQ(lifeleft, k.want_left);
    EXPECT_EQ(curs_row, k.want_row);
    EXPECT_EQ(curs_col, k.want_col);
    if (k.moved) {
      // Once before the window moves and once after.
      ASSERT_EQ(toggled.size(), 2u);
      EXPECT_EQ(toggled[0], std::make_pair(k.top, k.left));
      // At a limit both entries are equal: Left at column 0 records 85, 0 twice, since the toggle
      // still brackets the redraw.
      EXPECT_EQ(toggled[1], std::make_pair(k.want_top, k.want_left));
    } else {
      // A cursor step inside the window leaves the universe window where it is, so the toggle must
      // stay untouched.
      EXPECT_TRUE(toggled.empty());
    }
    if (mag_shown()) expect_only_cursor_mark();
  }
}

// A window move with no toggle given still moves and redraws.
TEST_F(Cursor, WindowMovesWithoutAToggle) {
  // Column 85 is the window's left edge, so Left has to scroll. That is the path on which a toggle
  // would be called twice, and here the null pointer must be skipped both times.
  lifetop = 85, lifeleft = 85, curs_row = 100, curs_col = 85;
  mag();
  EXPECT_NE(kb_moves(key::Left, nullptr), 0);
  EXPECT_EQ(lifeleft, 84);
  EXPECT_EQ(curs_col, 84);
  expect_only_cursor_mark();
}

TEST_F(Cursor, KeysThatAreNoCursorKeysDoNothing) {
  // The top-row digits, letters, Enter, Esc, Ins and an arrow code with a stray character.
  const uint16_t keys[] = {0x0231, 0x0332, 0x0433, 0x0534, 0x0635, 0x0736, 0x0837, 0x0938,
                           0x0A39, 0x0B30, 0x1E61, 0x1C0D, 0x011B, 0x5200, 0x4B01, 0x0000};
  lifetop = 85, lifeleft = 85, curs_row = 100, curs_col = 100;
  mag();
  // Taken after mag(), so the comparison in the loop covers the magnifier and its cursor mark as
  // well as the universe picture.
  std::vector<uint8_t> before(pc::vram(), pc::vram() + pc::kVramSize);
  for (uint16_t key : keys) {
    SCOPED_TRACE(testing::Message() << std::hex << key);
    toggled.clear();
    EXPECT_EQ(kb_moves(key, record_toggle), 0);
    EXPECT_TRUE(toggled.empty());
    EXPECT_EQ(lifetop, 85);
    EXPECT_EQ(lifeleft, 85);
    EXPECT_EQ(curs_row, 100);
    EXPECT_EQ(curs_col, 100);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), pc::vram()));
  }
}

TEST_F(Cursor, PositionLineText) {
  struct Case {
    const char* name;
    void (*geometry)();
    uint16_t gen;
    int row, col;
    int text_row, text_col;
    const char* text;
  };
  // In the long form the count is padded on the right, the row is right-aligned in three places
  // and the column left-aligned in three, which gives 29 characters whatever the numbers. Starting
  // at column 51, the line ends in column 79. The wide form has 8 characters from column 72 and
  // ends there too.
  const Case cases[] = {
      {"normal", use_normal, 42, 100, 7, 15, 51, "Gen: 42        Curs: 100, 7  "},
      {"normal, wide numbers", use_normal, 65535, 5, 198, 15, 51, "Gen: 65535     Curs:   5, 198"},
      {"zoom", use_zoomed, 0, 99, 100, 24, 1, "Gen: 0         Curs:  99, 100"},
      {"wide", use_wide, 42, 100, 100, 0, 72, "G: 42   "},
      {"wide, largest count", use_wide, 65535, 100, 100, 0, 72, "G: 65535"},
      {"wide zoom", use_wide_zoom, 7, 0, 0, 24, 1, "Gen: 7         Curs:   0, 0  "},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    power_on();
    k.geometry();
    gen = k.gen;
    curs_row = int16_t(k.row), curs_col = int16_t(k.col);
    // The previous, longer line must be overwritten completely.
    vid_set_pos(k.text_row, k.text_col);
    // The filler is exactly as long as the expected text, so missing padding shows up: printing
    // "G: 42" without its three trailing blanks would leave three # signs.
    vputs(std::string(std::strlen(k.text), '#').c_str());
    pr_curspos();
    EXPECT_EQ(screen_text(k.text_row, k.text_col, int(std::strlen(k.text))), k.text);
  }
}

// The wide view's count ends in the last column: nothing wraps onto the
// universe cells under text row 1, column 0.
TEST_F(Cursor, WidePositionLineStaysInItsRow) {
  use_wide();
  gen = 65535;
  // Cell row r lies on scan line r + 1 and a cell is two pixels wide, so rows 7 to 14 and columns
  // 0 to 3 fill the 8 by 8 pixels of the character at text row 1, column 0. A wrapped character
  // would overwrite them.
  for (int r = 7; r < 15; ++r)
    for (int c = 0; c < 4; ++c) set_cell(lifeseg, r, c, true);
  std::vector<uint8_t> before(pc::vram(), pc::vram() + pc::kVramSize);
  pr_curspos();
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 640; ++x) {
      // The line's own area is the top 8 scan lines from pixel 576 to the right edge; every pixel
      // outside it must match the snapshot.
      bool in_line = y < 8 && x >= 8 * 72;
      if (in_line) continue;
      ASSERT_EQ(pc::pixel(x, y), bool(before[pc::row_offset(y) + x / 8] & (0x80 >> x % 8)))
          << x << "," << y;
    }
  // "G: " takes columns 72 to 74, so the five digits occupy 75 to 79.
  EXPECT_EQ(screen_text(0, 75, 5), "65535");
}

TEST_F(Cursor, CursorStepMovesTheMarkAndReprintsThePosition) {
  lifetop = 85, lifeleft = 85, curs_row = 100, curs_col = 100;
  set_cell(lifeseg, 100, 101, true);
  mag();
  // The step stays inside the window, so the result is zero and only the two cells involved need
  // redrawing. Cursor cell 100, 100 is 15 rows and 15 columns into the window, which is magnified
  // cell 15, 65.
  EXPECT_EQ(kb_moves(key::Right, record_toggle), 0);
  EXPECT_EQ(mag_line(15, 65, 0), 0);            // the old cell is plain dead again
  EXPECT_EQ(mag_line(15, 66, 0), 0x1C ^ 0x63);  // live with the mark
  EXPECT_EQ(screen_text(15, 51, 29), "Gen: 0         Curs: 100, 101");
}

TEST_F(Cursor, DoInvCursOnlyWhileTheMagnifierIsShown) {
  lifetop = 85, lifeleft = 85;
  // The mark is an exclusive-or, so the second identical call removes it. Cell 90, 95 lies 5 rows
  // and 10 columns into the window, hence magnified cell 5, 60.
  do_inv_curs(90, 95);
  EXPECT_EQ(mag_line(5, 60, 1), 0x41);
  do_inv_curs(90, 95);
  EXPECT_EQ(mag_line(5, 60, 1), 0);
  use_wide();
  lifetop = 85, lifeleft = 85;
  do_inv_curs(90, 95);
  // The wide view shows no magnifier, so the call must leave the whole of video memory blank, not
  // just the area where the mark would have gone.
  std::vector<uint8_t> zero(pc::kVramSize, 0);
  EXPECT_TRUE(std::equal(zero.begin(), zero.end(), pc::vram()));
}

namespace {

// The universe picture with the crosshair through (r, c) over the given cells.
std::vector<uint8_t> with_crosshair(const std::vector<uint8_t>& picture, int r, int c) {
  std::vector<uint8_t> p = picture;
  // Inverts the right-hand pixel of a two-pixel cell, four cells to a byte. Column 198 is in byte
  // 49 with mask 0x40 >> 4, which is 0x04.
  auto flip = [&](int row, int col) {
    p[pc::row_offset(row + 1) + col / 4] ^= uint8_t(0x40 >> (2 * (col % 4)));
  };
  for (int col = 0; col < lifecols; ++col) flip(r, col);
  // The crossing cell is flipped by both loops and so ends up unchanged; the crosshair under test
  // must leave it that way too.
  for (int row = 0; row < liferows; ++row) flip(row, c);
  return p;
}

std::vector<uint8_t> screen() { return {pc::vram(), pc::vram() + pc::kVramSize}; }

}  // namespace

TEST_F(Cursor, CrosshairFollowsTheCellAndComesOffExactly) {
  for (void (*geometry)() : {use_normal, use_wide}) {
    power_on();
    geometry();
    // A row of -1 means that no crosshair is drawn. The first pass ends with one at 0, 0, and if
    // it were still remembered, the next xhair() would try to remove it from a fresh picture and
    // leave marks.
    xh_r = -1, xh_c = 0;
    // The fixed seed gives the same cells on every run, about a third of them live, so the lines
    // cross both live and dead cells.
    std::mt19937 rng(7);
    for (int r = 0; r < liferows; ++r)
      for (int c = 0; c < lifecols; ++c) set_cell(lifeseg, r, c, rng() % 3 == 0);
    const std::vector<uint8_t> universe = screen();

    xhair(10, 20);
    EXPECT_EQ(xh_r, 10);
    EXPECT_EQ(xh_c, 20);
    // Every expected picture starts from the clean universe, so any remains of the previous
    // crosshair make the comparison fail.
    EXPECT_EQ(screen(), with_crosshair(universe, 10, 20));
    xhair(10, 20);  // the same cell again: nothing changes
    EXPECT_EQ(screen(), with_crosshair(universe, 10, 20));
    xhair(30, 20);  // same column, new row
    EXPECT_EQ(screen(), with_crosshair(universe, 30, 20));
    xhair(30, lifecols - 1);  // same row, new column
    EXPECT_EQ(screen(), with_crosshair(universe, 30, lifecols - 1));
    xhair(0, 0);  // both change
    EXPECT_EQ(screen(), with_crosshair(universe, 0, 0));
    xhair_inv();  // off, still remembered
    EXPECT_EQ(screen(), universe);
    EXPECT_EQ(xh_r, 0);
    xhair_inv();
    EXPECT_EQ(screen(), with_crosshair(universe, 0, 0));
    xhair_off();
    EXPECT_EQ(screen(), universe);
    EXPECT_EQ(xh_r, -1);
    xhair_off();  // no crosshair: nothing to take off
    EXPECT_EQ(screen(), universe);
    xhair(0, 0);  // a new crosshair on the old cell is drawn whole
    EXPECT_EQ(screen(), with_crosshair(universe, 0, 0));
  }
}

TEST_F(Cursor, NoCrosshairWhileZoomed) {
  use_zoomed();
  // While zoomed the request is dropped entirely: the cell is not remembered, so a later
  // xhair_off() has nothing to remove, and nothing is drawn.
  xhair(10, 20);
  EXPECT_EQ(xh_r, -1);
  std::vector<uint8_t> zero(pc::kVramSize, 0);
  EXPECT_EQ(screen(), zero);
}
