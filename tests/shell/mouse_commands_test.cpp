// SPDX-License-Identifier: MIT
// The mouse commands: painting strokes in the magnifier, moving the window
// from the universe picture, and command-menu entries run by click.
#include <gtest/gtest.h>

#include "shell_fixture.h"
#include "views/zoom.h"

namespace brindlex::testing {
namespace {

using Cells = std::vector<std::pair<int, int>>;

// A stroke: press on the first cell, then the pointer is seen over each of
// the others in turn, then the button goes up.
void stroke(host::QueueHost& q, const Cells& cells) {
  pc::mouse::host_move(ShellTest::dot_x(cells[0].second), ShellTest::dot_y(cells[0].first));
  pc::mouse::host_button(0, true);
  for (size_t i = 1; i < cells.size(); ++i) {
    int x = ShellTest::dot_x(cells[i].second), y = ShellTest::dot_y(cells[i].first);
    q.then([x, y] { pc::mouse::host_move(x, y); });
    q.pause(2);
  }
  q.then([] { pc::mouse::host_button(0, false); });
  int y = 0, x = 0;
  int button = m_get_btn(&y, &x);
  ASSERT_EQ(button, 0);
  ASSERT_EQ(main_mouse(button, y, x), 1);
}

TEST_F(ShellTest, AStrokeStartedOnADeadCellPaintsEveryVisitedDotLive) {
  putlife(90, 91, 1);  // a live cell on the way stays live
  gen = 5;
  stroke(q, {{90, 90}, {90, 91}, {90, 92}, {91, 92}});
  EXPECT_EQ(live_cells(), (Cells{{90, 90}, {90, 91}, {90, 92}, {91, 92}}));
  EXPECT_EQ(onoff, 1);
  EXPECT_EQ(newdata, 1);
  EXPECT_EQ(gen, 0);
}

TEST_F(ShellTest, AStrokeStartedOnALiveCellErasesEveryVisitedDot) {
  for (int c = 90; c <= 95; ++c) putlife(90, c, 1);
  stroke(q, {{90, 95}, {90, 94}, {90, 93}, {91, 93}});
  EXPECT_EQ(live_cells(), (Cells{{90, 90}, {90, 91}, {90, 92}}));
  EXPECT_EQ(onoff, 0);
}

TEST_F(ShellTest, LeavingTheMagnifierPausesTheStroke) {
  pc::mouse::host_move(dot_x(90), dot_y(90));
  pc::mouse::host_button(0, true);
  q.then([] { pc::mouse::host_move(100, 50); });  // over the universe picture
  q.pause(3);
  q.then([] { pc::mouse::host_move(ShellTest::dot_x(92), ShellTest::dot_y(90)); });
  q.pause(2);
  q.then([] { pc::mouse::host_button(0, false); });
  int y = 0, x = 0;
  int button = m_get_btn(&y, &x);
  main_mouse(button, y, x);
  EXPECT_EQ(live_cells(), (Cells{{90, 90}, {90, 92}}));
}

TEST_F(ShellTest, ClicksOnTheUniverseMoveTheWindow) {
  // A left click centres the normal window on the cell and zooms in there,
  // which shifts the window by 8 rows and 25 columns (clamped at 0).
  struct Case {
    int button, y, x;
    int handled;
    int16_t top, left, zoomed;
  };
  const Case cases[] = {
      {0, 0, 0, 1, 0, 0, 1},                          // top-left corner: clamped
      {0, 51, 120, 1, 50 - 14 - 8, 60 - 15 - 25, 1},  // cell (50, 60)
      {1, 101, 300, 1, 100 - 14, 150 - 15, 0},        // right button: moves, view unchanged
      {0, 150, 450, 0, 85, 85, 0},                    // beside everything: nothing
  };
  for (const Case& c : cases) {
    zoom(0);
    lifetop = 85, lifeleft = 85;
    EXPECT_EQ(main_mouse(c.button, c.y, c.x), c.handled) << c.y << "," << c.x;
    EXPECT_EQ(lifetop, c.top) << c.y << "," << c.x;
    EXPECT_EQ(lifeleft, c.left) << c.y << "," << c.x;
    EXPECT_EQ(zoom_on, c.zoomed) << c.y << "," << c.x;
  }
}

TEST_F(ShellTest, RightClickInTheMagnifierCentresItButIsNotHandled) {
  EXPECT_EQ(main_mouse(1, dot_y(90), dot_x(110)), 0);
  EXPECT_EQ(lifetop, 90 - 14);
  EXPECT_EQ(lifeleft, 110 - 15);
}

TEST_F(ShellTest, AClickOnAMenuEntryRunsItsCommand) {
  // "Step" stands in row 20 at column 51.
  putlife(100, 100, 1);
  putlife(100, 101, 1);
  putlife(100, 102, 1);
  main_domenu(0, 20 * 8 + 3, 51 * 8 + 10);
  EXPECT_EQ(gen, 1);
  EXPECT_EQ(live_cells(), (Cells{{99, 101}, {100, 101}, {101, 101}}));
  main_domenu(0, 20 * 8 + 3, 49 * 8);  // beside the menu: nothing
  EXPECT_EQ(gen, 1);
}

TEST_F(ShellTest, ARightClickOnQuitEndsWithoutTheMenu) {
  shortcut = 1;
  EXPECT_EXIT(main_domenu(1, 22 * 8 + 2, 64 * 8 + 4), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace brindlex::testing
