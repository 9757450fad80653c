// SPDX-License-Identifier: MIT
// The zoomed and the wide views: where the window goes when they switch, the
// universe moving to lifeimage and back, the zoomed magnifier, the clears and
// clamps of the wide switch, and Go, Step, Undo, editing and the mouse in each
// of the four views.
#include "views/zoom.h"

#include <gtest/gtest.h>

#include "dot_by_dot.h"
#include "pc/keys.h"
#include "shell/shell_fixture.h"
#include "view_checks.h"
#include "views/cursor.h"
#include "views_support.h"

namespace brindlex::testing {
namespace {

using view_checks::any_lit;
using view_checks::Cells;
using view_checks::magnifier_shows_universe;
using view_checks::soup;

class Zoom : public ShellTest {
 protected:
  // Go until the key, which comes after `polls` quiet polls.
  void go_for(int polls) {
    q.pause(polls);
    q.key('x');
    main_scan('g');
  }
  static std::vector<uint8_t> screen_copy() {
    return std::vector<uint8_t>(pc::vram(), pc::vram() + pc::kVramSize);
  }
};

struct WindowCase {
  int16_t top, left;            // the normal window
  int16_t zoom_top, zoom_left;  // after zoom on
  int16_t back_top, back_left;  // after zoom off
};

void PrintTo(const WindowCase& c, std::ostream* os) {
  *os << "(" << c.top << ", " << c.left << ")";
}

class ZoomWindow : public Zoom, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(ZoomWindow, KeepsTheCentreOnAndComesBackOff) {
  const WindowCase& c = GetParam();
  lifetop = c.top, lifeleft = c.left;
  zoom(1);
  EXPECT_EQ(zoom_on, 1);
  EXPECT_EQ(lifetop, c.zoom_top);
  EXPECT_EQ(lifeleft, c.zoom_left);
  EXPECT_EQ((std::vector<int>{magtop, magleft, magrows, magcols}),
            (std::vector<int>{3, 0, 44, 80}));
  EXPECT_FALSE(lifeseg_is_screen());
  zoom(0);
  EXPECT_EQ(zoom_on, 0);
  EXPECT_EQ(lifetop, c.back_top);
  EXPECT_EQ(lifeleft, c.back_left);
  EXPECT_EQ((std::vector<int>{magtop, magleft, magrows, magcols}),
            (std::vector<int>{0, 50, 29, 30}));
  EXPECT_TRUE(lifeseg_is_screen());
}

INSTANTIATE_TEST_SUITE_P(
    Windows, ZoomWindow,
    ::testing::Values(WindowCase{85, 85, 77, 60, 85, 85}, WindowCase{169, 169, 153, 118, 161, 143},
                      WindowCase{3, 10, 0, 0, 8, 25}, WindowCase{0, 169, 0, 118, 8, 143}),
    [](const auto& info) {
      return "at_" + std::to_string(info.param.top) + "_" + std::to_string(info.param.left);
    });

TEST_F(Zoom, OnMovesTheWholePictureAsideAndShowsTheMagnifierOverTheScreen) {
  soup(1, 35, 0, 0, liferows - 1, lifecols - 1);
  mag();
  msg("a message");
  const std::vector<uint8_t> before = screen_copy();
  main_scan('z');
  EXPECT_EQ(0, std::memcmp(lifeimage_base(), before.data(), pc::kVramSize));
  EXPECT_EQ(screen_text(0, 1, 8), "CMD:  Go");
  EXPECT_EQ(screen_text(24, 1, 29), "Gen: 0         Curs: 100, 100");
  EXPECT_EQ(message_line(), std::string(28, ' '));
  EXPECT_TRUE(magnifier_shows_universe());
  // The frame: a tick at every cell corner along the top and the bottom.
  EXPECT_TRUE(pc::pixel(8, 11) && pc::pixel(632, 11) && pc::pixel(8, 187) && pc::pixel(632, 187));
  EXPECT_FALSE(pc::pixel(0, 11) || pc::pixel(0, 187));
  // Nothing of the universe picture is left on the screen.
  EXPECT_FALSE(any_lit(0, 188, 639, 191));
}

TEST_F(Zoom, OffBringsBackTheScreenWithTheUniverseAsItHasEvolved) {
  for (int c = 100; c <= 102; ++c) putlife(100, c, 1);  // a blinker
  mag();
  main_scan('z');
  main_scan('s');
  // A generation while zoomed changes only lifeimage.
  EXPECT_TRUE(getlife(99, 101) && getlife(101, 101) && !getlife(100, 100));
  main_scan('z');
  EXPECT_TRUE(lifeseg_is_screen());
  EXPECT_EQ(view_checks::live_cells(liferows, lifecols),
            (Cells{{99, 101}, {100, 101}, {101, 101}}));
  EXPECT_TRUE(pc::pixel(2 * 101 + 1, 100));  // cell (99, 101) on pixel row 100
  EXPECT_EQ(screen_text(17, 51, 9), "Commands:");
  EXPECT_EQ(screen_text(15, 51, 29), "Gen: 1         Curs: 100, 100");
  EXPECT_TRUE(magnifier_shows_universe());
}

TEST_F(Zoom, SwitchingToTheStateItIsInChangesAndRedrawsNothing) {
  struct Case {
    const char* name;
    void (*setup)();
    void (*repeat)();
  };
  const Case cases[] = {
      {"zoom on twice", [] { zoom(1); }, [] { zoom(1); }},
      {"zoom off while off", [] {}, [] { zoom(0); }},
      {"wide off while normal", [] {}, [] { wide(0); }},
      {"wide on twice", [] { wide(1); }, [] { wide(1); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.setup();
    putlife(90, 90, 1);
    const std::vector<uint8_t> screen = screen_copy();
    const std::vector<uint8_t> image(lifeimage_base(), lifeimage_base() + pc::kVramSize);
    const std::vector<int> view = {zoom_on, wide_on, lifetop,  lifeleft, magtop,   magleft,
                                   magrows, magcols, curs_row, curs_col, lifecols, lifechrs};
    c.repeat();
    EXPECT_EQ(screen, screen_copy());
    EXPECT_EQ(0, std::memcmp(image.data(), lifeimage_base(), pc::kVramSize));
    EXPECT_EQ(view, (std::vector<int>{zoom_on, wide_on, lifetop, lifeleft, magtop, magleft, magrows,
                                      magcols, curs_row, curs_col, lifecols, lifechrs}));
    zoom(0);
    wide(0);
  }
}

TEST_F(Zoom, ALeftClickOnTheUniverseZoomsInThere) {
  struct Case {
    const char* name;
    bool wide_view;
    int y, x;
    int16_t top, left;  // the zoom window afterwards
  };
  const Case cases[] = {
      // Cell (50, 60): the normal window centred there is (36, 45).
      {"normal, cell (50, 60)", false, 51, 120, 36 - 8, 45 - 25},
      {"normal, top-left corner", false, 0, 0, 0, 0},
      {"normal, bottom-right", false, 198, 397, 153, 118},
      // The wide view already has the zoom geometry: the window is centred
      // on cell (120, 250) with the zoom size and clamped, and stays there.
      {"wide, cell (120, 250)", true, 121, 500, 120 - 22, 287 - 80},
      {"wide, cell (10, 30)", true, 11, 60, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.wide_view) wide(1);
    EXPECT_EQ(main_mouse(0, c.y, c.x), 1);
    EXPECT_EQ(zoom_on, 1);
    EXPECT_EQ(lifetop, c.top);
    EXPECT_EQ(lifeleft, c.left);
    EXPECT_TRUE(magnifier_shows_universe());
    // While zoomed a click beside the magnifier is not the mouse command's.
    EXPECT_EQ(main_mouse(0, 195, 300), 0);
    zoom(0);
    wide(0);
  }
}

struct ViewCase {
  const char* name;
  bool zoomed, wide_view;
};

void PrintTo(const ViewCase& c, std::ostream* os) { *os << c.name; }

class EveryView : public Zoom, public ::testing::WithParamInterface<ViewCase> {
 protected:
  void enter() {
    if (GetParam().wide_view) wide(1);
    if (GetParam().zoomed) zoom(1);
  }
};

TEST_P(EveryView, GoMatchesThePerCellEngine) {
  enter();
  soup(7, 35, 0, 0, liferows - 1, lifecols - 1);
  const view_checks::Universe start = view_checks::Universe::take();
  go_for(200);
  ASSERT_GT(gen, 3);
  EXPECT_EQ(view_checks::live_cells(liferows, lifecols), view_checks::reference_after(start, gen));
  if (mag_shown()) {
    EXPECT_TRUE(magnifier_shows_universe());
  }
  EXPECT_EQ(lifeseg_is_screen(), !GetParam().zoomed);
}

TEST_P(EveryView, StepUndoAndTheToggleWorkOnTheUniverseOfTheView) {
  enter();
  const uint8_t* const image = lifeseg;
  main_scan(pc::key::Insert);
  main_scan(pc::key::Right);
  main_scan(pc::key::Insert);
  main_scan(pc::key::Right);
  main_scan(pc::key::Insert);  // a blinker across the cursor's row
  const Cells drawn = {{curs_row, curs_col - 2}, {curs_row, curs_col - 1}, {curs_row, curs_col}};
  EXPECT_EQ(view_checks::live_cells(liferows, lifecols), drawn);
  EXPECT_EQ(lifeseg, image);
  main_scan('s');
  EXPECT_EQ(gen, 1);
  EXPECT_EQ(view_checks::live_cells(liferows, lifecols), (Cells{{curs_row - 1, curs_col - 1},
                                                                {curs_row, curs_col - 1},
                                                                {curs_row + 1, curs_col - 1}}));
  if (mag_shown()) {
    EXPECT_TRUE(magnifier_shows_universe());
  }
  main_scan('u');
  EXPECT_EQ(gen, 0);
  EXPECT_EQ(view_checks::live_cells(liferows, lifecols), drawn);
  if (mag_shown()) {
    EXPECT_TRUE(magnifier_shows_universe());
  }
}

INSTANTIATE_TEST_SUITE_P(Views, EveryView,
                         ::testing::Values(ViewCase{"normal", false, false},
                                           ViewCase{"zoomed", true, false},
                                           ViewCase{"wide", false, true},
                                           ViewCase{"wide_zoomed", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct GoCase {
  const char* name;
  bool wide_view;
  int16_t top, left;  // the zoom window
};

void PrintTo(const GoCase& c, std::ostream* os) { *os << c.name; }

class ZoomedGo : public Zoom, public ::testing::WithParamInterface<GoCase> {};

// Go's redraw of the zoomed magnifier against the dot-by-dot one: after every
// generation the whole display memory is what that redraw and the counter
// make of the display memory after the generation before.
TEST_P(ZoomedGo, DrawsWhatTheDotByDotRedrawDraws) {
  const GoCase& c = GetParam();
  if (c.wide_view) wide(1);
  zoom(1);
  soup(unsigned(c.left), 35, 0, 0, liferows - 1, lifecols - 1);
  movemag(c.top, c.left);
  ASSERT_EQ(lifetop, c.top);
  ASSERT_EQ(lifeleft, c.left);
  int row = 0, col = 0;
  go_counter_place(&row, &col);
  // The picture after the last generation seen (at first Go's own, with the
  // cursor mark toggled), and that generation; a poll can come before the
  // next generation is due.
  std::vector<uint8_t> model;
  unsigned model_gen = gen, compared = 0;
  std::string first_miss;
  auto check = [&] {
    if (model.empty()) model = screen_copy();
    if (gen == model_gen) return;
    std::vector<uint8_t> actual = screen_copy();
    std::copy(model.begin(), model.end(), pc::vram());
    views_test::dot_by_dot_mag(lifetop, lifeleft, magtop, magleft, magrows, magcols, true);
    vid_set_pos(row, col);
    vprintf("%u", unsigned(gen));
    const std::string d = views_test::first_difference(actual, screen_copy());
    if (d != "same" && first_miss.empty())
      first_miss = "generation " + std::to_string(gen) + ", " + d;
    std::copy(actual.begin(), actual.end(), pc::vram());
    model = std::move(actual);
    model_gen = gen;
    ++compared;
  };
  for (int i = 0; i < 250; ++i) q.then(check);
  q.key('x');
  main_scan('g');
  EXPECT_GE(gen, 30);
  EXPECT_EQ(compared, gen) << "one generation between two polls that saw one";
  EXPECT_EQ(first_miss, "");
}

// Every alignment of the window's first column in an image byte, and the
// window at the top and left and at the bottom and right of the universe.
INSTANTIATE_TEST_SUITE_P(Windows, ZoomedGo,
                         ::testing::Values(GoCase{"zoomed_top_left", false, 0, 0},
                                           GoCase{"zoomed_at_61", false, 77, 61},
                                           GoCase{"zoomed_at_62", false, 40, 62},
                                           GoCase{"zoomed_bottom_right", false, 154, 119},
                                           GoCase{"wide_zoomed_top_left", true, 0, 0},
                                           GoCase{"wide_zoomed_at_149", true, 77, 149},
                                           GoCase{"wide_zoomed_at_198", true, 100, 198},
                                           GoCase{"wide_zoomed_bottom_right", true, 154, 207}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Zoom, PaintingAndWindowMovesWithTheMouseWhileZoomed) {
  zoom(1);
  ASSERT_EQ(lifetop, 77);
  ASSERT_EQ(lifeleft, 60);
  // A press on the dot of cell (80, 70), dragged over (80, 71).
  pc::mouse::host_move(dot_x(70), dot_y(80));
  pc::mouse::host_button(0, true);
  q.then([] { pc::mouse::host_move(ShellTest::dot_x(71), ShellTest::dot_y(80)); });
  q.pause(2);
  q.then([] { pc::mouse::host_button(0, false); });
  int y = 0, x = 0;
  ASSERT_EQ(m_get_btn(&y, &x), 0);
  EXPECT_EQ(main_mouse(0, y, x), 1);
  EXPECT_EQ(view_checks::live_cells(liferows, lifecols), (Cells{{80, 70}, {80, 71}}));
  EXPECT_TRUE(magnifier_shows_universe());
  EXPECT_FALSE(pc::pixel(2 * 70 + 1, 81)) << "the cell went to lifeimage, not to the screen";
  // A right click centres the zoom window on the dot's cell.
  EXPECT_EQ(main_mouse(1, dot_y(100), dot_x(120)), 0);
  EXPECT_EQ(lifetop, 100 - 22);
  EXPECT_EQ(lifeleft, 120 - 40);
  EXPECT_TRUE(magnifier_shows_universe());
}

TEST_F(Zoom, XpandOnEmptiesTheNewColumnsAndMovesTheMenuToTheStrip) {
  soup(3, 35, 0, 0, liferows - 1, lifecols - 1);
  mag();
  msg("something to say");
  q.key('x');
  main_scan('x');
  EXPECT_EQ(wide_on, 1);
  EXPECT_EQ(lifecols, 287);
  EXPECT_EQ(lifechrs, 72);
  for (int r = 0; r < liferows; ++r)
    for (int c = 199; c < 287; ++c) ASSERT_FALSE(getlife(r, c)) << r << "," << c;
  // The magnifier, the position line and the message line are gone; the
  // strip holds only the menu.
  EXPECT_FALSE(any_lit(398, 0, 575, 199));
  EXPECT_EQ(screen_text(2, 72, 8), "CMD:    ");
  EXPECT_EQ(screen_text(4, 72, 8), "Go      ");
  EXPECT_EQ(screen_text(15, 72, 8), "Quit    ");
  EXPECT_FALSE(any_lit(576, 0, 639, 15));
  EXPECT_FALSE(any_lit(576, 128, 639, 199));
  // The window took the zoom size around the same centre.
  EXPECT_EQ(lifetop, 77);
  EXPECT_EQ(lifeleft, 60);
  EXPECT_EQ(magrows, 44);
  EXPECT_EQ(magcols, 80);
  pr_curspos();
  EXPECT_EQ(screen_text(0, 72, 8), "G: 0    ");
  // The cells of the normal universe are all still there.
  EXPECT_TRUE(any_lit(0, 1, 397, 198));
}

TEST_F(Zoom, XpandOnWhileZoomedClearsTheStalePictureInTheImage) {
  msg("a message");  // under the new columns of the image
  zoom(1);
  wide(1);
  EXPECT_EQ(zoom_on, 1);
  EXPECT_EQ(lifetop, 77);  // the zoom geometry was already in force
  EXPECT_EQ(lifeleft, 60);
  const uint8_t* image = lifeimage_base();
  for (int y = 0; y < 200; ++y)
    for (int k = 50; k < 80; ++k) ASSERT_EQ(image[pc::row_offset(y) + k], 0) << y << "," << k;
  zoom(0);
  EXPECT_FALSE(mag_shown());
  EXPECT_FALSE(any_lit(398, 0, 575, 199));
  EXPECT_EQ(screen_text(2, 72, 4), "CMD:");
}

struct OffCase {
  const char* name;
  bool zoomed;
  int16_t left_after;  // the window's column after wide off
};

void PrintTo(const OffCase& c, std::ostream* os) { *os << c.name; }

class XpandOff : public Zoom, public ::testing::WithParamInterface<OffCase> {};

TEST_P(XpandOff, DropsTheWideColumnsAndBringsTheWindowAndCursorInside) {
  const OffCase& c = GetParam();
  wide(1);
  if (c.zoomed) zoom(1);
  soup(5, 35, 0, 0, liferows - 1, 286);
  movemag(100, 300);  // clamped to the last column, 207
  ASSERT_EQ(lifeleft, 207);
  curs_row = 120, curs_col = 207;  // the window's first column, beyond 198
  mag();
  const Cells kept = view_checks::live_cells(liferows, 199);
  q.key('x');
  main_scan('x');
  EXPECT_EQ(wide_on, 0);
  EXPECT_EQ(lifecols, 199);
  EXPECT_EQ(lifechrs, 50);
  EXPECT_EQ(lifeleft, c.left_after);
  EXPECT_LT(curs_col, 199);
  EXPECT_GE(curs_col, lifeleft);
  EXPECT_LT(curs_col, lifeleft + magcols);
  EXPECT_EQ(curs_row, 120);
  EXPECT_EQ(view_checks::live_cells(liferows, 199), kept);
  EXPECT_TRUE(magnifier_shows_universe());
  if (c.zoomed) {
    // Nothing of the wide columns is left in the image.
    for (int y = 0; y < 200; ++y)
      for (int k = 50; k < 80; ++k) ASSERT_EQ(lifeseg[pc::row_offset(y) + k], 0) << y << "," << k;
    EXPECT_EQ(screen_text(0, 1, 4), "CMD:");
    zoom(0);
    EXPECT_EQ(lifeleft, 119 + 25);
    EXPECT_TRUE(magnifier_shows_universe());
  } else {
    EXPECT_EQ(message_line().substr(0, 25), copyright_notice);
    EXPECT_EQ(screen_text(17, 51, 9), "Commands:");
    EXPECT_EQ(screen_text(15, 51, 4), "Gen:");
    // The frame's left edge is back at x = 400, and below the magnifier no
    // cell of the wide columns is left beside the text.
    EXPECT_TRUE(pc::pixel(400, 3) && pc::pixel(400, 115));
    EXPECT_FALSE(any_lit(398, 116, 407, 199));
  }
}

INSTANTIATE_TEST_SUITE_P(Views, XpandOff,
                         ::testing::Values(OffCase{"zoomed", true, 119},
                                           OffCase{"not_zoomed", false, 169}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Zoom, ZoomInTheWideViewKeepsTheWindowAndReturnsWithoutMagnifier) {
  wide(1);
  movemag(30, 150);
  soup(9, 30, 0, 0, liferows - 1, 286);
  main_scan('z');
  EXPECT_EQ(lifetop, 30);
  EXPECT_EQ(lifeleft, 150);
  EXPECT_TRUE(magnifier_shows_universe());  // cells beyond column 199 included
  main_scan('z');
  EXPECT_EQ(lifetop, 30);
  EXPECT_EQ(lifeleft, 150);
  EXPECT_FALSE(mag_shown());
  EXPECT_EQ(screen_text(2, 72, 4), "CMD:");
  EXPECT_EQ(screen_text(0, 72, 8), "G: 0    ");
  // The wide universe is back on the screen, its columns beyond 199 with it.
  EXPECT_EQ(pc::pixel(2 * 250 + 1, 101), getlife(100, 250) != 0);
}

TEST_F(Zoom, GoWhileZoomedRedrawsTheMagnifierAfterEveryGeneration) {
  zoom(1);
  // A glider inside the window: after every generation the zoomed magnifier
  // shows the universe, which the Go loop checks through the counter.
  for (auto [r, c] : Cells{{80, 71}, {81, 72}, {82, 70}, {82, 71}, {82, 72}}) putlife(r, c, 1);
  mag();
  bool every = true;
  for (int i = 0; i < 12; ++i) q.then([&every] { every = every && magnifier_shows_universe(); });
  q.key('x');
  main_scan('g');
  EXPECT_TRUE(every);
  EXPECT_GT(gen, 0);
  EXPECT_EQ(screen_text(24, 1, 5), "Gen: ");
  EXPECT_EQ(screen_text(24, 6, 6), (std::to_string(gen) + "      ").substr(0, 6));
  // Go while zoomed does not redraw with mag afterwards; the cursor mark is back.
  EXPECT_EQ(
      views_test::mag_line(magtop + curs_row - lifetop, magleft + curs_col - lifeleft, 1) & 0x41,
      0x41);
}

}  // namespace
}  // namespace brindlex::testing
