// SPDX-License-Identifier: MIT
// The snapshot routines alone over a 35 % soup: a whole universe taken and
// released, every row packed by getrow (64-bit and, where there are any,
// 256-bit registers), and the whole universe put back over itself.
#include <benchmark/benchmark.h>

#include <stdexcept>

#include "life/cells.h"
#include "life/life.h"
#include "life/snapshot.h"
#include "universes.h"

namespace brindlex {
namespace {

void take_whole(benchmark::State& state) {
  bench::start_up();
  bench::soup35();
  for (auto _ : state) {
    rgn_row* snap = t_save_rgn(0, 0, liferows - 1, lifecols - 1);
    if (snap == nullptr) throw std::runtime_error("out of memory");
    free_rgn(snap);
  }
}

void getrow_whole(benchmark::State& state) {
  bench::start_up();
  bench::soup35();
  uint8_t buf[40];
  const bool vectors = dolife_vectors;
  dolife_vectors = state.range(0) != 0 && dolife_vectors_available();
  for (auto _ : state) {
    int n = 0;
    for (int r = 0; r < liferows; ++r) {
      int first = 0;
      n += getrow(r, 0, lifecols, buf, &first);
    }
    benchmark::DoNotOptimize(n);
  }
  dolife_vectors = vectors;
}

void rest_whole(benchmark::State& state) {
  bench::start_up();
  bench::soup35();
  rgn_row* snap = t_save_rgn(0, 0, liferows - 1, lifecols - 1);
  for (auto _ : state) rest_rgn(snap, 0, 0);
  free_rgn(snap);
}

BENCHMARK(take_whole)->Name("snapshot/soup35/take")->Unit(benchmark::kMicrosecond);
BENCHMARK(getrow_whole)
    ->Arg(0)
    ->Arg(1)
    ->Name("snapshot/soup35/getrow")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(rest_whole)->Name("snapshot/soup35/rest")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace brindlex
