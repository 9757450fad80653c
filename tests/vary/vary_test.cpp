// SPDX-License-Identifier: MIT
// Vary from the Xtra menu: the order of the trials over a range and a reversed
// range, each trial's start, the phases, the presses and the Vary menu during a
// run, the cancels, and the state left behind on every way out.
#include "vary/vary.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "console/console.h"
#include "console/menu.h"
#include "life/heap.h"
#include "life/life.h"
#include "life/snapshot.h"
#include "pc/cga.h"
#include "pc/keys.h"
#include "pc/mouse.h"
#include "shell/shell.h"
#include "trace/trace.h"
#include "vary_support.h"
#include "views/magnifier.h"
#include "views/zoom.h"

namespace vary_test {
namespace {

using namespace brindlex;
using Shifts = std::vector<std::pair<int, int>>;

constexpr uint16_t kEnter = pc::key::Enter, kEsc = pc::key::Esc, kBs = pc::key::Backspace;
constexpr int kLeft = 0, kRight = 1;

// Pixel of the centre of an entry of a command menu in the normal view:
// entry i of up to four in a column from text row 19, column 51.
int entry_x() { return 51 * 8 + 4; }
int entry_y(int i) { return (19 + i) * 8 + 3; }

// An R-pentomino in the Region (100, 100) - (102, 103), and a universe around it
// that runs on its own: a blinker and a block, far from every trial's place.
const Cells kPentomino = {{100, 101}, {100, 102}, {101, 100}, {101, 101}, {102, 101}};
const Cells kRest = {{50, 50}, {50, 51}, {50, 52}, {150, 150}, {150, 151}, {151, 150}, {151, 151}};

Cells both(const Cells& a, const Cells& b) { return with_moved(a, b, 0, 0); }

struct OrderCase {
  const char* name;
  int top, left, bottom, right;  // the Region
  Cells pattern;
  int rb, cb, re, ce;  // the Range as marked
  Shifts shifts;       // the trials' displacements, in order
};

void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }

class VaryOrder : public VaryTest, public ::testing::WithParamInterface<OrderCase> {};

// Every trial starts from the same universe with the pattern displaced, in
// the order of the range's corners, however long the trial before it ran; the
// last trial leaves the universe without the Region, and only the undo
// snapshot, which brings back the universe as it stood before Vary.
TEST_P(VaryOrder, EveryTrialStartsFromTheSameUniverseWithThePatternDisplaced) {
  const OrderCase& c = GetParam();
  put(both(c.pattern, kRest));
  const Cells before = live_cells();
  const size_t heap_before = heap_used();
  start(c.top, c.left, c.bottom, c.right, c.rb, c.cb, c.re, c.ce);
  h.key(kEnter);  // one phase, the default
  auto starts = std::make_shared<std::vector<Cells>>();
  for (size_t i = 0; i < c.shifts.size(); ++i) {
    h.check([starts] {
      EXPECT_EQ(gen, 0);
      starts->push_back(live_cells());
    });
    h.gens(3 + static_cast<int>(i));
    h.key('n');
  }
  main_scan('x');
  EXPECT_EQ(h.pending(), 0u);
  ASSERT_EQ(starts->size(), c.shifts.size());
  for (size_t i = 0; i < c.shifts.size(); ++i) {
    auto [dy, dx] = c.shifts[i];
    EXPECT_EQ((*starts)[i], with_moved(kRest, c.pattern, dy, dx))
        << "trial " << i << " at (" << dy << ", " << dx << ")";
  }
  EXPECT_EQ(live_cells(), kRest);
  EXPECT_EQ(message_line(), std::string(28, ' '));
  EXPECT_EQ(pc::mouse::level(), 0);
  ASSERT_NE(old, nullptr);
  main_scan('u');
  EXPECT_EQ(live_cells(), before);
  free_rgn(old);
  old = nullptr;
  EXPECT_EQ(heap_used(), heap_before);
}

Shifts grid(int rows, int cols, int sr, int sc) {
  Shifts v;
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < cols; ++j) v.emplace_back(i * sr, j * sc);
  return v;
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, VaryOrder,
    ::testing::Values(
        OrderCase{"forward", 100, 100, 102, 103, kPentomino, 40, 40, 42, 43, grid(3, 4, 1, 1)},
        OrderCase{"reversed", 100, 100, 102, 103, kPentomino, 42, 43, 40, 40, grid(3, 4, -1, -1)},
        // Only the Range's size and the order of its corners count, not where
        // it lies; the Region marked from its lower right corner is the same.
        OrderCase{"anywhere", 102, 103, 100, 100, kPentomino, 170, 10, 168, 13, grid(3, 4, -1, 1)},
        OrderCase{"one cell", 100, 100, 102, 103, kPentomino, 7, 7, 7, 7, grid(1, 1, 1, 1)},
        // Past the top left corner only the part inside the universe is placed.
        OrderCase{"past the edge", 0, 0, 1, 1, Cells{{0, 0}, {0, 1}, {1, 0}, {1, 1}}, 1, 1, 0, 0,
                  grid(2, 2, -1, -1)},
        OrderCase{"past the far edge", 196, 197, 197, 198,
                  Cells{{196, 197}, {196, 198}, {197, 197}, {197, 198}}, 0, 0, 1, 1,
                  grid(2, 2, 1, 1)}),
    [](const auto& info) {
      std::string s = info.param.name;
      for (char& ch : s)
        if (ch == ' ') ch = '_';
      return s;
    });

// With three phases the series runs three times, the pattern advanced by one
// generation for each, computed alone (not with the universe around it) and
// cut to the Region: a blinker in a 1 x 3 Region keeps only its middle cell,
// which then dies. The cell above the Region would have kept two cells alive.
TEST_F(VaryTest, EachPhaseAdvancesThePatternAloneAndCutToTheRegion) {
  const Cells blinker = {{100, 100}, {100, 101}, {100, 102}};
  const Cells rest = {{30, 30}, {99, 101}};
  put(both(blinker, rest));
  start(100, 100, 100, 102, 40, 40, 40, 41);
  h.keys({'3', kEnter});
  auto starts = std::make_shared<std::vector<Cells>>();
  for (int i = 0; i < 6; ++i) {
    h.check([starts] { starts->push_back(live_cells()); });
    h.gens(2);
    h.key('n');
  }
  main_scan('x');
  EXPECT_EQ(h.pending(), 0u);
  const Cells phase[3] = {blinker, {{100, 101}}, {}};
  ASSERT_EQ(starts->size(), 6u);
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ((*starts)[i], with_moved(rest, phase[i / 2], 0, i % 2)) << "trial " << i;
  EXPECT_EQ(live_cells(), rest);
}

TEST(VaryPhases, TheAnswerIsANumberFrom1To32767) {
  const std::map<std::string, int> cases = {
      {"1", 1},         {"3", 3},
      {"0", 1},         {"-4", 1},
      {"x", 1},         {"", 1},
      {" 5", 5},        {"2x", 2},
      {"32767", 32767}, {"32768", 32767},
      {"70000", 32767}, {"-99999", 1},
      {"+7", 7},        {"99999999999999999999", 32767},
  };
  for (const auto& [answer, phases] : cases)
    EXPECT_EQ(vary_phases(answer.c_str()), phases) << answer;
}

// Answers of 0, a negative number and text give one phase: the single series
// runs once and Vary ends after its last trial.
TEST_F(VaryTest, ANonPositiveOrTextAnswerGivesOnePhase) {
  for (const char* answer : {"0", "-4", "x"}) {
    SCOPED_TRACE(answer);
    put(kPentomino);
    start(100, 100, 102, 103, 40, 40, 40, 40);
    h.type(answer);
    auto trials = std::make_shared<int>(0);
    h.check([trials] { ++*trials; });
    h.key('n');
    main_scan('x');
    EXPECT_EQ(*trials, 1);
    EXPECT_EQ(h.pending(), 0u);
    EXPECT_TRUE(live_cells().empty());
    mch();
    clrlife();
    mcs();
  }
}

// What follows the events that stop the first trial's run, and the choice
// made in the Vary menu after it, if any.
enum class Then { next_trial, runs_on, quits };

struct PressCase {
  const char* name;
  std::function<void(PatientHost&)> stop;    // the events that end the first run
  std::function<void(PatientHost&)> choice;  // then, in the Vary menu
  Then then;
  const char* message;  // on the message line after a quit
};

void PrintTo(const PressCase& c, std::ostream* os) { *os << c.name; }

class VaryPresses : public VaryTest, public ::testing::WithParamInterface<PressCase> {};

// Two trials of a blinker (it changes every generation), one phase.
const Cells kBlinker = {{100, 100}, {100, 101}, {100, 102}};
const Cells kFar = {{30, 30}, {30, 31}, {31, 30}, {31, 31}};

TEST_P(VaryPresses, TheRunStopsAndTheMenuDecides) {
  const PressCase& c = GetParam();
  put(both(kBlinker, kFar));
  start(100, 100, 100, 102, 40, 40, 40, 41);
  h.key(kEnter);
  h.gens(3);
  c.stop(h);
  // The state where the run stopped: the trial waits for a choice (or the
  // next trial has begun).
  auto stopped = std::make_shared<Cells>();
  auto stopped_gen = std::make_shared<int>(-1);
  h.check([stopped, stopped_gen] {
    *stopped = live_cells();
    *stopped_gen = gen;
  });
  if (c.choice) {
    h.pause(5);
    c.choice(h);
  }
  auto second = std::make_shared<Cells>();
  switch (c.then) {
    case Then::next_trial:
      h.when([] { return gen == 0; }, [second] { *second = live_cells(); });
      break;
    case Then::runs_on:
      // Running on: the counter goes on from where it stood.
      h.gens(2);
      h.check([stopped_gen] { EXPECT_GT(gen, *stopped_gen + 1); });
      h.key('n');
      h.when([] { return gen == 0; }, [second] { *second = live_cells(); });
      break;
    case Then::quits:
      break;
  }
  if (c.then != Then::quits) {
    h.gens(1);
    h.key('n');
  }
  main_scan('x');
  EXPECT_EQ(h.pending(), 0u);
  if (c.then == Then::quits) {
    // The universe keeps the running trial's present state.
    EXPECT_GE(*stopped_gen, 3);
    EXPECT_EQ(live_cells(), *stopped);
    EXPECT_EQ(gen, *stopped_gen);
    EXPECT_EQ(message_line().substr(0, 6), std::string(c.message));
  } else {
    EXPECT_EQ(*second, with_moved(kFar, kBlinker, 0, 1));
    EXPECT_EQ(live_cells(), kFar);
  }
  if (c.choice) {
    EXPECT_GE(*stopped_gen, 3) << "the stop went on to the next trial";
  }
  EXPECT_EQ(pc::mouse::level(), 0);
  EXPECT_EQ(pc::decode_text(17, 51, 9), "Commands:");
}

auto keys(std::initializer_list<uint16_t> k) {
  std::vector<uint16_t> v(k);
  return [v](PatientHost& h) {
    for (uint16_t code : v) h.key(code);
  };
}
auto click(int button, int x, int y) {
  return [=](PatientHost& h) { h.click(button, x, y); };
}
const std::function<void(PatientHost&)> kNone;

INSTANTIATE_TEST_SUITE_P(
    Presses, VaryPresses,
    ::testing::Values(
        // During the run: n, N, Enter and a right click go to the next trial;
        // a left click and every other key stop it and wait for the menu.
        PressCase{"n_while_running", keys({'n'}), kNone, Then::next_trial, ""},
        PressCase{"N_while_running", keys({'N'}), kNone, Then::next_trial, ""},
        PressCase{"Enter_while_running", keys({kEnter}), kNone, Then::next_trial, ""},
        PressCase{"right_click_while_running", click(kRight, 20, 20), kNone, Then::next_trial, ""},
        PressCase{"left_click_then_c", click(kLeft, 20, 20), keys({'c'}), Then::runs_on, ""},
        PressCase{"other_key_then_c", keys({'x'}), keys({'c'}), Then::runs_on, ""},
        PressCase{"Esc_then_c", keys({kEsc}), keys({'c'}), Then::runs_on, ""},
        // In the Vary menu.
        PressCase{"menu_n", keys({'x'}), keys({'n'}), Then::next_trial, ""},
        PressCase{"menu_Enter", keys({'x'}), keys({kEnter}), Then::next_trial, ""},
        PressCase{"menu_left_click_on_Next", keys({'x'}), click(kLeft, entry_x(), entry_y(0)),
                  Then::next_trial, ""},
        PressCase{"menu_key_not_in_it", keys({'x'}), keys({'z'}), Then::runs_on, ""},
        PressCase{"menu_right_click_on_Continue", keys({'x'}), click(kRight, entry_x(), entry_y(1)),
                  Then::runs_on, ""},
        PressCase{"menu_q", keys({'x'}), keys({'q'}), Then::quits, "      "},
        PressCase{"menu_Q", keys({'x'}), keys({'Q'}), Then::quits, "      "},
        PressCase{"menu_Esc", keys({'x'}), keys({kEsc}), Then::quits, "Cancel"},
        PressCase{"menu_left_click_on_Quit", keys({'x'}), click(kLeft, entry_x(), entry_y(3)),
                  Then::quits, "      "}),
    [](const auto& info) { return std::string(info.param.name); });

// Cancelling the Region, the Range or the Phases question leaves the universe
// as it stood, holds nothing but the undo snapshot and says "Cancel".
TEST_F(VaryTest, ACancelledQuestionLeavesTheUniverseAsItStood) {
  struct Case {
    const char* name;
    std::function<void(VaryTest&)> steps;
  };
  const Case cases[] = {
      {"region",
       [](VaryTest& t) {
         t.h.keys({'v', kEsc});
       }},
      {"range",
       [](VaryTest& t) {
         t.h.key('v');
         t.mark(100, 100, 102, 103);
         t.h.key(kEsc);
       }},
      {"phases Esc",
       [](VaryTest& t) {
         t.start(100, 100, 102, 103, 40, 40, 42, 43);
         t.h.key(kEsc);
       }},
      {"phases emptied",
       [](VaryTest& t) {
         t.start(100, 100, 102, 103, 40, 40, 42, 43);
         t.h.keys({kBs, kEnter});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mch();
    clrlife();
    mcs();
    put(both(kPentomino, kRest));
    const Cells before = live_cells();
    c.steps(*this);
    main_scan('x');
    EXPECT_EQ(h.pending(), 0u);
    EXPECT_EQ(live_cells(), before);
    EXPECT_EQ(message_line().substr(0, 6), "Cancel");
    EXPECT_EQ(pc::decode_text(17, 51, 9), "Commands:");
    EXPECT_EQ(pc::mouse::level(), 0);
    free_rgn(old);
    old = nullptr;
    newdata = 1;
    EXPECT_EQ(heap_used(), 0u);
  }
}

// The bytes a snapshot of a rectangle of the present universe takes.
size_t snapshot_bytes(int top, int left, int bottom, int right) {
  const size_t before = heap_used();
  rgn_row* s = t_save_rgn(top, left, bottom, right);
  const size_t bytes = heap_used() - before;
  free_rgn(s);
  return bytes;
}

// Without memory for the Region's pattern, or for the universe without it,
// Vary says so and the universe is as it stood before; without memory for
// the next phase's pattern the universe is the one the trials started from,
// in the zoomed view too, and its change flags are true: a blinker left
// outside the Region turns at the next Step. Nothing stays allocated but the
// undo snapshot.
TEST_F(VaryTest, EveryShortageOfMemoryLeavesTheUniverseWhole) {
  // A blinker across a 3 x 3 Region: the next phase needs three rows of it.
  const Cells blinker = {{101, 100}, {101, 101}, {101, 102}};
  const Cells rest = {{20, 20}, {20, 21}, {20, 22}};
  const Cells rest_turned = {{19, 21}, {20, 21}, {21, 21}};
  enum What { region, universe, next_phase };
  for (int zoomed : {0, 1})
    for (What what : {region, universe, next_phase}) {
      SCOPED_TRACE(::testing::Message() << (zoomed ? "zoomed, " : "normal, ") << what);
      if (zoomed) zoom(1);
      mch();
      clrlife();
      put(rest);
      const size_t u_bytes = snapshot_bytes(0, 0, 197, 198);
      put(blinker);
      const size_t r_bytes = snapshot_bytes(100, 100, 102, 102);
      mcs();
      const Cells before = live_cells();
      newdata = 1;
      chk_new();
      const size_t used = heap_used();
      const size_t room = what == region     ? r_bytes - 1
                          : what == universe ? r_bytes
                                             : r_bytes + u_bytes;
      set_heap_budget(used + room);
      start(100, 100, 102, 102, 40, 40, 40, 40);
      if (what == next_phase) {
        h.keys({'2', kEnter});
        h.key('n');
      }
      main_scan('x');
      set_heap_budget(kDefaultHeapBudget);
      EXPECT_EQ(h.pending(), 0u);
      EXPECT_EQ(message_line(), "Vary FAILED: out of mem     ");
      EXPECT_EQ(live_cells(), what == next_phase ? rest : before);
      EXPECT_EQ(heap_used(), used);
      EXPECT_EQ(pc::mouse::level(), 0);
      if (zoomed)
        EXPECT_EQ(pc::decode_text(0, 1, 4), "CMD:");
      else
        EXPECT_EQ(pc::decode_text(17, 51, 9), "Commands:");
      main_scan('s');
      EXPECT_EQ(live_cells(), what == next_phase
                                  ? rest_turned
                                  : both(rest_turned, Cells{{100, 101}, {101, 101}, {102, 101}}));
      if (zoomed) zoom(0);
    }
}

// The trace ring is the memory reserve of Vary's snapshots as of every other:
// with the heap full of trace entries Vary takes its two snapshots from the
// oldest of them, and a trial run with tracing on records as Go does.
TEST_F(VaryTest, TheTraceGivesWayAndRecordsDuringTheTrials) {
  put(both(kPentomino, kRest));
  chk_new();
  t_on = 1;
  t_time = 1;
  for (int i = 0; i < 6; ++i) {
    t_cnt = 1;
    do_trace();
  }
  ASSERT_EQ(trace_entries(), 6);
  set_heap_budget(heap_used());
  start(100, 100, 102, 103, 40, 40, 40, 41);
  h.key(kEnter);
  auto starts = std::make_shared<std::vector<Cells>>();
  auto recorded = std::make_shared<uint32_t>(0);
  for (int i = 0; i < 2; ++i) {
    h.check([starts] { starts->push_back(live_cells()); });
    h.gens(4);
    h.check([recorded] { *recorded = t_list[(t_head + kTraceSlots - 1) % kTraceSlots].gen; });
    h.key('n');
  }
  main_scan('x');
  EXPECT_EQ(h.pending(), 0u);
  ASSERT_EQ(starts->size(), 2u);
  EXPECT_EQ((*starts)[0], with_moved(kRest, kPentomino, 0, 0));
  EXPECT_EQ((*starts)[1], with_moved(kRest, kPentomino, 0, 1));
  EXPECT_GE(*recorded, 4u);  // the newest entry comes from the second trial's run
  EXPECT_LT(trace_entries(), 6);
  EXPECT_GE(trace_entries(), 1);
  EXPECT_EQ(live_cells(), kRest);
  EXPECT_LE(heap_used(), heap_budget());
}

}  // namespace
}  // namespace vary_test
