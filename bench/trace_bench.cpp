// SPDX-License-Identifier: MIT
// What recording costs Go: runs of Go (do_go itself, counter and polls
// included) over the same 35 % soup with tracing off, on at interval 1 and on
// at interval 25, and at 25 again with the entries taken as they were taken
// before (bench/baselines/take_before_one_pass.h). One iteration is one run of kRun generations
// from a fresh soup; the soup is put back between runs, untimed. Go runs as
// fast as it goes (--speed 0); a host stops it with a key once the run is
// complete.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "baselines/take_before_one_pass.h"
#include "console/console.h"
#include "console/menu.h"
#include "life/life.h"
#include "pc/bios.h"
#include "pc/clock.h"
#include "pc/virtual_host.h"
#include "shell/go.h"
#include "shell/shell.h"
#include "trace/trace.h"
#include "universes.h"
#include "views/magnifier.h"

namespace brindlex {
namespace {

constexpr int kRun = 100;

// Presses Space once `target` generations have been computed.
class StopAfter : public host::VirtualHost {
 public:
  void poll() override {
    if (generations >= target && pc::bios::queued_keys() == 0) pc::bios::push_key(0x3920);
  }
  uint64_t target = 0;
};

void go_runs(benchmark::State& state, uint16_t interval, EntryTaker take) {
  bench::start_up();
  StopAfter h;
  host::install(&h);
  pc::set_go_speed(0);
  curs_row = curs_col = 100;
  m_init();
  mch();
  main_putmenu();
  mag();
  mcs();
  bench::soup35();
  std::vector<uint8_t> image(lifeseg, lifeseg + 16384), shadow(result, result + 16384);
  t_on = interval ? 1 : 0;
  t_time = interval ? interval : 25;
  t_cnt = static_cast<int16_t>(t_time);
  t_take = take;
  for (auto _ : state) {
    state.PauseTiming();
    std::memcpy(lifeseg, image.data(), image.size());
    std::memcpy(result, shadow.data(), shadow.size());
    h.target = generations + kRun;
    while (kb_scan_rdy()) kb_rd_scan();
    state.ResumeTiming();
    do_go();
  }
  state.counters["generations"] = static_cast<double>(kRun);
  while (t_free() == 0) {
  }
  t_take = t_save_rgn;
  host::install(nullptr);
}

const bool registered = [] {
  struct Case {
    const char* name;
    uint16_t interval;
    EntryTaker take;
  };
  for (Case c :
       {Case{"trace/soup35/off", 0, t_save_rgn}, Case{"trace/soup35/every1", 1, t_save_rgn},
        Case{"trace/soup35/every25", 25, t_save_rgn},
        Case{"trace/soup35/every25before", 25, bench::take_before}}) {
    benchmark::RegisterBenchmark(c.name, [c](benchmark::State& s) {
      go_runs(s, c.interval, c.take);
    })->Unit(benchmark::kMicrosecond);
  }
  return true;
}();

}  // namespace
}  // namespace brindlex
