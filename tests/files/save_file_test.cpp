// SPDX-License-Identifier: MIT
// The save file across runs of the whole program: Quit's Save keeps the
// universe, normal or wide, and the next start brings it back with its undo
// point; a failing disk leaves the old save file and the program running;
// random soups brought back by a start run as the plain engine says.
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "files/files.h"
#include "files_support.h"
#include "life/cells.h"
#include "life/life.h"

namespace {

using namespace brindlex;
using files_test::exists;
using files_test::kv_file;
using files_test::run_program;
using files_test::Scratch;
using files_test::slurp;
using files_test::spit;

// The rows of a `cells` dump.
std::vector<std::string> dump_rows(const std::string& name) {
  std::vector<std::string> rows;
  std::istringstream in(slurp(name));
  for (std::string line; std::getline(in, line);) rows.push_back(line);
  return rows;
}

// A universe of `rows` x `cols` as the dump shows it, with the cells of a
// pattern file's rows placed at (top, left).
std::vector<std::string> universe_with(int cols, int top, int left,
                                       const std::vector<std::string>& pattern) {
  std::vector<std::string> rows(198, std::string(cols, '.'));
  for (size_t r = 0; r < pattern.size(); ++r)
    for (size_t c = 0; c < pattern[r].size(); ++c)
      if (pattern[r][c] == '*') rows[top + r][left + c] = '*';
  return rows;
}

std::string field(const std::string& json, const std::string& key) {
  size_t at = json.find("\"" + key + "\": ");
  if (at == std::string::npos) return "<missing>";
  at += key.size() + 4;
  return json.substr(at, json.find_first_of(",}", at) - at);
}

const std::vector<std::string> kGlider = {" *", "  *", "***"};

TEST(SaveFile, QuitSaveKeepsTheUniverseForTheNextStart) {
  struct Case {
    const char* name;
    int cols;
    const char* header;
  };
  for (const Case& c :
       {Case{"normal", 199, "@ 0, 0 - 197, 198"}, Case{"wide", 287, "! 0, 0 - 197, 286"}}) {
    SCOPED_TRACE(c.name);
    Scratch dir;
    // A start from a save file in that view, a cell toggled, Quit's Save.
    std::vector<std::string> rows(198);
    rows[0] = "*";
    rows[197] = std::string(c.cols - 1, ' ') + "*";
    rows[50] = " *  ** *";
    spit("brindlex.sav", kv_file(c.header, rows));
    ASSERT_EQ(run_program("typeahead Del\nkey Ins\ncells before.txt\nkey q s\n"), 0);
    std::string saved = slurp("brindlex.sav");
    EXPECT_EQ(saved.substr(0, 19), std::string(c.header) + "\r\n");
    EXPECT_EQ(std::count(saved.begin(), saved.end(), '\n'), 199);

    ASSERT_EQ(run_program("typeahead Del\ncells after.txt\nstate after.json\n"
                          "key u\ncells undone.txt\nkey q s\n"),
              0);
    std::vector<std::string> before = dump_rows("before.txt");
    ASSERT_EQ(before.size(), 198u);
    ASSERT_EQ(before[0].size(), size_t(c.cols));
    EXPECT_EQ(std::count(before[50].begin(), before[50].end(), '*'), 4);
    EXPECT_EQ(before[197][c.cols - 1], '*');
    EXPECT_EQ(dump_rows("after.txt"), before);
    EXPECT_EQ(dump_rows("undone.txt"), before);
    std::string after = slurp("after.json");
    EXPECT_EQ(field(after, "wide_on"), c.cols == 287 ? "true" : "false");
    EXPECT_EQ(field(after, "lifecols"), std::to_string(c.cols));
    EXPECT_EQ(field(after, "old"), "true");
    // Saved again unchanged: the same bytes.
    EXPECT_EQ(slurp("brindlex.sav"), saved);
  }
}

TEST(SaveFile, APatternUnderTheSaveFileNameComesBackAtItsCornerAndUndoAtTheOrigin) {
  Scratch dir;
  spit("brindlex.sav", kv_file("@ 100, 120 - 102, 122", kGlider));
  ASSERT_EQ(run_program("typeahead Del\ncells start.txt\nkey u\ncells undone.txt\n"), 0);
  EXPECT_EQ(dump_rows("start.txt"), universe_with(199, 100, 120, kGlider));
  EXPECT_EQ(dump_rows("undone.txt"), universe_with(199, 0, 0, kGlider));
}

TEST(SaveFile, ABrokenSaveFileStartsEmptyOrWithTheRowsItHas) {
  struct Case {
    std::string bytes;
    std::vector<std::string> rows;  // the universe at start
  };
  std::vector<std::string> empty = universe_with(199, 0, 0, {});
  const Case cases[] = {
      {"", empty},
      {"\x1A", empty},
      {"@ 0, 0 - 198, 10\r\n***\r\n", empty},
      {"@ 65546, 0 - 2, 2\r\n***\r\n", empty},
      {"garbage\r\n***\r\n", empty},
      {"! 0, 0 - 197, 287\r\n***\r\n", empty},
      {"@ 5, 5 - 9, 9\r\n*\r\n **\r\n", universe_with(199, 5, 5, {"*", " **"})},
      {"@ 5, 5 - 9, 9\r\n*\r\n\x1A **\r\n", universe_with(199, 5, 5, {"*"})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    Scratch dir;
    spit("brindlex.sav", c.bytes);
    ASSERT_EQ(run_program("typeahead Del\ncells start.txt\nstate start.json\n"), 0);
    EXPECT_EQ(dump_rows("start.txt"), c.rows);
    EXPECT_EQ(field(slurp("start.json"), "wide_on"), "false");
    EXPECT_EQ(slurp("brindlex.sav"), c.bytes);
  }
}

// What is not a regular file, or never ends, is no save file: the start is
// empty and at once, and the thing under the name is left as it was.
TEST(SaveFile, AnEndlessOrHugeSaveFileIsIgnored) {
  struct Case {
    const char* name;
    std::function<void()> make;
  };
  const Case cases[] = {
      {"a sparse 1 TiB file",
       [] { spit("brindlex.sav", ""), std::filesystem::resize_file("brindlex.sav", 1ull << 40); }},
      {"a link to /dev/zero", [] { std::filesystem::create_symlink("/dev/zero", "brindlex.sav"); }},
      {"a FIFO", [] { ASSERT_EQ(mkfifo("brindlex.sav", 0600), 0); }},
      {"a directory", [] { std::filesystem::create_directory("brindlex.sav"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scratch dir;
    c.make();
    const auto before = std::filesystem::symlink_status("brindlex.sav").type();
    ASSERT_EQ(run_program("typeahead Del\ncells start.txt\n"), 0);
    EXPECT_EQ(dump_rows("start.txt"), universe_with(199, 0, 0, {}));
    EXPECT_EQ(std::filesystem::symlink_status("brindlex.sav").type(), before);
  }
}

TEST(SaveFile, WithoutMemoryForTheUndoPointTheLoadedCellsStay) {
  Scratch dir;
  spit("brindlex.sav", kv_file("@ 10, 10 - 12, 12", kGlider));
  // Room for no snapshot at all.
  ASSERT_EQ(run_program("typeahead Del\ncells start.txt\ntext start-text.txt\nstate start.json\n"
                        "key q s\n",
                        8),
            0);
  EXPECT_EQ(dump_rows("start.txt"), universe_with(199, 10, 10, kGlider));
  EXPECT_NE(slurp("start-text.txt").find("Undo save FAILED: out of mem"), std::string::npos);
  EXPECT_EQ(field(slurp("start.json"), "old"), "false");
  // Quit's Save kept them.
  ASSERT_EQ(run_program("typeahead Del\ncells again.txt\n"), 0);
  EXPECT_EQ(dump_rows("again.txt"), universe_with(199, 10, 10, kGlider));
}

TEST(SaveFile, AFailingQuitSaveKeepsTheOldFileAndTheProgramRunning) {
  Scratch dir;
  // Every cell live: the save file needs far more than the limit lets through,
  // while the screen's text dump fits.
  std::string old =
      kv_file("@ 0, 0 - 197, 198", std::vector<std::string>(198, std::string(199, '*')));
  spit("brindlex.sav", old);
  int status = run_program("typeahead Del\nkey Esc s\ntext failed.txt\nkey q y\n", 0,
                           [] { static files_test::FileSizeLimit limit(8192); });
  EXPECT_EQ(status, 0);
  std::string text = slurp("failed.txt");
  EXPECT_NE(text.find("Quit Save FAILED"), std::string::npos) << text;
  EXPECT_NE(text.find("Commands:"), std::string::npos) << text;
  EXPECT_EQ(slurp("brindlex.sav"), old);
  EXPECT_EQ(files_test::entries(), (std::vector<std::string>{"brindlex.sav", "failed.txt"}));
}

TEST(SaveFile, QuitWithoutSaveLeavesNoFile) {
  Scratch dir;
  ASSERT_EQ(run_program("typeahead Del\nkey Ins Q\n"), 0);
  EXPECT_FALSE(exists("brindlex.sav"));
  ASSERT_EQ(run_program("typeahead Del\nkey Ins q y\n"), 0);
  EXPECT_FALSE(exists("brindlex.sav"));
}

// Random soups saved in each geometry and brought back by a start run 1000
// generations exactly as the plain one-lookup-per-cell engine runs them.
TEST(SaveFile, SoupsBroughtBackByAStartRunAsThePlainEngineSays) {
  struct Geometry {
    const char* name;
    uint16_t chrs, cols;
    char mark;
  };
  for (Geometry g : {Geometry{"normal", 50, 199, '@'}, Geometry{"wide", 72, 287, '!'}}) {
    for (unsigned seed : {1u, 2u}) {
      SCOPED_TRACE(std::string(g.name) + " seed " + std::to_string(seed));
      Scratch dir;
      std::mt19937 rng(seed);
      std::vector<std::string> soup(198, std::string(g.cols, ' '));
      for (auto& row : soup)
        for (char& ch : row)
          if (rng() % 100 < 35) ch = '*';
      char header[40];
      std::snprintf(header, sizeof header, "%c 0, 0 - 197, %d", g.mark, g.cols - 1);
      spit("brindlex.sav", kv_file(header, soup));
      ASSERT_EQ(
          run_program("typeahead Del\ncells start.txt\nkey g\ngens 1000\nkey Esc\ncells run.txt\n"
                      "state run.json\n"),
          0);
      std::vector<std::string> start = dump_rows("start.txt");
      for (int r = 0; r < 198; ++r) {
        std::string row = soup[r];
        for (char& ch : row) ch = ch == '*' ? '*' : '.';
        ASSERT_EQ(start[r], row) << r;
      }
      EXPECT_EQ(field(slurp("run.json"), "gen"), "1000");

      lifechrs = g.chrs;
      lifecols = g.cols;
      initlife();
      clrlife();
      for (int r = 0; r < 198; ++r)
        for (int c = 0; c < g.cols; ++c)
          if (soup[r][c] == '*') putlife(r, c, 1);
      for (int i = 0; i < 1000; ++i) dolife_reference();
      std::vector<std::string> expected;
      for (int r = 0; r < 198; ++r) {
        std::string row;
        for (int c = 0; c < g.cols; ++c) row += getlife(r, c) ? '*' : '.';
        expected.push_back(row);
      }
      EXPECT_EQ(dump_rows("run.txt"), expected);
    }
  }
}

}  // namespace
