// SPDX-License-Identifier: MIT
// Vary's trials a second over a 3 x 4 range. One iteration is one whole Vary
// from the Xtra menu, driven by an input script as a person would drive it:
// the Region and the Range marked with the keyboard, one phase, and twelve
// trials of 8 generations each, every one ended with Next. Each trial puts the
// universe without the Region back and the pattern at its place, so the
// universe's size counts: soup35 is a 35 % soup around the pattern, empty has
// nothing but the pattern. Go is not paced (--speed 0).
#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "console/console.h"
#include "host/script/probe.h"
#include "host/script/script.h"
#include "life/cells.h"
#include "life/life.h"
#include "life/snapshot.h"
#include "pc/clock.h"
#include "shell/commands.h"
#include "shell/shell.h"
#include "universes.h"
#include "views/magnifier.h"

namespace brindlex {
namespace {

constexpr int kTrials = 12, kGensPerTrial = 8;

// The Region (100, 100) - (102, 103) from the cursor at (100, 100), then the
// Range (102, 103) - (104, 106): three rows, four columns.
std::string vary_script() {
  std::string s =
      "key v\n"
      "key Ins Right Right Right Down Down Ins\n"
      "key Ins Down Down Right Right Right Ins\n"
      "key Enter\n";
  for (int i = 0; i < kTrials; ++i) s += "gens " + std::to_string(kGensPerTrial) + "\nkey n\n";
  return s;
}

void set_up(bool soup) {
  mch();
  clrlife();
  if (soup) bench::soup35();
  do_clr_rgn(95, 95, 110, 110);  // room for the pattern and its trials
  const int pentomino[5][2] = {{100, 101}, {100, 102}, {101, 100}, {101, 101}, {102, 101}};
  for (auto& c : pentomino) putlife(c[0], c[1], 1);
  curs_row = curs_col = 100;
  lifetop = lifeleft = 85;
  mag();
  mcs();
  free_rgn(old);
  old = nullptr;
  newdata = 1;
}

void run_vary(benchmark::State& state, bool soup) {
  std::vector<host::ScriptLine> lines;
  std::string error;
  if (!host::parse_script(vary_script(), "vary", lines, error)) throw std::runtime_error(error);
  bench::command_level();
  pc::set_go_speed(0);
  host::probe_program();  // the script waits on the generations it counts
  for (auto _ : state) {
    state.PauseTiming();
    set_up(soup);
    host::ScriptHost run(lines, "vary", [](int status) {
      if (status != 0) throw std::runtime_error("the Vary script stalled");
    });
    host::install(&run);
    state.ResumeTiming();
    main_scan('x');
    state.PauseTiming();
    host::install(nullptr);
    if (generations == 0) throw std::runtime_error("no trial ran");
    state.ResumeTiming();
  }
  state.counters["trials"] =
      benchmark::Counter(kTrials, benchmark::Counter::kIsIterationInvariantRate);
}

const bool registered = [] {
  for (bool soup : {true, false})
    benchmark::RegisterBenchmark(soup ? "vary/soup35/normal" : "vary/empty/normal",
                                 [soup](benchmark::State& s) { run_vary(s, soup); })
        ->Unit(benchmark::kMicrosecond);
  return true;
}();

}  // namespace
}  // namespace brindlex
