// SPDX-License-Identifier: MIT
// The soak run's generator and checks: the events of a seed are fixed and are
// all lines the input script accepts, a dump that breaks a rule is named, and
// only a choice of Yes or Save in the Quit menu (or Q) counts as a quit.
#include "soak/soak.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/script/script.h"

namespace {

using soak::Event;

// Joins the events in order into one string, so two runs can be compared whole and the parser can
// read them as a single script.
std::string all_lines(const std::vector<Event>& events) {
  std::string s;
  for (const Event& e : events) s += e.lines();
  return s;
}

TEST(SoakGenerator, ASeedGivesTheSameEventsAndOthersDiffer) {
  const std::string a = all_lines(soak::generate(7, 500));
  EXPECT_EQ(a, all_lines(soak::generate(7, 500)));
  EXPECT_NE(a, all_lines(soak::generate(8, 500)));
  // A shorter run of the same seed is the start of the longer one.
  EXPECT_EQ(all_lines(soak::generate(7, 100)),
            a.substr(0, all_lines(soak::generate(7, 100)).size()));
}

// All 5000 events go through the parser as one script, so a single line it rejects fails the test,
// and the parser's own message is printed.
TEST(SoakGenerator, EveryEventIsAScriptLineAndEveryKindOccurs) {
  const std::vector<Event> events = soak::generate(1, 5000);
  ASSERT_EQ(events.size(), 5000u);
  std::vector<host::ScriptLine> lines;
  std::string error;
  ASSERT_TRUE(host::parse_script(all_lines(events), "soak", lines, error)) << error;
  // Indexed by the numeric value of the kind, so it has room for values 0 to 3 only; a further
  // kind in Event needs a larger array here.
  int kinds[4] = {};
  bool upper = false, lower = false, pad = false, right = false;
  for (const Event& e : events) {
    ++kinds[int(e.kind)];
    upper |= e.key == "A";
    lower |= e.key == "a";
    pad |= e.key == "Kp5";
    right |= e.kind != Event::Kind::Key && e.button == 1;
    if (e.kind == Event::Kind::Click || e.kind == Event::Kind::Drag) {
      // Positions are pixels of a 640 x 200 screen, so 639 and 199 are the last ones allowed.
      EXPECT_TRUE(e.x >= 0 && e.x < 640 && e.y >= 0 && e.y < 200);
    }
  }
  for (int k : kinds) EXPECT_GT(k, 0);
  EXPECT_TRUE(upper && lower && pad && right);
}

TEST(SoakGenerator, TheScriptPutsDumpsAndProbesBeforeTheirEvents) {
  const std::vector<Event> events = soak::generate(3, 6);
  // The range is half open for events but not for dumps: events 2 to 5 are written, while the dump
  // asked for at 6 still comes out, after the last event. It records the state the final event
  // left.
  const std::string s = soak::script(
      events, 2, 6, [](int i) { return i == 2 || i == 6; }, [](int i) { return i == 4; });
  const std::string want = "state d2.json\ncells d2.txt\n" + events[2].lines() + events[3].lines() +
                           "state e4.json\ntext e4.txt\n" + events[4].lines() + events[5].lines() +
                           "state d6.json\ncells d6.txt\n";
  EXPECT_EQ(s, want);
  // The last argument puts "frames 2" ahead of the probe. With the range 4 to 5 only event 4
  // follows, and no dump is written because the first predicate is false throughout.
  const std::string settled = soak::script(
      events, 4, 5, [](int) { return false; }, [](int i) { return i == 4; }, true);
  EXPECT_EQ(settled, "frames 2\nstate e4.json\ntext e4.txt\n" + events[4].lines());
}

// Builds a state dump that passes every check except for the one field named. An empty value
// leaves that field out altogether; an empty key matches no field, so the defaults stay as they
// are.
std::string state_with(const std::string& key, const std::string& value) {
  std::vector<std::pair<std::string, std::string>> fields = {
      {"video_mode", "6"},       {"heap_used", "100"}, {"heap_budget", "4096"},
      {"liferows", "198"},       {"lifecols", "199"},  {"lifechrs", "50"},
      {"curs_row", "100"},       {"curs_col", "100"},  {"pointer_level", "0"},
      {"command_level", "true"}, {"frame_cells", "0"}, {"stray_pixels", "0"}};
  std::string s = "{";
  for (auto& [k, v] : fields) {
    if (k == key && value.empty()) continue;
    s += "\n  \"" + k + "\": " + (k == key ? value : v) + ",";
  }
  // Each field ends in a comma, so the last comma is turned into the closing brace.
  s.back() = '}';
  return s + "\n";
}

// Row 5 is all live and the others are dead, so a good dump contains both characters. Each row
// takes cols + 1 characters with its newline.
std::string cells(int rows, int cols) {
  std::string s;
  for (int r = 0; r < rows; ++r) s += std::string(size_t(cols), r == 5 ? '*' : '.') + "\n";
  return s;
}

TEST(SoakCheck, NamesTheFirstBrokenRule) {
  struct Case {
    std::string key, value;
    std::string cells;
    std::string want;  // part of the message; empty: the dump passes
  };
  const std::string good = cells(198, 199);
  const Case cases[] = {
      {"", "", good, ""},
      {"video_mode", "3", good, "video mode is 3"},
      {"heap_used", "4097", good, "exceeds the budget 4096"},
      {"lifecols", "287", good, "the geometry is 198 x 287 with lifechrs 50"},
      {"curs_col", "199", good, "outside the universe"},
      {"curs_row", "-1", good, "outside the universe"},
      {"pointer_level", "-1", good, "pointer level is -1 at the command level"},
      {"frame_cells", "2", good, "2 live cells in the dead frame"},
      {"stray_pixels", "1", good, "1 lit pixels between the cells"},
      {"stray_pixels", "", good, "the state has no stray_pixels"},
      {"", "", cells(197, 199), "197 rows, not 198"},
      {"", "", cells(198, 198), "line 1 has 198 cells, not 199"},
      {"", "", good.substr(0, 250) + "o" + good.substr(251), "other than * and ."},
      // Inside a command the pointer may be hidden and a list may cover the universe.
      {"command_level", "false", good, ""},
  };
  for (const Case& c : cases) {
    std::string state = state_with(c.key, c.value);
    if (c.key == "command_level") {
      // Sets the three fields to -1 as well, to show that the rules about them are dropped inside
      // a command. At the command level a pointer level of -1 is an error, as a case above shows.
      for (const char* k : {"pointer_level", "frame_cells", "stray_pixels"}) {
        const std::string at = std::string("\"") + k + "\": 0";
        state.replace(state.find(at), at.size(), std::string("\"") + k + "\": -1");
      }
    }
    const std::string got = soak::check_dump(state, c.cells);
    // An empty want needs its own comparison, because find("") succeeds in any string and would
    // let an unexpected message pass.
    if (c.want.empty())
      EXPECT_EQ(got, "") << c.key << "=" << c.value;
    else
      EXPECT_NE(got.find(c.want), std::string::npos) << c.key << "=" << c.value << ": " << got;
  }
}

TEST(SoakCheck, ReadsNumbersAndFlags) {
  const std::string s =
      "{\n  \"gen\": 12,\n  \"zoom_on\": true,\n  \"wide_on\": false,\n"
      "  \"pointer_level\": -1}\n";
  EXPECT_EQ(soak::field(s, "gen"), 12);
  EXPECT_EQ(soak::field(s, "zoom_on"), 1);
  EXPECT_EQ(soak::field(s, "wide_on"), 0);
  EXPECT_EQ(soak::field(s, "pointer_level"), -1);
  // "ge" is only the start of "gen", so a name has to match in full. A missing field converts to
  // false, unlike a present field whose value is 0.
  EXPECT_FALSE(soak::field(s, "ge"));
}

// A screen with the Quit menu in the normal view, and one with the command menu.
std::string screen(const std::string& title, const std::vector<std::string>& entries) {
  // Entries run down rows 19 to 22 and then start again 10 columns to the right. "Quit", entry 7
  // of the command menu, lands in row 19 + 3 = 22 at column 51 + 10 = 61.
  std::vector<std::string> rows(25, std::string(80, ' '));
  rows[17].replace(51, title.size(), title);
  for (size_t i = 0; i < entries.size(); ++i)
    rows[19 + i % 4].replace(51 + 10 * (i / 4), entries[i].size(), entries[i]);
  std::string s;
  for (auto& r : rows) s += r + "\n";
  return s;
}

TEST(SoakQuit, OnlyYesOrSaveInTheQuitMenuOrQEndTheProgram) {
  const std::string quit_menu = screen("Quit?", {"Yes", "No", "Save"});
  const std::string commands =
      screen("Commands:", {"Go", "Step", "Undo", "Area", "Paste", "Xtra", "Trace", "Quit"});
  const std::string in_menu = "{\"command_level\": false}";
  const std::string at_level = "{\"command_level\": true}";
  auto key = [](const char* k) {
    Event e;
    e.key = k;
    return e;
  };
  // Aims inside the 8 x 8 pixel cell of a character: column 52, row 19 gives x = 419, y = 154, and
  // dividing by 8 leads back to 52 and 19.
  auto click = [](int button, int col, int row) {
    Event e;
    e.kind = Event::Kind::Click;
    e.button = button;
    e.x = col * 8 + 3;
    e.y = row * 8 + 2;
    return e;
  };
  struct Case {
    Event event;
    const std::string& state;
    const std::string& text;
    bool quits;
  };
  // A choice needs both the state and the screen to agree: "y" counts neither under the command
  // menu nor, like "s", at the command level. "Yes" covers columns 51 to 53, so a click at column
  // 55 misses it.
  const Case cases[] = {
      {key("y"), in_menu, quit_menu, true},
      {key("S"), in_menu, quit_menu, true},
      {key("n"), in_menu, quit_menu, false},
      {key("y"), in_menu, commands, false},
      {key("s"), at_level, quit_menu, false},
      {key("Q"), at_level, commands, true},
      {key("Q"), in_menu, quit_menu, false},
      {click(0, 52, 19), in_menu, quit_menu, true},   // on "Yes"
      {click(1, 53, 21), in_menu, quit_menu, true},   // on "Save"
      {click(0, 52, 20), in_menu, quit_menu, false},  // on "No"
      {click(0, 55, 19), in_menu, quit_menu, false},  // beside "Yes"
      {click(1, 62, 22), at_level, commands, true},   // right on "Quit": its first entry, Yes
      {click(0, 62, 22), at_level, commands, false},  // left on "Quit" opens the menu
  };
  for (const Case& c : cases)
    EXPECT_EQ(soak::quits(c.event, c.state, c.text), c.quits) << c.event.lines();
  // A run's first event waits for the main loop while the program starts.
  EXPECT_FALSE(soak::quits(key("Q"), in_menu, commands));
  // The fourth argument makes Q and the right click count although the state says command_level is
  // false; the same Q without it is refused just above.
  EXPECT_TRUE(soak::quits(key("Q"), in_menu, commands, true));
  EXPECT_TRUE(soak::quits(click(1, 62, 22), in_menu, commands, true));
}

}  // namespace
