// SPDX-License-Identifier: MIT
// Generation speed of the word-parallel engine and of the per-cell reference
// on five kinds of universe in both geometries, each beside the engine as it
// was before it remembered generations (before, before64:
// bench/baselines/engine_before_memory.cpp) and before the one-pass version
// (old, old64: bench/baselines/engine_before_one_pass.cpp). dolife takes the
// path start-up chooses (512-bit registers where the processor has them,
// with VBMI2 and GFNI where it has those too), dolife512f the plain
// AVX-512F/BW/VL one, dolife256 the 256-bit one, dolife64 and the 64 kinds
// the 64-bit one. One iteration is one generation of the whole universe,
// copy-back included.
//
// soup35  35 % random cells from a fixed seed. The soup is put back every 64
//         generations (untimed), so every timed generation is one of the first
//         64 of a fresh soup: nearly every row is computed and changes.
// sparse  eight gliders spread over the universe, put back every 64 generations
//         before they reach an edge: a few rows computed, most skipped.
// settled the soup after 100 000 generations: still lifes, blinkers and a few
//         longer oscillators; most rows are computed and repeat every two.
// still   a lattice of blocks that has settled: no row is computed.
// empty   nothing at all: no row is computed.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "life/cells.h"
#include "life/life.h"
#include "universes.h"

namespace brindlex {
namespace baseline {
void dolife_baseline();
}
namespace before_memory {
void dolife_before_memory();
}
namespace {

using bench::kReseedEvery, bench::soup35, bench::sparse;

struct Geometry {
  const char* name;
  uint16_t chrs, cols;
};
constexpr Geometry kGeometries[] = {{"normal", 50, 199}, {"wide", 72, 287}};

void still() {
  for (int r = 1; r + 1 < liferows; r += 6)
    for (int c = 1; c + 1 < lifecols; c += 6) {
      putlife(r, c, 1);
      putlife(r, c + 1, 1);
      putlife(r + 1, c, 1);
      putlife(r + 1, c + 1, 1);
    }
  dolife();  // the blocks' first generation computes their rows; after it nothing does
}

void empty() {}

// The soup after 100 000 generations: blocks, blinkers and the like, and the
// few longer oscillators a soup leaves. Every row near a blinker changes in
// every generation, so the change flags alone skip few rows.
void settled() {
  soup35();
  for (int gen = 0; gen < 100000; ++gen) dolife();
}

struct Case {
  const char* name;
  void (*fill)();
  bool reseed;
};
constexpr Case kCases[] = {{"soup35", soup35, true},
                           {"sparse", sparse, true},
                           {"settled", settled, false},
                           {"still", still, false},
                           {"empty", empty, false}};

// The 64-bit path of an engine, as on processors without 256-bit registers.
template <void (*kEngine)()>
void words64() {
  const bool vectors = dolife_vectors;
  dolife_vectors = false;
  kEngine();
  dolife_vectors = vectors;
}

// The 256-bit path of an engine, where start-up would choose 512 bits.
template <void (*kEngine)()>
void words256() {
  const bool wide = dolife_512;
  dolife_512 = false;
  kEngine();
  dolife_512 = wide;
}

// The 512-bit path without VBMI2 and GFNI, where start-up would take them.
template <void (*kEngine)()>
void words512f() {
  const bool bits = dolife_512_bits;
  dolife_512_bits = false;
  kEngine();
  dolife_512_bits = bits;
}

using EngineFn = void (*)();
constexpr std::pair<const char*, EngineFn> kEngines[] = {
    {"dolife", dolife},
    {"dolife512f", words512f<dolife>},
    {"dolife256", words256<dolife>},
    {"reference", dolife_reference},
    {"before", before_memory::dolife_before_memory},
    {"old", baseline::dolife_baseline},
    {"dolife64", words64<dolife>},
    {"before64", words64<before_memory::dolife_before_memory>},
    {"old64", words64<baseline::dolife_baseline>}};

void run(benchmark::State& state, const Case& c, const Geometry& g, void (*engine)()) {
  lifechrs = g.chrs;
  lifecols = g.cols;
  set_lifeseg(lifeimage);
  clrlife();
  c.fill();
  std::vector<uint8_t> image(lifeseg, lifeseg + 16384), shadow(result, result + 16384);
  int since = 0;
  for (auto _ : state) {
    if (c.reseed && since == kReseedEvery) {
      state.PauseTiming();
      std::memcpy(lifeseg, image.data(), image.size());
      std::memcpy(result, shadow.data(), shadow.size());
      since = 0;
      state.ResumeTiming();
    }
    engine();
    ++since;
    benchmark::ClobberMemory();
  }
}

const bool registered = [] {
  for (const Case& c : kCases)
    for (const Geometry& g : kGeometries)
      for (auto [kind, engine] : kEngines) {
        const std::string name = std::string(kind) + "/" + c.name + "/" + g.name;
        benchmark::RegisterBenchmark(name.c_str(), [&c, &g, engine = engine](benchmark::State& s) {
          run(s, c, g, engine);
        })->Unit(benchmark::kMicrosecond);
      }
  return true;
}();

}  // namespace
}  // namespace brindlex

BENCHMARK_MAIN();
