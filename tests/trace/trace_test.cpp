// SPDX-License-Identifier: MIT
// The trace: recording every t_time-th generation of Go into the ring of 50
// slots, the interval question, the Trace menu with Back and Forward, and the
// ring as the memory reserve of every other snapshot.
#include "trace/trace.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "life/heap.h"
#include "pc/keys.h"
#include "pc/speaker.h"
#include "shell/shell_fixture.h"

namespace brindlex::testing {
namespace {

using Cells = std::vector<std::pair<int, int>>;

constexpr uint16_t kEnter = pc::key::Enter, kEsc = pc::key::Esc, kBackspace = pc::key::Backspace;

// The message line without its trailing blanks.
std::string shown() {
  std::string line = ShellTest::message_line();
  return line.substr(0, line.find_last_not_of(' ') + 1);
}

// Pixel of a menu entry in the normal view: text row `row`, column `col`.
int entry_y(int row) { return row * 8 + 3; }
int entry_x(int col) { return col * 8 + 4; }

// What a Go run left to be seen after each of its generations (after the
// trace step): the message line and the universe.
struct Seen {
  std::map<int, std::string> message;
  std::map<int, Cells> cells;
};

// A glider and a blinker far apart: the universe differs at every generation.
void draw_pattern() {
  for (auto [r, c] : Cells{{20, 21}, {21, 22}, {22, 20}, {22, 21}, {22, 22}}) putlife(r, c, 1);
  for (int c = 150; c <= 152; ++c) putlife(150, c, 1);
}

// One entry straight through the trace step, with `gen` as its generation.
void record(uint16_t generation) {
  gen = generation;
  t_cnt = 1;
  do_trace();
}

class TraceTest : public ShellTest {
 public:
  // Go, stopped by a key once `n` generations have been computed; returns what
  // each generation left on the message line and in the universe.
  Seen go_for(int n) {
    Seen seen;
    const uint64_t start = generations;
    std::function<void()> watch = [&] {
      const int k = static_cast<int>(generations - start);
      seen.message[k] = message_line();
      seen.cells[k] = live_cells();
      if (k >= n)
        pc::bios::push_key(0x3920);
      else
        q.then(watch);
    };
    q.then(watch);
    main_scan('g');
    EXPECT_EQ(generations - start, static_cast<uint64_t>(n));
    return seen;
  }

  // Tracing on through the Trace menu with `typed` as the interval answer.
  void trace_on(const std::string& typed) {
    q.key('t');
    for (char ch : typed) q.key(static_cast<uint8_t>(ch));
    q.key(kEnter);
    main_scan('t');
  }

  // Runs the Trace menu over `keys`, which must close it.
  void menu(std::initializer_list<uint16_t> keys) {
    for (uint16_t k : keys) q.key(k);
    main_scan('t');
  }
};

TEST_F(TraceTest, TheFirstEntryComesAfterThe25thGenerationOfGoAndTheNextAfter25More) {
  draw_pattern();
  EXPECT_EQ(t_time, 25);
  trace_on("");  // Enter accepts the default, shown as [25]
  EXPECT_EQ(shown(), "Tracing ON (25)");
  EXPECT_EQ(t_on, 1);
  Seen seen = go_for(60);
  EXPECT_EQ(seen.message[24], "Press any key to halt       ");
  EXPECT_EQ(seen.message[25].substr(0, 11), "Trace 0 (1)");
  EXPECT_EQ(seen.message[49].substr(0, 11), "Trace 0 (1)");
  EXPECT_EQ(seen.message[50].substr(0, 11), "Trace 1 (2)");
  EXPECT_EQ(trace_entries(), 2);
  EXPECT_EQ(t_tail, 0);
  EXPECT_EQ(t_head, 2);
  EXPECT_EQ(t_ptr, 2);
  EXPECT_EQ(t_cnt, 15);
  EXPECT_EQ(t_list[0].gen, 25u);
  EXPECT_EQ(t_list[1].gen, 50u);

  // Back shows the newest entry with its generation and its exact universe,
  // then the older one; Forward from the newest wraps to the oldest.
  struct Case {
    uint16_t key;
    int slot, generation;
  };
  for (Case c : {Case{'b', 1, 50}, Case{'b', 0, 25}, Case{'b', 1, 50}, Case{'f', 0, 25},
                 Case{'f', 1, 50}, Case{'f', 0, 25}}) {
    menu({c.key, 'q'});
    EXPECT_EQ(t_ptr, c.slot) << char(c.key);
    EXPECT_EQ(gen, c.generation) << char(c.key);
    EXPECT_EQ(live_cells(), seen.cells[c.generation]) << char(c.key) << c.slot;
    EXPECT_EQ(shown(), "Trace " + std::to_string(c.slot));
  }
}

TEST_F(TraceTest, TheCountdownSurvivesStoppingGoAndStepDoesNotRecord) {
  draw_pattern();
  trace_on("");
  go_for(10);
  go_for(10);
  EXPECT_EQ(t_cnt, 5);
  for (int i = 0; i < 3; ++i) main_scan('s');
  EXPECT_EQ(gen, 23);
  EXPECT_EQ(t_cnt, 5);
  EXPECT_EQ(trace_entries(), 0);
  Seen seen = go_for(5);
  EXPECT_EQ(seen.message[5].substr(0, 11), "Trace 0 (1)");
  EXPECT_EQ(trace_entries(), 1);
  EXPECT_EQ(t_list[0].gen, 28u);
  menu({'b', 'q'});
  EXPECT_EQ(live_cells(), seen.cells[5]);
  EXPECT_EQ(gen, 28);
}

TEST_F(TraceTest, SwitchingOffKeepsTheRingAndOnAgainRestartsTheCountdown) {
  draw_pattern();
  trace_on("3");
  go_for(7);  // entries after 3 and 6, one generation of the countdown gone
  menu({'t'});
  EXPECT_EQ(shown(), "Tracing OFF");
  EXPECT_EQ(t_on, 0);
  go_for(10);
  EXPECT_EQ(trace_entries(), 2);
  menu({'b', 'b', 'q'});  // Back works while tracing is off
  EXPECT_EQ(gen, 3);
  EXPECT_EQ(t_ptr, 0);
  trace_on("");
  EXPECT_EQ(shown(), "Tracing ON (3)");
  EXPECT_EQ(t_cnt, 3);
  // A generation of Go that records nothing still puts Back at the newest.
  go_for(1);
  EXPECT_EQ(trace_entries(), 2);
  EXPECT_EQ(t_ptr, 2);
  menu({'b', 'q'});
  EXPECT_EQ(gen, 6);
}

TEST_F(TraceTest, TheFullRingCountsFiftyAndDropsTheOldest) {
  putlife(5, 5, 1);
  t_on = 1;
  t_time = 1;
  for (int i = 0; i < 49; ++i) record(static_cast<uint16_t>(100 + i));
  EXPECT_EQ(shown(), "Trace 48 (49)");
  EXPECT_EQ(trace_entries(), 49);
  EXPECT_NE(t_list[0].snap, nullptr);

  record(149);
  EXPECT_EQ(shown(), "Trace 49 (50)");
  EXPECT_EQ(t_head, 0);
  EXPECT_EQ(t_tail, 1);
  EXPECT_EQ(t_list[0].snap, nullptr) << "slot 0 is dropped at once";
  EXPECT_EQ(trace_entries(), 49);

  record(150);
  EXPECT_EQ(shown(), "Trace 0 (50)");
  EXPECT_EQ(t_head, 1);
  EXPECT_EQ(t_tail, 2);
  EXPECT_EQ(t_list[0].gen, 150u);
  EXPECT_EQ(t_list[1].snap, nullptr);
  EXPECT_EQ(trace_entries(), 49);
  EXPECT_EQ(t_ptr, t_head);
}

TEST_F(TraceTest, BackAndForwardWrapRoundTheRing) {
  t_on = 1;
  t_time = 1;
  // Entry i holds a single live cell at (i, i) and generation 1000 + i.
  auto fill = [](int n) {
    for (int i = 0; i < n; ++i) {
      clrlife();
      putlife(i % 198, i % 198, 1);
      record(static_cast<uint16_t>(1000 + i));
    }
  };
  struct Case {
    const char* name;
    int entries;
    std::vector<std::pair<uint16_t, int>> steps;  // key, then the entry number it shows
  };
  const Case cases[] = {
      {"three entries",
       3,
       {{'b', 2}, {'b', 1}, {'b', 0}, {'b', 2}, {'f', 0}, {'f', 1}, {'f', 2}, {'f', 0}}},
      {"Forward first shows the oldest", 3, {{'f', 0}, {'f', 1}}},
      // 50 entries: the newest sits in slot 49 with the head back at slot 0,
      // and entry 0 was dropped, so the oldest left is entry 1 in slot 1.
      {"newest in slot 49", 50, {{'b', 49}, {'f', 1}, {'b', 49}, {'b', 48}}},
      // 53 entries: entries 50-52 went into slots 0-2 and the oldest is entry 4.
      {"head past slot 0",
       53,
       {{'b', 52}, {'b', 51}, {'b', 50}, {'b', 49}, {'f', 50}, {'f', 51}, {'f', 52}, {'f', 4}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (t_slot& s : t_list) free_rgn(s.snap), s = t_slot{nullptr, 0};
    t_head = t_tail = t_ptr = 0;
    fill(c.entries);
    clrlife();
    putlife(197, 0, 1);
    for (auto [key, entry] : c.steps) {
      menu({key, 'q'});
      const int slot = entry % 50;
      EXPECT_EQ(t_ptr, slot);
      EXPECT_EQ(gen, 1000 + entry);
      EXPECT_EQ(live_cells(), (Cells{{entry % 198, entry % 198}}));
      EXPECT_EQ(shown(), "Trace " + std::to_string(slot));
    }
  }
}

TEST_F(TraceTest, AShownEntryIsNoEditAndLeavesTheUndoPointAlone) {
  putlife(3, 3, 1);
  t_on = 1;
  record(77);
  clrlife();
  putlife(9, 9, 1);
  main_scan('s');  // the undo point: the single cell at (9, 9)
  rgn_row* undo_point = old;
  ASSERT_NE(undo_point, nullptr);
  EXPECT_EQ(newdata, 0);
  menu({'b', 'q'});
  EXPECT_EQ(live_cells(), (Cells{{3, 3}}));
  EXPECT_EQ(gen, 77);
  EXPECT_EQ(newdata, 0);
  EXPECT_EQ(old, undo_point);
  main_scan('u');
  EXPECT_EQ(live_cells(), (Cells{{9, 9}}));
}

TEST_F(TraceTest, AnEmptyRingShowsNothing) {
  putlife(7, 7, 1);
  gen = 12;
  msg("before");
  menu({'b', 'f', 'q'});
  EXPECT_EQ(shown(), "before");
  EXPECT_EQ(live_cells(), (Cells{{7, 7}}));
  EXPECT_EQ(gen, 12);
  EXPECT_EQ(t_ptr, 0) << "Back moved to slot 49, Forward back to the tail";
}

TEST_F(TraceTest, ASlotEmptiedForMemoryIsPassedThroughSilently) {
  t_on = 1;
  for (int i = 0; i < 3; ++i) {
    clrlife();
    putlife(i, 0, 1);
    record(static_cast<uint16_t>(i));
  }
  menu({'b', 'b', 'b', 'q'});  // on the oldest, slot 0
  ASSERT_EQ(t_ptr, 0);
  ASSERT_EQ(t_free(), 0);  // slot 0 given up for memory while it is shown
  msg("before");
  struct Case {
    uint16_t key;
    int slot;
    const char* message;  // of the step, or the earlier one when nothing is shown
    int row;              // of the universe's one live cell
  };
  for (Case c : {Case{'b', 49, "before", 0}, Case{'f', 0, "before", 0}, Case{'f', 1, "Trace 1", 1},
                 Case{'f', 2, "Trace 2", 2}, Case{'f', 1, "Trace 1", 1}}) {
    menu({c.key, 'q'});
    EXPECT_EQ(t_ptr, c.slot) << char(c.key) << c.slot;
    EXPECT_EQ(shown(), c.message) << char(c.key) << c.slot;
    EXPECT_EQ(live_cells(), (Cells{{c.row, 0}})) << char(c.key) << c.slot;
  }
}

TEST_F(TraceTest, TheIntervalAnswer) {
  struct Case {
    std::vector<uint16_t> keys;  // typed at the question, Enter or Esc included
    int before, after;
    bool on;
    const char* message;
  };
  auto typed = [](const std::string& s, uint16_t last) {
    std::vector<uint16_t> keys(s.begin(), s.end());
    keys.push_back(last);
    return keys;
  };
  const Case cases[] = {
      {typed("", kEnter), 25, 25, true, "Tracing ON (25)"},
      {typed("7", kEnter), 25, 7, true, "Tracing ON (7)"},
      {typed("  +12x", kEnter), 25, 12, true, "Tracing ON (12)"},
      {typed("0", kEnter), 9, 9, true, "Tracing ON (9)"},
      {typed("-5", kEnter), 9, 9, true, "Tracing ON (9)"},
      {typed("abc", kEnter), 9, 9, true, "Tracing ON (9)"},
      {typed("32767", kEnter), 25, 32767, true, "Tracing ON (32767)"},
      {typed("40000", kEnter), 25, 32767, true, "Tracing ON (32767)"},
      {typed("70000", kEnter), 25, 32767, true, "Tracing ON (32767)"},
      {typed("999999999", kEnter), 25, 32767, true, "Tracing ON (32767)"},
      // Read in 16 bits, -40000 would wrap to 25536.
      {typed("-40000", kEnter), 9, 9, true, "Tracing ON (9)"},
      {typed("", kEsc), 25, 25, false, "Cancel"},
      {typed("12", kEsc), 25, 25, false, "Cancel"},
      {{'5', kBackspace, kEnter}, 25, 25, false, "Cancel"},
  };
  for (const Case& c : cases) {
    t_on = 0;
    t_time = static_cast<uint16_t>(c.before);
    t_cnt = 0;
    const uint64_t beeps = pc::beeps();
    q.key('t');
    q.pause(1);  // the poll of the read that takes the 't'
    q.then([c] { EXPECT_EQ(shown(), "Trace: how often? [" + std::to_string(c.before) + "]"); });
    for (uint16_t k : c.keys) q.key(k);
    main_scan('t');
    const std::string what = std::string(c.keys.begin(), c.keys.end());
    EXPECT_EQ(t_time, c.after) << what;
    EXPECT_EQ(t_on, c.on ? 1 : 0) << what;
    EXPECT_EQ(t_cnt, c.on ? c.after : 0) << what;
    EXPECT_EQ(shown(), c.message) << what;
    EXPECT_EQ(pc::beeps() - beeps, c.on ? 0u : 2u) << what;
    EXPECT_EQ(screen_text(17, 51, 9), "Commands:") << what;
  }
}

TEST_F(TraceTest, TheMenuStaysOpenForBackAndForwardAndClosesWithEscQuitAndToggle) {
  struct Case {
    std::vector<uint16_t> keys;
    const char* message;
    uint64_t beeps;
  };
  const Case cases[] = {
      {{kEsc}, "Cancel", 2},
      {{'q'}, "", 0},
      {{'Q'}, "", 0},
      {{'x', '7', kEnter, 'b', 'F', 'q'}, "", 0},  // other keys, Back and Forward: still open
  };
  for (const Case& c : cases) {
    msg("");
    const uint64_t beeps = pc::beeps();
    q.then([] {
      EXPECT_EQ(screen_text(17, 51, 6), "Trace:");
      EXPECT_EQ(screen_text(19, 51, 6), "Toggle");
      EXPECT_EQ(screen_text(20, 51, 4), "Back");
      EXPECT_EQ(screen_text(21, 51, 7), "Forward");
      EXPECT_EQ(screen_text(22, 51, 4), "Quit");
    });
    for (uint16_t k : c.keys) q.key(k);
    main_scan('t');
    EXPECT_EQ(q.pending(), 0u);
    EXPECT_EQ(shown(), c.message);
    EXPECT_EQ(pc::beeps() - beeps, c.beeps);
    EXPECT_EQ(screen_text(17, 51, 9), "Commands:");
    EXPECT_EQ(t_on, 0);
  }
  // "Tracing OFF" is shown by a Toggle while tracing is on; the menu closes.
  t_on = 1;
  menu({'T'});
  EXPECT_EQ(shown(), "Tracing OFF");
  EXPECT_EQ(t_on, 0);
}

TEST_F(TraceTest, ClicksOnTheMenuEntriesChooseThemAndOtherClicksAreIgnored) {
  t_on = 1;
  putlife(4, 4, 1);
  record(40);
  clrlife();
  q.click(0, entry_x(51), entry_y(10));  // not on an entry: ignored
  q.click(0, entry_x(52), entry_y(20));  // Back
  q.then([] { EXPECT_EQ(gen, 40); });
  q.click(1, entry_x(52), entry_y(19));  // Toggle, by either button
  main_scan('t');
  EXPECT_EQ(live_cells(), (Cells{{4, 4}}));
  EXPECT_EQ(t_on, 0);
  EXPECT_EQ(shown(), "Tracing OFF");
  EXPECT_EQ(screen_text(17, 51, 9), "Commands:");
}

TEST_F(TraceTest, UpperCaseTAndARightClickOnTraceToggleWithoutTheMenu) {
  struct Case {
    const char* name;
    std::function<void()> command;
  };
  const Case cases[] = {
      {"T",
       [] {
         shortcut = 1;
         main_scan('T');
       }},
      {"right click",
       [] {
         shortcut = 1;
         main_domenu(1, entry_y(20), entry_x(64));  // "Trace" in row 20, column 64
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    t_on = 0;
    t_time = 25;
    q.then([] {
      EXPECT_EQ(screen_text(17, 51, 9), "Commands:") << "no menu shown";
      EXPECT_EQ(shown(), "Trace: how often? [25]");
    });
    q.key('4');
    q.key(kEnter);
    c.command();
    EXPECT_EQ(t_on, 1);
    EXPECT_EQ(t_time, 4);
    EXPECT_EQ(shown(), "Tracing ON (4)");
    EXPECT_EQ(shortcut, 0);
    c.command();  // off again: no question
    EXPECT_EQ(q.pending(), 0u);
    EXPECT_EQ(t_on, 0);
    EXPECT_EQ(shown(), "Tracing OFF");
    EXPECT_EQ(screen_text(17, 51, 9), "Commands:");
  }
}

// A ring of `n` entries of the same busy universe (rows of blocks, a still
// life), so that each costs the same.
void fill_with_blocks(int n) {
  for (int r = 10; r < 190; r += 6)
    for (int c = 10; c < 190; c += 6)
      for (auto [dr, dc] : Cells{{0, 0}, {0, 1}, {1, 0}, {1, 1}}) putlife(r + dr, c + dc, 1);
  t_on = 1;
  t_time = 1;
  for (int i = 0; i < n; ++i) record(static_cast<uint16_t>(i + 1));
}

TEST_F(TraceTest, TheUndoSnapshotTakesMemoryFromTheOldestEntries) {
  fill_with_blocks(6);
  const Cells blocks = live_cells();
  const size_t entry = heap_used() / 6;
  set_heap_budget(heap_used() + entry / 2);  // room for half an entry besides the ring
  putlife(195, 195, 1);                      // an edit: the next Step takes an undo point
  newdata = 1;
  main_scan('s');
  ASSERT_NE(old, nullptr) << "the ring gave way";
  EXPECT_EQ(trace_entries(), 5);
  EXPECT_EQ(t_tail, 1) << "the oldest went first";
  EXPECT_EQ(t_list[0].snap, nullptr);
  EXPECT_LE(heap_used(), heap_budget());

  // Everything still works: the entries left come back exactly, Undo too,
  // and Go goes on recording in the memory that is left.
  menu({'f', 'q'});
  EXPECT_EQ(t_ptr, 1);
  EXPECT_EQ(gen, 2);
  EXPECT_EQ(live_cells(), blocks);
  main_scan('u');
  Cells with_cell = blocks;
  with_cell.emplace_back(195, 195);
  EXPECT_EQ(live_cells(), with_cell);
  go_for(3);
  EXPECT_EQ(t_on, 1);
  EXPECT_EQ(trace_entries(), 5);
  EXPECT_EQ(t_tail, 4);
  EXPECT_EQ(t_head, 9);
  menu({'b', 'q'});
  EXPECT_EQ(live_cells(), blocks) << "the lone cell died in the first generation";
  EXPECT_EQ(gen, 3);
}

TEST_F(TraceTest, NoMemoryForAnEntrySwitchesTracingOff) {
  struct Case {
    const char* name;
    int entries;  // small entries in the ring before the one that cannot fit
  };
  for (Case c : {Case{"empty ring", 0}, Case{"ring of small entries", 4}}) {
    SCOPED_TRACE(c.name);
    for (t_slot& s : t_list) free_rgn(s.snap), s = t_slot{nullptr, 0};
    t_head = t_tail = t_ptr = 0;
    set_heap_budget(kDefaultHeapBudget);
    clrlife();
    t_on = 1;
    t_time = 1;
    putlife(0, 0, 1);
    for (int i = 0; i < c.entries; ++i) record(static_cast<uint16_t>(i));
    menu({'b', 'q'});
    const int16_t ptr = t_ptr;
    clrlife();
    for (int r = 0; r < 198; r += 2) putlife(r, 100, 1);  // 99 rows: more than all of the ring
    set_heap_budget(heap_used());
    t_cnt = 1;
    do_trace();
    EXPECT_EQ(shown(), "Tracing OFF: out of mem");
    EXPECT_EQ(t_on, 0);
    EXPECT_EQ(trace_entries(), 0);
    EXPECT_EQ(t_tail, t_head);
    EXPECT_EQ(t_ptr, ptr);
    EXPECT_EQ(heap_used(), 0u);
  }
}

TEST_F(TraceTest, GoRunsOnWhenTracingRunsOutOfMemory) {
  draw_pattern();
  trace_on("1");
  set_heap_budget(heap_used());  // no room for the undo point either
  Seen seen = go_for(5);
  EXPECT_EQ(seen.message[1], "Tracing OFF: out of mem     ");
  EXPECT_EQ(t_on, 0);
  EXPECT_EQ(trace_entries(), 0);
  EXPECT_EQ(gen, 5);
}

TEST_F(TraceTest, TFreeDropsTheOldestUntilTheRingIsEmpty) {
  t_on = 1;
  putlife(1, 1, 1);
  for (int i = 0; i < 3; ++i) record(static_cast<uint16_t>(i));
  const size_t full = heap_used();
  for (int expect_tail : {1, 2, 3}) {
    EXPECT_EQ(t_free(), 0);
    EXPECT_EQ(t_tail, expect_tail);
    EXPECT_LT(heap_used(), full);
  }
  EXPECT_EQ(t_free(), -1);
  EXPECT_EQ(t_tail, 3);
  EXPECT_EQ(t_head, 3);
  EXPECT_EQ(heap_used(), 0u);
}

TEST_F(TraceTest, InTheZoomedViewTheEntriesAreTakenAndPutBackInTheImage) {
  draw_pattern();
  main_scan('z');
  ASSERT_EQ(zoom_on, 1);
  ASSERT_FALSE(lifeseg_is_screen());
  trace_on("2");
  EXPECT_EQ(shown(), "Tracing ON (2)");
  Seen seen = go_for(4);
  EXPECT_EQ(trace_entries(), 2);
  menu({'b', 'b', 'q'});
  EXPECT_EQ(gen, 2);
  EXPECT_EQ(live_cells(), seen.cells[2]);
  EXPECT_EQ(shown(), "Trace 0");
  main_scan('z');  // back to the normal view: the restored universe is on the screen
  ASSERT_TRUE(lifeseg_is_screen());
  EXPECT_EQ(live_cells(), seen.cells[2]);
}

TEST_F(TraceTest, AnEntryOfTheWideUniverseComesBackClippedInTheNormalView) {
  q.key('x');
  main_scan('x');  // Xtra, Xpand: the wide view
  ASSERT_EQ(lifecols, 287);
  for (int c : {10, 11, 12, 250, 251, 252}) putlife(50, c, 1);  // two blinkers
  t_on = 1;
  record(9);
  q.key('x');
  main_scan('x');  // back to the normal view
  ASSERT_EQ(lifecols, 199);
  clrlife();
  menu({'b', 'q'});
  EXPECT_EQ(gen, 9);
  EXPECT_EQ(live_cells(), (Cells{{50, 10}, {50, 11}, {50, 12}}));
  EXPECT_EQ(shown(), "Trace 0");
}

}  // namespace
}  // namespace brindlex::testing
