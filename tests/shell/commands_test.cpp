// SPDX-License-Identifier: MIT
// The command keys: Step, Go and Undo with the undo rule, the cell toggle and
// plotting, Paste, the sub-menus and Quit, and the pointer after each command.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "life/heap.h"
#include "pc/keys.h"
#include "pc/speaker.h"
#include "shell_fixture.h"
#include "trace/trace.h"
#include "views/cursor.h"

namespace brindlex::testing {
namespace {

using Cells = std::vector<std::pair<int, int>>;

constexpr uint16_t kIns = pc::key::Insert, kDel = pc::key::Delete, kEnter = pc::key::Enter,
                   kEsc = pc::key::Esc;
constexpr uint16_t kRight = pc::key::Right, kDown = pc::key::Down, kLeft = pc::key::Left;

// The glider of the example session: drawn from (100, 100) with the cursor.
void draw_glider() {
  for (uint16_t k :
       {kRight, kIns, kDown, kRight, kIns, kDown, kLeft, kLeft, kIns, kRight, kIns, kRight, kIns})
    main_scan(k);
}

const Cells kGlider = {{100, 101}, {101, 102}, {102, 100}, {102, 101}, {102, 102}};

TEST_F(ShellTest, InsertTogglesTheCursorCellAndCountsAsAnEdit) {
  newdata = 0;
  gen = 7;
  main_scan(kIns);
  EXPECT_EQ(live_cells(), (Cells{{100, 100}}));
  EXPECT_EQ(onoff, 1);
  EXPECT_EQ(newdata, 1);
  EXPECT_EQ(gen, 0);
  main_scan(kIns);
  EXPECT_TRUE(live_cells().empty());
  EXPECT_EQ(onoff, 0);
}

TEST_F(ShellTest, StepStepUndoBringsBackThePatternBeforeTheFirstStep) {
  draw_glider();
  ASSERT_EQ(live_cells(), kGlider);
  main_scan('s');
  main_scan('S');
  EXPECT_EQ(gen, 2);
  EXPECT_NE(live_cells(), kGlider);
  main_scan('u');
  EXPECT_EQ(live_cells(), kGlider);
  EXPECT_EQ(gen, 0);
  main_scan('u');  // the snapshot stays: Undo again gives the same pattern
  EXPECT_EQ(live_cells(), kGlider);
}

TEST_F(ShellTest, EnterStepsLikeS) {
  draw_glider();
  main_scan(kEnter);
  EXPECT_EQ(gen, 1);
  EXPECT_EQ(live_cells(), (Cells{{101, 100}, {101, 102}, {102, 101}, {102, 102}, {103, 101}}));
}

TEST_F(ShellTest, UndoWithoutASnapshotLeavesAnEmptyUniverse) {
  draw_glider();
  main_scan('u');
  EXPECT_TRUE(live_cells().empty());
  EXPECT_EQ(old, nullptr);
}

TEST_F(ShellTest, UndoAfterStepsThenMoreStepsWithoutEditKeepsTheFirstPoint) {
  draw_glider();
  main_scan('s');
  main_scan('s');
  main_scan('s');  // no edit in between: no new undo point
  main_scan('u');
  EXPECT_EQ(live_cells(), kGlider);
}

TEST_F(ShellTest, UndoSaveOutOfMemoryIsReported) {
  draw_glider();
  set_heap_budget(heap_used());
  main_scan('s');
  EXPECT_EQ(old, nullptr);
  EXPECT_EQ(newdata, 0);
  EXPECT_EQ(message_line(), "Undo save FAILED: out of mem");
  main_scan('u');
  EXPECT_TRUE(live_cells().empty());
}

TEST_F(ShellTest, GoStoppedByAKeyDiscardsThatKey) {
  draw_glider();
  q.pause(40);
  q.key('x');
  main_scan('G');
  EXPECT_GT(gen, 0);
  EXPECT_EQ(pc::bios::queued_keys(), 0);
  EXPECT_EQ(plot_on, 0);  // the key was not taken as a command
  EXPECT_EQ(screen_text(15, 51, 5), "Gen: ");
  EXPECT_EQ(screen_text(15, 56, 6), (std::to_string(gen) + "      ").substr(0, 6));
  EXPECT_EQ(message_line(), std::string(28, ' '));
}

TEST_F(ShellTest, AKeyTypedAheadStopsGoBeforeItsFirstGeneration) {
  draw_glider();
  uint64_t before = generations;
  pc::bios::push_key(0x1E61);
  main_scan('g');
  EXPECT_EQ(generations, before);
  EXPECT_EQ(gen, 0);
  EXPECT_EQ(pc::bios::queued_keys(), 0);
}

TEST_F(ShellTest, AClickPendingWhenGoStartsLetsOneGenerationRun) {
  draw_glider();
  pc::mouse::host_move(10, 10);
  pc::mouse::host_button(0, true);
  pc::mouse::host_button(0, false);
  uint16_t value = onoff;
  main_scan('g');
  EXPECT_EQ(gen, 1);
  EXPECT_FALSE(m_btn_rdy());
  EXPECT_EQ(onoff, value);
  EXPECT_EQ(lifetop, 85);  // the click was not taken as a command
}

TEST_F(ShellTest, PlottingWritesTheLastToggleValueWhereTheCursorLands) {
  for (int c = 100; c <= 104; ++c) putlife(100, c, 1);
  main_scan(kIns);  // clears (100, 100): onoff becomes 0
  ASSERT_EQ(onoff, 0);
  q.key('p');
  main_scan('x');
  EXPECT_EQ(plot_on, 1);
  EXPECT_EQ(message_line().substr(0, 11), "Plotting ON");
  main_scan(kRight);
  main_scan(kRight);
  EXPECT_EQ(live_cells(), (Cells{{100, 103}, {100, 104}}));
  main_scan('7');  // not a cursor key: the cursor stays, nothing is plotted
  EXPECT_EQ(live_cells(), (Cells{{100, 103}, {100, 104}}));
}

TEST_F(ShellTest, PlotWritesOnlyTheCellWhereTheCursorLands) {
  main_scan(kIns);
  q.key('P');
  main_scan('x');
  main_scan(0x4D36);  // keypad 6: ten to the right, the cells between stay
  EXPECT_EQ(live_cells(), (Cells{{100, 100}, {100, 110}}));
}

TEST_F(ShellTest, PasteAbsolutePutsTheCutBackWhereItWasTaken) {
  putlife(10, 10, 1);
  putlife(11, 12, 1);
  cut = t_save_rgn(10, 10, 12, 14);
  cuttop = 10, cutleft = 10, cutbottom = 12, cutright = 14;
  clrlife();
  putlife(12, 14, 1);  // inside the rectangle: cleared by the paste
  putlife(12, 15, 1);  // outside: kept
  q.key('a');
  main_scan('p');
  EXPECT_EQ(live_cells(), (Cells{{10, 10}, {11, 12}, {12, 15}}));
  EXPECT_EQ(newdata, 1);
  EXPECT_EQ(gen, 0);
}

TEST_F(ShellTest, PasteWithAnEmptyCutBufferSaysSo) {
  main_scan('p');
  EXPECT_EQ(message_line(), "Paste: Nothing in Cut Buffer");
  EXPECT_EQ(screen_text(17, 51, 9), "Commands:");
}

TEST_F(ShellTest, EscInTheAreaAndPasteMenusCancelsButNotInXtra) {
  putlife(1, 1, 1);
  cut = t_save_rgn(1, 1, 1, 1);
  struct Case {
    uint16_t command;
    const char* message;
  };
  for (Case c : {Case{'a', "Cancel"}, Case{'p', "Cancel"}, Case{'x', ""}}) {
    msg("");
    uint64_t beeps = pc::beeps();
    q.key(kEsc);
    main_scan(c.command);
    std::string line = message_line();
    EXPECT_EQ(line.substr(0, line.find_last_not_of(' ') + 1), c.message) << char(c.command);
    EXPECT_EQ(pc::beeps() - beeps, c.message[0] ? 2u : 0u) << char(c.command);
    EXPECT_EQ(screen_text(17, 51, 9), "Commands:") << char(c.command);
  }
}

TEST_F(ShellTest, XtraClearTakesAnUndoPointFirst) {
  draw_glider();
  q.key('c');
  main_scan('x');
  EXPECT_TRUE(live_cells().empty());
  main_scan('u');
  EXPECT_EQ(live_cells(), kGlider);
}

TEST_F(ShellTest, DeleteCentresTheWindowOnTheCursor) {
  curs_row = 20;
  curs_col = 150;
  main_scan(kDel);
  EXPECT_EQ(lifetop, 20 - 29 / 2);
  EXPECT_EQ(lifeleft, 150 - 30 / 2);
}

TEST_F(ShellTest, EscOpensTheQuitMenuAndNoGoesOn) {
  q.then([] {
    // The menu is on the screen when the program waits for the answer.
    EXPECT_EQ(ShellTest::screen_text(17, 51, 5), "Quit?");
    pc::bios::push_key('n');
  });
  main_scan(kEsc);
  EXPECT_EQ(message_line().substr(0, 9), "Quit - No");
  EXPECT_EQ(screen_text(17, 51, 9), "Commands:");
}

TEST_F(ShellTest, QuitYesEndsTheProgram) {
  q.key('y');
  EXPECT_EXIT(main_scan('q'), ::testing::ExitedWithCode(0), "");
}

TEST_F(ShellTest, UpperCaseQQuitsWithoutShowingTheMenu) {
  shortcut = 1;
  EXPECT_EXIT(main_scan('Q'), ::testing::ExitedWithCode(0), "");
}

TEST_F(ShellTest, ThePointerIsShownAgainAfterEveryCommand) {
  putlife(1, 1, 1);
  cut = t_save_rgn(1, 1, 1, 1);
  cuttop = cutleft = cutbottom = cutright = 1;
  struct Case {
    uint16_t key;
    uint16_t answer;    // 0: the command asks nothing
    uint16_t more = 0;  // the key that ends a selection the answer opens
  };
  const Case cases[] = {
      {'s', 0},    {kEnter, 0}, {'u', 0},         {kIns, 0},   {kDel, 0},  {kRight, 0},
      {0x4700, 0}, {0x7700, 0}, {'a', 'c', kEsc}, {'a', kEsc}, {'p', 'a'}, {'p', 'r', kEsc},
      {'x', 'p'},  {'x', 'c'},  {'x', 'x'},       {'x', 's'},  {'q', 'n'}, {kEsc, 'n'},
      {'z', 0},    {'w', kEsc}, {'r', kEsc},      {'h', 0},    {'t', 'q'}, {'b', 0},
  };
  for (const Case& c : cases) {
    if (c.answer) q.key(c.answer);
    if (c.more) q.key(c.more);
    main_scan(c.key);
    EXPECT_EQ(pc::mouse::level(), 0) << std::hex << c.key << " " << c.answer;
  }
  q.pause(5);
  q.key(' ');
  main_scan('g');
  EXPECT_EQ(pc::mouse::level(), 0) << "go";
}

// The wide view as switching it on leaves it, the counter in row 0's strip.
void wide_view() {
  wide_on = 1;
  lifechrs = 72;
  lifecols = 287;
  magtop = 3, magleft = 0, magcols = 80, magrows = 44;
  clrrgn(-1, 199, liferows + 2, 121);  // what switching the wide view on clears
}

TEST_F(ShellTest, WideViewGoCounterStaysInsideRow0) {
  wide_view();
  gen = 0;
  // A block (stable) under text row 1, column 0, where a wrapped blank would land.
  for (auto [r, c] : Cells{{7, 0}, {7, 1}, {8, 0}, {8, 1}}) putlife(r, c, 1);
  q.pause(200);
  q.key(' ');
  do_go();
  EXPECT_GT(gen, 0);
  EXPECT_EQ(live_cells(), (Cells{{7, 0}, {7, 1}, {8, 0}, {8, 1}}))
      << "the counter wrapped into the universe";
}

// Go draws only the digits of its counter that changed since the last
// generation. What it leaves must be what the number printed whole there
// gives, across the generations where the number grows a digit and where it
// wraps, in the position line and in the wide view's strip, and with tracing
// writing its messages every third generation.
TEST_F(ShellTest, GoLeavesItsCounterAsTheNumberPrintedWhole) {
  struct Case {
    bool wide;
    uint16_t from;
    bool tracing = false;
  };
  for (const Case c : {Case{false, 0}, Case{false, 95}, Case{false, 9990}, Case{false, 65530},
                       Case{true, 9990}, Case{true, 65530}, Case{false, 95, true},
                       Case{true, 9990, true}}) {
    SCOPED_TRACE(::testing::Message() << (c.wide ? "wide " : "normal ") << c.from
                                      << (c.tracing ? " tracing" : ""));
    SetUp();  // each case from the command level as start-up leaves it
    if (c.wide) wide_view();
    // A blinker, so that the universe changes under the counter's run.
    for (auto [r, col] : Cells{{50, 50}, {50, 51}, {50, 52}}) putlife(r, col, 1);
    gen = c.from;
    if (c.tracing) {
      t_on = 1;
      t_time = 3;
      t_cnt = 3;
    }
    q.pause(1000);
    q.key(' ');
    do_go();
    ASSERT_GE(static_cast<uint16_t>(gen - c.from), 20) << "too few generations to cross a digit";
    if (c.tracing) {
      EXPECT_GT(trace_entries(), 5);
    }
    const std::vector<uint8_t> left(pc::vram(), pc::vram() + 0x4000);
    int row = 0, col = 0;
    go_counter_place(&row, &col);
    vid_set_pos(row, col);
    vprintf("%u", static_cast<unsigned>(gen));
    EXPECT_TRUE(std::equal(left.begin(), left.end(), pc::vram())) << "the field read otherwise";
  }
}

}  // namespace
}  // namespace brindlex::testing
