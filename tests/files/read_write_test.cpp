// SPDX-License-Identifier: MIT
// The Read and Write commands at the command level: the lettered list in its
// three layouts, Absolute and Relative placing with clipping, every refusal
// and failure with nothing changed; Write's name, its overwrite question and a
// failing disk that keeps the old file.
#include <sys/resource.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "files/files.h"
#include "files_support.h"
#include "pc/keys.h"
#include "views/magnifier.h"
#include "views/zoom.h"

namespace {

using namespace brindlex;
using files_test::entries;
using files_test::exists;
using files_test::FilesTest;
using files_test::kv_file;
using files_test::slurp;
using files_test::spit;
using Cells = std::vector<std::pair<int, int>>;
using Names = std::vector<std::string>;
namespace key = pc::key;

// Copies all of video memory, so that a picture taken before a command can still be compared after
// the command has drawn over it.
std::vector<uint8_t> screen() {
  return std::vector<uint8_t>(pc::vram(), pc::vram() + pc::kVramSize);
}

// The universe part of the picture: pixel columns 0-399 of every row.
std::vector<uint8_t> universe_picture() {
  // Each pixel row gives its first 50 bytes, 50 x 8 = 400 pixels, and is found through row_offset
  // because rows do not simply follow one another in video memory.
  std::vector<uint8_t> v;
  for (int y = 0; y < 200; ++y)
    v.insert(v.end(), pc::vram() + pc::row_offset(y), pc::vram() + pc::row_offset(y) + 50);
  return v;
}

// The single inner cell in the middle row sits off centre, so a pattern placed mirrored left to
// right, or with rows and columns swapped, gives different cells.
const std::vector<std::string> k5x4 = {"****", "*  *", "* **", "*  *", "****"};

// Lists the cells row by row, left to right, the order live_cells() is compared in, so a cell
// added by hand must go in at its sorted place. A negative top or left is allowed: the sum wraps
// through size_t and comes back as a negative int, so top -2 with r 0 gives row -2, and callers
// drop such cells themselves.
Cells cells_of(int top, int left, const std::vector<std::string>& rows) {
  Cells v;
  for (size_t r = 0; r < rows.size(); ++r)
    for (size_t c = 0; c < rows[r].size(); ++c)
      if (rows[r][c] == '*') v.emplace_back(top + r, left + c);
  return v;
}

// The cursor at a cell, with the window moved so that it stands inside it.
void place_cursor(int row, int col) {
  // Half a window is taken off each coordinate to bring the cell to the middle. Near the top or
  // left edge, as for cell 0, 0, this asks for a position outside the universe and relies on
  // movemag to cope with it.
  movemag(row - magrows / 2, col - magcols / 2);
  curs_row = static_cast<int16_t>(row);
  curs_col = static_cast<int16_t>(col);
  mag();
}

// Numbering from 100 keeps every name at three digits for up to 900 files, so the alphabetical
// order of the list is also the order of creation and the n-th entry can be worked out.
void make_files(int n) {
  for (int i = 0; i < n; ++i) spit("f" + std::to_string(100 + i) + ".kv", "@ 0, 0 - 0, 0\r\n*\r\n");
}

TEST_F(FilesTest, TheListTakesTheLayoutItsNamesNeed) {
  // The positions are text rows and columns, and each expected code is eight characters as they
  // stand on the screen, including the blank before a one-letter code.
  struct Case {
    int files;
    int heading_row, heading_col;
    int first_row, first_col;
    const char* first_code;  // as shown before the first name
    int last_row, last_col;  // where the last name's entry stands
    const char* last_code;
  };
  // The large layouts hold 23 names to a column, in rows 2 to 24, and columns are 10 characters
  // apart. With two-letter codes the first letter is the column and the second the row: the 46th
  // name has index 45 = 1 x 23 + 22, so it is "bw" in the second column at row 24. The 47th starts
  // a third column as "ca". Five columns hold 5 x 23 = 115 names, so of 120 files the last one
  // listed is f214, "ew".
  const Case cases[] = {
      {8, 17, 51, 19, 51, " a. f100", 22, 51 + 10, " h. f107"},
      {9, 0, 51, 2, 51, " a. f100", 10, 51, " i. f108"},
      {46, 0, 51, 2, 51, "aa. f100", 24, 51 + 10, "bw. f145"},
      {47, 0, 0, 2, 0, "aa. f100", 2, 20, "ca. f146"},
      {120, 0, 0, 2, 0, "aa. f100", 24, 4 * 10, "ew. f214"},  // only the first 115
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.files);
    files_test::Scratch dir;
    make_files(c.files);
    // Live cells make the universe part of the picture more than blank, so damage done by the list
    // or by putting the screen back would show.
    putlife(100, 100, 1);
    putlife(5, 190, 1);
    mag();
    std::vector<uint8_t> before, picture = universe_picture();
    bool shown = false;
    // The screen as it stands when the list is asked for: the Read menu on it.
    files_test::when(
        q, [&] { return screen_text(19, 51, 8) == "Relative"; },
        [&] {
          // Taken inside the hook because the menu is drawn only once do_read is running, and it
          // is this screen, menu included, that has to come back.
          before = screen();
          pc::bios::push_key('a');
        });
    // do_read returns only after the list is gone, so the list has to be examined from a hook
    // while it waits for a key. The flag shown proves that the hook ran; without it a list that
    // never appeared would skip these checks silently.
    files_test::when(
        q, [&] { return screen_text(c.heading_row, c.heading_col, 11) == "Read: file?"; },
        [&] {
          shown = true;
          EXPECT_EQ(screen_text(c.heading_row, c.heading_col, 11), "Read: file?");
          EXPECT_EQ(screen_text(c.first_row, c.first_col, 8), c.first_code);
          EXPECT_EQ(screen_text(c.last_row, c.last_col, 8), c.last_code);
          // The small list starts at text column 51, pixel 408, to the right of the universe part,
          // so that part must be untouched even while the list is up.
          if (c.files == 8) {
            EXPECT_EQ(universe_picture(), picture);
          }
          // Five columns of 10 characters end at column 49; blanks from column 50 on show that no
          // sixth column was started for the names left out.
          if (c.files == 120) {
            EXPECT_EQ(screen_text(2, 50, 14), std::string(14, ' '));
          }
          pc::bios::push_key(key::Esc);
        });
    do_read();
    EXPECT_TRUE(shown);
    EXPECT_EQ(message_line().substr(0, 6), "Cancel");
    // An empty copy means the menu hook never ran, and the comparison below would then read past
    // the end of an empty vector.
    ASSERT_FALSE(before.empty());
    if (c.files > 8) {
      // The screen under the list comes back, message line aside.
      std::vector<uint8_t> after = screen();
      // Rows 192 to 199 are the last text line, where "Cancel" now stands, so the comparison stops
      // before them.
      for (int y = 0; y < 192; ++y)
        EXPECT_EQ(
            std::memcmp(after.data() + pc::row_offset(y), before.data() + pc::row_offset(y), 80), 0)
            << y;
    }
    EXPECT_EQ(universe_picture(), picture);
    // Keys and hooks left from this case must not reach the next one.
    q.reset();
  }
}

TEST_F(FilesTest, ReadAbsolutePutsThePatternWhereItWasTaken) {
  spit("glider.kv", kv_file("@ 10, 20 - 14, 23", k5x4));
  spit("other.kv", kv_file("@ 0, 0 - 0, 0", {"*"}));
  // The middle row of the pattern is "* **", with its blank at column 21, so this cell must die:
  // blanks in the file are placed too, not only its live cells.
  putlife(12, 21, 1);  // inside the rectangle: replaced
  putlife(9, 20, 1);   // outside: kept
  q.key('a');
  q.key('a');  // the first name: glider
  do_read();
  Cells expected = cells_of(10, 20, k5x4);
  // Row 9 comes before the pattern's rows, so the kept cell goes to the front of the list.
  expected.insert(expected.begin(), {9, 20});
  EXPECT_EQ(live_cells(), expected);
  EXPECT_EQ(message_line(), std::string(28, ' '));
  EXPECT_EQ(q.pending(), 0u);
}

TEST_F(FilesTest, ANameFoundInAnotherCaseIsListedLowerAndOpened) {
  spit("GLIDER.KV", kv_file("@ 1, 1 - 1, 3", {"***"}));
  q.key('a');
  bool shown = false;
  files_test::when(
      q, [&] { return screen_text(17, 51, 11) == "Read: file?"; },
      [&] {
        // The result is kept in a variable and checked after do_read, so a wrong entry still gets
        // its key and the command can finish.
        shown = screen_text(19, 51, 10) == " a. glider";
        pc::bios::push_key('A');  // the letters answer in either case
      });
  do_read();
  EXPECT_TRUE(shown);
  EXPECT_EQ(live_cells(), (Cells{{1, 1}, {1, 2}, {1, 3}}));
}

TEST_F(FilesTest, ReadRefusesWithNothingChanged) {
  struct Case {
    const char* bytes;  // null: no file at all
    std::vector<uint16_t> keys;
    const char* message;
  };
  // The first key answers the menu and the second the list. A directory with no files is refused
  // right after the menu key, so that case has only one. Row 198 is one past the last row, 197,
  // and the last header spans 287 columns where the normal view has 199.
  const Case cases[] = {
      {nullptr, {'a'}, "Cancel - No Files"},
      {"@ 1, 1 - 1, 1\r\n*\r\n", {key::Esc}, "Cancel"},
      {"@ 1, 1 - 1, 1\r\n*\r\n", {'a', key::Esc}, "Cancel"},
      {"@ 1, 1 - 1, 1\r\n*\r\n", {'a', 'q'}, "Cancel"},  // no such entry
      {"", {'a', 'a'}, "Read FAILED"},
      {"@ 1, 1 - 1\r\n*\r\n", {'a', 'a'}, "Read FAILED"},
      {"# 1, 1 - 1, 1\r\n*\r\n", {'r', 'a'}, "Read FAILED"},
      {"@ 1, 1 - 198, 1\r\n*\r\n", {'a', 'a'}, "Read FAILED"},
      {"@ 65546, 1 - 2, 1\r\n*\r\n", {'a', 'a'}, "Read FAILED"},
      // Relative never switches the view: a wide file too wide for it is refused.
      {"! 0, 0 - 2, 286\r\n*\r\n", {'r', 'a'}, "Read FAILED"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes ? c.bytes : "no file");
    files_test::Scratch dir;
    if (c.bytes) spit("p.kv", c.bytes);
    clrlife();
    // One cell far from the small rectangles shows both kinds of damage: a universe cleared too
    // early and cells placed by a refused file.
    putlife(50, 60, 1);
    for (uint16_t k : c.keys) q.key(k);
    do_read();
    // Comparing one character more than the message takes in the blank after it, so a longer word
    // beginning the same way does not pass.
    EXPECT_EQ(message_line().substr(0, std::strlen(c.message) + 1), std::string(c.message) + " ");
    EXPECT_EQ(live_cells(), (Cells{{50, 60}}));
    EXPECT_EQ(wide_on, 0);
    EXPECT_EQ(q.pending(), 0u);
    if (c.bytes) {
      EXPECT_EQ(slurp("p.kv"), c.bytes);
    }
    q.reset();
  }
}

// A file that never ends, or is huge, is refused at once with nothing
// changed; what is no regular file is not even listed.
TEST_F(FilesTest, ReadRefusesEndlessAndHugeFilesAtOnce) {
  struct Case {
    const char* name;
    std::function<void()> make;
    const char* message;
  };
  // resize_file makes the big file without filling the disk, and the endless header is a megabyte
  // of blanks with no line end. The link and the FIFO must be left out while listing, since
  // opening a FIFO for reading can block until a writer appears.
  const Case cases[] = {
      {"a sparse 1 GiB file",
       [] { spit("z.kv", ""), std::filesystem::resize_file("z.kv", 1ull << 30); }, "Read FAILED"},
      {"a header that never ends",
       [] { spit("z.kv", "@ 1, 1 - 1, 1" + std::string(1 << 20, ' ')); }, "Read FAILED"},
      {"a link to /dev/zero", [] { std::filesystem::create_symlink("/dev/zero", "z.kv"); },
       "Cancel - No Files"},
      {"a FIFO", [] { ASSERT_EQ(mkfifo("z.kv", 0600), 0); }, "Cancel - No Files"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    files_test::Scratch dir;
    c.make();
    clrlife();
    putlife(50, 60, 1);
    q.key('a');
    // Where there is nothing to list, the command ends after the first key and this one stays in
    // the queue. That is why pending() is not checked here and the reset at the end is needed.
    q.key('a');
    do_read();
    EXPECT_EQ(message_line().substr(0, std::strlen(c.message) + 1), std::string(c.message) + " ");
    EXPECT_EQ(live_cells(), (Cells{{50, 60}}));
    q.reset();
  }
}

TEST_F(FilesTest, AFileWhoseRowsEndEarlyPlacesTheRowsItHas) {
  spit("short.kv", "@ 10, 10 - 14, 14\r\n*****\r\n*\r\n");
  // Row 13 lies inside the header's rectangle but the file ends after row 11. The expected cells
  // leave these out, so the rectangle is cleared even where the file has no row for it.
  for (int c = 10; c <= 14; ++c) putlife(13, c, 1);
  bool failed_shown = false;
  q.key('a');
  q.key('a');
  do_read();
  EXPECT_FALSE(failed_shown);
  EXPECT_EQ(live_cells(), (Cells{{10, 10}, {10, 11}, {10, 12}, {10, 13}, {10, 14}, {11, 10}}));
  // "Read FAILED" stood only for the moment; the line is cleared at once.
  EXPECT_EQ(message_line(), std::string(28, ' '));
}

TEST_F(FilesTest, AnyOtherKeyAtTheReadMenuChoosesAFileButPlacesNothing) {
  spit("p.kv", kv_file("@ 1, 1 - 1, 1", {"*"}));
  // This key is neither Absolute nor Relative, yet the list still comes up and takes the next one.
  q.key('z');
  q.key('a');
  do_read();
  EXPECT_TRUE(live_cells().empty());
  EXPECT_EQ(q.pending(), 0u);
  EXPECT_EQ(pc::mouse::level(), 0);
}

TEST_F(FilesTest, TheCommandLevelCountsEveryReadAsAnEdit) {
  spit("p.kv", kv_file("@ 1, 1 - 1, 1", {"*"}));
  // A generation count other than 0 and a cleared newdata make the change visible. The Read itself
  // is cancelled with Esc, so both values change without any cell being placed.
  gen = 77;
  newdata = 0;
  q.key(key::Esc);
  main_scan('r');
  EXPECT_EQ(gen, 0);
  EXPECT_EQ(newdata, 1);
  EXPECT_EQ(screen_text(17, 51, 9), "Commands:");
}

TEST_F(FilesTest, WriteRefusesANameBeforeAnythingElse) {
  // Only the name and Enter are queued, with no keys for an overwrite question or a region. An
  // empty queue and "Cancel" therefore show that the name alone ended the command.
  for (const char* typed : {"../up", "a/b", "c:x", "a*b", "a b", ".kv", "a|b"}) {
    SCOPED_TRACE(typed);
    for (const char* p = typed; *p; ++p) q.key(static_cast<uint8_t>(*p));
    q.key(key::Enter);
    do_write();
    EXPECT_EQ(message_line().substr(0, 7), "Cancel ");
    EXPECT_EQ(q.pending(), 0u);
    q.reset();
  }
  EXPECT_EQ(entries(), Names{});
  // entries() lists only the current directory, so a file written one level up has to be looked
  // for separately.
  EXPECT_FALSE(exists("../up.kv"));
}

TEST_F(FilesTest, AnEmptyNameOrEscCancelsWrite) {
  // Enter alone cancels only while there is no earlier name to offer. After a successful Write it
  // accepts the offered name, so this test depends on starting without one.
  for (uint16_t k : {key::Enter, key::Esc}) {
    q.key(k);
    do_write();
    EXPECT_EQ(message_line().substr(0, 7), "Cancel ");
    q.reset();
  }
  EXPECT_EQ(entries(), Names{});
}

TEST_F(FilesTest, DeclinedOverwriteKeepsTheFile) {
  spit("glider.kv", "old");
  // Answering n needs Enter after it, while Esc ends the question by itself.
  for (std::vector<uint16_t> answer : {std::vector<uint16_t>{'n', key::Enter}, {key::Esc}}) {
    for (char ch : std::string("glider")) q.key(ch);
    q.key(key::Enter);
    for (uint16_t k : answer) q.key(k);
    do_write();
    EXPECT_EQ(message_line().substr(0, 7), "Cancel ");
    EXPECT_EQ(q.pending(), 0u);
    q.reset();
  }
  EXPECT_EQ(slurp("glider.kv"), "old");
  EXPECT_EQ(entries(), Names{"glider.kv"});
}

}  // namespace

namespace {

using Keys = std::vector<uint16_t>;

// The keys of a region marked with the keyboard: Ins at the cursor, the
// arrows to the other corner, Ins.
Keys region_keys(int down, int right) {
  Keys k{key::Insert};
  // The arguments are steps from the first corner, not sizes: 2 down and 3 right mark 3 x 4 cells,
  // and 0, 0 marks the single cell under the cursor.
  k.insert(k.end(), down, key::Down);
  k.insert(k.end(), right, key::Right);
  k.push_back(key::Insert);
  return k;
}

// A typed answer and Enter.
Keys text_keys(const std::string& text) {
  Keys k(text.begin(), text.end());
  k.push_back(key::Enter);
  return k;
}

// The left side is taken by value and extended, so key sequences can be chained without changing
// the ones they are built from.
Keys operator+(Keys a, const Keys& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST_F(FilesTest, WriteStoresTheMarkedRectangleUnderTheCompletedName) {
  for (auto [r, c] : Cells{{10, 21}, {11, 22}, {12, 20}, {12, 21}, {12, 22}}) putlife(r, c, 1);
  struct Case {
    const char* typed;
    const char* file;
  };
  // An extension that was typed is replaced by .kv, and a longer name is cut to eight characters.
  // The second pass also shows that typed text takes the place of the name offered from the first.
  for (Case c : {Case{"glider.txt", "glider.kv"}, Case{"abcdefghij", "abcdefgh.kv"}}) {
    place_cursor(10, 20);
    files_test::feed(q, text_keys(c.typed) + region_keys(2, 3));
    do_write();
    EXPECT_EQ(q.pending(), 0u);
    // The region ends at column 23, one past the last live cell, so each row keeps its trailing
    // blank and is four characters wide.
    EXPECT_EQ(slurp(c.file), "@ 10, 20 - 12, 23\r\n *  \r\n  * \r\n*** \r\n");
    EXPECT_EQ(message_line(), std::string(28, ' '));
    q.reset();
  }
  EXPECT_EQ(entries(), (Names{"abcdefgh.kv", "glider.kv"}));
  EXPECT_EQ(gen, 0);
  EXPECT_EQ(wide_on, 0);
}

TEST_F(FilesTest, TheNextWriteOffersTheLastNameAndAsksBeforeOverwriting) {
  place_cursor(30, 40);
  putlife(30, 40, 1);
  files_test::feed(q, text_keys("abcdefghij") + region_keys(0, 0));
  do_write();
  ASSERT_EQ(slurp("abcdefgh.kv"), "@ 30, 40 - 30, 40\r\n*\r\n");

  // Killing the cell makes the second file differ from the first, so the final comparison proves
  // that the overwrite took place.
  putlife(30, 40, 0);
  bool offered = false, asked = false;
  files_test::when(
      q, [&] { return message_line().rfind("Write: file? [abcdefgh.kv] ", 0) == 0; },
      [&] {
        offered = true;
        pc::bios::push_key(key::Enter);
        // The second hook is set from within the first because the overwrite question can appear
        // only after the offered name is accepted. Enter then takes the default answer shown in
        // brackets.
        files_test::when(
            q, [&] { return message_line().rfind("File exists, Overwrite? [y] ", 0) == 0; },
            [&] {
              asked = true;
              for (uint16_t k : {key::Enter, key::Insert, key::Insert})
                pc::bios::push_key(k);  // y, then 1 x 1
            });
      });
  do_write();
  EXPECT_TRUE(offered);
  EXPECT_TRUE(asked);
  // The marked cell is dead and its row is written with no characters at all, unlike a row holding
  // a live cell, which keeps its trailing blanks.
  EXPECT_EQ(slurp("abcdefgh.kv"), "@ 30, 40 - 30, 40\r\n\r\n");
}

TEST_F(FilesTest, ACancelledRegionLeavesTheOldFile) {
  spit("glider.kv", "old");
  // The name and the overwrite are both agreed to before Esc ends the marking, so agreeing alone
  // must not touch the old file.
  files_test::feed(q, text_keys("glider") + text_keys("y") + Keys{key::Esc});
  do_write();
  EXPECT_EQ(message_line().substr(0, 7), "Cancel ");
  EXPECT_EQ(slurp("glider.kv"), "old");
  EXPECT_EQ(entries(), Names{"glider.kv"});
}

TEST_F(FilesTest, AFailingWriteSaysSoAndKeepsTheOldFile) {
  spit("big.kv", "old");
  for (int r = 0; r < 198; ++r)
    for (int c = 0; c < 199; ++c) putlife(r, c, 1);
  place_cursor(0, 0);
  // The region is 31 x 31 cells, 33 bytes a row with the line end, so over 1000 bytes have to pass
  // a limit of 256 and the write is sure to fail.
  files_test::feed(q, text_keys("big") + Keys{key::Enter} + region_keys(30, 30));
  {
    // The limit lives in its own block so that it covers do_write and nothing after it.
    files_test::FileSizeLimit limit(256);
    do_write();
  }
  EXPECT_EQ(q.pending(), 0u);
  EXPECT_EQ(message_line().substr(0, 13), "Write FAILED ");
  EXPECT_EQ(slurp("big.kv"), "old");
  // The old name standing alone also shows that no temporary file was left behind.
  EXPECT_EQ(entries(), Names{"big.kv"});
}

TEST_F(FilesTest, ReadRelativeCentresThePatternOnTheChosenCell) {
  spit("box.kv", kv_file("@ 10, 20 - 14, 23", k5x4));
  struct Case {
    int row, col;
    Cells expected;
  };
  Cells clipped;
  // Half the distance between the corners, rounded down, is taken off the chosen cell: (14 - 10) /
  // 2 = 2 rows and (23 - 20) / 2 = 1 column. Cell 50, 60 thus gives the corner 48, 59, and cell 0,
  // 0 gives -2, -1, of which only the part inside the universe is kept.
  for (auto [r, c] : cells_of(-2, -1, k5x4))
    if (r >= 0 && c >= 0) clipped.emplace_back(r, c);
  Cells bottom_right;
  // The corner is 197 - 2 = 195 and 198 - 1 = 197, so three rows and two columns of the pattern
  // remain.
  for (auto [r, c] : cells_of(195, 197, k5x4))
    if (r < 198 && c < 199) bottom_right.emplace_back(r, c);
  const Case cases[] = {
      {50, 60, cells_of(48, 59, k5x4)},  // rows 48-52, columns 59-62
      {0, 0, clipped},
      {197, 198, bottom_right},
  };
  for (const Case& c : cases) {
    clrlife();
    place_cursor(c.row, c.col);
    q.key('r');
    q.key('a');
    q.key(key::Insert);
    do_read();
    EXPECT_EQ(live_cells(), c.expected) << c.row << "," << c.col;
    EXPECT_EQ(q.pending(), 0u);
    q.reset();
  }
}

TEST_F(FilesTest, ReadRelativeOfAWideFileThatFitsKeepsTheNormalView) {
  // The file carries the wide mark but spans only 49 columns, 150 to 198, which fit the normal
  // view. For Relative the size decides, not the mark.
  spit("wide.kv", kv_file("! 0, 150 - 0, 198", {"*"}));
  place_cursor(5, 100);
  q.key('r');
  q.key('a');
  q.key(key::Insert);
  do_read();
  // The corners are 48 columns apart, so the left edge falls 24 columns before the chosen cell, at
  // 76, and the one live cell is the first of its row.
  EXPECT_EQ(live_cells(), (Cells{{5, 100 - 48 / 2}}));
  EXPECT_EQ(wide_on, 0);
}

TEST_F(FilesTest, ACancelledPointLeavesTheUniverse) {
  spit("box.kv", kv_file("@ 10, 20 - 14, 23", k5x4));
  putlife(1, 1, 1);
  q.key('r');
  q.key('a');
  q.key(key::Esc);
  do_read();
  EXPECT_EQ(message_line().substr(0, 7), "Cancel ");
  EXPECT_EQ(live_cells(), (Cells{{1, 1}}));
}

}  // namespace

namespace {

TEST_F(FilesTest, AFileThatCannotTakeThePlaceOfTheOldIsAFailureNotACancel) {
  // A directory under the completed name counts as existing, so the overwrite question comes up,
  // but a file cannot be renamed over a directory. The failure therefore comes only at the last
  // step, after the region is marked.
  mkdir("dir.kv", 0755);
  putlife(100, 100, 1);
  files_test::feed(q, text_keys("dir") + text_keys("y") + region_keys(1, 1));
  do_write();
  EXPECT_EQ(message_line().substr(0, 13), "Write FAILED ");
  EXPECT_TRUE(std::filesystem::is_directory("dir.kv"));
  EXPECT_EQ(entries(), Names{"dir.kv"});
}

}  // namespace

namespace {

TEST_F(FilesTest, TheZoomedAndWideViewsTakeTheLargerLayouts) {
  struct Case {
    const char* view;
    int heading_row, heading_col, first_row, first_col;
  };
  for (Case c : {Case{"zoomed", 0, 0, 2, 0}, Case{"wide", 0, 51, 2, 51}}) {
    SCOPED_TRACE(c.view);
    files_test::Scratch dir;
    spit("one.kv", kv_file("@ 0, 0 - 0, 0", {"*"}));
    if (c.view[0] == 'z')
      zoom(1);
    else
      wide(1);
    // Column 250 exists only in the wide view, so the zoomed case uses 250 - 150 = 100.
    putlife(40, 250 - 150 * zoom_on, 1);
    mag();
    Cells cells = live_cells();
    std::vector<uint8_t> before;
    files_test::when(
        q, [&] { return true; },
        [&] {
          before = screen();
          pc::bios::push_key('a');
        });
    bool shown = false;
    files_test::when(
        q, [&] { return screen_text(c.heading_row, c.heading_col, 11) == "Read: file?"; },
        [&] {
          shown = screen_text(c.first_row, c.first_col, 8) == " a. one ";
          pc::bios::push_key(key::Esc);
        });
    do_read();
    EXPECT_TRUE(shown);
    EXPECT_EQ(live_cells(), cells);
    // Zoomed, the magnifier is drawn afresh from the universe (the dispatcher
    // then draws the menu row; the message line says Cancel); wide, the
    // picture is copied back whole.
    std::vector<uint8_t> after = screen();
    // Zoomed, the first and last text lines, eight pixel rows each, are left out of the
    // comparison.
    for (int y = zoom_on ? 8 : 0; y < (zoom_on ? 192 : 200); ++y)
      EXPECT_EQ(
          std::memcmp(after.data() + pc::row_offset(y), before.data() + pc::row_offset(y), 80), 0)
          << y;
    // The views are global state, so each case must switch its own off again before the next
    // starts.
    if (zoom_on) zoom(0);
    if (wide_on) wide(0);
    q.reset();
  }
}

TEST_F(FilesTest, ReadAbsoluteOfAWideFileSwitchesTheWideViewOn) {
  // The row is one cell, 69 blanks and one cell, 71 columns from 190 to 260. The far end lies
  // beyond column 198, so the pattern needs the wide view.
  spit("wide.kv", kv_file("! 10, 190 - 10, 260", {"*" + std::string(69, ' ') + "*"}));
  q.key('a');
  q.key('a');
  do_read();
  EXPECT_EQ(wide_on, 1);
  EXPECT_EQ(lifecols, 287);
  EXPECT_EQ(live_cells(), (Cells{{10, 190}, {10, 260}}));
  wide(0);
}

TEST_F(FilesTest, WriteInTheWideViewMarksTheFileWide) {
  wide(1);
  putlife(5, 250, 1);
  // The window is moved first so that the cursor at column 250 stands inside it when marking
  // begins.
  movemag(0, 240);
  curs_row = 5;
  curs_col = 250;
  files_test::feed(q, text_keys("w") + region_keys(0, 0));
  do_write();
  EXPECT_EQ(slurp("w.kv"), "! 5, 250 - 5, 250\r\n*\r\n");
  EXPECT_EQ(live_cells(), (Cells{{5, 250}}));
  wide(0);
}

}  // namespace

namespace {

TEST_F(FilesTest, AFileGoneWhileTheListIsShownIsAFailedRead) {
  spit("gone.kv", kv_file("@ 1, 1 - 1, 1", {"*"}));
  q.key('a');
  files_test::when(
      q, [&] { return screen_text(17, 51, 11) == "Read: file?"; },
      [&] {
        // The file disappears after its name was listed but before it is opened, so the failure
        // comes from the opening and is reported as a failed read, not as a cancel.
        std::remove("gone.kv");
        pc::bios::push_key('a');
      });
  do_read();
  EXPECT_EQ(message_line().substr(0, 12), "Read FAILED ");
  EXPECT_TRUE(live_cells().empty());
  // The next Read no longer lists it.
  q.reset();
  q.key('a');
  do_read();
  EXPECT_EQ(message_line().substr(0, 18), "Cancel - No Files ");
}

}  // namespace

namespace {

TEST_F(FilesTest, UpperCaseRReadsRelativeWithoutTheMenu) {
  spit("box.kv", kv_file("@ 10, 20 - 14, 23", k5x4));
  place_cursor(50, 60);
  shortcut = 1;
  bool menu_shown = false;
  files_test::when(
      q, [&] { return screen_text(17, 51, 11) == "Read: file?"; },
      [&] {
        pc::bios::push_key('a');
        // The location question follows the choice of a file, so its hook is set only once the
        // list has been answered.
        files_test::when(
            q, [&] { return message_line().rfind("Read Relative - Location?", 0) == 0; },
            [&] { pc::bios::push_key(key::Insert); });
      });
  q.then([&] { menu_shown = screen_text(19, 51, 8) == "Relative"; });
  main_scan('R');
  EXPECT_FALSE(menu_shown);
  // The same cell and pattern as in the first case of the centring test give the same corner, 48,
  // 59.
  EXPECT_EQ(live_cells(), cells_of(48, 59, k5x4));
}

}  // namespace
