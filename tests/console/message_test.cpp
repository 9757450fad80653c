// SPDX-License-Identifier: MIT
// The message line and its editor: what a message leaves on row 24 and where it
// leaves the cursor, the invisible line of the wide view, the editor's keys and
// limits, and the universe under a question in the wide view.
#include "console/message.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "console/console.h"
#include "console_support.h"
#include "life/heap.h"
#include "life/life.h"
#include "pc/bios.h"
#include "pc/cga.h"
#include "pc/keys.h"
#include "pc/mouse.h"
#include "pc/speaker.h"
#include "pc/virtual_host.h"
#include "views/magnifier.h"

using namespace brindlex;
using namespace console_test;

namespace {

// Each test powers up the emulated machine, calls msg, congets or msggets, and then reads the
// result back from display memory, the cursor position and the beep counter. The editor takes its
// keys while the call runs, so they are queued beforehand, or handed to a scripted host that
// delivers them as the program polls. The congets tests work at a cursor the test sets, while
// msggets puts its prompt on row 24 first and edits behind it. Tests that set wide_on compare
// display memory before and after the call, because the universe shares those bytes with the
// message line.
constexpr uint16_t kEnter = pc::key::Enter, kEsc = pc::key::Esc, kBs = pc::key::Backspace,
                   kF1 = 0x3B00, kTab = pc::key::Tab;
constexpr uint16_t kClick = 0xFFFF;  // in a key list: a left click instead of a key

// The character goes in the low byte under a fixed high byte, so 'a' gives 0x1061, which can never
// equal kClick. The cast through uint8_t keeps a negative char from spreading its sign into the
// high byte.
uint16_t key(char c) { return static_cast<uint16_t>(0x1000 | static_cast<uint8_t>(c)); }

// ASSERT_TRUE leaves only this function when a key does not fit, so the calling test still goes on
// with the keys pushed so far.
void push_keys(const std::vector<uint16_t>& keys) {
  for (uint16_t k : keys) {
    if (k == kClick)
      click(0, 600, 150);
    else
      ASSERT_TRUE(pc::bios::push_key(k));
  }
}

void expect_cursor(int row, int col) {
  int r, c;
  vid_get_pos(&r, &c);
  EXPECT_EQ(r, row);
  EXPECT_EQ(c, col);
}

// A mark on row 0 and a clean row 23: a scroll would move both.
void mark_top() {
  vid_set_pos(0, 0);
  vputs("TOP");
}
// Needs mark_top earlier in the same test. A scroll by one row would carry TOP off the screen and
// bring the message up to row 23.
void expect_no_scroll() {
  EXPECT_EQ(text(0, 0, 2), "TOP");
  EXPECT_TRUE(row_blank(23, 0, 79));
}

// Columns 51 to 78 are 28 cells, exactly the length of this text, so column 79 stays free for the
// cursor.
TEST(Msg, ATwentyEightCharacterTextFillsTheLineAndStopsInColumn79) {
  power_on();
  mark_top();
  msg("Paste: Nothing in Cut Buffer");
  EXPECT_EQ(text(24, 51, 78), "Paste: Nothing in Cut Buffer");
  EXPECT_TRUE(row_blank(24, 0, 50));
  expect_cursor(24, 79);
  expect_no_scroll();
}

TEST(Msg, ALongerTextIsClippedToTheLineAndStillBeeps) {
  power_on();
  mark_top();
  // The text has 29 printable characters, so the final 'm' is dropped. The BELs take no column,
  // and the clipping does not change the two beeps.
  msg("\aVary Save FAILED - out of mem\a");
  EXPECT_EQ(text(24, 51, 78), "Vary Save FAILED - out of me");
  EXPECT_EQ(pc::decode_cell(24, 79), ' ');
  EXPECT_EQ(pc::beeps(), 2u);
  expect_cursor(24, 79);
  expect_no_scroll();
}

TEST(Msg, FormatsItsArgumentsAndReplacesTheLastMessage) {
  power_on();
  msg("Paste: Nothing in Cut Buffer");
  msg("Writing %s...", "glider.kv");
  // The new text has 20 characters. The eight blanks behind it show that the tail of the longer
  // message, "t Buffer", was wiped.
  EXPECT_EQ(text(24, 51, 78), "Writing glider.kv...        ");
}

TEST(Msg, AnEmptyMessageClearsTheLine) {
  power_on();
  msg("Press any key to halt");
  msg("");
  EXPECT_TRUE(row_blank(24, 51, 78));
  // With no text the cursor stays at the first column of the line.
  expect_cursor(24, 51);
  EXPECT_EQ(pc::beeps(), 0u);
}

struct HiddenCase {
  const char* fmt;
  uint64_t beeps;
};

// GoogleTest calls this to print a parameter. A BEL is written as the two characters \a, so
// listing the cases does not send BELs to the terminal.
void PrintTo(const HiddenCase& c, std::ostream* os) {
  for (const char* p = c.fmt; *p; ++p)
    *os << (*p == '\a' ? std::string("\\a") : std::string(1, *p));
}

class MsgInWideView : public ::testing::TestWithParam<HiddenCase> {};

// The universe lies under the message line: nothing may be drawn there, and a
// message with a BEL makes exactly two beeps, however many it holds.
TEST_P(MsgInWideView, DrawsNothingAndBeepsOnlyForABel) {
  power_on();
  wide_on = 1;
  // Pixel rows 192 to 199 are text row 24 (24 * 8 = 192), and bytes 50 to 79 are its columns 50 to
  // 79. With a pattern there instead of zeros, even a blank drawn by msg would show up in the
  // comparison.
  for (int y = 192; y < 200; ++y) std::memset(pc::vram() + pc::row_offset(y) + 50, 0x5A, 30);
  std::vector<uint8_t> before(pc::vram(), pc::vram() + pc::kVramSize);
  // The argument "x" is used only by the case with %s; the other formats ignore it.
  msg(GetParam().fmt, "x");
  EXPECT_EQ(0, std::memcmp(before.data(), pc::vram(), pc::kVramSize));
  EXPECT_EQ(pc::beeps(), GetParam().beeps);
}

// The third case has its first BEL in the middle of the text and the last case has a single one,
// so neither the place nor the number of BELs alters the two beeps.
INSTANTIATE_TEST_SUITE_P(Messages, MsgInWideView,
                         ::testing::Values(HiddenCase{"\aCancel\a", 2},
                                           HiddenCase{"Saving for undo...", 0},
                                           HiddenCase{"Vary Save - \aCancel\a", 2},
                                           HiddenCase{"\aSwap %s", 2}));

TEST(Msg, IsShownWhenZoomedEvenInTheWideView) {
  power_on();
  wide_on = 1;
  zoom_on = 1;
  // With the magnifier shown, the message line has to be drawn although wide_on is set.
  EXPECT_TRUE(mag_shown());
  msg("\aCancel\a");
  EXPECT_EQ(text(24, 51, 57), "Cancel ");
  EXPECT_EQ(pc::beeps(), 2u);
}

// One editing session: the arguments of congets, the keys waiting for it, and what it must return,
// store, sound and leave on the screen.
struct EntryCase {
  const char* name;
  // Counts the terminating null: 3 takes two characters, and 1 or less takes none but still yields
  // an empty string.
  int max;
  const char* def;
  std::vector<uint16_t> keys;
  // 0 when the line was accepted by Enter or a click, -1 after Esc.
  int result;
  const char* answer;
  uint64_t beeps;
  const char* screen;  // columns 51-62 of row 24 afterwards
};

void PrintTo(const EntryCase& c, std::ostream* os) { *os << c.name; }

class Congets : public ::testing::TestWithParam<EntryCase> {};

TEST_P(Congets, EditsTheLine) {
  power_on_with_mouse();
  const EntryCase& c = GetParam();
  push_keys(c.keys);
  char buf[kAnswerSize];
  // The filler makes sure that the text and its terminating null both come from congets, also when
  // max is 1 or negative.
  std::memset(buf, '#', sizeof buf);
  vid_set_pos(24, 51);
  EXPECT_EQ(congets(buf, c.max, c.def), c.result);
  EXPECT_STREQ(buf, c.answer);
  EXPECT_EQ(pc::beeps(), c.beeps);
  EXPECT_EQ(text(24, 51, 62), c.screen);
  // Each session has to use up its keys exactly: one left over would mean that the editor ended
  // too early.
  EXPECT_EQ(pc::bios::queued_keys(), 0);
  EXPECT_EQ(pc::mouse::level(), 0);
}

// In LimitBeeps, max 3 leaves two places: 'a' and 'b' fill them, then 'c' and 'd' beep once each.
// In BackspaceAtLimitFreesAPlace only 'c' beeps, because Backspace removes 'b' and makes room for
// 'd'. Keys that are silently ignored below the limit beep once it is reached. A default is shown
// whole in brackets even when the answer is cut, as "glider" is to "gli" with max 4. Codes 0x320D
// and 0x1A1B share their low bytes with Enter and Esc but do not act as them.
INSTANTIATE_TEST_SUITE_P(
    Keys, Congets,
    ::testing::Values(
        EntryCase{"DefaultEnter", 10, "glider", {kEnter}, 0, "glider", 0, "[glider]    "},
        EntryCase{"DefaultClick", 10, "glider", {kClick}, 0, "glider", 0, "[glider]    "},
        EntryCase{"DefaultEsc", 10, "glider", {kEsc}, -1, "", 0, "[glider]    "},
        EntryCase{"FirstKeyReplacesDefault",
                  10,
                  "glider",
                  {key('x'), key('y'), kEnter},
                  0,
                  "xy",
                  0,
                  "xy          "},
        EntryCase{"BackspaceFirstErasesDefaultOnly",
                  10,
                  "glider",
                  {kBs, key('a'), kEnter},
                  0,
                  "a",
                  0,
                  "a           "},
        EntryCase{"LimitBeeps",
                  3,
                  "",
                  {key('a'), key('b'), key('c'), key('d'), kEnter},
                  0,
                  "ab",
                  2,
                  "ab          "},
        EntryCase{"BackspaceAtLimitFreesAPlace",
                  3,
                  "",
                  {key('a'), key('b'), key('c'), kBs, key('d'), kEnter},
                  0,
                  "ad",
                  1,
                  "ad          "},
        EntryCase{"AtLimitControlKeysBeepToo",
                  3,
                  "",
                  {key('a'), key('b'), kF1, kTab, kEnter},
                  0,
                  "ab",
                  2,
                  "ab          "},
        EntryCase{"BackspaceWithNothingTypedDoesNothing",
                  5,
                  "",
                  {kBs, kBs, key('q'), kEnter},
                  0,
                  "q",
                  0,
                  "q           "},
        EntryCase{"BackspaceErasesOnScreen",
                  9,
                  "",
                  {key('a'), key('b'), key('c'), kBs, kBs, key('Z'), kEnter},
                  0,
                  "aZ",
                  0,
                  "aZ          "},
        EntryCase{
            "EscEmptiesTypedText", 9, "", {key('a'), key('b'), kEsc}, -1, "", 0, "ab          "},
        EntryCase{"FunctionAndControlKeysAreIgnored",
                  9,
                  "",
                  {key('a'), kF1, kTab, key('b'), kEnter},
                  0,
                  "ab",
                  0,
                  "ab          "},
        EntryCase{"ClickAcceptsTypedText",
                  9,
                  "",
                  {key('a'), key('b'), kClick},
                  0,
                  "ab",
                  0,
                  "ab          "},
        EntryCase{"EnterAndEscByFullCodeOnly",
                  9,
                  "",
                  {key('a'), 0x320D, 0x1A1B, key('b'), kEnter},
                  0,
                  "ab",
                  0,
                  "ab          "},
        EntryCase{"DefaultIsCutToTheLimit", 4, "glider", {kEnter}, 0, "gli", 0, "[glider]    "},
        EntryCase{"NoRoomTakesNothing", 1, "", {key('a'), kEnter}, 0, "", 1, "            "},
        EntryCase{"NoRoomAtAllTakesNothing", -4, "", {key('a'), kEnter}, 0, "", 1, "            "}),
    [](const ::testing::TestParamInfo<EntryCase>& info) { return info.param.name; });

// Past column 79 the text runs on in the next row; Backspace in column 0 goes
// back to the last column of the row above.
TEST(Congets, BackspaceInColumnZeroReturnsToTheRowAbove) {
  power_on();
  push_keys({key('a'), key('b'), kBs, kEnter});
  char buf[8];
  // 'a' goes to column 78 and 'b' to column 79, which moves the cursor to row 6, column 0.
  // Backspace must then blank column 79 of row 5 and stay there.
  vid_set_pos(5, 78);
  EXPECT_EQ(congets(buf, 8, ""), 0);
  EXPECT_STREQ(buf, "a");
  EXPECT_EQ(pc::decode_cell(5, 78), 'a');
  EXPECT_EQ(pc::decode_cell(5, 79), ' ');
  EXPECT_EQ(pc::decode_cell(6, 0), ' ');
  expect_cursor(5, 79);
}

TEST(Msggets, EnterAtOnceGivesAnEmptyAnswer) {
  power_on();
  push_keys({kEnter});
  char* answer = msggets("Write: file", "");
  EXPECT_STREQ(answer, "");
  // msggets adds the question mark itself; the prompt passed in has none.
  EXPECT_EQ(text(24, 51, 78), "Write: file?                ");
}

TEST(Msggets, EscGivesAnEmptyAnswer) {
  power_on();
  push_keys({key('a'), kEsc});
  // The typed 'a' is dropped. Since msggets returns only the text, Esc looks the same to the
  // caller as Enter on an empty line.
  EXPECT_STREQ(msggets("Write: file", ""), "");
}

TEST(Msggets, ADefaultIsOfferedInBracketsAndAcceptedWithEnter) {
  power_on();
  push_keys({kEnter});
  EXPECT_STREQ(msggets("Trace: how often", "25"), "25");
  EXPECT_EQ(text(24, 51, 78), "Trace: how often? [25]      ");
}

// More keys than the type-ahead buffer holds, so they come one a poll.
TEST(Msggets, TheWriteQuestionTakesFourteenCharacters) {
  power_on();
  mark_top();
  host::QueueHost typist;
  host::install(&typist);
  // The prompt with "? " takes 13 of the 28 columns and one stays free for the cursor, which
  // leaves 14. The 16 characters sent therefore end in two refused ones, '!' and '?', with a beep
  // for each.
  for (char c : std::string("abcdefgh.kvxyz!?")) typist.key(key(c));
  typist.key(kEnter);
  EXPECT_STREQ(msggets("Write: file", ""), "abcdefgh.kvxyz");
  EXPECT_EQ(pc::beeps(), 2u);
  EXPECT_EQ(text(24, 51, 78), "Write: file? abcdefgh.kvxyz ");
  expect_no_scroll();
  // The typist is a local object, so it must be uninstalled before it goes out of scope.
  host::install(nullptr);
}

TEST(Msggets, ABelInThePromptBeepsAndCountsInItsLength) {
  power_on();
  mark_top();
  push_keys({key('n'), key('o'), key('x'), kEnter});
  // The visible prompt with "? " takes 24 columns and the cursor one, which would leave three. The
  // BEL is counted as one more, so only "no" fits and 'x' beeps.
  EXPECT_STREQ(msggets("\aFile exists, Overwrite", "y"), "no");
  EXPECT_EQ(pc::beeps(), 2u);  // the prompt's BEL, then the third key
  EXPECT_EQ(text(24, 51, 78), "File exists, Overwrite? no  ");
  expect_no_scroll();
}

// Cell (r, c) of the universe in display memory.
bool cell(int r, int c) {
  // A cell takes two bits, four cells to a byte, and row r lies on pixel row r + 1. Cell (195,
  // 220) is in byte 55 of pixel row 196 under mask 0x40.
  return pc::vram()[pc::row_offset(r + 1) + c / 4] & (0x40 >> (2 * (c % 4)));
}
void set_cell(int r, int c) {
  pc::vram()[pc::row_offset(r + 1) + c / 4] |= static_cast<uint8_t>(0x40 >> (2 * (c % 4)));
}

// The sizes belong together: 287 columns at four cells a byte need 72 bytes a row.
void use_wide_universe() {
  wide_on = 1;
  liferows = 198;
  lifecols = 287;
  lifechrs = 72;
  cga_lifeseg();
}

TEST(Msggets, TheUniverseUnderTheQuestionIsPutBackInTheWideView) {
  power_on();
  use_wide_universe();
  // This sets one cell in five over an area that reaches beyond the question above and to the
  // left, so damage around the strip is noticed too.
  for (int r = 180; r < 198; ++r)
    for (int c = 180; c < 287; ++c)
      if ((r * 7 + c * 3) % 5 == 0) set_cell(r, c);
  std::vector<uint8_t> before(pc::vram(), pc::vram() + pc::kVramSize);
  push_keys({key('a'), key('b'), kEnter});
  EXPECT_STREQ(msggets("Vary Save: file", ""), "ab");
  for (int r = 180; r < 198; ++r)
    for (int c = 180; c < 287; ++c) {
      bool was = before[pc::row_offset(r + 1) + c / 4] & (0x40 >> (2 * (c % 4)));
      ASSERT_EQ(cell(r, c), was) << "cell " << r << ", " << c;
    }
}

// The strip under the question is kept in static storage: with no snapshot
// memory at all the question still works, takes nothing from the heap, and
// leaves the strip exactly as it was, the prompt's text wiped and the
// universe's cell back.
TEST(Msggets, TheWideViewsQuestionNeedsNoMemory) {
  for (size_t budget : {size_t{0}, kDefaultHeapBudget}) {
    SCOPED_TRACE(budget);
    power_on();
    use_wide_universe();
    set_heap_budget(budget);
    // These cells fall on pixel rows 196, 198 and 192. The last is in byte 49, two bytes left of
    // where the prompt starts.
    set_cell(195, 220);
    set_cell(197, 286);
    set_cell(191, 199);
    std::vector<uint8_t> before(pc::vram(), pc::vram() + pc::kVramSize);
    const size_t used = heap_used();
    push_keys({key('x'), kEnter});
    EXPECT_STREQ(msggets("Vary Save: file", ""), "x");
    EXPECT_EQ(heap_used(), used);
    // Whole bytes are compared here, not cells, so leftovers of the prompt are also caught in
    // bytes 72 to 79, to the right of the universe.
    for (int y = 192; y < 200; ++y)
      for (int b = 49; b < 80; ++b)
        ASSERT_EQ(pc::vram()[pc::row_offset(y) + b], before[pc::row_offset(y) + b])
            << "pixel row " << y << ", byte " << b;
  }
}

}  // namespace
