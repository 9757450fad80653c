// SPDX-License-Identifier: MIT
// Rotate: quarter turns of a marked rectangle from its snapshot, the Rotate
// menu's keys and clicks, pictures clipped at the universe's edges and brought
// back when turned back, and the failure paths.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "life/heap.h"
#include "pc/keys.h"
#include "pc/speaker.h"
#include "shell/shell_fixture.h"
#include "shell/swap.h"
#include "views/view_checks.h"
#include "views/zoom.h"

namespace brindlex::testing {
namespace {

using view_checks::Cells;
using view_checks::magnifier_shows_universe;

class Rotate : public ShellTest {
 protected:
  static void put(const Cells& cells) {
    for (auto [r, c] : cells) putlife(r, c, 1);
  }
  static Cells cells() { return view_checks::live_cells(liferows, lifecols); }
  // Runs the dialogue over the rectangle with the keys queued, then q.
  void turn(int top, int left, int bottom, int right, const std::string& keys) {
    for (char k : keys) q.key(uint8_t(k));
    q.key('q');
    rotate_rgn(top, left, bottom, right);
  }
  // Clicks in the middle of the Rotate menu entry `i`, placed when it is shown.
  void click_entry(int i) {
    q.then([i] { pc::mouse::host_move(rotate_menu[i].col + 4, rotate_menu[i].row + 3); });
    q.then([] { pc::mouse::host_button(0, true); });
    q.then([] { pc::mouse::host_button(0, false); });
  }
};

// A 2-row x 3-column rectangle from (50, 60) with three live cells that tell
// every orientation apart: (50, 60), (50, 61) and (51, 62).
struct TurnCase {
  const char* keys;
  Cells after;
};

void PrintTo(const TurnCase& c, std::ostream* os) { *os << '"' << c.keys << '"'; }

class RotateTurns : public Rotate, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(RotateTurns, OfATwoByThreeRectangle) {
  put({{50, 60}, {50, 61}, {51, 62}});
  put({{49, 60}, {50, 63}, {53, 60}});  // around the rectangles: never touched
  Cells expected = GetParam().after;
  expected.insert(expected.end(), {{49, 60}, {50, 63}, {53, 60}});
  std::sort(expected.begin(), expected.end());
  movemag(40, 50);
  turn(50, 60, 51, 62, GetParam().keys);
  EXPECT_EQ(cells(), expected);
  EXPECT_TRUE(magnifier_shows_universe());
}

const Cells kMarked = {{50, 60}, {50, 61}, {51, 62}};
// A quarter turn clockwise: 3 rows x 2 columns, the marked top-left cell in
// the top-right corner.
const Cells kRight = {{50, 61}, {51, 61}, {52, 60}};
const Cells kHalf = {{50, 60}, {51, 61}, {51, 62}};
const Cells kLeft = {{50, 61}, {51, 60}, {52, 60}};

INSTANTIATE_TEST_SUITE_P(Keys, RotateTurns,
                         ::testing::Values(TurnCase{"", kMarked}, TurnCase{"r", kRight},
                                           TurnCase{"l", kLeft}, TurnCase{"rr", kHalf},
                                           TurnCase{"ll", kHalf}, TurnCase{"rrr", kLeft},
                                           TurnCase{"rrrr", kMarked}, TurnCase{"llll", kMarked},
                                           TurnCase{"rl", kMarked}, TurnCase{"R", kRight},
                                           TurnCase{"L", kLeft}),
                         [](const auto& info) {
                           const std::string keys = info.param.keys;
                           return keys.empty() ? std::string("none") : keys;
                         });

// The whole command from the Xtra menu: the rectangle is marked with Ins at
// the cursor, the cursor keys and Ins, in either corner order.
TEST_F(Rotate, XtraRotateTurnsTheRectangleMarkedWithTheCursor) {
  put(kMarked);
  movemag(40, 50);
  curs_row = 51, curs_col = 62;  // the end corner first: the corners are sorted
  mag();
  for (uint16_t k :
       {uint16_t('r'), uint16_t(pc::key::Insert), uint16_t(pc::key::Up), uint16_t(pc::key::Left),
        uint16_t(pc::key::Left), uint16_t(pc::key::Insert), uint16_t('r')})
    q.key(k);
  q.key('q');
  main_scan('x');
  EXPECT_EQ(cells(), kRight);
  EXPECT_EQ(screen_text(17, 51, 9), "Commands:");
  EXPECT_EQ(pc::mouse::level(), 0);
}

TEST_F(Rotate, EscInTheSelectionCancels) {
  put(kMarked);
  q.key('r');
  q.key(pc::key::Insert);
  q.key(pc::key::Esc);
  main_scan('x');
  EXPECT_EQ(message_line(), "Cancel" + std::string(22, ' '));
  EXPECT_EQ(cells(), kMarked);
  EXPECT_EQ(screen_text(17, 51, 9), "Commands:");
}

TEST_F(Rotate, CellsOfTheTransposedRectangleOutsideTheMarkedOneAreClearedForGood) {
  put(kMarked);
  put({{52, 60}, {52, 61}});  // below the 2 x 3 rectangle, inside its 3 x 2 turn
  turn(50, 60, 51, 62, "rrrr");
  EXPECT_EQ(cells(), kMarked);
}

struct ClipCase {
  const char* name;
  int top, left, bottom, right;
  Cells marked, turned;  // turned once to the right, clipped
};

void PrintTo(const ClipCase& c, std::ostream* os) { *os << c.name; }

class RotateClipped : public Rotate, public ::testing::WithParamInterface<ClipCase> {};

TEST_P(RotateClipped, AtTheEdgeAndRestoredWhenTurnedBack) {
  const ClipCase& c = GetParam();
  put(c.marked);
  Cells turned;
  q.key('r');
  q.pause(1);  // the poll of the key's reading
  q.then([&] { turned = cells(); });
  q.key('l');
  q.key('q');
  rotate_rgn(c.top, c.left, c.bottom, c.right);
  EXPECT_EQ(turned, c.turned);
  EXPECT_EQ(cells(), c.marked);
}

INSTANTIATE_TEST_SUITE_P(
    Edges, RotateClipped,
    ::testing::Values(
        // 2 x 5 at the bottom: the turn needs rows 196 to 200.
        ClipCase{"bottom",
                 196,
                 10,
                 197,
                 14,
                 {{196, 10}, {196, 11}, {196, 12}, {196, 13}, {196, 14}, {197, 10}},
                 {{196, 10}, {196, 11}, {197, 11}}},
        // 5 x 2 at the right edge: the turn needs columns 197 to 201.
        ClipCase{"right",
                 10,
                 197,
                 14,
                 198,
                 {{10, 197}, {10, 198}, {11, 197}, {12, 197}, {13, 197}, {14, 197}},
                 {{10, 197}, {10, 198}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Rotate, EscOrQBeforeAnyTurnLeaveTheUniverseAlone) {
  for (uint16_t key : {uint16_t(pc::key::Esc), uint16_t('q'), uint16_t('Q')}) {
    SCOPED_TRACE(key);
    put(kMarked);
    put({{52, 60}});
    const Cells before = cells();
    const size_t heap = heap_used();
    msg("before");
    q.key(key);
    rotate_rgn(50, 60, 51, 62);
    EXPECT_EQ(cells(), before);
    EXPECT_EQ(heap_used(), heap);  // the snapshot was released
    EXPECT_EQ(message_line().substr(0, 6), "before");
    EXPECT_EQ(screen_text(17, 51, 9), "Commands:");
  }
}

TEST_F(Rotate, ShowsItsMenuAndIgnoresOtherKeysAndClicksBesideTheEntries) {
  put(kMarked);
  std::string title, entries;
  q.then([&] {
    title = screen_text(17, 51, 8);
    entries = screen_text(19, 51, 4) + screen_text(20, 51, 5) + screen_text(21, 51, 4);
  });
  for (uint16_t key : {uint16_t('x'), uint16_t(pc::key::Enter), uint16_t(pc::key::Up),
                       uint16_t(pc::key::Insert), uint16_t(' ')})
    q.key(key);
  q.click(0, 300, 100);                // on the universe picture
  q.click(0, 8 * 51 + 4, 8 * 18 + 3);  // between the title and the entries
  bool untouched = false;
  q.then([&] { untouched = cells() == kMarked; });
  click_entry(1);  // Right
  click_entry(2);  // Quit
  rotate_rgn(50, 60, 51, 62);
  EXPECT_EQ(title, "Rotate: ");
  EXPECT_EQ(entries, "LeftRightQuit");
  EXPECT_TRUE(untouched);
  EXPECT_EQ(cells(), kRight);
}

TEST_F(Rotate, TakesNoUndoPointAndLeavesTheCounterAndTheEditFlag) {
  put(kMarked);
  main_scan('s');  // an undo point, and the counter at 1
  put(kMarked);
  const Cells before = cells();
  rgn_row* const undo_point = old;
  const uint16_t count = gen, edited = newdata;
  turn(50, 60, 51, 62, "r");
  EXPECT_NE(cells(), before);
  EXPECT_EQ(old, undo_point);
  EXPECT_EQ(gen, count);
  EXPECT_EQ(newdata, edited);
}

TEST_F(Rotate, OutOfMemoryChangesNothing) {
  put(kMarked);
  set_heap_budget(heap_used());
  const uint64_t beeps = pc::beeps();
  q.key('r');  // would turn if the dialogue had started
  rotate_rgn(50, 60, 51, 62);
  EXPECT_EQ(message_line(), "Rotate FAILED: out of mem" + std::string(3, ' '));
  EXPECT_EQ(pc::beeps(), beeps + 2);
  EXPECT_EQ(cells(), kMarked);
  EXPECT_EQ(screen_text(17, 51, 9), "Commands:");
  EXPECT_EQ(pc::bios::queued_keys() + q.pending(), 1u);  // the dialogue took no key
}

TEST_F(Rotate, WhileZoomedTurnsTheUniverseInTheImage) {
  put(kMarked);
  main_scan('z');
  std::string title;
  q.then([&] { title = screen_text(0, 1, 8); });
  turn(50, 60, 51, 62, "r");
  EXPECT_EQ(title, "Rotate: ");
  EXPECT_FALSE(lifeseg_is_screen());
  EXPECT_EQ(cells(), kRight);
  EXPECT_TRUE(magnifier_shows_universe());
  EXPECT_EQ(screen_text(0, 1, 4), "CMD:");
}

}  // namespace
}  // namespace brindlex::testing
