// SPDX-License-Identifier: MIT
// The snapshot routines alone over a 35 % soup: a whole universe taken and
// released, beside it as it was taken before (bench/baselines/take_before_one_pass.h), on the
// 256-bit and the 64-bit paths; every row packed by getrow (64-bit and, where
// there are any, 256-bit registers), and the whole universe put back over
// itself.
#include <benchmark/benchmark.h>

#include <stdexcept>

#include "baselines/take_before_one_pass.h"
#include "life/cells.h"
#include "life/life.h"
#include "life/snapshot.h"
#include "universes.h"

namespace brindlex {
namespace {

void take_whole(benchmark::State& state, EntryTaker take, bool with_vectors) {
  bench::start_up();
  bench::soup35();
  const bool vectors = dolife_vectors;
  dolife_vectors = with_vectors && dolife_vectors_available();
  for (auto _ : state) {
    rgn_row* snap = take(0, 0, liferows - 1, lifecols - 1);
    if (snap == nullptr) throw std::runtime_error("out of memory");
    free_rgn(snap);
  }
  dolife_vectors = vectors;
}

void getrow_whole(benchmark::State& state, bool with_vectors) {
  bench::start_up();
  bench::soup35();
  uint8_t buf[40];
  const bool vectors = dolife_vectors;
  dolife_vectors = with_vectors && dolife_vectors_available();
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

const bool registered = [] {
  struct Take {
    const char* name;
    EntryTaker take;
    bool vectors;
  };
  for (Take t : {Take{"snapshot/soup35/take", t_save_rgn, true},
                 Take{"snapshot/soup35/take_before", bench::take_before, true},
                 Take{"snapshot/soup35/take64", t_save_rgn, false},
                 Take{"snapshot/soup35/take64_before", bench::take_before, false}})
    benchmark::RegisterBenchmark(t.name, take_whole, t.take, t.vectors)
        ->Unit(benchmark::kMicrosecond);
  for (bool vectors : {false, true})
    benchmark::RegisterBenchmark(vectors ? "snapshot/soup35/getrow256" : "snapshot/soup35/getrow64",
                                 [vectors](benchmark::State& s) { getrow_whole(s, vectors); })
        ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("snapshot/soup35/rest", rest_whole)->Unit(benchmark::kMicrosecond);
  return true;
}();

}  // namespace
}  // namespace brindlex
