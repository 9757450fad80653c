// SPDX-License-Identifier: MIT
// Time on the emulated PC: presents at most once a frame, input moved in only
// by the input calls, the stall guard, the retrace wait and the pace of Go.
#include "pc/clock.h"

#include "pc/bios.h"
#include "pc/keys.h"
#include "pc/mouse.h"
#include "pc_support.h"

namespace {

using pc_test::PcTest;

// Integer division drops the fraction: a frame lasts 16,666.67 us and this holds 16,666. A test
// that has to land past a boundary therefore adds a little, as kFrameUs + 1 = 16,667 does.
constexpr uint64_t kFrameUs = 1000000 / 60;

using Clock = PcTest;

// The results are thrown away; each call matters only as a chance for the clock to present a
// frame.
void video_calls() {
  uint8_t a, b, c;
  pc::bios::set_cursor(0, 1, 1);
  pc::bios::get_cursor(0, a, b);
  pc::bios::write_char('x', 0, 7, 1);
  pc::bios::teletype('y', 0, 7);
  pc::bios::scroll_up(0, 0, 0, 0, 1, 1);
  pc::bios::video_state(a, b, c);
}

TEST_F(Clock, PresentsAtMostOnceAFrame) {
  pc::bios::set_mode(6);
  for (int i = 0; i < 100; ++i) video_calls();
  EXPECT_EQ(queue.presents, 0u);
  queue.now += kFrameUs + 1;
  for (int i = 0; i < 100; ++i) video_calls();
  EXPECT_EQ(queue.presents, 1u);
  EXPECT_EQ(pc::frames(), 1u);
  // The extra 10 makes up for the truncated constant: 16,667 + 166,670 = 183,337 us is just past
  // the eleventh boundary at 183,333.3. The frame count catches up to 11, but the missed frames
  // share a single present.
  queue.now += 10 * kFrameUs + 10;  // ten boundaries passed while the program was busy
  for (int i = 0; i < 100; ++i) video_calls();
  EXPECT_EQ(queue.presents, 2u);
  EXPECT_EQ(pc::frames(), 11u);
}

// A frame begins at the first microsecond whose frame number is the next
// (16 667, 33 334, 50 000, ...): a call just before it presents nothing, one
// at it presents once; a clock that goes back starts the count anew.
TEST_F(Clock, PresentsAtTheFirstMicrosecondOfEachFrame) {
  struct Step {
    uint64_t now;
    unsigned presents, frames;
  };
  constexpr Step kSteps[] = {
      {0, 0, 0},          {16666, 0, 0},      {16667, 1, 1},      {33333, 1, 1},
      {33334, 2, 2},      {49999, 2, 2},      {50000, 3, 3},      {50001, 3, 3},
      {100, 3, 3},        {16666, 3, 3},      {16667, 4, 4},      {1000000, 5, 63},
      {1016666, 5, 63},   {1016667, 6, 64},
  };
  pc::service();
  for (const Step& step : kSteps) {
    queue.now = step.now;
    pc::service();
    pc::service();
    EXPECT_EQ(queue.presents, step.presents) << "at " << step.now;
    EXPECT_EQ(pc::frames(), step.frames) << "at " << step.now;
  }
}

TEST_F(Clock, OnlyTheInputCallsPoll) {
  uint16_t shape[32] = {};
  pc::bios::set_mode(6);
  video_calls();
  pc::mouse::reset();
  pc::mouse::show();
  pc::mouse::hide();
  pc::mouse::set_shape(0, 0, shape);
  pc::wait_retrace();
  pc::service();
  pc::idle();
  // The key is queued here so that read_key below returns after one poll instead of waiting.
  pc::bios::push_key(pc::key::Enter);
  EXPECT_EQ(queue.polls, 0u);

  uint16_t code, bx, cx, dx;
  pc::bios::key_ready(code);
  EXPECT_EQ(queue.polls, 1u);
  pc::bios::read_key();
  EXPECT_EQ(queue.polls, 2u);
  pc::mouse::status(bx, cx, dx);
  EXPECT_EQ(queue.polls, 3u);
  pc::mouse::press_info(0, bx, cx, dx);
  EXPECT_EQ(queue.polls, 4u);
}

TEST_F(Clock, APollRunsBeforeTheCallLooksAtTheDriver) {
  queue.down(0);
  queue.move(40, 50);
  uint16_t bx = 0, cx = 0, dx = 0;
  pc::mouse::press_info(0, bx, cx, dx);
  EXPECT_EQ(bx, 1);
  pc::mouse::status(bx, cx, dx);
  EXPECT_EQ(cx, 40);
  EXPECT_EQ(dx, 50);
}

TEST_F(Clock, TheNullHostStopsAWaitForInputThatNeverComes) {
  host::install(nullptr);
  EXPECT_THROW(pc::bios::read_key(), pc::Stall);
  uint16_t bx, cx, dx;
  EXPECT_THROW(
      for (;;) {
        pc::mouse::press_info(0, bx, cx, dx);
        if (bx) break;
      },
      pc::Stall);
}

TEST_F(Clock, TheQueueHostGuardsOnceItsActionsAreUsedUp) {
  queue.pause(3);
  EXPECT_THROW(pc::bios::read_key(), pc::Stall);
  // Three polls use up the pause, kStallPolls more are tolerated, and the next one throws.
  EXPECT_EQ(queue.polls, 3u + pc::kStallPolls + 1);
}

TEST_F(Clock, WaitRetraceEndsAtTheNextFrameBoundaryAndPresents) {
  pc::service();
  queue.now = 5;
  pc::wait_retrace();
  // The wait began at 5 but ends on the fixed frame grid, not a whole frame later.
  EXPECT_EQ(queue.now, kFrameUs + 1);  // 16 666.7 us, rounded up
  EXPECT_EQ(queue.presents, 1u);
  pc::wait_retrace();
  EXPECT_EQ(queue.now, 33334u);
  EXPECT_EQ(queue.presents, 2u);
  EXPECT_EQ(pc::frames(), 2u);
}

TEST_F(Clock, GoAtSixtyIsOneGenerationAFrame) {
  EXPECT_EQ(pc::go_speed(), 60);
  for (int i = 0; i < 60; ++i) pc::pace_generation(60);
  // The sum is exact, so fractions carry over: sixty waits of 16,666 us would end at 999,960, and
  // sixty of 16,667 at 1,000,020.
  EXPECT_EQ(queue.now, 1000000u);
  for (int i = 0; i < 30; ++i) pc::pace_generation(60);
  EXPECT_EQ(queue.now, 1500000u);
}

TEST_F(Clock, SpeedZeroDoesNotWait) {
  pc::pace_generation(0);
  EXPECT_EQ(queue.now, 0u);
  EXPECT_EQ(queue.polls, 0u);
}

TEST_F(Clock, AWaitingKeyOrPressEndsThePacingWait) {
  pc::bios::push_key(pc::key::Esc);
  pc::pace_generation(1);
  EXPECT_EQ(queue.now, 0u);
  // Takes the key out, so that only the button press can end the next wait.
  pc::bios::read_key();

  queue.down(1);  // comes with the wait's first poll
  pc::pace_generation(1);
  EXPECT_EQ(queue.now, 0u);
  EXPECT_TRUE(pc::mouse::press_pending());
}

// Like the window: its pacing wait returns when input arrives, 3 ms in.
struct EarlyWaker : host::QueueHost {
  // Ignores the requested time, so the pacing code has to notice the key itself; waiting a second
  // time would bring the clock to 6,000.
  void wait_until(uint64_t) override {
    now += 3000;
    pc::bios::push_key(0x3920);
  }
};

TEST_F(Clock, InputArrivingDuringThePacingWaitEndsIt) {
  EarlyWaker window;
  host::install(&window);
  pc::pace_generation(1);
  EXPECT_EQ(window.now, 3000u);
  EXPECT_EQ(pc::bios::queued_keys(), 1);
}

TEST_F(Clock, AScheduleFarBehindStartsAgain) {
  pc::pace_generation(10);
  EXPECT_EQ(queue.now, 100000u);
  queue.now += 5000000;  // the program was elsewhere for five seconds
  pc::pace_generation(10);
  // One full interval of 100,000 us counted from 5,100,000: the generations missed in those five
  // seconds are not run off without waiting.
  EXPECT_EQ(queue.now, 5200000u);
}

}  // namespace
