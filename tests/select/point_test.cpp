// SPDX-License-Identifier: MIT
// Point selection: Ins takes the cursor cell, a left press takes the cell
// under it in either area, the right button re-centres from the universe
// picture, and everything else leaves the screen as it was.
#include <gtest/gtest.h>

#include <string>

#include "pc/keys.h"
#include "select/select.h"
#include "select_support.h"

namespace brindlex::testing {
namespace {

namespace key = pc::key;
constexpr int kLeft = 0, kRight = 1;

class PointTest : public ShellTest {
 public:
  void SetUp() override {
    ShellTest::SetUp();
    putlife(100, 100, 1);
    putlife(90, 95, 1);
    mag();
    before = picture();
  }
  int run(const char* name = "Paste Relative") { return get_point(&row, &col, name); }
  void key1(uint16_t k) {
    q.key(k);
    q.pause(6);
  }
  void press_at(int button, int x, int y) {
    q.move(x, y);
    q.down(button);
    q.up(button);
    q.pause(6);
  }
  int row = -9, col = -9;
  Picture before;
};

TEST_F(PointTest, InsTakesTheCursorCellAtOnce) {
  q.then([&] {
    EXPECT_EQ(message_line(), "Paste Relative - Location?" + std::string(kMsgWidth - 26, ' '));
    EXPECT_TRUE(pointer_is(qarrow_shape));
  });
  key1(key::Insert);
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(row, 100);
  EXPECT_EQ(col, 100);
  EXPECT_EQ(picture(), before);
  EXPECT_TRUE(pointer_is(arrow_shape));
}

TEST_F(PointTest, ALeftPressTakesTheCellUnderItAndLeavesTheCursor) {
  struct Case {
    const char* where;
    int x, y;
    int row, col;
  };
  const Case cases[] = {
      {"the cursor's dot", dot_x(100), dot_y(100), 100, 100},
      {"another dot", dot_x(95), dot_y(90), 90, 95},
      {"the universe picture", life_x(20), life_y(150), 150, 20},
      {"universe pixel row 0", life_x(3), 0, 0, 3},
  };
  for (const Case& k : cases) {
    press_at(kLeft, k.x, k.y);
    row = col = -9;
    EXPECT_EQ(run("Read Relative"), 0) << k.where;
    EXPECT_EQ(row, k.row) << k.where;
    EXPECT_EQ(col, k.col) << k.where;
    EXPECT_EQ(curs_row, 100);
    EXPECT_EQ(curs_col, 100);
    EXPECT_EQ(picture(), before) << k.where;
  }
}

TEST_F(PointTest, ARightPressInTheUniverseRecentresTheWindowAndGoesOn) {
  struct Case {
    int r, c;
    int16_t top, left;
  };
  const Case cases[] = {
      {50, 60, 50 - 14, 60 - 15},
      {2, 3, 0, 0},         // clamped at the top-left
      {197, 198, 169, 169}  // and at the bottom-right
  };
  for (const Case& k : cases) {
    press_at(kRight, life_x(k.c), life_y(k.r));
    q.then([&] {
      EXPECT_EQ(lifetop, k.top) << k.r << "," << k.c;
      EXPECT_EQ(lifeleft, k.left) << k.r << "," << k.c;
    });
    key1(key::Insert);
    EXPECT_EQ(run(), 0);
    // The cursor was brought into the moved window; Ins takes where it is.
    EXPECT_EQ(row, curs_row);
    EXPECT_EQ(col, curs_col);
  }
}

TEST_F(PointTest, PressesAndKeysThatChooseNothingChangeNothing) {
  press_at(kRight, dot_x(95), dot_y(90));  // right press in the magnifier
  press_at(kLeft, 600, 150);               // beside both areas
  press_at(kRight, 600, 150);
  key1(key::Delete);
  key1('x');
  key1('1');  // a top-row digit is no cursor key
  q.then([&] {
    EXPECT_EQ(lifetop, 85);
    EXPECT_EQ(lifeleft, 85);
    EXPECT_EQ(curs_row, 100);
    EXPECT_EQ(curs_col, 100);
  });
  key1(key::Esc);
  EXPECT_EQ(run(), -1);
  EXPECT_EQ(row, -9);  // nothing written
  EXPECT_EQ(col, -9);
  EXPECT_EQ(picture(), before);
  EXPECT_TRUE(pointer_is(arrow_shape));
}

TEST_F(PointTest, CursorKeysMoveTheCursorBeforeIns) {
  key1(key::Down);
  key1(key::Pad6);
  key1(key::Insert);
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(row, 101);
  EXPECT_EQ(col, 110);
}

TEST_F(PointTest, ZoomedOnlyTheMagnifierAnswers) {
  show_zoomed();
  press_at(kRight, 100, 100);  // the right button does nothing while zoomed
  press_at(kLeft, 100, 4);     // above the magnifier: no universe picture there
  press_at(kLeft, dot_x(70), dot_y(80));
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(lifetop, 77);
  EXPECT_EQ(lifeleft, 60);
  EXPECT_EQ(row, 80);
  EXPECT_EQ(col, 70);
}

TEST_F(PointTest, WideWithoutZoomOnlyTheUniverseAnswers) {
  show_wide();
  press_at(kLeft, 620, 50);  // right of the wide universe: nothing
  press_at(kLeft, life_x(280), life_y(30));
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(row, 30);
  EXPECT_EQ(col, 280);
}

}  // namespace
}  // namespace brindlex::testing
