// SPDX-License-Identifier: MIT
// The mouse driver: press counters between polls, button state, the show/hide
// level, reset, the missing driver, and a pointer that never touches the screen.
#include "pc/mouse.h"

#include "pc/bios.h"
#include "pc/cga.h"
#include "pc_support.h"

namespace {

using pc_test::PcTest;
using namespace pc::mouse;

struct Info {
  uint16_t count, x, y;
};

// The registers start at 0xEEEE, so one that press_info leaves unwritten shows up as 61166 instead
// of a believable zero. The call uses up what it reports: asked again with no new press, the same
// button gives a count of 0.
Info press(int button) {
  uint16_t bx = 0xEEEE, cx = 0xEEEE, dx = 0xEEEE;
  press_info(static_cast<uint16_t>(button), bx, cx, dx);
  return {bx, cx, dx};
}

class Mouse : public PcTest {
 protected:
  void SetUp() override {
    PcTest::SetUp();
    // Has to follow the base SetUp, which resets the whole machine. An ASSERT, because without a
    // driver answering 0xFFFF the tests below mean nothing.
    ASSERT_EQ(reset(), 0xFFFF);
  }
};

TEST_F(Mouse, TwoLeftPressesBetweenPollsCountTwoAtTheSecond) {
  host_move(10, 20);
  host_button(0, true);
  host_button(0, false);
  host_move(300, 150);
  host_button(0, true);
  host_button(0, false);
  // Both presses come back in one poll with the position of the last one, (300, 150), not that of
  // the first at (10, 20).
  Info i = press(0);
  EXPECT_EQ(i.count, 2);
  EXPECT_EQ(i.x, 300);
  EXPECT_EQ(i.y, 150);
  EXPECT_EQ(press(0).count, 0);
  // Counts polls that brought presses, not the presses: two presses fetched together add one, and
  // the empty poll adds nothing.
  EXPECT_EQ(presses_taken(), 1u);
}

TEST_F(Mouse, LeftAndRightPressesAreCountedApart) {
  host_move(5, 6);
  host_button(0, true);
  host_move(7, 8);
  host_button(1, true);
  uint16_t bx = 0, cx = 0, dx = 0;
  status(bx, cx, dx);
  // Left is bit 0 and right is bit 1, so both held give 1 + 2 = 3, and 2 remains once left is
  // released.
  EXPECT_EQ(bx, 3);
  EXPECT_EQ(cx, 7);
  EXPECT_EQ(dx, 8);
  EXPECT_TRUE(press_pending());
  // Each button keeps the position where it went down: left still reports (5, 6) although the
  // pointer has since moved to (7, 8).
  Info left = press(0), right = press(1);
  EXPECT_EQ(left.count, 1);
  EXPECT_EQ(left.x, 5);
  EXPECT_EQ(left.y, 6);
  EXPECT_EQ(right.count, 1);
  EXPECT_EQ(right.x, 7);
  EXPECT_EQ(right.y, 8);
  EXPECT_FALSE(press_pending());
  EXPECT_EQ(presses_taken(), 2u);
  host_button(0, false);
  status(bx, cx, dx);
  EXPECT_EQ(bx, 2);
}

TEST_F(Mouse, AHeldButtonIsOnePress) {
  host_button(0, true);
  // A second down without a release between them is no new press.
  host_button(0, true);
  EXPECT_EQ(press(0).count, 1);
}

TEST_F(Mouse, ShowAndHideNestAndTheLevelNeverPassesZero) {
  EXPECT_EQ(level(), -1);
  EXPECT_FALSE(visible());
  show();
  EXPECT_TRUE(visible());
  show();
  // The second show is not saved up: the level stays at 0, so two hides reach -2 and two shows are
  // needed before the pointer is visible again.
  EXPECT_EQ(level(), 0);
  hide();
  hide();
  EXPECT_EQ(level(), -2);
  show();
  EXPECT_FALSE(visible());
  show();
  EXPECT_TRUE(visible());
}

TEST_F(Mouse, ResetHidesCentresAndForgetsPresses) {
  show();
  host_move(600, 10);
  host_button(1, true);
  host_button(1, false);
  EXPECT_EQ(reset(), 0xFFFF);
  EXPECT_EQ(level(), -1);
  EXPECT_EQ(x(), 320);
  EXPECT_EQ(y(), 100);
  EXPECT_EQ(press(1).count, 0);
}

TEST_F(Mouse, PositionsStayOnTheScreen) {
  host_move(-5, 900);
  EXPECT_EQ(x(), 0);
  EXPECT_EQ(y(), 199);
  host_move(1000, -1);
  EXPECT_EQ(x(), 639);
  EXPECT_EQ(y(), 0);
}

TEST_F(Mouse, WithoutADriverTheVectorIsZeroAndResetFails) {
  // Offset and segment are joined with OR because either half alone may be zero in a valid vector.
  EXPECT_NE(vector_offset() | vector_segment(), 0);
  install(false);
  EXPECT_EQ(vector_offset(), 0);
  EXPECT_EQ(vector_segment(), 0);
  EXPECT_EQ(reset(), 0);
  EXPECT_FALSE(visible());
}

TEST_F(Mouse, SetShapeKeepsTheWordsAndTheHotSpot) {
  uint16_t shape[32];
  // All 32 words differ even where the sum overflows 16 bits (word 15 becomes 0x000E), so a
  // swapped or shifted word is noticed.
  for (int i = 0; i < 32; ++i) shape[i] = static_cast<uint16_t>(0x1111 * (i % 16) + i);
  set_shape(3, 5, shape);
  for (int i = 0; i < 32; ++i) EXPECT_EQ(pc::mouse::shape()[i], shape[i]);
  EXPECT_EQ(hot_x(), 3);
  EXPECT_EQ(hot_y(), 5);
}

TEST_F(Mouse, ThePointerIsNeverDrawnIntoDisplayMemory) {
  // Setting the mode zeroes display memory, so a nonzero byte at the end could only come from the
  // pointer calls.
  pc::bios::set_mode(6);
  show();
  host_move(100, 50);
  host_button(0, true);
  uint16_t bx, cx, dx;
  status(bx, cx, dx);
  hide();
  for (int i = 0; i < pc::kVramSize; ++i) ASSERT_EQ(pc::vram()[i], 0);
}

}  // namespace
