// SPDX-License-Identifier: MIT
// The pattern format: the row lines exactly as written, the header forms,
// every line end read alike, and headers and rows that are broken, huge or
// empty.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "files/files.h"
#include "files_support.h"
#include "views/zoom.h"

namespace {

using namespace brindlex;
using files_test::FilesTest;
using Cells = std::vector<std::pair<int, int>>;

// What write_rgn writes for a rectangle, as bytes.
std::string written(int top, int left, int bottom, int right) {
  char* data = nullptr;
  size_t size = 0;
  FILE* f = open_memstream(&data, &size);
  write_rgn(f, top, left, bottom, right);
  // The buffer and its size are final only once the stream is closed, and the buffer then belongs
  // to the caller, who frees it.
  std::fclose(f);
  std::string out(data, size);
  std::free(data);
  return out;
}

// A stream over bytes, and the descriptor under it, to see whether it was closed.
struct Source {
  explicit Source(const std::string& bytes) {
    char name[] = "/tmp/brindlex-kv-XXXXXX";
    fd = mkstemp(name);
    // The file stays usable through the open descriptor and vanishes when that is closed, so there
    // is nothing to clean up.
    unlink(name);
    if (!bytes.empty() && write(fd, bytes.data(), bytes.size()) != ssize_t(bytes.size()))
      std::abort();
    // The write left the offset at the end, and the stream shares it with the descriptor.
    lseek(fd, 0, SEEK_SET);
    f = fdopen(fd, "r");
  }
  // Asking for the flags of a closed descriptor fails. This holds only as long as nothing else has
  // been opened that could take over the same number.
  bool closed() const { return fcntl(fd, F_GETFD) == -1; }
  ~Source() {
    // read_spec closes the stream when it refuses a header, and closing it again here would be an
    // error.
    if (!closed()) std::fclose(f);
  }
  int fd = -1;
  FILE* f = nullptr;
};

void put(const Cells& cells) {
  for (auto [r, c] : cells) putlife(r, c, 1);
}

TEST_F(FilesTest, RowLinesRunToTheEndOfTheirRunOfEight) {
  // Left column 20, right 60: the group of four that holds the left column is 20-23.
  put({{10, 21}, {10, 30}, {11, 24}, {11, 25}, {11, 40}});
  EXPECT_EQ(written(10, 20, 12, 60),
            "@ 10, 20 - 12, 60\r\n"
            " *        *      \r\n"
            "    **              *       \r\n"
            "\r\n");
  clrlife();
  put({{10, 22}, {10, 23}});
  // The last live cell is in column 23, but the line keeps its blanks up to column 27, eight
  // characters from column 20.
  EXPECT_EQ(written(10, 20, 10, 27), "@ 10, 20 - 10, 27\r\n  **    \r\n");
}

TEST_F(FilesTest, ARectangleWithoutLiveCellsIsItsHeaderAndEmptyLines) {
  // Rows 5 to 8 give four empty lines. A row without live cells still needs its line, because the
  // reader assigns lines to rows by counting them.
  EXPECT_EQ(written(5, 7, 8, 9), "@ 5, 7 - 8, 9\r\n\r\n\r\n\r\n\r\n");
}

TEST_F(FilesTest, TheWholeUniverseIsTheSaveFileHeaderAndEveryRow) {
  putlife(197, 198, 1);
  std::string text = written(0, 0, liferows - 1, lifecols - 1);
  EXPECT_EQ(text.substr(0, 19), "@ 0, 0 - 197, 198\r\n");
  // The header takes 19 bytes, the 197 empty rows two each, and the last row 199 cells and its
  // line end. The 202 bytes checked next are that row with the line feed before it.
  EXPECT_EQ(text.size(), 19 + 197 * 2 + 199 + 2u);
  EXPECT_EQ(text.substr(text.size() - 202), "\n" + std::string(198, ' ') + "*\r\n");
}

// A row of the universe as a string of '*' and ' ', from column 0.
std::string row_text(int r) {
  std::string s;
  for (int c = 0; c < lifecols; ++c) s += getlife(r, c) ? '*' : '.';
  return s;
}

TEST_F(FilesTest, EveryLineEndReadsTheSame) {
  // The fixed seed gives the same pattern in each run.
  std::mt19937 rng(7);
  for (int i = 0; i < 400; ++i)
    if (rng() % 3 == 0) putlife(20 + rng() % 10, 30 + rng() % 40, 1);
  Cells before = live_cells();
  std::string dos = written(20, 30, 29, 69);

  std::string lf, scattered_cr, ended;
  for (char ch : dos)
    if (ch != '\r') lf += ch;
  // A CR is put before each star, in the middle of the lines, so the reader has to skip it
  // anywhere and not just ahead of a line feed.
  for (char ch : lf) scattered_cr += ch == '*' ? std::string("\r*") : std::string(1, ch);
  ended = dos +
          "\x1A"
          "@ garbage after the end\r\n***\r\n";
  for (const std::string& bytes : {dos, lf, scattered_cr, ended}) {
    clrlife();
    Source src(bytes);
    int t, l, b, r;
    // read_spec must come first: it consumes the header line and leaves the stream at the first
    // row, where read_rgn goes on.
    ASSERT_EQ(read_spec(src.f, &t, &l, &b, &r, 0), 0);
    EXPECT_EQ((std::vector<int>{t, l, b, r}), (std::vector<int>{20, 30, 29, 69}));
    read_rgn(src.f, t, l, b, r);
    EXPECT_EQ(live_cells(), before);
    EXPECT_EQ(message_line().find("FAILED"), std::string::npos);
  }
}

TEST_F(FilesTest, AnEndOfFileByteEndsTheRowsToo) {
  Source src("@ 3, 3 - 5, 5\r\n***\r\n\x1A***\r\n***\r\n");
  int t, l, b, r;
  ASSERT_EQ(read_spec(src.f, &t, &l, &b, &r, 0), 0);
  read_rgn(src.f, t, l, b, r);
  // The byte 0x1A stands at the start of the second row, so only row 3 is filled, and the stars
  // behind it are not read.
  EXPECT_EQ(live_cells(), (Cells{{3, 3}, {3, 4}, {3, 5}}));
  EXPECT_EQ(message_line().substr(0, 11), "Read FAILED");
}

TEST_F(FilesTest, HeadersAreCheckedBeforeAnythingChanges) {
  struct Case {
    const char* bytes;
    int allow_wide;
    int result;
    std::vector<int> corners;  // when accepted
  };
  // The large numbers are chosen to come out as 10 if they were cut short: 65546 is 65536 + 10,
  // 4294967306 is 2^32 + 10, and -65526 is 10 - 65536. Each would then pass the range check, so
  // they must be refused at full size.
  const Case cases[] = {
      {"@ 10, 20 - 11, 27\r\n", 0, 0, {10, 20, 11, 27}},
      {"@10,20-11,27\n", 0, 0, {10, 20, 11, 27}},
      {"@\t+10 ,\t20-\r11 , 27 and then words\n", 0, 0, {10, 20, 11, 27}},
      {"@ 0, 0 - 197, 198", 0, 0, {0, 0, 197, 198}},
      {"! 0, 0 - 197, 198\n", 0, 0, {0, 0, 197, 198}},  // a wide file that fits: the view stays
      {"! 0, 0 - 197, 286\n", 0, -1, {}},
      {"@ 10, 20 - 11\n", 0, -1, {}},
      {"# 10, 20 - 11, 27\n", 0, -1, {}},
      {" @ 10, 20 - 11, 27\n", 0, -1, {}},
      {"@ 10; 20 - 11, 27\n", 0, -1, {}},
      {"@ 0, 0 - 198, 10\n", 0, -1, {}},
      {"@ 0, 0 - 10, 199\n", 0, -1, {}},
      {"@ -1, 0 - 10, 10\n", 0, -1, {}},
      {"@ 0, -1 - 10, 10\n", 0, -1, {}},
      {"@ 11, 0 - 10, 10\n", 0, -1, {}},
      {"@ 0, 11 - 10, 10\n", 0, -1, {}},
      {"@ 65546, 0 - 10, 10\n", 0, -1, {}},  // not taken as 10
      {"@ 0, 0 - 65546, 10\n", 0, -1, {}},
      {"@ 0, 0 - 10, 4294967306\n", 0, -1, {}},
      {"@ 0, 0 - 10, -65526\n", 0, -1, {}},
      {"@ 0, 0 - 10, 99999999999999999999999999999\n", 0, -1, {}},
      {"@ 0, 0 - 10, ", 0, -1, {}},
      {"", 0, -1, {}},
      {"\n", 0, -1, {}},
      {"\x1A@ 0, 0 - 10, 10\n", 0, -1, {}},
      {"! 0, 0 - 198, 286\n", 1, -1, {}},  // refused: the wide view does not come on
      {"! 0, 287 - 10, 287\n", 1, -1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    putlife(50, 50, 1);
    Cells before = live_cells();
    Source src(c.bytes);
    // The corners start at -7, which no accepted header can give, so a corner left unset would be
    // noticed.
    int t = -7, l = -7, b = -7, r = -7;
    EXPECT_EQ(read_spec(src.f, &t, &l, &b, &r, c.allow_wide), c.result);
    if (c.result == 0) {
      EXPECT_EQ((std::vector<int>{t, l, b, r}), c.corners);
      EXPECT_FALSE(src.closed());
    } else {
      // After a refusal the stream is already closed and the caller must not use it; after success
      // it stays open for read_rgn.
      EXPECT_TRUE(src.closed());
    }
    // The view and its width must be unchanged even where allow_wide is 1, because those headers
    // fail their range check.
    EXPECT_EQ(wide_on, 0);
    EXPECT_EQ(lifecols, 199);
    EXPECT_EQ(live_cells(), before);
  }
}

TEST_F(FilesTest, AHugeHeaderLineIsReadAsOneLine) {
  std::string header = "@ 1, 1 - 2, 2" + std::string(60000, ' ') + "x\r\n";
  Source src(header + "*\r\n *\r\n");
  int t, l, b, r;
  ASSERT_EQ(read_spec(src.f, &t, &l, &b, &r, 0), 0);
  read_rgn(src.f, t, l, b, r);
  // The long tail of the header must be dropped up to its line end. If any of it were taken as a
  // row, the two cells would land in the wrong rows.
  EXPECT_EQ(live_cells(), (Cells{{1, 1}, {2, 2}}));
}

// Past kKvMaxLine characters a line is no pattern's: reading stops there, so
// a line that never ends costs no more than that.
TEST_F(FilesTest, ALinePastTheBoundIsReadNoFurther) {
  struct Case {
    const char* name;
    std::string line;
    int result;
  };
  const std::string stars(kKvMaxLine, '*');
  // A line within the bound but longer than the buffer gives kLinbufSize - 1, which leaves a place
  // for the terminating null.
  const Case cases[] = {
      {"at the bound", stars, kLinbufSize - 1},
      {"CRs are not counted", stars + "\r\r", kLinbufSize - 1},
      {"one past it", stars + "*", kKvLineTooLong},
      {"NULs as a sparse file has them", std::string(2 * kKvMaxLine, '\0'), kKvLineTooLong},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Source src(c.line + "\nnext\n");
    char buf[kLinbufSize];
    EXPECT_EQ(kv_read_line(src.f, buf, kLinbufSize), c.result);
    if (c.result == kKvLineTooLong) {
      // One character past the bound is enough to know that the line is too long, so the position
      // may exceed it by one at most.
      EXPECT_LE(std::ftell(src.f), kKvMaxLine + 1);
    } else {
      // The part that did not fit the buffer was skipped, so the next call starts at "next" and
      // returns its four characters.
      EXPECT_EQ(kv_read_line(src.f, buf, kLinbufSize), 4);
    }
  }
}

TEST_F(FilesTest, AnOverlongHeaderIsRefusedAndAnOverlongRowEndsTheRows) {
  const std::string endless(kKvMaxLine + 1, ' ');
  {
    Source src("@ 1, 1 - 2, 2" + endless + "\r\n*\r\n");
    int t, l, b, r;
    EXPECT_EQ(read_spec(src.f, &t, &l, &b, &r, 0), -1);
    EXPECT_TRUE(src.closed());
  }
  // Row 1 is read, the line for row 2 passes the bound, and the good line for row 3 is no longer
  // looked at.
  Source src("@ 1, 1 - 3, 3\r\n*\r\n" + endless + "*\r\n***\r\n");
  int t, l, b, r;
  ASSERT_EQ(read_spec(src.f, &t, &l, &b, &r, 0), 0);
  read_rgn(src.f, t, l, b, r);
  EXPECT_EQ(live_cells(), (Cells{{1, 1}}));
  EXPECT_EQ(message_line().substr(0, 11), "Read FAILED");
}

TEST_F(FilesTest, RowsReplaceTheRectangleAndStopAtItsEdges) {
  // Everything in and around the rectangle rows 10-13, columns 20-24 is live.
  for (int r = 9; r <= 14; ++r)
    for (int c = 19; c <= 25; ++c) putlife(r, c, 1);
  // The first line has stars at its first and fifth characters, so columns 20 and 24 live and 21
  // to 23 die. The empty third line clears all of row 12.
  Source src(files_test::kv_file("@ 10, 20 - 13, 24", {"*.o\t*", "*********", "", " *"}) +
             "*****\r\n");
  int t, l, b, r;
  ASSERT_EQ(read_spec(src.f, &t, &l, &b, &r, 0), 0);
  read_rgn(src.f, t, l, b, r);
  std::vector<std::string> rows;
  // Seven characters from column 19 show the rectangle with one column of its surroundings on
  // either side. Dead cells appear as dots.
  for (int row = 9; row <= 14; ++row) rows.push_back(row_text(row).substr(19, 7));
  EXPECT_EQ(rows, (std::vector<std::string>{
                      "*******",
                      "**...**",  // other characters are dead; the short line leaves the rest dead
                      "*******",  // a line longer than the rectangle is cut at the right column
                      "*.....*", "*.*...*",
                      "*******",  // lines after the last row are not read
                  }));
  EXPECT_EQ(message_line().find("FAILED"), std::string::npos);
}

TEST_F(FilesTest, ALineLongerThanTheBufferIsOneRow) {
  // 400 characters: the rest past the buffer is dropped, not taken as more rows.
  std::string longline = "*" + std::string(398, ' ') + "*";
  Source src(files_test::kv_file("@ 0, 0 - 2, 198", {longline, "**", "***"}));
  int t, l, b, r;
  ASSERT_EQ(read_spec(src.f, &t, &l, &b, &r, 0), 0);
  read_rgn(src.f, t, l, b, r);
  EXPECT_EQ(live_cells(), (Cells{{0, 0}, {1, 0}, {1, 1}, {2, 0}, {2, 1}, {2, 2}}));
}

TEST_F(FilesTest, RowsThatEndEarlyKeepWhatWasRead) {
  // Row 6 lies in the rectangle, but the file ends before its line. It must still end up dead,
  // while rows 4 and 5 keep what was read.
  for (int c = 0; c < 10; ++c) putlife(6, c, 1);
  Source src("@ 4, 0 - 8, 9\r\n*\r\n**\r\n");
  int t, l, b, r;
  ASSERT_EQ(read_spec(src.f, &t, &l, &b, &r, 0), 0);
  read_rgn(src.f, t, l, b, r);
  EXPECT_EQ(live_cells(), (Cells{{4, 0}, {5, 0}, {5, 1}}));
  EXPECT_EQ(message_line().substr(0, 11), "Read FAILED");
}

TEST_F(FilesTest, OnlyCellsInsideTheUniverseAreWritten) {
  // A 3 x 3 block of live cells placed so that it hangs over each edge in turn.
  struct Case {
    int top, left;
    Cells expected;
  };
  const Case cases[] = {
      {-1, -1, {{0, 0}, {0, 1}, {1, 0}, {1, 1}}},
      {196, 197, {{196, 197}, {196, 198}, {197, 197}, {197, 198}}},
      {-2, 100, {{0, 100}, {0, 101}, {0, 102}}},
  };
  for (const Case& c : cases) {
    clrlife();
    Source src("@ 0, 0 - 2, 2\r\n***\r\n***\r\n***\r\n");
    int t, l, b, r;
    ASSERT_EQ(read_spec(src.f, &t, &l, &b, &r, 0), 0);
    // The corners passed here decide where the rows go, not those in the header. With top -1 the
    // first line falls outside and the second fills row 0; with top -2 only the third line is
    // used.
    read_rgn(src.f, c.top, c.left, c.top + 2, c.left + 2);
    EXPECT_EQ(live_cells(), c.expected) << c.top << "," << c.left;
  }
}

TEST_F(FilesTest, BinaryGarbageIsDeadCellsOrARefusedHeader) {
  std::mt19937 rng(11);
  for (int trial = 0; trial < 50; ++trial) {
    std::string bytes = "@ 0, 0 - 197, 198\r\n";
    // Odd trials have random bytes in place of a header too; even ones put them behind a valid
    // header, as rows.
    if (trial % 2) bytes.clear();
    for (int i = 0; i < 5000; ++i) bytes += char(rng() % 256);
    Source src(bytes);
    int t, l, b, r;
    // read_rgn runs only after an accepted header, since a refusal has closed the stream.
    if (read_spec(src.f, &t, &l, &b, &r, 1) == 0) read_rgn(src.f, t, l, b, r);
    for (auto [row, col] : live_cells()) ASSERT_TRUE(row < 198 && col < 199);
  }
}

TEST_F(FilesTest, AFileWrittenIsReadBackAtTheSameCorners) {
  struct Rect {
    int top, left, bottom, right;
  };
  // The rectangles are the whole universe, a strip three columns wide, a single row, and the last
  // two columns at the right edge.
  for (Rect rc : {Rect{0, 0, 197, 198}, Rect{13, 1, 77, 3}, Rect{100, 22, 100, 198},
                  Rect{5, 197, 190, 198}}) {
    clrlife();
    std::mt19937 rng(3);
    for (int i = 0; i < 3000; ++i) putlife(rng() % 198, rng() % 199, 1);
    // Filtering keeps the order of live_cells, so this list can be compared directly with the one
    // taken after reading.
    Cells inside;
    for (auto [r, c] : live_cells())
      if (r >= rc.top && r <= rc.bottom && c >= rc.left && c <= rc.right) inside.emplace_back(r, c);
    std::string text = written(rc.top, rc.left, rc.bottom, rc.right);
    // Without this the cells would still be there from before, and the comparison would prove
    // nothing.
    clrlife();
    Source src(text);
    int t, l, b, r;
    ASSERT_EQ(read_spec(src.f, &t, &l, &b, &r, 0), 0);
    read_rgn(src.f, t, l, b, r);
    EXPECT_EQ(live_cells(), inside);
  }
}

TEST_F(FilesTest, TheWideViewWritesItsMarkAndAWideFileSwitchesItOn) {
  wide(1);
  putlife(0, 286, 1);
  std::string text = written(0, 0, liferows - 1, lifecols - 1);
  EXPECT_EQ(text.substr(0, 19), "! 0, 0 - 197, 286\r\n");
  // Row 0 is 286 blanks, the star in the last column, and the line end: 289 bytes after the 19 of
  // the header.
  EXPECT_EQ(text.substr(19, 289), std::string(286, ' ') + "*\r\n");

  wide(0);
  ASSERT_EQ(lifecols, 199);
  Source src(text);
  int t, l, b, r;
  // With allow_wide set, read_spec turns the wide view on before it returns. Column 286 does not
  // exist in the narrow universe of 199 columns, so read_rgn depends on that switch.
  ASSERT_EQ(read_spec(src.f, &t, &l, &b, &r, 1), 0);
  EXPECT_EQ(wide_on, 1);
  EXPECT_EQ(lifecols, 287);
  read_rgn(src.f, t, l, b, r);
  EXPECT_EQ(live_cells(), (Cells{{0, 286}}));
  wide(0);
}

}  // namespace
