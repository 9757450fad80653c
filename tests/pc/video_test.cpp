// SPDX-License-Identifier: MIT
// The video firmware over display memory: teletype rules, window clearing by
// mode, the character write that leaves the cursor, and the character set
// read back cell by cell.
#include <cstring>
#include <string>

#include "pc/bios.h"
#include "pc/cga.h"
#include "pc/speaker.h"
#include "pc_support.h"

namespace {

using pc_test::PcTest;
using namespace pc::bios;

// Both ends are included: columns 0 to 2 give three characters.
std::string row_text(int row, int from, int to) {
  return pc::decode_text(row, from, to - from + 1);
}

void type(const char* s) {
  for (; *s; ++s) teletype(static_cast<uint8_t>(*s), 0, 0x07);
}

void expect_cursor(int row, int col) {
  // 0xFF is no row or column on this screen, so a value that get_cursor does not write fails the
  // comparison.
  uint8_t r = 0xFF, c = 0xFF;
  get_cursor(0, r, c);
  EXPECT_EQ(r, row);
  EXPECT_EQ(c, col);
}

class Video : public PcTest {
 protected:
  void SetUp() override {
    PcTest::SetUp();
    // The base SetUp leaves the machine in text mode 3, so the switch to mode 6 must come after
    // it.
    set_mode(6);
  }
};

TEST_F(Video, BelBeepsAndTakesNoColumn) {
  type("A\aB");
  EXPECT_EQ(row_text(0, 0, 2), "AB ");
  EXPECT_EQ(pc::beeps(), 1u);
  // One BEL must reach both counters, the machine's own and the host's.
  EXPECT_EQ(queue.beeps, 1u);
  expect_cursor(0, 2);
}

TEST_F(Video, BackspaceCarriageReturnAndLineFeedOnlyMoveTheCursor) {
  type("\b");
  expect_cursor(0, 0);
  // After AB the cursor is at column 2; the backspace steps to column 1 without erasing, and X
  // then overwrites the B.
  type("AB\bX");
  EXPECT_EQ(row_text(0, 0, 2), "AX ");
  expect_cursor(0, 2);
  type("\r");
  expect_cursor(0, 0);
  type("\n");
  expect_cursor(1, 0);
  EXPECT_EQ(row_text(0, 0, 2), "AX ");
  EXPECT_EQ(row_text(1, 0, 2), "   ");
}

TEST_F(Video, WrapsAfterColumn79) {
  // a and b fill columns 78 and 79, and c goes to column 0 of row 4, leaving the cursor at column
  // 1.
  set_cursor(0, 3, 78);
  type("abc");
  EXPECT_EQ(row_text(3, 78, 79), "ab");
  EXPECT_EQ(row_text(4, 0, 1), "c ");
  expect_cursor(4, 1);
}

// Every pixel row gets its own byte values, so any row that lands in the wrong
// place shows.
void fill_rows() {
  // The byte wraps at 256, yet rows 8 apart still differ by 56 in each column, so a picture that
  // failed to scroll cannot pass for one that did.
  for (int y = 0; y < 200; ++y)
    for (int b = 0; b < 80; ++b)
      pc::vram()[pc::row_offset(y) + b] = static_cast<uint8_t>(y * 7 + b);
}

TEST_F(Video, PastRow24TheWholePictureMovesUpEightPixelRows) {
  fill_rows();
  uint8_t before[pc::kVramSize];
  std::memcpy(before, pc::vram(), sizeof before);
  // Z is drawn in the last cell first, and the wrap that follows scrolls at once. It therefore
  // ends up on row 23, with the cursor at the start of an empty row 24.
  set_cursor(0, 24, 79);
  type("Z");
  expect_cursor(24, 0);
  EXPECT_EQ(pc::decode_cell(23, 79), 'Z');
  // Pixel row y must now hold what row y + 8 held. Rows 184 to 191 leave out byte 79, where the Z
  // replaced the saved picture.
  for (int y = 0; y < 192; ++y)
    for (int b = 0; b < (y >= 184 ? 79 : 80); ++b)
      ASSERT_EQ(pc::vram()[pc::row_offset(y) + b], before[pc::row_offset(y + 8) + b])
          << "row " << y << " byte " << b;
  for (int y = 192; y < 200; ++y)
    for (int b = 0; b < 80; ++b) ASSERT_EQ(pc::vram()[pc::row_offset(y) + b], 0);

  type("\n");  // a line feed on the bottom row scrolls too
  expect_cursor(24, 0);
  EXPECT_EQ(pc::decode_cell(22, 79), 'Z');
}

TEST_F(Video, WriteCharReplacesTheCellAndLeavesTheCursor) {
  set_cursor(0, 5, 6);
  // Text row 5 covers pixel rows 40 to 47. With every pixel of the cell set, a write that only
  // added pixels could not read back as 'a'.
  for (int r = 0; r < 8; ++r) pc::vram()[pc::row_offset(40 + r) + 6] = 0xFF;
  write_char('a', 0, 0x07, 1);
  EXPECT_EQ(pc::decode_cell(5, 6), 'a');
  expect_cursor(5, 6);
  write_char(' ', 0, 0x07, 1);
  EXPECT_EQ(pc::decode_cell(5, 6), ' ');
}

TEST_F(Video, SetModeClearsTheScreenAndHomesTheCursor) {
  type("\n\nhello");
  set_mode(6);
  expect_cursor(0, 0);
  for (int i = 0; i < pc::kVramSize; ++i) ASSERT_EQ(pc::vram()[i], 0);
  // The page starts at 9 because the expected answer is 0, which an untouched zero would also
  // satisfy.
  uint8_t mode = 0, cols = 0, page = 9;
  video_state(mode, cols, page);
  EXPECT_EQ(mode, 6);
  EXPECT_EQ(cols, 80);
  EXPECT_EQ(page, 0);
}

TEST_F(Video, PowerOnIsTextMode3) {
  // SetUp has selected mode 6, so mode 3 here can only come from the reset.
  pc::reset();
  EXPECT_EQ(pc::video_mode(), 3);
  EXPECT_FALSE(pc::graphics_mode());
}

struct ClearCase {
  uint8_t mode, attr;
};

class ScrollUpClear : public PcTest, public ::testing::WithParamInterface<ClearCase> {};

// The window rows 2-4, columns 3-10 on a screen full of 5Ah bytes.
TEST_P(ScrollUpClear, FillsTheWindowWithTheAttribute) {
  const ClearCase& c = GetParam();
  set_mode(c.mode);
  std::memset(pc::vram(), 0x5A, pc::kVramSize);
  // A line count of 0 clears the whole window instead of moving it; the corners follow as top,
  // left, bottom, right, all inclusive.
  scroll_up(0, c.attr, 2, 3, 4, 10);
  if (c.mode == 6) {
    // In mode 6 the attribute itself is the fill byte. Text rows 2 to 4 are pixel rows 16 to 39,
    // and the loops go one row and one byte further on each side to catch spilling.
    for (int y = 15; y <= 40; ++y)
      for (int b = 2; b <= 11; ++b) {
        bool inside = y >= 16 && y < 40 && b >= 3 && b <= 10;
        ASSERT_EQ(pc::vram()[pc::row_offset(y) + b], inside ? c.attr : 0x5A)
            << "pixel row " << y << " byte " << b;
      }
  } else {
    for (int row = 1; row <= 5; ++row)
      for (int col = 2; col <= 11; ++col) {
        bool inside = row >= 2 && row <= 4 && col >= 3 && col <= 10;
        // A text cell is two bytes, character then attribute: row 2, column 3 starts at (160 + 3)
        // * 2 = 326.
        const uint8_t* cell = pc::vram() + (row * 80 + col) * 2;
        ASSERT_EQ(cell[0], inside ? ' ' : 0x5A) << row << "," << col;
        ASSERT_EQ(cell[1], inside ? c.attr : 0x5A) << row << "," << col;
      }
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, ScrollUpClear,
                         ::testing::Values(ClearCase{6, 0x00}, ClearCase{6, 0xFF},
                                           ClearCase{3, 0x07}, ClearCase{2, 0x70}));

TEST_F(Video, EveryPrintableCharacterReadsBackAsItself) {
  for (int ch = 0x20; ch <= 0x7E; ++ch) {
    ASSERT_TRUE(pc::has_glyph(ch));
    // The 95 characters fill row 0 and 15 cells of row 1; 'p' (0x70) is number 80 and lands at row
    // 1, column 0.
    int row = (ch - 0x20) / 80, col = (ch - 0x20) % 80;
    pc::draw_glyph(row, col, static_cast<uint8_t>(ch));
    EXPECT_EQ(pc::decode_cell(row, col), ch) << "character " << static_cast<char>(ch);
  }
}

TEST_F(Video, CodesWithoutAGlyphDrawBlankAndStrayPixelsAreNoGlyph) {
  for (int ch : {0x00, 0x07, 0x1F, 0x7F, 0x80, 0xFF}) {
    EXPECT_FALSE(pc::has_glyph(ch));
    // The W goes first so that the blank has something to erase.
    pc::draw_glyph(3, 3, 'W');
    pc::draw_glyph(3, 3, static_cast<uint8_t>(ch));
    EXPECT_EQ(pc::decode_cell(3, 3), ' ') << ch;
  }
  // Pixel row 24 is the top of text row 3. The loop left the cell blank, so this single pixel is
  // all it holds, and it matches no glyph.
  pc::vram()[pc::row_offset(24) + 3] = 0x01;
  EXPECT_EQ(pc::decode_cell(3, 3), -1);
  // Drawing in colour 0 clears the whole cell, the stray pixel included.
  pc::draw_glyph(3, 3, 'W', 0);
  EXPECT_EQ(pc::decode_cell(3, 3), ' ');
}

}  // namespace
