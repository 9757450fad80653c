// SPDX-License-Identifier: MIT
// The blink: the cursor and the window's corners flash in the universe picture
// for exactly one presented frame and the picture comes back byte for byte.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "console/console.h"
#include "life/life.h"
#include "pc/cga.h"
#include "pc/clock.h"
#include "pc/mouse.h"
#include "pc/virtual_host.h"
#include "views/magnifier.h"
#include "views_support.h"

using namespace brindlex;
using namespace views_test;

namespace {

using Picture = std::vector<uint8_t>;

Picture screen() { return {pc::vram(), pc::vram() + pc::kVramSize}; }

// Keeps every frame the front end is asked to show.
struct RecordingHost : host::VirtualHost {
  std::vector<Picture> shown;
  void present() override { shown.push_back(screen()); }
};

void flip(Picture& p, int row, int col) {
  p[pc::row_offset(row + 1) + col / 4] ^= uint8_t(0x40 >> (2 * (col % 4)));
}

enum class Mouse { none, near, far };

class Blink : public ::testing::Test {
 protected:
  void SetUp() override {
    power_on();
    host::install(&host_);
    pc::service();  // the clock starts following this host
  }
  void TearDown() override { host::install(nullptr); }

  void mouse(Mouse m) {
    if (m == Mouse::none) {
      m_off = 1;
      return;
    }
    pc::mouse::install(true);
    m_init();
    if (m == Mouse::near)
      pc::mouse::host_move(200, 100);  // over the window at (85, 85)
    else
      pc::mouse::host_move(630, 5);
  }

  // Noise in every byte of the universe picture, cell and gap pixels alike.
  Picture noisy_universe() {
    std::mt19937 rng(11);
    for (int y = 0; y < 200; ++y)
      for (int b = 0; b < lifechrs; ++b) pc::vram()[pc::row_offset(y) + b] = uint8_t(rng());
    return screen();
  }

  RecordingHost host_;
};

}  // namespace

TEST_F(Blink, FlashesCursorAndCornersForOneFrame) {
  struct Case {
    const char* name;
    void (*geometry)();
    int row, col;  // the cursor
    Mouse m;
  };
  const Case cases[] = {
      {"normal, no mouse", use_normal, 100, 100, Mouse::none},
      {"normal, pointer near", use_normal, 100, 100, Mouse::near},
      {"normal, pointer far", use_normal, 100, 100, Mouse::far},
      {"cursor on the top-left corner", use_normal, 85, 85, Mouse::none},
      {"cursor on the bottom-right corner", use_normal, 113, 114, Mouse::near},
      {"wide view, zoom-sized window", use_wide, 100, 100, Mouse::none},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    SetUp();
    k.geometry();
    mouse(k.m);
    lifetop = 85, lifeleft = 85;
    curs_row = int16_t(k.row), curs_col = int16_t(k.col);
    const Picture before = noisy_universe();
    Picture flash = before;
    const int bottom = lifetop + magrows - 1, right = lifeleft + magcols - 1;
    flip(flash, lifetop, lifeleft);
    flip(flash, lifetop, right);
    flip(flash, bottom, lifeleft);
    flip(flash, bottom, right);
    bool on_corner = (k.row == lifetop || k.row == bottom) && (k.col == lifeleft || k.col == right);
    if (!on_corner) flip(flash, k.row, k.col);  // a corner under the cursor flashes once
    const int level = pc::mouse::level();
    uint64_t frames = pc::frames();
    host_.shown.clear();

    blink_mag();

    // The first boundary still shows the picture, the second the flash, and
    // the flash is gone before anything else runs.
    ASSERT_EQ(host_.shown.size(), 2u);
    EXPECT_EQ(pc::frames(), frames + 2);
    EXPECT_TRUE(host_.shown[0] == before);
    EXPECT_TRUE(host_.shown[1] == flash);
    EXPECT_TRUE(screen() == before);
    EXPECT_EQ(pc::mouse::level(), level);
  }
}

// The cursor beside the top-left corner lies in the same byte: the restore
// still brings back that byte exactly.
TEST_F(Blink, MarksSharingAByteAreRestoredExactly) {
  for (int col : {86, 87}) {
    SCOPED_TRACE(col);
    SetUp();
    lifetop = 85, lifeleft = 84;
    curs_row = 85, curs_col = int16_t(col);
    const Picture before = noisy_universe();
    host_.shown.clear();
    blink_mag();
    ASSERT_EQ(host_.shown.size(), 2u);
    EXPECT_TRUE(host_.shown[1] != before);
    EXPECT_TRUE(screen() == before);
  }
}

TEST_F(Blink, NeverWhileZoomed) {
  use_zoomed();
  lifetop = 77, lifeleft = 60;
  const Picture before = noisy_universe();
  uint64_t frames = pc::frames();
  blink_mag();
  EXPECT_EQ(pc::frames(), frames);
  EXPECT_TRUE(host_.shown.empty());
  EXPECT_TRUE(screen() == before);
}

namespace {
// An idle wait that lasts step_us, as a window's does.
struct SteppingHost : RecordingHost {
  uint64_t step_us = 1000, within_us = 0;
  void idle(uint64_t within) override {
    within_us = within;
    now += step_us;
  }
};
}  // namespace

// The command loop's blink comes every 250 passes of a millisecond's wait,
// and keeps that pace in time when each wait lasts longer or shorter: the
// passes are counted by the time waited, with the rest carried on; each wait
// is told to end by the next blink.
TEST_F(Blink, KeepsItsPaceWhateverTheIdleWaitLasts) {
  SteppingHost stepping;
  for (uint64_t step : {1000, 5000, 16000, 400, 3700}) {
    SCOPED_TRACE(step);
    SetUp();
    host::install(&stepping);
    pc::service();
    use_normal();
    m_off = 1;
    lifetop = 85, lifeleft = 85;
    curs_row = 100, curs_col = 100;
    stepping.step_us = step;
    stepping.shown.clear();
    reset_blink();
    uint64_t waited = 0;
    int passes = 0;
    for (; waited < 10000000; waited += step, ++passes) {
      do_common();
      if (step == 1000 && passes == 0) {
        EXPECT_EQ(stepping.within_us, 249000u);  // 249 passes to the blink
      }
      if (step == 1000 && passes == 248) {
        EXPECT_TRUE(stepping.shown.empty());
      }
      if (step == 1000 && passes == 249) {
        EXPECT_EQ(stepping.shown.size(), 2u);
      }
    }
    const int blinks = int(stepping.shown.size() / 2);  // each blink presents twice
    EXPECT_NEAR(blinks, int(waited / 250000), 1);
  }
  host::install(nullptr);
}
