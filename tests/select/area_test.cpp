// SPDX-License-Identifier: MIT
// The Area and Paste commands with real selections: Copy, Yank, Blank,
// Paste Absolute and Paste Relative, their undo rule, the clipping at the
// universe's edges, and Copy and Yank when the cut buffer cannot be stored.
#include <gtest/gtest.h>

#include <string>

#include "life/heap.h"
#include "pc/keys.h"
#include "pc/speaker.h"
#include "select_support.h"

namespace brindlex::testing {
namespace {

namespace key = pc::key;
using Cells = std::vector<std::pair<int, int>>;

const Cells kGlider = {{90, 91}, {91, 92}, {92, 90}, {92, 91}, {92, 92}};

class AreaTest : public ShellTest {
 public:
  void keys(const std::vector<uint16_t>& codes) {
    for (uint16_t k : codes) {
      q.key(k);
      q.pause(6);
    }
  }
  // Marks (r1, c1)-(r2, c2) with the keys: the cursor walks to the first
  // corner, Ins, walks to the second, Ins; the cursor starts where it is.
  void mark(int r1, int c1, int r2, int c2) {
    keys(walk(curs_row, curs_col, r1, c1));
    keys({key::Insert});
    keys(walk(r1, c1, r2, c2));
    keys({key::Insert});
  }
  void draw(const Cells& cells) {
    for (auto [r, c] : cells) putlife(r, c, 1);
    mag();
  }
  std::string message() {
    std::string line = message_line();
    return line.substr(0, line.find_last_not_of(' ') + 1);
  }
};

TEST_F(AreaTest, CopyThenPasteAbsolutePutsTheCellsBackWhereTheyWere) {
  draw(kGlider);
  keys({'c'});
  mark(89, 89, 93, 93);
  main_scan('a');
  ASSERT_NE(cut, nullptr);
  EXPECT_EQ((std::vector<int>{cuttop, cutleft, cutbottom, cutright}),
            (std::vector<int>{89, 89, 93, 93}));
  EXPECT_EQ(live_cells(), kGlider);  // Copy changes nothing
  newdata = 0;
  EXPECT_EQ(old, nullptr);  // and takes no undo point
  clrlife();
  putlife(89, 89, 1);  // inside the rectangle: the paste clears it
  putlife(94, 94, 1);  // outside: kept
  keys({'a'});
  main_scan('p');
  Cells want = kGlider;
  want.push_back({94, 94});
  EXPECT_EQ(live_cells(), want);
  EXPECT_EQ(newdata, 1);
  EXPECT_EQ(gen, 0);
}

TEST_F(AreaTest, YankThenUndoBringsTheCellsBack) {
  draw(kGlider);
  main_scan(key::Insert);  // an edit: the cursor cell (100, 100) goes live
  Cells before = kGlider;
  before.push_back({100, 100});
  shortcut = 1;  // upper-case A: straight to Yank
  mark(89, 89, 93, 93);
  main_scan('A');
  EXPECT_EQ(live_cells(), (Cells{{100, 100}}));
  ASSERT_NE(cut, nullptr);
  EXPECT_EQ(newdata, 0);
  main_scan('u');
  EXPECT_EQ(live_cells(), before);
  curs_row = curs_col = 100;
  mag();
  keys({'r', key::Insert});  // and the yanked cells paste back relative
  main_scan('p');
  // Centred on the cursor (100, 100): the 5 x 5 buffer lands at (98, 98).
  const Cells pasted = {{90, 91},  {91, 92},   {92, 90},  {92, 91},   {92, 92},
                        {99, 100}, {100, 101}, {101, 99}, {101, 100}, {101, 101}};
  EXPECT_EQ(live_cells(), pasted);
}

TEST_F(AreaTest, BlankClearsTheRectangleAndKeepsTheCutBuffer) {
  draw(kGlider);
  putlife(10, 10, 1);
  keys({'c'});
  mark(10, 10, 10, 10);
  main_scan('a');
  rgn_row* kept = cut;
  ASSERT_NE(kept, nullptr);
  keys({'b'});
  mark(90, 90, 92, 91);
  main_scan('a');
  EXPECT_EQ(live_cells(), (Cells{{10, 10}, {91, 92}, {92, 92}}));
  EXPECT_EQ(cut, kept);
  EXPECT_EQ((std::vector<int>{cuttop, cutleft, cutbottom, cutright}),
            (std::vector<int>{10, 10, 10, 10}));
  EXPECT_NE(old, nullptr);  // Blank took the undo point first
  main_scan('u');
  Cells want = {{10, 10}};
  want.insert(want.end(), kGlider.begin(), kGlider.end());
  std::sort(want.begin(), want.end());
  EXPECT_EQ(live_cells(), want);
}

TEST_F(AreaTest, PasteRelativeCentresTheBufferOnTheChosenCellAndClipsAtTheEdges) {
  // A 5-row by 7-column buffer: its frame of live cells and one in the middle.
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 7; ++c)
      if (r == 0 || r == 4 || c == 0 || c == 6 || (r == 2 && c == 3)) putlife(r + 20, c + 30, 1);
  cut = t_save_rgn(20, 30, 24, 36);
  cuttop = 20, cutleft = 30, cutbottom = 24, cutright = 36;
  clrlife();
  struct Case {
    const char* where;
    int16_t top, left, row, col;  // the window, and the cursor chosen with Ins
    int r1, c1, r2, c2;           // the part of the universe the paste covers
  };
  const Case cases[] = {
      {"middle", 85, 85, 100, 100, 98, 97, 102, 103},
      {"top-left corner", 0, 0, 0, 0, 0, 0, 2, 3},
      {"bottom-right corner", 169, 169, 197, 198, 195, 195, 197, 198},
  };
  for (const Case& k : cases) {
    clrlife();
    // Live cells all round the paste: those inside it are cleared.
    for (int r = k.r1 - 1; r <= k.r2 + 1; ++r)
      for (int c = k.c1 - 1; c <= k.c2 + 1; ++c)
        if (r >= 0 && r < liferows && c >= 0 && c < lifecols) putlife(r, c, 1);
    lifetop = k.top, lifeleft = k.left, curs_row = k.row, curs_col = k.col;
    mag();
    shortcut = 1;  // upper-case P: straight to Relative
    keys({key::Insert});
    main_scan('P');
    for (int r = k.r1 - 1; r <= k.r2 + 1; ++r)
      for (int c = k.c1 - 1; c <= k.c2 + 1; ++c) {
        if (r < 0 || r >= liferows || c < 0 || c >= lifecols) continue;
        const bool inside = r >= k.r1 && r <= k.r2 && c >= k.c1 && c <= k.c2;
        // The buffer's own cell, counted from the unclipped top-left.
        const int br = r - (k.row - 2), bc = c - (k.col - 3);
        const bool buffer = br == 0 || br == 4 || bc == 0 || bc == 6 || (br == 2 && bc == 3);
        EXPECT_EQ(getlife(r, c) != 0, inside ? buffer : true) << k.where << " " << r << "," << c;
      }
    EXPECT_EQ(newdata, 1);
  }
}

TEST_F(AreaTest, ACancelledSelectionChangesNothing) {
  draw(kGlider);
  for (uint16_t command : {'y', 'c', 'b'}) {
    keys({command, key::Insert, key::Right, key::Esc});
    const uint64_t beeps = pc::beeps();
    main_scan('a');
    EXPECT_EQ(message(), "Cancel") << char(command);
    EXPECT_EQ(pc::beeps(), beeps + 2);
    EXPECT_EQ(live_cells(), kGlider);
    EXPECT_EQ(cut, nullptr);
    EXPECT_EQ(screen_text(17, 51, 9), "Commands:");
    main_scan(key::Left);
  }
  // Paste Relative cancelled: the buffer is not pasted.
  cut = t_save_rgn(90, 90, 92, 92);
  cuttop = cutleft = 90, cutbottom = cutright = 92;
  keys({'r', key::Esc});
  main_scan('p');
  EXPECT_EQ(message(), "Cancel");
  EXPECT_EQ(live_cells(), kGlider);
}

// A budget that holds the undo point and the small buffer, but not a second
// snapshot of the crowded rectangle beside them.
TEST_F(AreaTest, YankAndCopyThatCannotStoreTheBufferLoseNothing) {
  for (int r = 20; r < 60; ++r)
    for (int c = 20; c < 120; c += 2) putlife(r, c, 1);
  putlife(150, 150, 1);
  mag();
  const Cells before = live_cells();
  main_scan('s');  // a generation to settle nothing: take the undo point now
  main_scan('u');
  ASSERT_EQ(live_cells(), before);
  lifetop = 140, lifeleft = 140, curs_row = 150, curs_col = 150;
  mag();
  keys({'c', key::Insert, key::Insert});
  main_scan('a');
  rgn_row* small = cut;
  ASSERT_NE(small, nullptr);
  set_heap_budget(heap_used() + 200);

  struct Case {
    uint16_t command;
    const char* message;
  };
  for (const Case& k :
       {Case{'y', "Yank FAILED: out of mem"}, Case{'c', "Copy FAILED: out of mem"}}) {
    lifetop = 20, lifeleft = 20, curs_row = 20, curs_col = 20;
    mag();
    keys({k.command});
    mark(20, 20, 45, 48);
    const uint64_t beeps = pc::beeps();
    main_scan('a');
    EXPECT_EQ(message(), k.message);
    EXPECT_EQ(pc::beeps(), beeps + 2);
    EXPECT_EQ(live_cells(), before) << k.message;  // nothing cleared
    EXPECT_EQ(cut, small) << k.message;            // the old buffer kept
    EXPECT_EQ((std::vector<int>{cuttop, cutleft, cutbottom, cutright}),
              (std::vector<int>{150, 150, 150, 150}));
  }
  // The kept buffer still pastes.
  keys({'a'});
  main_scan('p');
  EXPECT_EQ(live_cells(), before);
  EXPECT_LE(heap_used(), heap_budget());
}

TEST_F(AreaTest, ABufferThatFitsOnlyInTheOldOnesRoomIsStillTaken) {
  // The new snapshot fits once the old one is released, as it always did.
  for (int c = 0; c < 60; c += 2) putlife(50, c, 1);
  mag();
  cut = t_save_rgn(50, 0, 50, 59);
  cuttop = 50, cutleft = 0, cutbottom = 50, cutright = 59;
  set_heap_budget(heap_used() + 8);  // room for the new records only with the old bytes back
  lifetop = 36, lifeleft = 0, curs_row = 50, curs_col = 0;
  mag();
  keys({'c'});
  mark(50, 0, 50, 29);
  main_scan('a');
  EXPECT_EQ(message(), "");
  ASSERT_NE(cut, nullptr);
  EXPECT_EQ(cutright, 29);
  EXPECT_LE(heap_used(), heap_budget());
}

}  // namespace
}  // namespace brindlex::testing
