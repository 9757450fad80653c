// SPDX-License-Identifier: MIT
// Patterns from the desktop: a dropped file lands where --convert and Read
// Absolute would put it, the wide view comes on for a wide one, Undo takes it
// back, and every refusal changes nothing; the clipboard's text into the cut
// buffer and the cut buffer back out as RLE; the requests' hand-over.
#include "desktop/place.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "desktop/desktop.h"
#include "files/files.h"
#include "interchange/interchange.h"
#include "life/heap.h"
#include "pc/keys.h"
#include "pc/speaker.h"
#include "shell/shell_fixture.h"
#include "views/zoom.h"

namespace fs = std::filesystem;

namespace brindlex::testing {
namespace {

using Cells = std::vector<std::pair<int, int>>;

// The Gosper glider gun, 36 x 9.
const char* const kGunRle =
    "#N Gosper glider gun\n"
    "x = 36, y = 9, rule = B3/S23\n"
    "24bo$22bobo$12b2o6b2o12b2o$11bo3bo4b2o12b2o$2o8bo5bo3b2o$2o8bo3bob2o4bo\n"
    "bo$10bo5bo7bo$11bo3bo$12b2o!\n";
const char* const kGliderCells = "!Name: glider\n.O.\n..O\nOOO\n";

// A pattern 250 columns wide: a live cell at each end of its one row.
std::string wide_rle() { return "x = 250, y = 1\no248bo!\n"; }

// Every test runs with dir_ as its current directory, so the bare file names in the tests land
// there, and so does the x.kv that converted_and_read makes.
class Place : public ShellTest {
 public:
  void SetUp() override {
    ShellTest::SetUp();
    // The process id keeps test processes running side by side apart. Tests within one process
    // reuse the name, which works because TearDown removes the directory each time.
    dir_ = fs::temp_directory_path() / ("place-" + std::to_string(getpid()));
    fs::create_directories(dir_);
    previous_ = fs::current_path();
    fs::current_path(dir_);
  }
  void TearDown() override {
    // Back out first, so that the process is not left standing in a directory that is about to be
    // removed.
    fs::current_path(previous_);
    fs::remove_all(dir_);
    ShellTest::TearDown();
  }
  // Binary mode writes CR LF and other bytes as given. The temporary stream closes at the end of
  // the statement, so the file is complete when put returns.
  static void put(const std::string& name, const std::string& text) {
    std::ofstream(name, std::ios::binary) << text;
  }
  // The program started afresh, as the fixture brings it up.
  void fresh() { ShellTest::SetUp(); }

  // What the program shows after the file is converted to .kv and that is
  // read with Read Absolute's own routines: its cells and whether wide.
  std::pair<Cells, int> converted_and_read(const std::string& name) {
    // EXPECT and not ASSERT: a failing ASSERT returns without a value, which a function returning
    // a pair cannot do.
    EXPECT_EQ(interchange::convert(name, "x.kv"), 0);
    fresh();
    FILE* f = std::fopen("x.kv", "r");
    int top = 0, left = 0, bottom = 0, right = 0;
    // The header goes first: read_spec fills in the rectangle that read_rgn needs and leaves the
    // file at the rows.
    EXPECT_EQ(read_spec(f, &top, &left, &bottom, &right, 1), 0);
    read_rgn(f, top, left, bottom, right);
    std::fclose(f);
    return {live_cells(), wide_on};
  }

  fs::path dir_, previous_;
};

// Each case goes two ways, placed directly and converted then read, and both must give the same
// cells and the same view. The marker cell exists on the direct way alone, so it is added to the
// other result before the comparison.
TEST_F(Place, ADroppedFileLandsWhereConvertAndReadAbsolutePutIt) {
  struct Case {
    const char* name;
    std::string text;
    int wide;
  };
  const Case cases[] = {
      {"gun.rle", kGunRle, 0},
      {"glider.cells", kGliderCells, 0},
      {"WIDE.RLE", wide_rle(), 1},
      {"glider.life", "#Life 1.06\n0 -1\n1 0\n-1 1\n0 1\n1 1\n", 0},
      {"block.lif", "#Life 1.05\n#P 0 0\n**\n**\n", 0},
      {"torus.rle", "x = 3, y = 1, rule = B3/S23:T10,10\n3o!\n", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    put(c.name, c.text);
    putlife(10, 10, 1);  // outside the pattern's rectangle: it stays
    do_new();
    // A non-zero count, so that the 0 expected below shows that placing the file reset it.
    gen = 5;
    ASSERT_TRUE(place_pattern_file(c.name));
    // Copied now, because converted_and_read starts the program afresh and would lose these cells.
    Cells placed = live_cells();
    EXPECT_EQ(wide_on, c.wide);
    EXPECT_EQ(gen, 0);
    EXPECT_EQ(newdata, 1);
    const auto [want, want_wide] = converted_and_read(c.name);
    Cells with_marker = want;
    // live_cells lists by row and then by column, the order in which pairs compare, so inserting
    // at the lower bound keeps the list sorted and the two can be compared whole.
    with_marker.insert(
        std::lower_bound(with_marker.begin(), with_marker.end(), std::pair<int, int>{10, 10}),
        {10, 10});
    EXPECT_EQ(placed, with_marker);
    EXPECT_EQ(want_wide, c.wide);
  }
}

TEST_F(Place, TheGunIsCentred) {
  put("gun.rle", kGunRle);
  ASSERT_TRUE(place_pattern_file("gun.rle"));
  const Cells cells = live_cells();
  // This is the number of live cells, which for the gun happens to equal its width.
  ASSERT_EQ(cells.size(), 36u);
  // Rows 94-102 and columns 81-116: (198 - 9) / 2 and (199 - 36) / 2.
  EXPECT_EQ(cells.front(), (std::pair<int, int>{94, 81 + 24}));
  // The last row is 12b2o: twelve dead cells, then live ones at offsets 12 and 13, so the last
  // cell is in column 81 + 13 = 94.
  EXPECT_EQ(cells.back(), (std::pair<int, int>{102, 81 + 13}));
}

// Column 250 lies beyond 198, the last column of the normal view. The first row starts at the
// header's left column, so its stars fall in columns 250 and 252.
TEST_F(Place, AKvFileGoesBackToItsOwnRectangleAndAWideOneSwitchesTheViewOn) {
  put("pair.kv", "! 10, 250 - 11, 252\r\n* *\r\n  *\r\n");
  ASSERT_TRUE(place_pattern_file("pair.kv"));
  EXPECT_EQ(wide_on, 1);
  EXPECT_EQ(live_cells(), (Cells{{10, 250}, {10, 252}, {11, 252}}));
}

TEST_F(Place, UndoTakesTheDropBack) {
  // A block, stepped: the undo point is the block, and nothing is edited since.
  for (const auto& [r, c] : Cells{{10, 10}, {10, 11}, {11, 10}, {11, 11}}) putlife(r, c, 1);
  do_new();
  // A block is a still life, so the step gives an undo point without changing the cells compared
  // at the end.
  main_scan('s');
  const Cells block = live_cells();
  ASSERT_EQ(block.size(), 4u);
  put("gun.rle", kGunRle);
  ASSERT_TRUE(place_pattern_file("gun.rle"));
  // The block's 4 cells and the gun's 36: the centred gun starts at row 94, well clear of rows 10
  // and 11.
  EXPECT_EQ(live_cells().size(), 40u);
  main_scan('u');
  EXPECT_EQ(live_cells(), block);
  EXPECT_EQ(gen, 0);
}

TEST_F(Place, ARefusedFileChangesNothingAndSaysWhyBetweenTwoBeeps) {
  // It is make that decides, not the text: where make is null the text is written even if empty,
  // which is how empty.rle and empty.kv come to exist with no bytes.
  struct Case {
    const char* name;
    std::string text;  // empty: the name is made by `make`
    const char* shown;
    void (*make)(const char*);
  };
  auto directory = [](const char* n) { fs::create_directory(n); };
  // A read to the end of this link would never finish, so the refusal has to come from what kind
  // of file it is.
  auto zero = [](const char* n) { ASSERT_EQ(symlink("/dev/zero", n), 0); };
  // A sparse file of 1 TiB: refused by its size, never read.
  auto huge = [](const char* n) {
    const int fd = open(n, O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    // The cast comes before the shift because 1 << 40 does not fit an int.
    ASSERT_EQ(ftruncate(fd, off_t(1) << 40), 0);
    close(fd);
  };
  // The limits are 198 rows and 287 wide columns. In far.life the cells at x 0 and 300 span 301
  // columns, and tall.cells has its cell on the 200th line. The header of short.kv promises rows
  // 10 to 12, but one row follows.
  const Case cases[] = {
      {"life34.rle", "x = 3, y = 1, rule = B34/S34\n3o!\n", "not Conway's Life", nullptr},
      {"big.rle", "x = 312, y = 40\n3o!\n", "too large: 312 columns", nullptr},
      {"far.life", "#Life 1.06\n0 0\n300 0\n", "too large: 301+ columns", nullptr},
      {"tall.cells", std::string(199, '\n') + "O\n", "too large for the universe", nullptr},
      {"junk.rle", "x = 3, y = 3\nbo$2bo$3q!\n", "bad pattern, line 2", nullptr},
      {"empty.rle", "", "the file is empty", nullptr},
      {"none.rle", "x = 0, y = 0\n!\n", "no cells in it", nullptr},
      {"notes.txt", "3o!\n", "not a pattern file", nullptr},
      {"dir.rle", "", "not a pattern file", directory},
      {"zero.cells", "", "not a pattern file", zero},
      {"huge.rle", "", "file over 16 MiB", huge},
      {"huge.kv", "", "file over 16 MiB", huge},
      {"zero.kv", "", "not a pattern file", zero},
      {"missing.rle", "", "cannot read the file", [](const char*) {}},
      {"empty.kv", "", "the file is empty", nullptr},
      {"noheader.kv", "# 10, 20 - 11, 27\n*\n", "no pattern header", nullptr},
      {"outside.kv", "@ 0, 0 - 198, 10\n", "no pattern header", nullptr},
      // A wide header whose rows end early: Read would switch the view on
      // and place the first row.
      {"short.kv", "! 10, 250 - 12, 252\n***\n", "the file ends early", nullptr},
  };
  // The step between the two edits provides an undo point, and the edit after it leaves newdata at
  // 1. Each refusal below must preserve both.
  main_scan(pc::key::Insert);
  main_scan('s');
  main_scan(pc::key::Insert);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.make)
      c.make(c.name);
    else
      put(c.name, c.text);
    const Cells before = live_cells();
    // The pointer is compared, so a new undo point holding equal cells would fail as well.
    const rgn_row* undo = old;
    const uint64_t beeps = pc::beeps();
    EXPECT_FALSE(place_pattern_file(c.name));
    EXPECT_EQ(live_cells(), before);
    EXPECT_EQ(wide_on, 0);
    EXPECT_EQ(old, undo);
    EXPECT_EQ(newdata, 1);
    EXPECT_EQ(pc::beeps() - beeps, 2u);
    std::string shown = c.shown;
    // The message area is 28 characters wide, and comparing the padding too catches remains of an
    // earlier, longer message. The subtraction is unsigned, so no expected text may exceed 28
    // characters.
    EXPECT_EQ(message_line(), shown + std::string(28 - shown.size(), ' '));
  }
}

TEST_F(Place, TheClipboardsTextBecomesTheCutBufferCentredForPasteAbsolute) {
  ASSERT_TRUE(text_to_cut(kGunRle));
  EXPECT_EQ(message_line(), "Clipboard 36 x 9            ");
  EXPECT_EQ(cuttop, 94);
  EXPECT_EQ(cutleft, 81);
  EXPECT_EQ(cutbottom, 102);
  EXPECT_EQ(cutright, 116);
  EXPECT_TRUE(live_cells().empty());  // the universe is not touched
  // The answer is queued before the command runs, since Paste asks for it while main_scan is still
  // busy: a for absolute, r for relative.
  q.key('a');
  main_scan('p');
  put("gun.rle", kGunRle);
  const Cells pasted = live_cells();
  // The fresh start clears the pasted cells, so the drop that follows is compared on its own.
  fresh();
  ASSERT_TRUE(place_pattern_file("gun.rle"));
  EXPECT_EQ(pasted, live_cells());
}

TEST_F(Place, LifeTextFromTheClipboardIsTakenToo) {
  ASSERT_TRUE(text_to_cut("#Life 1.05\n#P -1 -1\n.*\n..*\n***\n"));
  EXPECT_EQ(message_line(), "Clipboard 3 x 3             ");
}

TEST_F(Place, PlaintextFromTheClipboardPastesRelative) {
  ASSERT_TRUE(text_to_cut(kGliderCells));
  EXPECT_EQ(message_line(), "Clipboard 3 x 3             ");
  q.key('r');
  q.key(pc::key::Insert);  // the point: the cursor's cell (100, 100)
  main_scan('p');
  // The middle of the 3 x 3 rectangle lands on the point, which puts its top left corner at (99,
  // 99). The first row, .O., thus gives (99, 100).
  EXPECT_EQ(live_cells(), (Cells{{99, 100}, {100, 101}, {101, 99}, {101, 100}, {101, 101}}));
}

TEST_F(Place, TheCutBufferGoesOutAsRleAndComesBackTheSame) {
  for (const auto& [text, is_rle] : {std::pair{kGunRle, true}, std::pair{kGliderCells, false}}) {
    SCOPED_TRACE(text);
    ASSERT_TRUE(text_to_cut(text));
    std::string rle;
    ASSERT_TRUE(cut_to_text(rle));
    EXPECT_EQ(rle.rfind("#C ", 0), 0u);
    EXPECT_NE(rle.find("Brindlex"), std::string::npos);
    // Here at is the start of a line and end its line feed, so the difference is the line's length
    // without it. The RLE format limits lines to 70 characters.
    for (size_t at = 0, end; at < rle.size(); at = end + 1) {
      end = rle.find('\n', at);
      EXPECT_LE(end - at, 70u);
    }
    interchange::Pattern back, want;
    std::string error;
    ASSERT_TRUE(interchange::read_rle(rle, "out", back, error)) << error;
    // The source goes through the reader for its own format, so patterns are compared and not
    // texts, whose comments and line breaks may differ.
    ASSERT_TRUE(is_rle ? interchange::read_rle(text, "in", want, error)
                       : interchange::read_cells(text, "in", want, error));
    EXPECT_EQ(back, want);
  }
}

TEST_F(Place, ACopyOfAMarkedRectangleKeepsItsCellsAndNotItsMargins) {
  main_scan(pc::key::Insert);  // (100, 100)
  main_scan(pc::key::Right);
  main_scan(pc::key::Right);
  main_scan(pc::key::Insert);  // (100, 102)
  // The bounds and the snapshot are set by hand in place of Copy, and must describe the same
  // rectangle.
  cuttop = 90, cutleft = 90, cutbottom = 110, cutright = 110;
  cut = t_save_rgn(90, 90, 110, 110);
  std::string rle;
  ASSERT_TRUE(cut_to_text(rle));
  // Of the 21 x 21 rectangle, row 100 and columns 100 to 102 remain: live, dead, live, written
  // obo.
  EXPECT_NE(rle.find("x = 3, y = 1, rule = B3/S23\nobo!\n"), std::string::npos) << rle;
}

TEST_F(Place, TextWithoutAPatternChangesNothing) {
  ASSERT_TRUE(text_to_cut(kGliderCells));
  const rgn_row* kept = cut;
  const int16_t top = cuttop;
  struct Case {
    std::string text;
    const char* shown;
  };
  // In the Life 1.06 case y runs from 0 to 250, which makes 251 rows. The last x is more than 64
  // bits can hold, and must be reported as too large instead of wrapping to a small width.
  const Case cases[] = {
      {"", "Clipboard is empty"},
      {" \n\t\r\n", "Clipboard is empty"},
      {"#C only a comment\n", "no pattern in it"},
      {"hello, world\n", "bad pattern, line 1"},
      {"x = 3, y = 1, rule = B36/S23\n3o!\n", "not Conway's Life"},
      {"x = 0, y = 0\n!\n", "no cells in it"},
      {"#Life 1.06\n0 0\n0 250\n", "too large: 251+ rows"},
      {std::string(17 << 20, 'o'), "Clipboard over 16 MiB"},
      {"x = 9999999999999999999999, y = 1\no!\n", "too large for the universe"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    const uint64_t beeps = pc::beeps();
    EXPECT_FALSE(text_to_cut(c.text));
    EXPECT_EQ(cut, kept);
    EXPECT_EQ(cuttop, top);
    EXPECT_EQ(pc::beeps() - beeps, 2u);
    const std::string shown = c.shown;
    EXPECT_EQ(message_line(), shown + std::string(28 - shown.size(), ' '));
  }
}

TEST_F(Place, TheCutBufferMadeFromTextFitsTheHeapAsCopysDoes) {
  ASSERT_TRUE(text_to_cut(kGliderCells));
  set_heap_budget(heap_used());  // exactly the glider's bytes are free to lend
  // This fits because the bytes of the buffer being replaced count as free, and a second 3 x 3
  // pattern needs no more than those.
  EXPECT_TRUE(text_to_cut("x = 3, y = 3\n3o$3o$3o!\n"));
  set_heap_budget(heap_used());
  // The 36 x 9 gun needs more than the 3 x 3 buffer would give back.
  EXPECT_FALSE(text_to_cut(kGunRle));
  EXPECT_EQ(message_line(), "Clipboard: out of mem       ");
  interchange::Pattern block(3, 3);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) block.set(r, c);
  EXPECT_EQ(cut_pattern(), block);  // the last one taken stays
}

TEST_F(Place, AnEmptyCutBufferGivesNoText) {
  std::string rle = "unchanged";
  EXPECT_FALSE(cut_to_text(rle));
  EXPECT_EQ(message_line(), "Copy: Nothing in Cut Buffer ");
  cuttop = cutleft = 10, cutbottom = cutright = 12;
  // A buffer that exists but holds no live cell is a different case from no buffer, with its own
  // message. Both leave the caller's string alone.
  cut = t_save_rgn(10, 10, 12, 12);
  EXPECT_FALSE(cut_to_text(rle));
  EXPECT_EQ(message_line(), "Copy: no cells in Cut Buffer");
  EXPECT_EQ(rle, "unchanged");
}

std::string written;
// The result tells the program whether the clipboard took the text; a false one leads to the
// failure message.
bool take_text(const std::string& text) { return written = text, true; }
bool refuse_text(const std::string&) { return false; }

TEST_F(Place, RequestsAreTakenOnlyAtTheCommandLevelAndCarriedOutInOrder) {
  command_depth = 1;
  EXPECT_FALSE(desktop_queue({DesktopAct::TakeText, kGliderCells}));
  command_depth = 0;
  set_clipboard_writer(take_text);
  ASSERT_TRUE(desktop_queue({DesktopAct::TakeText, kGliderCells}));
  // This depends on the request before it: the cut buffer is still empty here, so the glider can
  // reach written only if TakeText is carried out first.
  ASSERT_TRUE(desktop_queue({DesktopAct::GiveText, {}}));
  put("gun.rle", kGunRle);
  ASSERT_TRUE(desktop_queue({DesktopAct::PlaceFile, "gun.rle"}));
  EXPECT_EQ(cut, nullptr);  // nothing happens until the main loop asks
  desktop_requests();
  EXPECT_EQ(cutbottom - cuttop + 1, 3);
  EXPECT_NE(written.find("x = 3, y = 3"), std::string::npos);
  EXPECT_EQ(live_cells().size(), 36u);
  EXPECT_EQ(message_line(), std::string(28, ' '));  // the drop came last, as Read it clears
  EXPECT_EQ(command_depth, 0);

  set_clipboard_writer(refuse_text);
  const uint64_t beeps = pc::beeps();
  ASSERT_TRUE(desktop_queue({DesktopAct::GiveText, {}}));
  desktop_requests();
  EXPECT_EQ(message_line(), "Clipboard FAILED            ");
  EXPECT_EQ(pc::beeps() - beeps, 2u);
}

}  // namespace
}  // namespace brindlex::testing
