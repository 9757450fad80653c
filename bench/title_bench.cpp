// SPDX-License-Identifier: MIT
// One update of the window's title while Go runs: the population counted
// from the image and the title composed, over the soup of universes.h in the
// normal and wide views, so that scripts/bench can set it beside one
// generation of Go (go_bench.cpp) in the same view.
#include <benchmark/benchmark.h>

#include <string>

#include "host/window/title.h"
#include "shell/go.h"
#include "universes.h"
#include "views/zoom.h"

namespace brindlex {
namespace {

void title_update(benchmark::State& state, bool wide_view) {
  bench::start_up();
  if (wide_view) wide(1);
  clrlife();
  bench::soup35();
  go_running = true;
  for (auto _ : state) {
    std::string title = host::window_title(host::title_state(""));
    benchmark::DoNotOptimize(title);
  }
  go_running = false;
}

const bool registered = [] {
  benchmark::RegisterBenchmark("title/soup35/normal", title_update, false)
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("title/soup35/wide", title_update, true)
      ->Unit(benchmark::kMicrosecond);
  return true;
}();

}  // namespace
}  // namespace brindlex
