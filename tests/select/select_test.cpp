// SPDX-License-Identifier: MIT
// Region selection: the beginning and the end from Ins and the cursor keys or
// from presses in the magnifier or the universe picture, suspending and
// resuming, Esc at every stage, and what is on the screen meanwhile.
#include "select/select.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "pc/keys.h"
#include "pc/speaker.h"
#include "select/region.h"
#include "select_support.h"
#include "views/cursor.h"

namespace brindlex::testing {
namespace {

namespace key = pc::key;
constexpr int kLeft = 0, kRight = 1;

struct Rect {
  int top = -9, left = -9, bottom = -9, right = -9;
  bool operator==(const Rect&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Rect& r) {
  return os << "(" << r.top << "," << r.left << ")-(" << r.bottom << "," << r.right << ")";
}

// Cells inverted by one of two marks and not by both.
CellSet either(const CellSet& a, const CellSet& b) {
  CellSet out = a;
  for (const auto& cell : b)
    if (!out.erase(cell)) out.insert(cell);
  return out;
}

class SelectTest : public ShellTest {
 public:
  void SetUp() override {
    ShellTest::SetUp();
    // A few live cells, so that inversions over live and dead cells both show.
    for (int c = 80; c < 120; c += 3) putlife(99, c, 1);
    for (int r = 80; r < 120; r += 4) putlife(r, 104, 1);
    mag();
    before = picture();
  }

  int run(Rect& r, const char* name = "Copy", int order = 1) {
    return get_rgn(&r.top, &r.left, &r.bottom, &r.right, name, order);
  }

  // Keys one at a time, each read before the next comes.
  void keys(const std::vector<uint16_t>& codes) {
    for (uint16_t k : codes) {
      q.key(k);
      q.pause(6);
    }
  }
  void keys_one(uint16_t k) { keys({k}); }
  // The pointer to a pixel, then polls enough for the dialogue to see it.
  void point(int x, int y) {
    q.move(x, y);
    q.pause(8);
  }
  void press(int button) {
    q.down(button);
    q.up(button);
    q.pause(8);
  }
  void click_mag(int button, int row, int col) {
    point(dot_x(col), dot_y(row));
    press(button);
  }
  void click_life(int button, int row, int col) {
    point(life_x(col), life_y(row));
    press(button);
  }
  // Runs `check` when the dialogue has taken everything queued so far.
  void then_check(std::function<void()> check) {
    q.pause(8);
    q.then(std::move(check));
  }

  // The outline and the highlight of the rectangle (r1, c1)-(r2, c2), as the
  // screen shows them against the picture before the dialogue.
  void expect_region(int r1, int c1, int r2, int c2, const std::string& why) {
    CellSet wrong;
    EXPECT_EQ(inverted_cells(before), border(r1, c1, r2, c2)) << why;
    EXPECT_EQ(highlighted_cells(before, &wrong), in_window(r1, c1, r2, c2)) << why;
    EXPECT_TRUE(wrong.empty()) << why;
  }

  Picture before;
};

TEST_F(SelectTest, InsInsMarksTheCursorCellAlone) {
  keys({key::Insert, key::Insert});
  Rect r;
  EXPECT_EQ(run(r), 0);
  EXPECT_EQ(r, (Rect{100, 100, 100, 100}));
  EXPECT_EQ(picture(), before);  // the prompt is gone as well as the marks
  EXPECT_TRUE(pointer_is(arrow_shape));
}

TEST_F(SelectTest, EveryCornerOrderGivesTheSameSortedRectangle) {
  struct Case {
    int r1, c1, r2, c2;
  };
  // The four orders of the corners (97, 96) and (103, 108), from the cursor (100, 100).
  const Case cases[] = {
      {97, 96, 103, 108}, {103, 108, 97, 96}, {97, 108, 103, 96}, {103, 96, 97, 108}};
  for (const Case& k : cases) {
    curs_row = curs_col = 100;
    mag();
    keys(walk(100, 100, k.r1, k.c1));
    keys_one(key::Insert);
    keys(walk(k.r1, k.c1, k.r2, k.c2));
    keys_one(key::Insert);
    Rect r;
    EXPECT_EQ(run(r), 0);
    EXPECT_EQ(r, (Rect{97, 96, 103, 108})) << k.r1 << "," << k.c1;
  }
}

TEST_F(SelectTest, OrderZeroKeepsTheBeginningAndTheEndAsChosen) {
  // Beginning (10, 20), end (5, 8): the window scrolls up and left on the way.
  lifetop = 0, lifeleft = 10;
  curs_row = 10, curs_col = 20;
  mag();
  for (const char* name : {"Copy", "Vary: Range"}) {
    curs_row = 10, curs_col = 20;
    lifetop = 0, lifeleft = 10;
    mag();
    keys_one(key::Insert);
    keys(walk(10, 20, 5, 8));
    keys_one(key::Insert);
    Rect r;
    const int order = std::string(name) == "Copy" ? 1 : 0;
    EXPECT_EQ(run(r, name, order), 0);
    EXPECT_EQ(r, order ? (Rect{5, 8, 10, 20}) : (Rect{10, 20, 5, 8})) << name;
  }
}

TEST_F(SelectTest, TheRectangleShowsWhileItGrowsByKeys) {
  then_check([&] {
    EXPECT_EQ(message_line(), "Copy - Beginning?" + std::string(kMsgWidth - 17, ' '));
    EXPECT_TRUE(pointer_is(qarrow_shape));
  });
  keys_one(key::Right);  // the crosshair follows the cursor
  then_check([&] {
    const CellSet want = crosshair(100, 101);
    CellSet got = inverted_cells(before);
    // The cursor mark moved too, but only in the magnifier.
    EXPECT_EQ(got, want);
  });
  keys_one(key::Insert);
  then_check([&] {
    expect_region(100, 101, 100, 101, "one cell");
    EXPECT_EQ(message_line(), "Copy - End?" + std::string(kMsgWidth - 11, ' '));
    EXPECT_TRUE(pointer_is(arrow_shape));
  });
  keys({key::Down, key::Down, key::Down, key::Right, key::Right});
  then_check([&] { expect_region(100, 101, 103, 103, "grown"); });
  keys({key::Up, key::Up, key::Up, key::Up, key::Left, key::Left, key::Left, key::Left});
  then_check([&] { expect_region(100, 101, 99, 99, "across the anchor"); });
  keys_one(key::Insert);
  Rect r;
  EXPECT_EQ(run(r), 0);
  EXPECT_EQ(r, (Rect{99, 99, 100, 101}));
  EXPECT_EQ(lr_on, 0);
  EXPECT_EQ(mr_on, 0);
  EXPECT_EQ(xh_r, -1);
  EXPECT_EQ(inverted_cells(before), CellSet{});
}

TEST_F(SelectTest, ARectangleWiderThanTheMagnifierWhileTheWindowScrolls) {
  // Keyboard: the end goes ten cells right at a time and the window follows.
  keys_one(key::Insert);
  for (int i = 1; i <= 5; ++i) {
    keys_one(key::Pad6);
    then_check([&, i] {
      EXPECT_EQ(curs_col, 100 + 10 * i);
      expect_region(100, 100, 100, 100 + 10 * i, "ten-step " + std::to_string(i));
    });
  }
  keys_one(key::Insert);
  Rect r;
  EXPECT_EQ(run(r), 0);
  EXPECT_EQ(r, (Rect{100, 100, 100, 150}));
  EXPECT_GT(lifeleft, 100);  // the beginning has left the window
  EXPECT_EQ(inverted_cells(before), CellSet{});
}

TEST_F(SelectTest, TheEndHeldByThePointerStretchesAsTheWindowScrolls) {
  // Begin in the magnifier, hold the pointer over the window's last column
  // and row, and scroll the window right and down with the keys.
  click_mag(kLeft, 90, 88);
  point(dot_x(114), dot_y(110));
  then_check([&] { expect_region(90, 88, 110, 114, "before scrolling"); });
  keys_one(key::End);
  then_check([&] {
    EXPECT_EQ(lifeleft, 95);
    expect_region(90, 88, 110, 124, "ten right");
  });
  keys_one(key::PgDn);
  then_check([&] {
    EXPECT_EQ(lifetop, 95);
    expect_region(90, 88, 120, 124, "ten down");
  });
  keys_one(key::Pad3);
  then_check([&] { expect_region(90, 88, 121, 124, "one down"); });
  press(kLeft);  // the finishing press, in the magnifier
  Rect r;
  EXPECT_EQ(run(r), 0);
  EXPECT_EQ(r, (Rect{90, 88, 121, 124}));
  EXPECT_TRUE(pointer_is(arrow_shape));
}

TEST_F(SelectTest, AFrozenRectangleOutsideTheWindowShowsNoHighlight) {
  keys_one(key::Insert);
  keys({key::Right, key::Right, key::Down});
  keys_one(key::Delete);                 // suspend
  keys({key::End, key::End, key::End});  // the window 30 right: the rectangle is left of it
  then_check([&] {
    EXPECT_EQ(lifeleft, 115);
    EXPECT_EQ(mr_vis, 0);
    // The crosshair follows the cursor, pushed to the window's left edge.
    EXPECT_EQ(inverted_cells(before), either(border(100, 100, 101, 102), crosshair(101, 115)));
    EXPECT_EQ(highlighted_cells(before).size(), 0u);
  });
  keys({key::Home, key::Home, key::Home});
  then_check([&] {
    EXPECT_EQ(mr_vis, 1);
    EXPECT_EQ(lifeleft, 85);
    CellSet lit = highlighted_cells(before);
    for (const auto& cell : in_window(100, 100, 101, 102)) EXPECT_EQ(lit.count(cell), 1u);
  });
  keys_one(key::Esc);
  Rect r;
  EXPECT_EQ(run(r), -1);
  EXPECT_EQ(lr_on, 0);
  EXPECT_EQ(mr_on, 0);
}

TEST_F(SelectTest, MarkingWithTheMouseInEitherArea) {
  struct Case {
    bool in_mag;
  };
  for (bool in_mag : {true, false}) {
    auto at = [&](int button, int row, int col) {
      if (in_mag)
        click_mag(button, row, col);
      else
        click_life(button, row, col);
    };
    auto to = [&](int row, int col) {
      if (in_mag)
        point(dot_x(col), dot_y(row));
      else
        point(life_x(col), life_y(row));
    };
    to(95, 97);  // the crosshair follows the pointer while no beginning is set
    then_check([&] { EXPECT_EQ(inverted_cells(before), crosshair(95, 97)); });
    at(kLeft, 95, 97);
    then_check([&] {
      expect_region(95, 97, 95, 97, "begun");
      EXPECT_TRUE(pointer_is(xarrow_shape));
    });
    to(101, 92);
    then_check([&] { expect_region(95, 97, 101, 92, "dragged"); });
    to(99, 105);
    press(kLeft);
    Rect r;
    EXPECT_EQ(run(r), 0) << in_mag;
    EXPECT_EQ(r, (Rect{95, 97, 99, 105})) << in_mag;
    EXPECT_EQ(picture(), before) << in_mag;
    EXPECT_TRUE(pointer_is(arrow_shape));
  }
}

// Esc at every stage of a marking, through the Area menu's Copy: "Cancel",
// and the screen and the universe as they were before.
TEST_F(SelectTest, EscAtEveryStageLeavesNothingAndSaysCancel) {
  struct Case {
    const char* stage;
    std::function<void(SelectTest&)> go;
    std::vector<uint16_t> back;  // the cursor keys that undo the stage's own moves
  };
  const Case cases[] = {
      {"waiting, crosshair on the pointer",
       [](SelectTest& t) { t.point(life_x(40), life_y(30)); },
       {}},
      {"waiting, crosshair on the cursor",
       [](SelectTest& t) {
         t.keys({key::Right, key::Down});
       },
       {key::Left, key::Up}},
      {"tracking by keys",
       [](SelectTest& t) {
         t.keys({key::Insert, key::Right, key::Right, key::Down});
       },
       {key::Left, key::Left, key::Up}},
      {"tracking in the magnifier",
       [](SelectTest& t) {
         t.click_mag(kLeft, 90, 90);
         t.point(dot_x(96), dot_y(99));
       },
       {}},
      {"tracking in the universe",
       [](SelectTest& t) {
         t.click_life(kLeft, 50, 60);
         t.point(life_x(70), life_y(40));
       },
       {}},
      {"suspended by Del",
       [](SelectTest& t) {
         t.keys({key::Insert, key::Right, key::Down, key::Delete, key::Down});
       },
       {key::Up, key::Up, key::Left}},
      {"suspended by the right button",
       [](SelectTest& t) {
         t.click_mag(kLeft, 90, 90);
         t.point(dot_x(96), dot_y(99));
         t.press(kRight);
         t.point(dot_x(92), dot_y(105));
       },
       {}},
  };
  for (const Case& k : cases) {
    const Rect cut_before{cuttop, cutleft, cutbottom, cutright};
    q.key('c');
    q.pause(6);
    k.go(*this);
    q.then([] {});
    keys_one(key::Esc);
    const uint64_t beeps = pc::beeps();
    main_scan('a');
    EXPECT_EQ(pc::beeps(), beeps + 2) << k.stage;
    EXPECT_EQ(message_line(), "Cancel" + std::string(kMsgWidth - 6, ' ')) << k.stage;
    for (uint16_t b : k.back) kb_moves(b, nullptr);
    msg("");
    EXPECT_EQ(picture(), before) << k.stage;
    EXPECT_EQ(cut, nullptr) << k.stage;
    EXPECT_EQ((Rect{cuttop, cutleft, cutbottom, cutright}), cut_before);
    EXPECT_TRUE(pointer_is(arrow_shape)) << k.stage;
    EXPECT_EQ(curs_row, 100);
    EXPECT_EQ(curs_col, 100);
  }
}

TEST_F(SelectTest, DelSuspendsAndResumesTheKeyboardRectangle) {
  keys({key::Insert, key::Right, key::Right, key::Right});
  keys_one(key::Delete);
  then_check([&] {
    EXPECT_EQ(message_line(), "Copy - Beginning?" + std::string(kMsgWidth - 17, ' '));
    expect_region(100, 100, 100, 103, "frozen");
  });
  keys({key::Down, key::Down});  // only the crosshair moves
  then_check([&] {
    EXPECT_EQ(inverted_cells(before), either(border(100, 100, 100, 103), crosshair(102, 103)));
  });
  keys_one(key::Delete);  // resume: the corner snaps to the cursor
  then_check([&] {
    EXPECT_EQ(message_line(), "Copy - End?" + std::string(kMsgWidth - 11, ' '));
    expect_region(100, 100, 102, 103, "resumed");
  });
  keys_one(key::Right);
  keys_one(key::Insert);
  Rect r;
  EXPECT_EQ(run(r), 0);
  EXPECT_EQ(r, (Rect{100, 100, 102, 104}));
}

TEST_F(SelectTest, InsWhileSuspendedStartsANewRectangle) {
  keys({key::Insert, key::Right, key::Right, key::Delete, key::Down, key::Down});
  keys_one(key::Insert);
  then_check([&] { expect_region(102, 102, 102, 102, "new beginning"); });
  keys({key::Down, key::Insert});
  Rect r;
  EXPECT_EQ(run(r), 0);
  EXPECT_EQ(r, (Rect{102, 102, 103, 102}));
  EXPECT_EQ(inverted_cells(before), CellSet{});
}

TEST_F(SelectTest, TheRightButtonSuspendsAndResumesAMouseRectangle) {
  click_mag(kLeft, 90, 90);
  point(dot_x(95), dot_y(96));
  press(kRight);  // suspend: the rectangle stays, the crosshair follows the pointer
  then_check([&] {
    EXPECT_TRUE(pointer_is(qarrow_shape));
    EXPECT_EQ(message_line(), "Copy - Beginning?" + std::string(kMsgWidth - 17, ' '));
  });
  point(dot_x(100), dot_y(100));
  then_check([&] {
    EXPECT_EQ(inverted_cells(before), either(border(90, 90, 96, 95), crosshair(100, 100)));
    EXPECT_EQ(highlighted_cells(before), in_window(90, 90, 96, 95));
  });
  press(kRight);  // resume in the beginning's area: the end follows again
  then_check([&] {
    EXPECT_TRUE(pointer_is(xarrow_shape));
    expect_region(90, 90, 100, 100, "resumed");
  });
  point(dot_x(93), dot_y(92));
  press(kLeft);
  Rect r;
  EXPECT_EQ(run(r), 0);
  EXPECT_EQ(r, (Rect{90, 90, 92, 93}));
  EXPECT_EQ(picture(), before);
}

TEST_F(SelectTest, PressesOutsideTheDialoguesRulesAreIgnored) {
  // Tracking by keys: no press of either button in either area counts.
  keys_one(key::Insert);
  keys({key::Right, key::Down});
  click_mag(kLeft, 95, 95);
  click_life(kLeft, 30, 30);
  click_mag(kRight, 95, 95);
  click_life(kRight, 30, 30);
  then_check([&] { expect_region(100, 100, 101, 101, "keys kept the end"); });
  keys_one(key::Insert);
  Rect r;
  EXPECT_EQ(run(r), 0);
  EXPECT_EQ(r, (Rect{100, 100, 101, 101}));

  // Tracking in the magnifier: a left press in the universe picture neither
  // finishes nor restarts (and the end stays where the pointer left it).
  click_mag(kLeft, 90, 90);
  point(dot_x(94), dot_y(94));
  click_life(kLeft, 30, 30);
  then_check([&] { expect_region(90, 90, 94, 94, "magnifier kept its end"); });
  point(dot_x(96), dot_y(97));
  press(kLeft);
  EXPECT_EQ(run(r), 0);
  EXPECT_EQ(r, (Rect{90, 90, 97, 96}));

  // Tracking in the universe: a left press in the magnifier is ignored.
  click_life(kLeft, 40, 40);
  point(life_x(44), life_y(45));
  click_mag(kLeft, 90, 90);
  point(life_x(42), life_y(43));
  press(kLeft);
  EXPECT_EQ(run(r), 0);
  EXPECT_EQ(r, (Rect{40, 40, 43, 42}));
}

TEST_F(SelectTest, ALeftPressOutsideBothAreasDiscardsASuspendedRectangle) {
  click_mag(kLeft, 90, 90);
  point(dot_x(95), dot_y(95));
  press(kRight);
  point(600, 150);  // beside the magnifier, below it: neither area
  press(kLeft);
  then_check([&] {
    // Outline, highlight and crosshair gone; the dialogue asks for a beginning.
    EXPECT_EQ(inverted_cells(before), CellSet{});
    EXPECT_EQ(highlighted_cells(before), CellSet{});
    EXPECT_EQ(lr_on, 0);
    EXPECT_EQ(mr_on, 0);
    EXPECT_EQ(message_line(), "Copy - Beginning?" + std::string(kMsgWidth - 17, ' '));
  });
  click_mag(kLeft, 100, 100);  // a new beginning
  point(dot_x(101), dot_y(101));
  press(kLeft);
  Rect r;
  EXPECT_EQ(run(r), 0);
  EXPECT_EQ(r, (Rect{100, 100, 101, 101}));
}

TEST_F(SelectTest, ARightPressInTheUniverseRecentresAroundAMagnifierRectangle) {
  click_mag(kLeft, 90, 90);
  point(dot_x(95), dot_y(95));
  press(kRight);  // suspended, beginning in the magnifier
  click_life(kRight, 100, 110);
  then_check([&] {
    EXPECT_EQ(lifetop, 100 - 14);
    EXPECT_EQ(lifeleft, 110 - 15);
    // The highlight is kept at its universe cells in the new window.
    EXPECT_EQ(highlighted_cells(before).size(), in_window(90, 90, 95, 95).size());
    for (const auto& cell : in_window(90, 90, 95, 95))
      EXPECT_EQ(highlighted_cells(before).count(cell), 1u);
  });
  keys_one(key::Esc);
  Rect r;
  EXPECT_EQ(run(r), -1);
  EXPECT_EQ(mr_on, 0);
  EXPECT_EQ(inverted_cells(before), CellSet{});
}

TEST_F(SelectTest, ZoomedOnlyTheMagnifierAnswersAndNothingIsDrawnInTheUniverse) {
  show_zoomed();
  before = picture();
  click_mag(kLeft, 80, 70);
  point(dot_x(90), dot_y(100));
  then_check([&] {
    EXPECT_EQ(lr_on, 0);
    EXPECT_EQ(xh_r, -1);
    CellSet wrong;
    EXPECT_EQ(highlighted_cells(before, &wrong), in_window(80, 70, 100, 90));
    EXPECT_TRUE(wrong.empty());
  });
  press(kLeft);
  Rect r;
  EXPECT_EQ(run(r), 0);
  EXPECT_EQ(r, (Rect{80, 70, 100, 90}));
  EXPECT_EQ(picture(), before);
}

TEST_F(SelectTest, WideWithoutZoomOnlyTheUniverseAnswersAndNoHighlightIsDrawn) {
  show_wide();
  before = picture();
  click_life(kLeft, 20, 250);
  point(life_x(280), life_y(30));
  then_check([&] {
    EXPECT_EQ(mr_on, 0);
    EXPECT_EQ(inverted_cells(before), border(20, 250, 30, 280));
  });
  press(kLeft);
  Rect r;
  EXPECT_EQ(run(r), 0);
  EXPECT_EQ(r, (Rect{20, 250, 30, 280}));
  EXPECT_EQ(inverted_cells(before), CellSet{});
}

TEST_F(SelectTest, WithoutAMouseTheCrosshairFollowsTheCursorFromTheStart) {
  m_off = 1;
  keys_one(key::Up);
  then_check([&] { EXPECT_EQ(inverted_cells(before), crosshair(99, 100)); });
  keys({key::Insert, key::Insert});
  Rect r;
  EXPECT_EQ(run(r), 0);
  EXPECT_EQ(r, (Rect{99, 100, 99, 100}));
}

}  // namespace
}  // namespace brindlex::testing
