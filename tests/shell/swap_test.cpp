// SPDX-License-Identifier: MIT
// Swap: the first Swap's empty universe, two Swaps giving back the first
// universe with its view, wide and normal universes swapped both ways, the
// picture right of the normal universe after a change of geometry, zoom kept
// across a Swap, the undo rule and running out of memory.
#include "shell/swap.h"

#include <gtest/gtest.h>

#include "life/heap.h"
#include "pc/speaker.h"
#include "shell/shell_fixture.h"
#include "views/view_checks.h"
#include "views/zoom.h"

namespace brindlex::testing {
namespace {

using view_checks::any_lit;
using view_checks::Cells;
using view_checks::magnifier_shows_universe;
using view_checks::soup;

struct View {
  int16_t wide, top, left, row, col;
  bool operator==(const View&) const = default;
};

std::ostream& operator<<(std::ostream& os, const View& v) {
  return os << "wide " << v.wide << " window (" << v.top << ", " << v.left << ") cursor (" << v.row
            << ", " << v.col << ")";
}

View view() { return {wide_on, lifetop, lifeleft, curs_row, curs_col}; }

class Swap : public ShellTest {
 protected:
  // Xtra, Swap, as the key commands run it.
  void swap_command() {
    q.key('s');
    main_scan('x');
  }
  static Cells cells() { return view_checks::live_cells(liferows, lifecols); }
};

TEST_F(Swap, TheFirstSwapShowsAnEmptyNormalUniverseWithTheStartingView) {
  soup(1, 30, 0, 0, liferows - 1, lifecols - 1);
  movemag(20, 30);
  curs_row = 25, curs_col = 40;
  mag();
  gen = 12;
  newdata = 0;
  swap_command();
  EXPECT_TRUE(cells().empty());
  EXPECT_EQ(view(), (View{0, 85, 85, 100, 100}));
  EXPECT_EQ(lifecols, 199);
  EXPECT_NE(rptwo, nullptr);
  EXPECT_EQ(gen, 0);  // Swap counts as an edit
  EXPECT_EQ(newdata, 1);
  EXPECT_TRUE(magnifier_shows_universe());
  EXPECT_EQ(screen_text(15, 51, 29), "Gen: 0         Curs: 100, 100");
  EXPECT_EQ(screen_text(17, 51, 9), "Commands:");
  EXPECT_EQ(widetwo, 0);
  EXPECT_EQ((View{widetwo, lifetoptwo, lifelefttwo, curs_rowtwo, curs_coltwo}),
            (View{0, 20, 30, 25, 40}));
}

TEST_F(Swap, TwiceGivesBackTheFirstUniverseCellForCellWithItsView) {
  soup(2, 35, 0, 0, liferows - 1, lifecols - 1);
  movemag(150, 3);
  curs_row = 160, curs_col = 20;
  mag();
  const Cells first = cells();
  const View first_view = view();
  swap_command();
  putlife(5, 5, 1);  // something in the second universe
  swap_command();
  EXPECT_EQ(cells(), first);
  EXPECT_EQ(view(), first_view);
  EXPECT_TRUE(magnifier_shows_universe());
  swap_command();
  EXPECT_EQ(cells(), (Cells{{5, 5}}));
  EXPECT_EQ(view(), (View{0, 85, 85, 100, 100}));
}

TEST_F(Swap, WideAndNormalUniversesKeepEveryCellBothWays) {
  wide(1);
  soup(3, 35, 0, 0, liferows - 1, 286);
  movemag(100, 200);
  curs_row = 110, curs_col = 250;
  mag();
  const Cells wide_cells = cells();
  const View wide_view = view();
  ASSERT_EQ(wide_view, (View{1, 100, 200, 110, 250}));
  swap_command();  // to the first Swap's normal universe
  EXPECT_EQ(lifecols, 199);
  EXPECT_EQ(lifechrs, 50);
  EXPECT_EQ(view(), (View{0, 85, 85, 100, 100}));
  EXPECT_EQ((std::vector<int>{magtop, magleft, magrows, magcols}),
            (std::vector<int>{0, 50, 29, 30}));
  soup(4, 35, 0, 0, liferows - 1, 198);
  const Cells normal_cells = cells();
  swap_command();  // back to the wide one
  EXPECT_EQ(lifecols, 287);
  EXPECT_EQ(lifechrs, 72);
  EXPECT_EQ(cells(), wide_cells);
  EXPECT_EQ(view(), wide_view);
  EXPECT_EQ(screen_text(2, 72, 4), "CMD:");
  EXPECT_EQ(screen_text(0, 72, 8), "G: 0    ");
  swap_command();
  EXPECT_EQ(cells(), normal_cells);
  EXPECT_TRUE(magnifier_shows_universe());
}

// The picture right of the normal universe after a Swap changes geometry:
// the cells of the wide universe must not stay lit beyond column 199, nor the
// magnifier and the message line of the normal view in the wide view's strip.
TEST_F(Swap, FromWideToNormalLeavesNoWideCellsOnTheScreen) {
  swap_command();  // the normal universe goes aside
  wide(1);
  soup(5, 50, 0, 199, liferows - 1, 286);  // only the wide columns
  ASSERT_TRUE(any_lit(398, 116, 575, 199));
  swap_command();
  ASSERT_EQ(wide_on, 0);
  // Below the magnifier only text is drawn, from column 51 on (x 408); the
  // pixels between are where stale cells would show.
  EXPECT_FALSE(any_lit(398, 116, 407, 199));
  EXPECT_FALSE(any_lit(408, 184, 639, 191));  // text row 23 holds nothing
  EXPECT_TRUE(magnifier_shows_universe());
}

TEST_F(Swap, FromNormalToWideLeavesNoMagnifierOrMessageInTheStrip) {
  wide(1);
  swap_command();  // the wide universe goes aside; an empty normal one comes
  soup(6, 40, 0, 0, liferows - 1, 198);
  mag();
  msg("a message right to the end!!");
  ASSERT_TRUE(any_lit(576, 192, 639, 199));  // the message line reaches the strip
  swap_command();
  ASSERT_EQ(wide_on, 1);
  // The strip (x 576-639) holds the position line (row 0) and the menu
  // (rows 2-15) only.
  EXPECT_FALSE(any_lit(576, 8, 639, 15));
  EXPECT_FALSE(any_lit(576, 128, 639, 199));
}

TEST_F(Swap, WhileZoomedClearsTheStalePictureInTheImageBothWays) {
  swap_command();
  wide(1);
  soup(7, 50, 0, 0, liferows - 1, 286);  // a wide universe
  swap_command();                        // back to the normal one
  soup(8, 40, 0, 0, liferows - 1, 198);
  mag();
  msg("a message right to the end!!");
  main_scan('z');  // the image now holds the normal screen: magnifier, menu, message
  const uint8_t* image = lifeimage_base();
  auto strip_is_clear = [image](int from_byte) {
    for (int y = 0; y < 200; ++y)
      for (int k = from_byte; k < 80; ++k)
        if (image[pc::row_offset(y) + k]) return ::testing::AssertionFailure() << y << "," << k;
    return ::testing::AssertionSuccess();
  };
  swap_command();  // normal -> wide, in the image
  ASSERT_EQ(wide_on, 1);
  EXPECT_TRUE(strip_is_clear(72));
  swap_command();  // wide -> normal, in the image
  ASSERT_EQ(wide_on, 0);
  EXPECT_TRUE(strip_is_clear(50));
  main_scan('z');  // zoom off: the normal view, nothing stale beside the universe
  EXPECT_FALSE(any_lit(398, 116, 407, 199));
  EXPECT_FALSE(any_lit(408, 184, 639, 191));
  EXPECT_TRUE(magnifier_shows_universe());
}

TEST_F(Swap, WhileZoomedKeepsTheZoomAndShowsTheOtherUniverse) {
  soup(8, 35, 0, 0, liferows - 1, lifecols - 1);
  const Cells first = cells();
  main_scan('z');
  EXPECT_EQ(lifetop, 77);
  EXPECT_EQ(lifeleft, 60);
  swap_command();
  EXPECT_EQ(zoom_on, 1);
  EXPECT_FALSE(lifeseg_is_screen());
  EXPECT_TRUE(cells().empty());
  EXPECT_EQ(lifetop, 77);  // the first Swap's (85, 85) in the zoom geometry
  EXPECT_EQ(lifeleft, 60);
  EXPECT_EQ(lifetoptwo, 85);  // the window put aside in the normal geometry
  EXPECT_EQ(lifelefttwo, 85);
  EXPECT_TRUE(magnifier_shows_universe());
  EXPECT_EQ(screen_text(0, 1, 4), "CMD:");
  swap_command();
  EXPECT_EQ(cells(), first);
  EXPECT_TRUE(magnifier_shows_universe());
  main_scan('z');
  EXPECT_EQ(cells(), first);
  EXPECT_TRUE(magnifier_shows_universe());
}

TEST_F(Swap, UndoGoesBackToTheLastUndoPointEvenFromTheOtherUniverse) {
  for (int c = 10; c <= 12; ++c) putlife(10, c, 1);
  main_scan('s');  // the undo point: the horizontal blinker
  swap_command();
  main_scan('u');
  EXPECT_EQ(cells(), (Cells{{10, 10}, {10, 11}, {10, 12}}));
}

TEST_F(Swap, OutOfMemoryChangesNothing) {
  soup(9, 35, 0, 0, liferows - 1, lifecols - 1);
  movemag(40, 50);
  swap_command();
  soup(10, 35, 0, 0, liferows - 1, lifecols - 1);
  const Cells current = cells();
  const View current_view = view();
  rgn_row* const second = rptwo;
  set_heap_budget(heap_used());
  const uint64_t beeps = pc::beeps();
  swap_command();
  EXPECT_EQ(message_line(), "Swap FAILED: out of mem" + std::string(5, ' '));
  EXPECT_EQ(pc::beeps(), beeps + 2);
  EXPECT_EQ(cells(), current);
  EXPECT_EQ(view(), current_view);
  EXPECT_EQ(rptwo, second);
  EXPECT_EQ(pc::mouse::level(), 0);
  // With room again the Swap goes through and brings the first universe.
  set_heap_budget(kDefaultHeapBudget);
  swap_command();
  EXPECT_EQ(view(), (View{0, 40, 50, 40 + 14, 50 + 15}));  // the cursor was centred
}

}  // namespace
}  // namespace brindlex::testing
