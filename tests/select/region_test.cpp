// SPDX-License-Identifier: MIT
// The outline in the universe picture and the highlight in the magnifier:
// after every move of the corner exactly the right cells are inverted, and
// taking a mark off gives back the picture bit for bit.
#include "select/region.h"

#include <gtest/gtest.h>

#include <random>

#include "select_support.h"

namespace brindlex::testing {
namespace {

class RegionTest : public ShellTest {
 public:
  void SetUp() override {
    ShellTest::SetUp();
    std::mt19937 rng(7);
    for (int r = 0; r < liferows; ++r)
      for (int c = 0; c < lifecols; ++c)
        if (rng() % 3 == 0) putlife(r, c, 1);
    mag();
    before = picture();
  }
  Picture before;
};

struct Corner {
  int row, col;
};

TEST_F(RegionTest, TheOutlineIsExactlyTheBorderAfterEveryMoveAndComesOffCleanly) {
  // Each walk starts at its first corner; the comments say what the moves try.
  const std::vector<std::vector<Corner>> walks = {
      {{50, 50}, {50, 50}, {53, 57}, {53, 50}, {50, 50}},  // grow, flatten, shrink to one cell
      {{50, 50}, {50, 58}, {50, 42}, {50, 50}},            // one row across the anchor column
      {{50, 50}, {58, 50}, {43, 50}, {50, 50}},            // one column across the anchor row
      {{50, 50}, {55, 55}, {45, 45}, {55, 45}, {45, 55}},  // through all four quadrants
      {{50, 50}, {51, 51}, {49, 49}, {50, 49}, {49, 50}},  // the smallest crossings
      {{0, 0}, {197, 198}, {0, 198}, {197, 0}, {0, 0}},    // the universe's own corners
  };
  for (const auto& walk : walks) {
    lrgn_on(walk[0].row, walk[0].col);
    EXPECT_EQ(inverted_cells(before), border(walk[0].row, walk[0].col, walk[0].row, walk[0].col));
    for (const Corner& k : walk) {
      lrgn(k.row, k.col);
      EXPECT_EQ(inverted_cells(before), border(walk[0].row, walk[0].col, k.row, k.col))
          << "anchor " << walk[0].row << "," << walk[0].col << " corner " << k.row << "," << k.col;
    }
    lrgn_off();
    EXPECT_EQ(picture(), before);
    EXPECT_EQ(lr_on, 0);
  }
}

TEST_F(RegionTest, ARandomWalkOfTheCornerKeepsTheOutlineExact) {
  std::mt19937 rng(11);
  lrgn_on(100, 90);
  for (int i = 0; i < 300; ++i) {
    const int r = int(rng() % liferows), c = int(rng() % lifecols);
    lrgn(r, c);
    ASSERT_EQ(inverted_cells(before), border(100, 90, r, c)) << "step " << i;
  }
  // Taking it off twice and starting anew after it also leaves nothing behind.
  lrgn_off();
  lrgn_off();
  EXPECT_EQ(picture(), before);
}

TEST_F(RegionTest, InvertingTheOutlineTwiceRestoresThePicture) {
  lrgn_on(60, 70);
  lrgn(64, 61);
  const Picture shown = picture();
  lr_inv_vis();
  EXPECT_EQ(picture(), before);
  lr_inv_vis();
  EXPECT_EQ(picture(), shown);
  lrgn_on(20, 20);  // a new outline first takes the old one off
  EXPECT_EQ(inverted_cells(before), border(20, 20, 20, 20));
}

TEST_F(RegionTest, TheHighlightIsExactlyTheRectangleClampedToTheWindow) {
  // The window shows rows 85-113 and columns 85-114.
  const std::vector<std::vector<Corner>> walks = {
      {{90, 90}, {95, 100}, {88, 86}, {90, 90}},              // inside, across the anchor
      {{90, 90}, {120, 130}, {70, 60}, {113, 114}},           // out past every edge and back
      {{90, 90}, {90, 200}, {90, 0}, {90, 90}},               // one row, out both sides
      {{60, 60}, {70, 70}, {100, 100}, {70, 100}, {60, 60}},  // anchor above-left of the window
      {{60, 100}, {70, 100}, {80, 104}, {100, 104}},          // both above, then reaching in
      {{100, 130}, {90, 120}, {90, 110}, {110, 140}},         // both right, then in, then out
      {{120, 120}, {130, 130}, {84, 84}, {130, 130}},         // wholly below-right, across it
  };
  for (const auto& walk : walks) {
    mrgn_on(walk[0].row, walk[0].col);
    for (const Corner& k : walk) {
      mrgn(k.row, k.col);
      CellSet wrong;
      const CellSet want = in_window(walk[0].row, walk[0].col, k.row, k.col);
      EXPECT_EQ(highlighted_cells(before, &wrong), want)
          << "anchor " << walk[0].row << "," << walk[0].col << " corner " << k.row << "," << k.col;
      EXPECT_TRUE(wrong.empty());
      EXPECT_EQ(mr_vis, want.empty() ? 0 : 1) << k.row << "," << k.col;
    }
    mrgn_off();
    EXPECT_EQ(picture(), before);
    EXPECT_EQ(mr_on, 0);
  }
}

TEST_F(RegionTest, ARandomWalkOfTheCornerKeepsTheHighlightExact) {
  std::mt19937 rng(5);
  mrgn_on(99, 100);
  for (int i = 0; i < 300; ++i) {
    const int r = 70 + int(rng() % 60), c = 70 + int(rng() % 60);
    mrgn(r, c);
    ASSERT_EQ(highlighted_cells(before), in_window(99, 100, r, c)) << "step " << i;
  }
  mrgn_off();
  EXPECT_EQ(picture(), before);
}

TEST_F(RegionTest, AnAnchorOutsideTheWindowDrawsNothingUntilTheRectangleReachesIn) {
  mrgn_on(50, 50);
  EXPECT_EQ(mr_vis, 0);
  EXPECT_EQ(picture(), before);
  mrgn(80, 80);  // still wholly above-left
  EXPECT_EQ(mr_vis, 0);
  EXPECT_EQ(picture(), before);
  mrgn(90, 95);  // reaches in: the whole clamped part at once
  EXPECT_EQ(mr_vis, 1);
  EXPECT_EQ(highlighted_cells(before), in_window(50, 50, 90, 95));
}

TEST_F(RegionTest, TheHighlightAndTheCursorMarkShareACellWithoutHarm) {
  // The cursor (100, 100) is marked; a highlight over it and off again must
  // give back the mark as it was.
  mrgn_on(98, 98);
  mrgn(102, 102);
  EXPECT_EQ(highlighted_cells(before), in_window(98, 98, 102, 102));
  mrgn_off();
  EXPECT_EQ(picture(), before);
}

TEST_F(RegionTest, RegionDrawsEachMarkOnlyWhereItsPictureIsShown) {
  struct Case {
    int16_t zoom, wide;
    int outline, highlight;
  };
  const Case cases[] = {{0, 0, 1, 1}, {1, 0, 0, 1}, {0, 1, 1, 0}, {1, 1, 0, 1}};
  for (const Case& k : cases) {
    zoom_on = k.zoom;
    wide_on = k.wide;
    region_on(90, 90);
    region(95, 95);
    EXPECT_EQ(lr_on, k.outline) << k.zoom << k.wide;
    EXPECT_EQ(mr_on, k.highlight) << k.zoom << k.wide;
    region_off();
    EXPECT_EQ(lr_on, 0);
    EXPECT_EQ(mr_on, 0);
    zoom_on = wide_on = 0;
    EXPECT_EQ(picture(), before) << k.zoom << k.wide;
  }
}

TEST_F(RegionTest, DrawingLeavesThePointerAsItWas) {
  const int level = pc::mouse::level();
  region_on(90, 90);
  region(95, 120);
  region(80, 80);
  region_off();
  EXPECT_EQ(pc::mouse::level(), level);
}

}  // namespace
}  // namespace brindlex::testing
