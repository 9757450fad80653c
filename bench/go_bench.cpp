// SPDX-License-Identifier: MIT
// One generation of Go with its picture work (the generation counter, and in
// the zoomed view the fast redraw of the 44 x 80 magnifier) in the normal,
// wide and zoomed views, beside the engine's own time in the same view, so
// that what the zoomed magnifier costs can be read off.
//
// The universes of universes.h, put back every 64 generations (untimed): with
// soup35 the zoomed magnifier redraws most of its rows after every generation,
// with sparse only those of the one glider inside the zoom window.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "console/console.h"
#include "life/cells.h"
#include "life/life.h"
#include "pc/bios.h"
#include "pc/cga.h"
#include "pc/mouse.h"
#include "shell/go.h"
#include "shell/shell.h"
#include "universes.h"
#include "views/cursor.h"
#include "views/dot_by_dot.h"
#include "views/magnifier.h"
#include "views/zoom.h"

namespace brindlex {
namespace {

using bench::kReseedEvery, bench::soup35, bench::sparse;

struct Case {
  const char* name;
  void (*fill)();
};
constexpr Case kCases[] = {{"soup35", soup35}, {"sparse", sparse}};

struct View {
  const char* name;
  bool zoomed, wide_view;
};
constexpr View kViews[] = {
    {"normal", false, false}, {"wide", false, true}, {"zoomed", true, false}};

// The program as start-up leaves it, switched to the view, with the universe
// filled and the magnifier drawn.
void enter(const View& v, const Case& c) {
  bench::start_up();
  if (v.wide_view) wide(1);
  if (v.zoomed) zoom(1);
  clrlife();
  c.fill();
  mag();
}

// go_generation with the dot-by-dot redraw.
void dot_by_dot_go_generation(int row, int col) {
  dolife();
  // The redraw as it was before it went eight dots at a time: the tests' oracle.
  if (zoom_on)
    views_test::dot_by_dot_mag(lifetop, lifeleft, magtop, magleft, magrows, magcols, true);
  vid_set_pos(row, col);
  ++gen;
  vprintf("%u", static_cast<unsigned>(gen));
}

enum class Work { Engine, Go, DotByDotGo };

void run(benchmark::State& state, const Case& c, const View& v, Work work) {
  enter(v, c);
  int row = 0, col = 0;
  go_counter_place(&row, &col);
  // Screen, off-screen image and shadow buffer, to put the start back.
  std::vector<uint8_t> screen(pc::vram(), pc::vram() + pc::kVramSize);
  std::vector<uint8_t> image(lifeimage, lifeimage + sizeof lifeimage);
  std::vector<uint8_t> shadow(result, result + sizeof result);
  int since = 0;
  for (auto _ : state) {
    if (since == kReseedEvery) {
      state.PauseTiming();
      std::memcpy(pc::vram(), screen.data(), screen.size());
      go_counter_forget();  // the field shows the first generation's number again
      std::memcpy(lifeimage, image.data(), image.size());
      std::memcpy(result, shadow.data(), shadow.size());
      since = 0;
      state.ResumeTiming();
    }
    switch (work) {
      case Work::Engine:
        dolife();
        break;
      case Work::Go:
        go_generation(row, col);
        break;
      case Work::DotByDotGo:
        dot_by_dot_go_generation(row, col);
        break;
    }
    ++since;
    benchmark::ClobberMemory();
  }
}

void add(const char* kind, const Case& c, const View& v, Work work) {
  const std::string name = std::string(kind) + "/" + c.name + "/" + v.name;
  benchmark::RegisterBenchmark(name.c_str(), [&c, &v, work](benchmark::State& s) {
    run(s, c, v, work);
  })->Unit(benchmark::kMicrosecond);
}

const bool registered = [] {
  for (const Case& c : kCases)
    for (const View& v : kViews) {
      add("go", c, v, Work::Go);
      add("engine", c, v, Work::Engine);
      if (v.zoomed) add("go_dot_by_dot", c, v, Work::DotByDotGo);
    }
  return true;
}();

}  // namespace
}  // namespace brindlex
