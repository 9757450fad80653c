// SPDX-License-Identifier: MIT
// The cost of moving the corner of a marked rectangle by one cell, against
// drawing its mark whole, for squares of growing side. One iteration of a
// step moves the corner out by one cell and back (two calls); one iteration
// of a whole redraw takes the mark off and puts it back.
//
// outline    the universe outline (side 10, 100 or 190 cells)
// highlight  the magnifier highlight in the zoomed magnifier (side 10 or 40)
#include <benchmark/benchmark.h>

#include <string>

#include "life/life.h"
#include "select/region.h"
#include "views/magnifier.h"

namespace brindlex {
namespace {

void outline_step(benchmark::State& state, int side) {
  lrgn_on(0, 0);
  lrgn(side - 1, side - 1);
  for (auto _ : state) {
    lrgn(side, side);
    lrgn(side - 1, side - 1);
    benchmark::ClobberMemory();
  }
  lrgn_off();
}

void outline_whole(benchmark::State& state, int side) {
  lrgn_on(0, 0);
  lrgn(side - 1, side - 1);
  for (auto _ : state) {
    lr_inv_vis();
    lr_inv_vis();
    benchmark::ClobberMemory();
  }
  lrgn_off();
}

void zoomed_window() {
  zoom_on = 1;
  magtop = 3, magleft = 0, magcols = 80, magrows = 44;
  lifetop = 0, lifeleft = 0;
}

void highlight_step(benchmark::State& state, int side) {
  zoomed_window();
  mrgn_on(0, 0);
  mrgn(side - 1, side - 1);
  for (auto _ : state) {
    mrgn(side, side);
    mrgn(side - 1, side - 1);
    benchmark::ClobberMemory();
  }
  mrgn_off();
}

void highlight_whole(benchmark::State& state, int side) {
  zoomed_window();
  mrgn_on(0, 0);
  mrgn(side - 1, side - 1);
  for (auto _ : state) {
    mr_inv_vis();
    mr_inv_vis();
    benchmark::ClobberMemory();
  }
  mrgn_off();
}

const bool registered = [] {
  struct Bench {
    const char* name;
    void (*run)(benchmark::State&, int);
    int sides[3];
  };
  static constexpr Bench kBenches[] = {
      {"outline_step", outline_step, {10, 100, 190}},
      {"outline_whole", outline_whole, {10, 100, 190}},
      {"highlight_step", highlight_step, {10, 40, 0}},
      {"highlight_whole", highlight_whole, {10, 40, 0}},
  };
  for (const Bench& b : kBenches)
    for (int side : b.sides) {
      if (side == 0) continue;
      const std::string name = std::string("region/") + b.name + "/" + std::to_string(side);
      benchmark::RegisterBenchmark(name.c_str(), [&b, side](benchmark::State& s) {
        b.run(s, side);
      })->Unit(benchmark::kMicrosecond);
    }
  return true;
}();

}  // namespace
}  // namespace brindlex
