// SPDX-License-Identifier: MIT
// The universes the benchmarks run on, filled into the current geometry with
// putlife, how often a run puts its start back, and the program state a run
// starts from.
//
// soup35  35 % random cells from a fixed seed: nearly every row is computed
//         and changes during the first 64 generations of a fresh soup.
// sparse  eight gliders spread over the universe, put back before they reach
//         an edge: a few rows computed, most skipped.
#pragma once
#include <random>

#include "console/console.h"
#include "life/cells.h"
#include "life/life.h"
#include "pc/cga.h"
#include "shell/shell.h"
#include "views/magnifier.h"

namespace brindlex::bench {

constexpr int kReseedEvery = 64;

inline void soup35() {
  std::mt19937 rng(35);
  std::uniform_int_distribution<int> pct(0, 99);
  for (int r = 0; r < liferows; ++r)
    for (int c = 0; c < lifecols; ++c)
      if (pct(rng) < 35) putlife(r, c, 1);
}

inline void sparse() {
  // A glider heading down and right, its top-left at (r, c).
  const int cells[5][2] = {{0, 1}, {1, 2}, {2, 0}, {2, 1}, {2, 2}};
  for (int i = 0; i < 8; ++i) {
    const int r = 20 + (i % 4) * 40, c = 20 + (i / 4) * (lifecols / 2 - 10);
    for (auto& cell : cells) putlife(r + cell[0], c + cell[1], 1);
  }
}

// The program as start-up leaves it, whatever a benchmark before left behind:
// the normal view, the universe on the screen and empty, the magnifier laid out.
inline void start_up() {
  program_reset();
  vid_set_mode(6);
  initlife();
  initmag();
}

// Start-up's state with the command level drawn: the pointer's driver reset,
// the command menu and the magnifier on the screen.
inline void command_level() {
  program_reset();
  take_screen();
  draw_command_level();
  mcs();
}

}  // namespace brindlex::bench
