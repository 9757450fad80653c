// SPDX-License-Identifier: MIT
// Save from the Vary menu: the trial's starting position as a whole-universe
// pattern file in every view, the run going on or the next trial starting,
// the cancels and the overwrite question, and the failures that leave no file
// and say so until the next choice.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "console/console.h"
#include "files/files_support.h"
#include "life/cells.h"
#include "life/heap.h"
#include "life/life.h"
#include "pc/cga.h"
#include "pc/keys.h"
#include "pc/mouse.h"
#include "shell/shell.h"
#include "vary/vary.h"
#include "vary_support.h"
#include "views/magnifier.h"
#include "views/zoom.h"

namespace vary_test {
namespace {

using namespace brindlex;
using files_test::entries, files_test::slurp, files_test::spit;

constexpr uint16_t kEnter = pc::key::Enter, kEsc = pc::key::Esc;

const Cells kPentomino = {{100, 101}, {100, 102}, {101, 100}, {101, 101}, {102, 101}};
const Cells kRest = {{30, 30}, {30, 31}, {30, 32}, {150, 150}, {150, 151}, {151, 150}, {151, 151}};

enum class View { normal, zoomed, wide };

void enter(View v) {
  if (v == View::zoomed) zoom(1);
  if (v == View::wide) wide(1);
  main_putmenu();
}

std::string message() { return VaryTest::message_line(); }

class VarySave : public VaryTest {
 protected:
  // The pattern tried over two columns; the first trial runs three
  // generations and is stopped with a key, so the Vary menu waits.
  void stop_first_trial() {
    put(with_moved(kRest, kPentomino, 0, 0));
    start(100, 100, 102, 102, 40, 40, 40, 41);
    h.key(kEnter);
    h.gens(3);
    h.key('x');
    h.check([this] {
      stopped = live_cells();
      stopped_gen = gen;
    });
    h.pause(5);
  }
  // Next until Vary is over.
  void finish() {
    h.gens(1);
    h.key('n');
  }
  // The first trial running on from where it stood, then Next to the end.
  void run_on_and_finish() {
    h.gens(2);
    h.check([this] { EXPECT_GT(gen, stopped_gen + 1); });
    h.key('n');
    finish();
  }

  files_test::Scratch scratch;
  Cells stopped;
  int stopped_gen = -1;
};

struct SaveCase {
  const char* name;
  View view;
  uint16_t key;  // s: the run goes on; S: the next trial starts
};

void PrintTo(const SaveCase& c, std::ostream* os) { *os << c.name; }

class VarySaves : public VarySave, public ::testing::WithParamInterface<SaveCase> {};

// The file holds the position the trial started from, not the one it has
// reached; the universe the run shows is left as it stood, in the zoomed view
// too, and the run goes on from there (or, after S, the next trial starts).
TEST_P(VarySaves, TheFileHoldsTheTrialsStartAndTheRunGoesOn) {
  const SaveCase& c = GetParam();
  enter(c.view);
  const bool on_screen = lifeseg_is_screen();
  stop_first_trial();
  h.key(c.key);
  h.type("trial.txt");
  auto after = std::make_shared<Cells>();
  auto after_gen = std::make_shared<int>(-1);
  auto second = std::make_shared<Cells>();
  if (c.key == 's') {
    h.check([after, after_gen] {
      *after = live_cells();
      *after_gen = gen;
    });
    h.gens(2);
    h.key('n');
  }
  h.when([] { return gen == 0; }, [second] { *second = live_cells(); });
  finish();
  main_scan('x');
  EXPECT_EQ(h.pending(), 0u);

  const PatternFile f = read_pattern("trial.kv");
  EXPECT_EQ(f.header, c.view == View::wide ? "! 0, 0 - 197, 286" : "@ 0, 0 - 197, 198");
  EXPECT_EQ(f.rows, 198);
  EXPECT_EQ(f.cells, with_moved(kRest, kPentomino, 0, 0));
  EXPECT_EQ(entries(), std::vector<std::string>{"trial.kv"});
  if (c.key == 's') {
    EXPECT_EQ(*after, stopped);
    EXPECT_EQ(*after_gen, stopped_gen);
  }
  EXPECT_EQ(*second, with_moved(kRest, kPentomino, 0, 1));
  EXPECT_EQ(lifeseg_is_screen(), on_screen);
  EXPECT_EQ(live_cells(), kRest);
  EXPECT_EQ(pc::mouse::level(), 0);
}

INSTANTIATE_TEST_SUITE_P(Views, VarySaves,
                         ::testing::Values(SaveCase{"normal_s", View::normal, 's'},
                                           SaveCase{"normal_S", View::normal, 'S'},
                                           SaveCase{"zoomed_s", View::zoomed, 's'},
                                           SaveCase{"zoomed_S", View::zoomed, 'S'},
                                           SaveCase{"wide_s", View::wide, 's'},
                                           SaveCase{"wide_S", View::wide, 'S'}),
                         [](const auto& info) { return std::string(info.param.name); });

// An empty name, Esc, a name DOS could not have and a declined overwrite
// cancel the Save with two beeps and leave an old file as it was; the run goes
// on (with S too). Enter at the overwrite question takes its default, yes.
TEST_F(VarySave, ACancelledSaveTouchesNoFileAndTheRunGoesOn) {
  struct Case {
    const char* name;
    std::vector<uint16_t> answer;  // after S
    bool old_file;
    bool written;
  };
  const Case cases[] = {
      {"empty", {kEnter}, false, false},
      {"Esc", {kEsc}, true, false},
      {"forbidden", {'a', '*', 'b', kEnter}, false, false},
      {"declined", {'t', 'r', 'i', 'a', 'l', kEnter, 'n', kEnter}, true, false},
      {"declined with Esc", {'t', 'r', 'i', 'a', 'l', kEnter, kEsc}, true, false},
      {"overwritten", {'t', 'r', 'i', 'a', 'l', kEnter, kEnter}, true, true},
  };
  const std::string old_text = "@ 0, 0 - 0, 0\r\n*\r\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& e : entries()) std::remove(e.c_str());
    if (c.old_file) spit("trial.kv", old_text);
    mch();
    clrlife();
    mcs();
    stop_first_trial();
    h.key('S');
    for (uint16_t k : c.answer) h.key(k);
    auto beeps = std::make_shared<uint64_t>(0);
    const uint64_t beeps_before = h.beeps;
    auto after_gen = std::make_shared<int>(-1);
    h.check([this, beeps, beeps_before, after_gen] {
      *beeps = h.beeps - beeps_before;
      *after_gen = gen;
    });
    if (c.written)
      finish();
    else
      run_on_and_finish();
    main_scan('x');
    EXPECT_EQ(h.pending(), 0u);
    if (c.written) {
      EXPECT_EQ(read_pattern("trial.kv").cells, with_moved(kRest, kPentomino, 0, 0));
      EXPECT_EQ(*after_gen, 0);  // S went on to the next trial
    } else {
      EXPECT_EQ(slurp("trial.kv"), c.old_file ? old_text : "<none>");
      EXPECT_EQ(*after_gen, stopped_gen);
      // "Vary Save - \aCancel\a", after the overwrite question's own bell.
      EXPECT_EQ(*beeps, c.old_file && c.answer.size() > 2 ? 3u : 2u);
    }
    EXPECT_EQ(entries().size(), c.old_file || c.written ? 1u : 0u);
    EXPECT_EQ(live_cells(), kRest);
    EXPECT_EQ(pc::mouse::level(), 0);
  }
}

// A Save that fails writes nothing and destroys nothing: without memory to
// keep the zoomed universe no file is opened at all, and past a file-size
// limit the old file stays as it was and no temporary file is left. The
// message stays on the line while the Vary menu waits, even after S, and the
// run goes on only when the user chooses.
TEST_F(VarySave, AFailedSaveSaysSoAndLeavesNoFile) {
  struct Case {
    const char* name;
    View view;
    bool no_memory;
    const char* message;
  };
  const Case cases[] = {
      {"zoomed, no memory", View::zoomed, true, "Vary Save FAILED - out of me"},
      {"normal, file too large", View::normal, false, "Vary Save FAILED            "},
      {"zoomed, file too large", View::zoomed, false, "Vary Save FAILED            "},
  };
  const std::string old_text = "@ 0, 0 - 0, 0\r\n*\r\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& e : entries()) std::remove(e.c_str());
    spit("trial.kv", old_text);
    if (c.view == View::zoomed) zoom(1);
    mch();
    clrlife();
    // Enough cells that the file cannot be written within the limit.
    for (int r = 0; r < 198; r += 2) putlife(r, 190, 1);
    mcs();
    Cells rest = live_cells();
    for (auto cell : kRest) rest.push_back(cell);
    std::sort(rest.begin(), rest.end());
    stop_first_trial();
    std::unique_ptr<files_test::FileSizeLimit> limit;
    h.check([&] {
      if (c.no_memory)
        set_heap_budget(heap_used());
      else
        limit = std::make_unique<files_test::FileSizeLimit>(600);
    });
    h.key('S');
    h.type("trial");
    if (!c.no_memory) h.key(kEnter);  // yes, overwrite
    auto shown = std::make_shared<std::string>();
    auto waiting_gen = std::make_shared<int>(-1);
    auto waiting = std::make_shared<Cells>();
    h.pause(5);
    h.check([&, shown, waiting_gen, waiting] {
      *shown = message();
      *waiting_gen = gen;
      *waiting = live_cells();
      set_heap_budget(kDefaultHeapBudget);
      limit.reset();
    });
    h.key('c');
    run_on_and_finish();
    main_scan('x');
    EXPECT_EQ(h.pending(), 0u);
    EXPECT_EQ(*shown, c.message);
    EXPECT_EQ(*waiting_gen, stopped_gen);
    EXPECT_EQ(*waiting, stopped);
    EXPECT_EQ(slurp("trial.kv"), old_text);
    EXPECT_EQ(entries(), std::vector<std::string>{"trial.kv"});
    EXPECT_EQ(live_cells(), with_moved(rest, {}, 0, 0));
    EXPECT_EQ(pc::mouse::level(), 0);
    if (c.view == View::zoomed) zoom(0);
  }
}

}  // namespace
}  // namespace vary_test
