// SPDX-License-Identifier: MIT
// The console services against the emulated firmware and mouse driver: clear
// attributes, cursor rules of the text functions, the formatter's buffer, the
// keyboard's empty code, and the mouse's presses, visibility and shapes.
#include "console/console.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "console_support.h"
#include "pc/bios.h"
#include "pc/cga.h"
#include "pc/mouse.h"

using namespace brindlex;
using namespace console_test;

namespace {

struct ClsCase {
  int mode;
  uint8_t fill;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case with it, instead
// of dumping the struct's raw bytes.
void PrintTo(const ClsCase& c, std::ostream* os) { *os << "mode " << c.mode; }

class VidClsFill : public ::testing::TestWithParam<ClsCase> {};

// Text modes keep character and attribute pairs, so the attribute shows in the
// odd bytes; the graphics modes take the fill value in every byte.
TEST_P(VidClsFill, FillsWithTheModesAttribute) {
  power_on();
  const ClsCase& c = GetParam();
  vid_set_mode(c.mode);
  // Neither expected fill is 5Ah, so a checked byte that vid_cls leaves untouched fails the test.
  std::memset(pc::vram(), 0x5A, pc::kVramSize);
  vid_set_pos(7, 9);
  vid_cls();
  const bool text_mode = c.mode < 4 || c.mode == 7;
  if (text_mode) {
    EXPECT_EQ(pc::vram()[1], c.fill);
    // The attribute of the last cell on the 25th row: 25 * 80 * 2 - 1 = 3999 with 80 columns, 1999
    // with 40.
    EXPECT_EQ(pc::vram()[25 * vid_get_width() * 2 - 1], c.fill);
  } else {
    EXPECT_EQ(pc::vram()[0], c.fill);
    EXPECT_EQ(pc::vram()[pc::row_offset(199) + 79], c.fill);
  }
  int row, col;
  vid_get_pos(&row, &col);
  EXPECT_EQ(row, 0);
  EXPECT_EQ(col, 0);
}

INSTANTIATE_TEST_SUITE_P(Modes, VidClsFill,
                         ::testing::Values(ClsCase{0, 0x07}, ClsCase{1, 0x07}, ClsCase{2, 0x07},
                                           ClsCase{3, 0x07}, ClsCase{7, 0x07}, ClsCase{6, 0x00}));

TEST(VidClrWind, ClearsOnlyTheWindowAndHomesTheCursorThere) {
  power_on();
  for (int r = 0; r < 5; ++r) {
    vid_set_pos(r, 0);
    vputs("ABCDEFGHIJ");
  }
  // Both corners belong to the window: rows 1 to 3 lose columns 2 to 5, the letters CDEF, while
  // rows 0 and 4 guard its edges.
  vid_clr_wind(1, 2, 3, 5);
  EXPECT_EQ(text(0, 0, 9), "ABCDEFGHIJ");
  EXPECT_EQ(text(1, 0, 9), "AB    GHIJ");
  EXPECT_EQ(text(3, 0, 9), "AB    GHIJ");
  EXPECT_EQ(text(4, 0, 9), "ABCDEFGHIJ");
  int row, col;
  vid_get_pos(&row, &col);
  EXPECT_EQ(row, 1);
  EXPECT_EQ(col, 2);
}

TEST(VidWrtChr, DrawsWithoutMovingTheCursor) {
  power_on();
  vid_set_pos(5, 10);
  vid_wrt_chr('A');
  // The cursor still stands at column 10, so the underscore replaces the A instead of landing
  // beside it.
  vid_wrt_chr('_');
  int row, col;
  vid_get_pos(&row, &col);
  EXPECT_EQ(row, 5);
  EXPECT_EQ(col, 10);
  EXPECT_EQ(pc::decode_cell(5, 10), '_');
  EXPECT_EQ(pc::decode_cell(5, 11), ' ');
}

TEST(Vputs, TextReadsBackFromTheScreen) {
  power_on();
  vid_set_pos(10, 20);
  vputs("Hello, Life! [x] 42");
  // The 19 characters fill columns 20 to 38, which leaves the cursor at 39.
  EXPECT_EQ(text(10, 20, 38), "Hello, Life! [x] 42");
  EXPECT_EQ(pc::decode_cell(10, 19), ' ');
  int row, col;
  vid_get_pos(&row, &col);
  EXPECT_EQ(row, 10);
  EXPECT_EQ(col, 39);
}

TEST(Vputc, NewlineIsCarriageReturnAndLineFeed) {
  power_on();
  vid_set_pos(3, 10);
  vputs("ab\ncd");
  EXPECT_EQ(text(3, 10, 11), "ab");
  EXPECT_EQ(text(4, 0, 1), "cd");
  EXPECT_TRUE(row_blank(4, 2, 20));
  int row, col;
  vid_get_pos(&row, &col);
  EXPECT_EQ(row, 4);
  EXPECT_EQ(col, 2);
}

TEST(Vprintf, FormatsWithPrintfConventions) {
  power_on();
  vid_set_pos(2, 0);
  vprintf("%-6s|%5u|%c", "Go", 65535u, 'z');
  EXPECT_EQ(text(2, 0, 13), "Go    |65535|z");
}

// The formatter's buffer is 512 bytes: a longer text is cut at 511 characters.
TEST(Vprintf, LongTextIsCutAt511Characters) {
  power_on();
  std::string s(600, 'x');
  vprintf("%s", s.c_str());
  int row, col;
  vid_get_pos(&row, &col);
  // 511 = 6 * 80 + 31: the text wraps over six full rows, its last x is at row 6, column 30, and
  // the cursor waits at column 31.
  EXPECT_EQ(row, 511 / 80);
  EXPECT_EQ(col, 511 % 80);
  EXPECT_EQ(pc::decode_cell(511 / 80, 511 % 80 - 1), 'x');
  EXPECT_EQ(pc::decode_cell(511 / 80, 511 % 80), ' ');
}

TEST(KbScanRdy, ReportsTheWaitingKeyAndLeavesItQueued) {
  power_on();
  EXPECT_EQ(kb_scan_rdy(), 0);
  pc::bios::push_key(0x1C0D);
  EXPECT_EQ(kb_scan_rdy(), 0x1C0D);
  EXPECT_EQ(kb_scan_rdy(), 0x1C0D);
  EXPECT_EQ(kb_rd_scan(), 0x1C0D);
  EXPECT_EQ(kb_scan_rdy(), 0);
}

TEST(KbScanRdy, AZeroKeyReadsAsAnEmptyQueue) {
  power_on();
  // kb_scan_rdy returns the key code itself, so a code of 0 looks the same as no key; the count
  // shows that it is still queued.
  pc::bios::push_key(0x0000);
  EXPECT_EQ(kb_scan_rdy(), 0);
  EXPECT_EQ(pc::bios::queued_keys(), 1);
}

TEST(MouseAbsent, EveryRoutineIsInert) {
  power_on();
  m_init();
  EXPECT_EQ(m_off, 1);
  // Without a mouse m_pos overwrites its outputs with -1, while m_get_btn returns -1 and leaves
  // them as they were, so a caller must test that result before using them.
  int row = 5, col = 6;
  m_pos(&row, &col);
  EXPECT_EQ(row, -1);
  EXPECT_EQ(col, -1);
  EXPECT_EQ(m_btn_stat(), 0);
  EXPECT_EQ(m_btn_rdy(), 0);
  row = 7, col = 8;
  EXPECT_EQ(m_get_btn(&row, &col), -1);
  EXPECT_EQ(row, 7);
  EXPECT_EQ(col, 8);
  const int level = pc::mouse::level();
  // One hide against two shows does not cancel out, so calls that reached the driver would not
  // mask each other.
  mch();
  mcs();
  mcs();
  EXPECT_EQ(pc::mouse::level(), level);
}

TEST(MouseInit, EmptiesThePressCountersAndShowsTheArrow) {
  power_on();
  pc::mouse::install(true);
  // Clicks from before m_init must not surface later as choices: once the counters are emptied,
  // m_btn_rdy finds none.
  click(0, 100, 50);
  click(1, 200, 60);
  m_init();
  EXPECT_EQ(m_off, 0);
  EXPECT_EQ(m_btn_rdy(), 0);
  EXPECT_EQ(pc::mouse::level(), 0);
  EXPECT_TRUE(pc::mouse::visible());
  EXPECT_EQ(0, std::memcmp(pc::mouse::shape(), arrow_shape, sizeof arrow_shape));
}

TEST(MouseVisibility, HidesAndShowsNestBackToLevelZero) {
  power_on_with_mouse();
  mch();
  mch();
  mch();
  EXPECT_EQ(pc::mouse::level(), -3);
  // From -3 two shows reach only -1, which is still hidden; the third brings back 0. Each mch
  // therefore needs its own mcs.
  mcs();
  mcs();
  EXPECT_FALSE(pc::mouse::visible());
  mcs();
  EXPECT_EQ(pc::mouse::level(), 0);
  EXPECT_TRUE(pc::mouse::visible());
}

TEST(MousePosition, ReportsRowAsYAndColumnAsX) {
  power_on_with_mouse();
  // The host takes x before y, m_pos row before column; unequal values catch a swap.
  pc::mouse::host_move(321, 123);
  pc::mouse::host_button(0, true);
  int row, col;
  m_pos(&row, &col);
  EXPECT_EQ(row, 123);
  EXPECT_EQ(col, 321);
  EXPECT_EQ(m_btn_stat() & 1, 1);
  pc::mouse::host_button(0, false);
  EXPECT_EQ(m_btn_stat() & 1, 0);
}

TEST(MousePresses, TwoClicksBetweenPollsAreOnePressAtTheSecond) {
  power_on_with_mouse();
  click(0, 10, 20);
  click(0, 30, 40);
  // The poll takes both presses as one, with the position of the last, and keeps it until
  // m_get_btn hands it out and clears m_have_btn.
  EXPECT_EQ(m_btn_rdy(), 1);
  EXPECT_EQ(m_btn_rdy(), 1);  // held until handed out
  int row, col;
  EXPECT_EQ(m_get_btn(&row, &col), 0);
  EXPECT_EQ(row, 40);
  EXPECT_EQ(col, 30);
  EXPECT_EQ(m_have_btn, 0);
  EXPECT_EQ(m_btn_rdy(), 0);
}

TEST(MousePresses, LeftIsHandedOutFirstAndRightAtTheNextPoll) {
  power_on_with_mouse();
  // The right click comes first in time, yet the left is served first; the right press keeps its
  // own position and is not lost.
  click(1, 500, 190);
  click(0, 8, 16);
  int row, col;
  EXPECT_EQ(m_get_btn(&row, &col), 0);
  EXPECT_EQ(row, 16);
  EXPECT_EQ(col, 8);
  EXPECT_EQ(m_get_btn(&row, &col), 1);
  EXPECT_EQ(row, 190);
  EXPECT_EQ(col, 500);
  EXPECT_EQ(m_btn_rdy(), 0);
}

struct ShapeRow {
  void (*set)();
  int row;
  uint16_t and_mask, xor_mask;
};

void PrintTo(const ShapeRow& s, std::ostream* os) { *os << "row " << s.row; }

class PointerShape : public ::testing::TestWithParam<ShapeRow> {};

// The rows where the three shapes differ, and one where they agree.
TEST_P(PointerShape, HasTheRowsOfItsTable) {
  power_on_with_mouse();
  const ShapeRow& s = GetParam();
  s.set();
  EXPECT_EQ(pc::mouse::shape()[s.row], s.and_mask);
  // The shape holds 16 words of AND mask and then 16 of XOR mask, so a row's XOR word lies 16
  // after its AND word.
  EXPECT_EQ(pc::mouse::shape()[16 + s.row], s.xor_mask);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, PointerShape,
    ::testing::Values(ShapeRow{m_arrow, 0, 0x3FFF, 0x0000}, ShapeRow{m_arrow, 6, 0x00FF, 0x7E00},
                      ShapeRow{m_arrow, 15, 0xFC3F, 0x0180}, ShapeRow{m_xarrow, 1, 0x1FC3, 0x4018},
                      ShapeRow{m_xarrow, 5, 0x01C3, 0x7C00}, ShapeRow{m_xarrow, 7, 0x0043, 0x7F00},
                      ShapeRow{m_qarrow, 0, 0x3F81, 0x0000}, ShapeRow{m_qarrow, 2, 0x0F00, 0x6066},
                      ShapeRow{m_qarrow, 4, 0x03C1, 0x7818},
                      ShapeRow{m_qarrow, 11, 0x10FF, 0x4600}));

}  // namespace
