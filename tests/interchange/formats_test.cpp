// SPDX-License-Identifier: MIT
// The RLE and plaintext readers and writers: what they take, what they refuse
// (naming the line and the fault), and that what they write reads back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interchange/interchange.h"

namespace {

using interchange::Pattern;

// A pattern from rows of '.' and 'O', as wide as its longest row.
Pattern grid(const std::vector<std::string>& rows) {
  size_t cols = 0;
  for (const auto& r : rows) cols = std::max(cols, r.size());
  // A new Pattern has only dead cells, so a row shorter than the widest is padded on the right:
  // {"O", ".O"} gives 2 by 2.
  Pattern p(int(rows.size()), int(cols));
  for (size_t r = 0; r < rows.size(); ++r)
    for (size_t c = 0; c < rows[r].size(); ++c)
      if (rows[r][c] == 'O') p.set(int(r), int(c));
  return p;
}

// The reverse of grid(). Rows come out at the full width p.cols, so comparing the strings checks
// the pattern's size as well as its cells, and a failure prints as a drawing.
std::vector<std::string> rows_of(const Pattern& p) {
  std::vector<std::string> out;
  for (int r = 0; r < p.rows; ++r) {
    std::string s;
    for (int c = 0; c < p.cols; ++c) s += p.live(r, c) ? 'O' : '.';
    out.push_back(s);
  }
  return out;
}

const std::vector<std::string> kGlider = {".O.", "..O", "OOO"};

TEST(ReadRle, TakesTheFormatsVariants) {
  struct Case {
    const char* what;
    const char* text;
    std::vector<std::string> rows;
  };
  // A count applies to $ as it does to cells: in "o 3$ 2o!" the 3$ moves from row 0 to row 3 and
  // leaves rows 1 and 2 dead. A count keeps its tag across a line break, so 2, line break, b is
  // 2b.
  const Case cases[] = {
      {"the plain glider", "x = 3, y = 3, rule = B3/S23\nbo$2bo$3o!\n", kGlider},
      {"comments, no blanks, rule 23/3, CR LF",
       "#N Glider\r\n#C a comment\r\nx=3,y=3,rule=23/3\r\nbo$2bo$3o!\r\n", kGlider},
      {"no rule, lower-case rule", "x = 3, y = 3\nbo$2bo$3o!", kGlider},
      {"rule in lower case", "x = 3, y = 3, rule = b3/s23\nbo$2bo$3o!", kGlider},
      {"runs across line breaks", "x = 3, y = 3\nbo$2b\no$3\no!\n", kGlider},
      {"a count and its tag on two lines", "x = 3, y = 3\nbo$2\nbo$\n3o", kGlider},
      {"no final !", "x = 3, y = 3\nbo$2bo$3o\n", kGlider},
      {"blank rows by a count, blanks between items",
       "x = 2, y = 4\no 3$ 2o!",
       {"O.", "..", "..", "OO"}},
      {"the header's box is kept around the cells", "x = 5, y = 2\n2bo!", {"..O..", "....."}},
      {"cells past the header's box widen it", "x = 1, y = 1\n3o$o!", {"OOO", "O.."}},
      {"the extended states . and A", "x = 3, y = 1\n.A.!", {".O."}},
      {"whatever follows ! is no pattern", "x = 1, y = 1\no!zz 3$ junk\n", {"O"}},
  };
  for (const Case& c : cases) {
    Pattern p;
    std::string error;
    // A refusal ends the test here, since p would then hold nothing worth comparing.
    ASSERT_TRUE(interchange::read_rle(c.text, "t.rle", p, error)) << c.what << ": " << error;
    EXPECT_EQ(rows_of(p), c.rows) << c.what;
  }
}

TEST(ReadRle, RefusesWithTheFileItsLineAndTheFault) {
  struct Case {
    const char* text;
    const char* message;
  };
  // Sizes are tried one step past the limit. In 286bo$2b286o! the first row ends at column 286 + 1
  // = 287 and fits; the second ends at 2 + 286 = 288 and does not. 198$ leads to row index 198,
  // which is row 199. The count 99999999999 is too large for 32 bits, yet the message must repeat
  // it digit for digit. The rule :T10,10 has a comma of its own, which must not end the header
  // item.
  const Case cases[] = {
      {"x = 3, y = 3, rule = B36/S23\nbo$2bo$3o!",
       "t.rle line 1: the rule B36/S23 is not Conway's Life (B3/S23)"},
      {"#C torus\nx = 3, y = 3, rule = B36/S23:T10,10\no!",
       "t.rle line 2: the rule B36/S23:T10,10 is not Conway's Life (B3/S23)"},
      {"x = 3, rule = B36/S23:T10,10, y = 3\no!", "t.rle line 1: the rule B36/S23:T10,10 is not"},
      {"x = 3, y = 1\nbo\nB!",
       "t.rle line 3: the cell state B is neither dead (b) nor live (o): only two states"},
      {"x = 288, y = 1\no!",
       "t.rle line 1: the pattern is 288 columns wide; the wide universe holds 287"},
      {"x = 1, y = 199\no!", "t.rle line 1: the pattern is 199 rows high; the universe holds 198"},
      {"x = 1, y = 1\n286bo$2b286o!",
       "t.rle line 2: live cells up to column 288: the wide universe holds 287 columns"},
      {"x = 1, y = 1\n286bo$288o!",
       "t.rle line 2: a run of 288 cells: the wide universe holds 287 columns"},
      {"x = 1, y = 1\n99999999999o!",
       "t.rle line 2: a run of 99999999999 cells: the wide universe holds 287 columns"},
      {"x = 1, y = 1\n198$o!", "t.rle line 2: live cells in row 199: the universe holds 198"},
      {"#N nothing\n\n", "t.rle line 2: no header line"},
      {"", "t.rle is empty"},
      {"bo$2bo$3o!", "t.rle line 1: the first line that is no comment must be the header"},
      {"x = 3\nbo!", "t.rle line 1: the header needs both x = and y ="},
      {"x = 3, y = three\nbo!", "t.rle line 1: y = three is not a number of cells"},
      {"x = 3, y = 3, rule\nbo!", "t.rle line 1: the header item \"rule\" has no \"=\""},
      {"x = 3, y = 3\n0o!", "t.rle line 2: a run count of 0"},
      {"x = 3, y = 3\nbo%!", "t.rle line 2: the character % belongs to no RLE item"},
  };
  for (const Case& c : cases) {
    Pattern p;
    std::string error;
    EXPECT_FALSE(interchange::read_rle(c.text, "t.rle", p, error)) << c.text;
    // rfind from position 0 can match only at the start, so this is a prefix test: a message in
    // the table may stop early, as the one ending in "is not" does.
    EXPECT_EQ(error.rfind(c.message, 0), 0u) << c.text << "\n  gave: " << error;
  }
}

TEST(ReadCells, TakesCommentsStarsShortRowsAndTrailingBlankLines) {
  struct Case {
    const char* what;
    const char* text;
    std::vector<std::string> rows;
  };
  // An empty line is a dead row only if cells follow it: O, blank, .O gives three rows, while the
  // two blank lines after them add none.
  const Case cases[] = {
      {"the glider", "!Name: Glider\n!\n.O.\n..O\nOOO\n", kGlider},
      {"stars, short rows, CR LF", "!x\r\n.*\r\n..*\r\n***\r\n", kGlider},
      {"an empty row inside, blank lines at the end", "O\n\n.O\n\n\n", {"O.", "..", ".O"}},
      {"trailing blanks carry no cells", "O  \n.O\t\n", {"O.", ".O"}},
      {"a comment between rows", "O\n!between\n.O\n", {"O.", ".O"}},
  };
  for (const Case& c : cases) {
    Pattern p;
    std::string error;
    ASSERT_TRUE(interchange::read_cells(c.text, "t.cells", p, error)) << c.what << ": " << error;
    EXPECT_EQ(rows_of(p), c.rows) << c.what;
  }
}

TEST(ReadCells, RefusesOtherCellsAndPatternsLargerThanTheWideUniverse) {
  std::string tall;
  for (int i = 0; i < 199; ++i) tall += "O\n";
  struct Case {
    std::string text;
    const char* message;
  };
  const Case cases[] = {
      {"!x\n.O\n..o\n",
       "t.cells line 3: column 3: \"o\" is neither a dead cell (.) nor a live one (O)"},
      {"2O\n", "t.cells line 1: column 1: \"2\""},
      {std::string(288, '.') + "\n",
       "t.cells line 1: the row is 288 cells wide; the wide universe holds 287 columns"},
      {tall, "t.cells line 199: row 199: the universe holds 198 rows"},
  };
  for (const Case& c : cases) {
    Pattern p;
    std::string error;
    EXPECT_FALSE(interchange::read_cells(c.text, "t.cells", p, error));
    EXPECT_EQ(error.rfind(c.message, 0), 0u) << error;
  }
}

TEST(WriteRle, WritesTheBoundingBoxInRunsOfLinesUpTo70) {
  EXPECT_EQ(interchange::write_rle(grid(kGlider)), "x = 3, y = 3, rule = B3/S23\nbo$2bo$3o!\n");
  // The box of the live cells only, empty rows as a count of $.
  EXPECT_EQ(interchange::write_rle(grid({"....", ".OO.", "....", "....", "..O."})),
            "x = 2, y = 4, rule = B3/S23\n2o3$bo!\n");
  // Without a live cell there is no box: the header says 0 by 0 and the body is the closing !
  // alone.
  EXPECT_EQ(interchange::write_rle(Pattern(3, 3)), "x = 0, y = 0, rule = B3/S23\n!\n");

  // The widest, busiest pattern: every line at most 70, no item cut, and it reads back.
  Pattern busy(interchange::kMaxRows, interchange::kMaxCols);
  // Row 0 and the first and last columns are all live, so the bounding box is the whole pattern
  // and the text can read back equal to busy. Elsewhere the remainder keeps runs short: row 5
  // repeats O.O.. along its length.
  for (int r = 0; r < busy.rows; ++r)
    for (int c = 0; c < busy.cols; ++c)
      if ((r * 7 + c * 3) % 5 < 2 || c == 0 || r == 0 || c == busy.cols - 1) busy.set(r, c);
  const std::string text = interchange::write_rle(busy);
  size_t start = 0;
  int lines = 0;
  while (start < text.size()) {
    // The scan relies on a line break after the last line too: start then lands on text.size() and
    // the loop ends. The length checked leaves the line break out.
    const size_t nl = text.find('\n', start);
    EXPECT_LE(nl - start, 70u) << text.substr(start, nl - start);
    start = nl + 1;
    ++lines;
  }
  EXPECT_GT(lines, 100);
  Pattern back;
  std::string error;
  ASSERT_TRUE(interchange::read_rle(text, "busy.rle", back, error)) << error;
  EXPECT_EQ(back, busy);
}

TEST(WriteCells, WritesTheBoundingBoxAndReadsBack) {
  // The empty top row and the dead fourth column are cut, but rows inside the box keep their full
  // width, so the first one is .O. with its trailing dead cell.
  EXPECT_EQ(interchange::write_cells(grid({"", ".O..", "..O", "OOO"}), "glider"),
            "!Name: glider\n.O.\n..O\nOOO\n");
  // Live cells touch row 0, row 8, column 0 and column 35, so the box written is the whole 36 by 9
  // grid and the pattern read back can equal gun itself.
  const Pattern gun =
      grid({"........................O", "......................O.O",
            "............OO......OO............OO", "...........O...O....OO............OO",
            "OO........O.....O...OO", "OO........O...O.OO....O.O", "..........O.....O.......O",
            "...........O...O", "............OO"});
  Pattern back;
  std::string error;
  ASSERT_TRUE(interchange::read_cells(interchange::write_cells(gun, "gun"), "g", back, error));
  EXPECT_EQ(back, gun);
}

TEST(BoundingBox, CutsAwayTheDeadMargins) {
  EXPECT_EQ(rows_of(interchange::bounding_box(grid({"...", ".O.", "..O", "..."}))),
            (std::vector<std::string>{"O.", ".O"}));
  const Pattern none = interchange::bounding_box(Pattern(4, 4));
  // Both sizes are checked directly, because rows_of gives an empty vector for 0 rows at any
  // width.
  EXPECT_EQ(none.rows, 0);
  EXPECT_EQ(none.cols, 0);
}

}  // namespace
