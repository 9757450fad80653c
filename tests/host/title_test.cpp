// SPDX-License-Identifier: MIT
// The window's title: "Brindlex" at rest, so that the window can be found by
// that name, the generation and the population while Go runs, a notice over
// both; and the population counted from the image that holds the universe.
#include "host/window/title.h"

#include <gtest/gtest.h>

#include "shell/go.h"
#include "shell/shell_fixture.h"
#include "views/zoom.h"

namespace host {
namespace {

TEST(Title, SaysWhatTheProgramIsDoing) {
  struct Case {
    TitleState state;
    const char* title;
  };
  const Case cases[] = {
      {{false, 0, 0, ""}, "Brindlex"},
      {{false, 1234, 567, ""}, "Brindlex"},  // at rest the counts are not shown
      {{true, 1234, 567, ""}, "Brindlex \u2014 Gen 1234 \u2014 567 cells"},
      {{true, 0, 0, ""}, "Brindlex \u2014 Gen 0 \u2014 0 cells"},
      {{true, 7, 1, ""}, "Brindlex \u2014 Gen 7 \u2014 1 cell"},
      {{true, 65535, 57026, ""}, "Brindlex \u2014 Gen 65535 \u2014 57026 cells"},
      {{true, 12, 5, "F12: no picture written: disk full"}, "F12: no picture written: disk full"},
      {{false, 12, 5, "", true}, "Brindlex \u2014 recording"},
      {{true, 12, 5, "", true}, "Brindlex \u2014 Gen 12 \u2014 5 cells \u2014 recording"},
      {{true, 12, 5, "F9: no recording written: disk full", true},
       "F9: no recording written: disk full"},
  };
  for (const Case& c : cases) EXPECT_EQ(window_title(c.state), c.title);
}

class TitleOfTheProgram : public brindlex::testing::ShellTest {};

TEST_F(TitleOfTheProgram, ThePopulationIsTheUniversesLiveCellsInEveryView) {
  using namespace brindlex;
  const std::vector<std::pair<int, int>> cells = {{0, 0}, {0, 198}, {100, 100}, {197, 3}};
  for (const auto& [r, c] : cells) putlife(r, c, 1);
  EXPECT_EQ(population(), long(cells.size()));
  wide(1);
  putlife(5, 286, 1);
  EXPECT_EQ(population(), long(cells.size()) + 1);
  zoom(1);  // the universe moves into the off-screen image, the screen shows the magnifier
  putlife(6, 250, 1);
  EXPECT_EQ(population(), long(cells.size()) + 2);
}

TEST_F(TitleOfTheProgram, TheStateShowsTheCountsOnlyWhileGoRuns) {
  using namespace brindlex;
  putlife(10, 10, 1);
  gen = 42;
  TitleState s = title_state("");
  EXPECT_FALSE(s.running);
  EXPECT_EQ(window_title(s), "Brindlex");
  go_running = true;
  s = title_state("");
  EXPECT_EQ(window_title(s), "Brindlex \u2014 Gen 42 \u2014 1 cell");
  go_running = false;
}

}  // namespace
}  // namespace host
