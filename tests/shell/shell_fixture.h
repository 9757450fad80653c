// SPDX-License-Identifier: MIT
// A program brought up as start-up leaves it (mode 6, menu, magnifier, an
// empty universe), without the title and its demonstration, for driving the
// command level directly with keys, clicks and queued events.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "console/menu.h"
#include "console/message.h"
#include "life/cells.h"
#include "life/life.h"
#include "life/snapshot.h"
#include "live_cells.h"
#include "pc/bios.h"
#include "pc/cga.h"
#include "pc/mouse.h"
#include "pc/virtual_host.h"
#include "shell/commands.h"
#include "shell/go.h"
#include "shell/shell.h"
#include "views/cursor.h"
#include "views/magnifier.h"

namespace brindlex::testing {

class ShellTest : public ::testing::Test {
 public:
  void SetUp() override {
    program_reset();
    q.reset();
    host::install(&q);
    take_screen();
    draw_command_level();
    mcs();
  }
  void TearDown() override { host::install(nullptr); }

  // The text of screen row `row` from column `col`, `n` characters.
  static std::string screen_text(int row, int col, int n) { return pc::decode_text(row, col, n); }
  static std::string message_line() { return screen_text(kMsgRow, kMsgCol, kMsgWidth); }

  static std::vector<std::pair<int, int>> live_cells() {
    return testing::live_cells(liferows, lifecols);
  }

  // Pixel of the centre of the magnified dot of universe cell (row, col).
  static int dot_x(int col) { return 8 * (magleft + col - lifeleft) + 4; }
  static int dot_y(int row) { return 4 * (magtop + row - lifetop) + 1; }

  host::QueueHost q;
};

}  // namespace brindlex::testing
