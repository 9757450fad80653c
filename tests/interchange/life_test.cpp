// SPDX-License-Identifier: MIT
// Life 1.05 and 1.06: what the reader takes (blocks at offsets, short rows,
// lists with repeated and negative cells), what it refuses and how it says so,
// what the writers give; and the rules with a bounded grid's suffix, taken
// with a note by the RLE and Life readers alike.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interchange/interchange.h"

namespace {

using interchange::Pattern;
using namespace std::string_literals;

// Draws the pattern at its full size, one string a row, so a comparison covers width and height
// too. A pattern of 0 rows gives the empty vector that the cases without live cells expect.
std::vector<std::string> rows_of(const Pattern& p) {
  std::vector<std::string> out;
  for (int r = 0; r < p.rows; ++r) {
    std::string s;
    for (int c = 0; c < p.cols; ++c) s += p.live(r, c) ? 'O' : '.';
    out.push_back(s);
  }
  return out;
}

Pattern grid(const std::vector<std::string>& rows) {
  size_t cols = 0;
  for (const auto& r : rows) cols = std::max(cols, r.size());
  // What a string lacks of the full width stays dead, so "" stands for a whole dead row.
  Pattern p(int(rows.size()), int(cols));
  for (size_t r = 0; r < rows.size(); ++r)
    for (size_t c = 0; c < rows[r].size(); ++c)
      if (rows[r][c] == 'O') p.set(int(r), int(c));
  return p;
}

const std::vector<std::string> kGlider = {".O.", "..O", "OOO"};

TEST(ReadLife, TakesBothVersionsAsTheCommunityWritesThem) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<std::string> rows;
  };
  // x is the column and y the row, counted downwards, and the box of the live cells is moved to
  // row 0, column 0. A * at 0 0 and a block of ** over * at 3 1 fill columns 0 to 4 and rows 0 to
  // 2, hence 5 by 3. Size depends on the spread, not on the distance from the origin:
  // (1000000,-1000000), (1000001,-999999) and (1000002,-999998) become a 3 by 3 diagonal.
  const Case cases[] = {
      {"1.05: descriptions, #N, one block",
       "#Life 1.05\n#D Glider\n#D found in 1969\n#N\n#P -1 -1\n.*.\n..*\n***\n", kGlider},
      {"1.05: blocks at their offsets, rows shorter than others, #R 23/3",
       "#Life 1.05\n#R 23/3\n#P 0 0\n*\n#P 3 1\n**\n*\n",
       {"O....", "...OO", "...O."}},
      {"1.05: a block above and left of the first, far from the origin",
       "#Life 1.05\n#P 1000002 -999998\n*\n#P 1000000 -1000000\n*.\n.*\n",
       {"O..", ".O.", "..O"}},
      {"1.05: rows without #P, #R B3/S23, CR LF, trailing blanks",
       "#Life 1.05\r\n#R B3/S23\r\n.*  \r\n..*\r\n***\t\r\n", kGlider},
      {"1.05: tags without a blank after them",
       "#Life 1.05\n#R23/3\n#P-1 -1\n*\n#P1 1\n*\n",
       {"O..", "...", "..O"}},
      {"1.05: a blank line is an empty row, a comment line is none",
       "#Life 1.05\n#P 0 0\n*\n\n#C between\n*\n",
       {"O", ".", "O"}},
      {"1.05: dead rows only", "#Life 1.05\n#P 5 5\n...\n.\n", {}},
      {"1.06: repeated and negative cells, normalised to their box",
       "#Life 1.06\n-1 -1\n0 0\n-1 -1\n1 1\n0 0\n",
       {"O..", ".O.", "..O"}},
      {"1.06: CR LF, tabs, signs, blank lines, #D and #N",
       "#Life 1.06\r\n#D glider\r\n#N\r\n0\t-1\r\n\r\n+1 0\r\n  -1   1  \r\n0 1\r\n1 +1\r\n",
       kGlider},
      {"1.06: the edges of the coordinates",
       "#Life 1.06\n2147483647 -2147483648\n2147483646 -2147483647\n",
       {".O", "O."}},
      {"1.06: the largest pattern the wide universe holds", "#Life 1.06\n0 0\n286 197\n",
       [] {
         std::vector<std::string> rows(198, std::string(287, '.'));
         // Coordinates count from 0, so the cell 286 197 is in column 287 of row 198.
         rows[0][0] = rows[197][286] = 'O';
         return rows;
       }()},
      {"the header alone, in other letters", "#life 1.06", {}},
  };
  for (const Case& c : cases) {
    Pattern p;
    std::string error;
    ASSERT_TRUE(interchange::read_life(c.text, "t.lif", p, error)) << c.what << ": " << error;
    EXPECT_EQ(rows_of(p), c.rows) << c.what;
  }
}

TEST(ReadLife, RefusesWithTheFileItsLineAndTheFault) {
  struct Case {
    // A std::string, so that a text can carry the NUL bytes of the s literals, at which a const
    // char* would end.
    std::string text;
    const char* message;  // the whole of it
  };
  // A size is the span of the coordinates plus one: columns 0 to 287 make 288, rows -198 to 0 make
  // 199, and -2147483648 to 2147483647 makes 4294967296, which needs more than 32 bits. The fault
  // names the line of the cell that passes the limit, and the size is "at least" that, as lines
  // after it may hold further cells.
  const Case cases[] = {
      {"", "t.lif is empty"},
      {"x = 3, y = 3\nbo$2bo$3o!\n",
       "t.lif line 1: no header line \"#Life 1.05\" or \"#Life 1.06\""},
      {"#Life 1.07\n0 0\n", "t.lif line 1: no header line \"#Life 1.05\" or \"#Life 1.06\""},
      {"\n#Life 1.05\n*\n", "t.lif line 1: no header line \"#Life 1.05\" or \"#Life 1.06\""},
      {"\x7f"
       "ELF\x02\x01\x01\0\0\0\n\0\0"s,
       "t.lif line 1: no header line \"#Life 1.05\" or \"#Life 1.06\""},
      {"#Life 1.05\n#R 34/34\n*\n", "t.lif line 2: the rule 34/34 is not Conway's Life (B3/S23)"},
      {"#Life 1.06\n#R B3/S23:Q3\n0 0\n",
       "t.lif line 2: the rule B3/S23:Q3 names no bounded grid after its \":\" (such as :T72,48 or "
       ":P30,20)"},
      {"#Life 1.05\n#R\n", "t.lif line 2: the rule line \"#R\" names no rule"},
      {"#Life 1.05\n#R36/23\n", "t.lif line 2: the rule 36/23 is not Conway's Life (B3/S23)"},
      {"#Life 1.05\n#P\n", "t.lif line 2: the block line \"#P\" is not \"#P x y\""},
      {"#Life 1.05\n#P 1\n*\n", "t.lif line 2: the block line \"#P 1\" is not \"#P x y\""},
      {"#Life 1.05\n#P 1 2 3\n*\n", "t.lif line 2: the block line \"#P 1 2 3\" is not \"#P x y\""},
      {"#Life 1.05\n#P 1 y\n", "t.lif line 2: the coordinate \"y\" is not a number"},
      {"#Life 1.05\n#P 1 -\n", "t.lif line 2: the coordinate \"-\" is not a number"},
      {"#Life 1.05\n#P 0 2147483648\n",
       "t.lif line 2: the coordinate 2147483648 is out of range: coordinates run from -2147483648 "
       "to 2147483647"},
      {"#Life 1.06\n0 0\n-99999999999999999999999 0\n",
       "t.lif line 3: the coordinate -99999999999999999999999 is out of range: coordinates run "
       "from -2147483648 to 2147483647"},
      {"#Life 1.06\n0\n", "t.lif line 2: the line \"0\" is not a live cell's \"x y\""},
      {"#Life 1.06\n1 2 3\n", "t.lif line 2: the line \"1 2 3\" is not a live cell's \"x y\""},
      {"#Life 1.06\n1 0x10\n", "t.lif line 2: the coordinate \"0x10\" is not a number"},
      {"#Life 1.06\n.*\n", "t.lif line 2: the line \".*\" is not a live cell's \"x y\""},
      {"#Life 1.05\n#P 0 0\n.*o\n",
       "t.lif line 3: column 3: \"o\" is neither a dead cell (.) nor a live one (*)"},
      {"#Life 1.05\n.\0*\n"s,
       "t.lif line 2: column 2: \"\\0\" is neither a dead cell (.) nor a live one (*)"},
      {"#Life 1.05\n#P 0 0\n*\n#P 287 0\n*\n",
       "t.lif line 5: the pattern is at least 288 columns wide; the wide universe holds 287"},
      {"#Life 1.06\n0 0\n0 -198\n",
       "t.lif line 3: the pattern is at least 199 rows high; the universe holds 198"},
      {"#Life 1.06\n-2147483648 0\n2147483647 0\n",
       "t.lif line 3: the pattern is at least 4294967296 columns wide; the wide universe holds "
       "287"},
      {"#Life 1.05\n#D " + std::string(70000, 'x') + "\n",
       "t.lif line 2: longer than 65536 characters, no pattern file has such a line"},
      {"#Life 1.06 " + std::string(70000, ' ') + "\n",
       "t.lif line 1: longer than 65536 characters, no pattern file has such a line"},
  };
  for (const Case& c : cases) {
    Pattern p;
    std::string error;
    // Cut to 60 characters, because two of the texts hold a line of more than 70000.
    EXPECT_FALSE(interchange::read_life(c.text, "t.lif", p, error)) << c.text.substr(0, 60);
    EXPECT_EQ(error, c.message);
  }
}

TEST(WriteLife, WritesTheBoundingBoxAroundTheOriginAndReadsBack) {
  // The box is 3 by 3 and starts at -1 -1, which puts its middle cell at 0 0. The dead margins in
  // the grid have no effect on the offset.
  EXPECT_EQ(interchange::write_life105(grid({"", "..O..", "...O", ".OOO"})),
            "#Life 1.05\n#N\n#P -1 -1\n.*\n..*\n***\n");
  // The same cells as x y pairs, row by row from the top and left to right within a row.
  EXPECT_EQ(interchange::write_life106(grid({"", "..O..", "...O", ".OOO"})),
            "#Life 1.06\n0 -1\n1 0\n-1 1\n0 1\n1 1\n");
  // Rows end at their last live cell; an empty row is one ".".
  EXPECT_EQ(interchange::write_life105(grid({"OO..", "....", "...O"})),
            "#Life 1.05\n#N\n#P -2 -1\n**\n.\n...*\n");
  // Without a live cell there is no box to place, so no #P line is written, and 1.06 consists of
  // its header alone.
  EXPECT_EQ(interchange::write_life105(Pattern(3, 3)), "#Life 1.05\n#N\n");
  EXPECT_EQ(interchange::write_life106(Pattern(3, 3)), "#Life 1.06\n");

  Pattern busy(interchange::kMaxRows, interchange::kMaxCols);
  // Row 0 and the first and last columns are all live, so the box is the full size of the
  // universe. The writers centre it on the origin and the reader moves it back to row 0, column 0,
  // which is why the result can be compared with busy directly.
  for (int r = 0; r < busy.rows; ++r)
    for (int c = 0; c < busy.cols; ++c)
      if ((r * 7 + c * 3) % 5 < 2 || c == 0 || r == 0 || c == busy.cols - 1) busy.set(r, c);
  for (const std::string& text :
       {interchange::write_life105(busy), interchange::write_life106(busy)}) {
    Pattern back;
    std::string error;
    ASSERT_TRUE(interchange::read_life(text, "busy.lif", back, error)) << error;
    // The first 11 characters are the header line and its line break, enough to name the version
    // that failed.
    EXPECT_EQ(back, busy) << text.substr(0, 11);
  }
}

// A glider under a rule, as a file of each reader gives it, with the
// reader and the line the rule stands on.
struct RuledFile {
  std::string name, text;
  // Counted from 1. It must be kept in step with the texts in glider_files, since the expected
  // notes and faults are built from it.
  int rule_line;
};
std::vector<RuledFile> glider_files(const std::string& rule) {
  return {
      {"g.rle", "#N Glider\n#C for a bounded grid\nx = 3, y = 3, rule = " + rule + "\nbo$2bo$3o!\n",
       3},
      {"g.lif", "#Life 1.05\n#D Glider\n#R " + rule + "\n#P -1 -1\n.*\n..*\n***\n", 3},
      {"g.life", "#Life 1.06\n#R " + rule + "\n0 -1\n1 0\n-1 1\n0 1\n1 1\n", 2},
  };
}

// Both .lif and .life go to read_life, which tells 1.05 from 1.06 by the header line. The note is
// an optional last argument of the readers, passed by address.
bool read_any(const RuledFile& f, Pattern& p, std::string& error, std::string& note) {
  return f.name.ends_with(".rle") ? interchange::read_rle(f.text, f.name, p, error, &note)
                                  : interchange::read_life(f.text, f.name, p, error, &note);
}

TEST(BoundedGrid, TheCellsAreTakenWithANoteThatTheGridIsNotKept) {
  // The note quotes the suffix with its letters as written, so :t72,48 stays in lower case, but
  // without blanks: "T72, 48" becomes T72,48. In an RLE header a comma also separates the items,
  // and the one inside the suffix must not cut the rule short.
  const struct {
    const char* rule;
    const char* grid;  // as the note quotes it
  } cases[] = {
      {"B3/S23:T72,48", ":T72,48"},   {"B3/S23:P30,20", ":P30,20"},
      {"B3/S23:T0,0", ":T0,0"},       {"b3/s23:t72,48", ":t72,48"},
      {"23/3:P40,0", ":P40,0"},       {"B3/S23:T10+2,20", ":T10+2,20"},
      {"B3/S23:K10*,20", ":K10*,20"}, {"B3/S23:K10,20-3*", ":K10,20-3*"},
      {"B3/S23:C8,8", ":C8,8"},       {"B3/S23:S12", ":S12"},
      {"B3/S23:T72, 48", ":T72,48"},
  };
  for (const auto& c : cases)
    for (const RuledFile& f : glider_files(c.rule)) {
      Pattern p;
      // Starts out filled, so that the comparison also shows the reader replacing the note and not
      // adding to it.
      std::string error, note = "stale";
      ASSERT_TRUE(read_any(f, p, error, note)) << f.name << " " << c.rule << ": " << error;
      EXPECT_EQ(rows_of(p), kGlider) << f.name << " " << c.rule;
      EXPECT_EQ(note, f.name + " line " + std::to_string(f.rule_line) +
                          ": the rule's bounded grid " + c.grid +
                          " is not kept; the cells are taken into the universe, which is bounded "
                          "by a dead frame");
    }
  // Without a grid there is nothing to note, and an earlier note is cleared.
  for (const RuledFile& f : glider_files("B3/S23")) {
    Pattern p;
    std::string error, note = "stale";
    ASSERT_TRUE(read_any(f, p, error, note)) << f.name << ": " << error;
    EXPECT_EQ(note, "") << f.name;
  }
}

TEST(BoundedGrid, ABadSuffixOrAnotherRuleIsStillRefused) {
  // The rule before the colon is judged first: B36/S23:Q is faulted as another rule, not for its
  // suffix, and B36/S23:T72,48 is refused although :T72,48 is accepted after B3/S23. Some suffixes
  // are close to accepted ones: K10*,20 passes but K10*,20* does not, T10+2,20 passes but P10+2,20
  // does not, and T takes a size of 0 but not -1.
  const struct {
    const char* rule;
    const char* fault;  // after "the rule RULE "
  } cases[] = {
      {"B3/S23:T", "names no bounded grid after its \":\" (such as :T72,48 or :P30,20)"},
      {"B3/S23:Q3", "names no bounded grid"},
      {"B3/S23:T-1,5", "names no bounded grid"},
      {"B3/S23:", "names no bounded grid"},
      {"B3/S23:P30", "names no bounded grid"},
      {"B3/S23:P30,20,5", "names no bounded grid"},
      {"B3/S23:T72,48x", "names no bounded grid"},
      {"B3/S23:P10+2,20", "names no bounded grid"},
      {"B3/S23:K10*,20*", "names no bounded grid"},
      {"B3/S23:S1,2", "names no bounded grid"},
      {"B36/S23:T72,48", "is not Conway's Life (B3/S23)"},
      {"B36/S23:Q", "is not Conway's Life (B3/S23)"},
      {"B3/S23T72,48", "is not Conway's Life (B3/S23)"},
  };
  for (const auto& c : cases)
    for (const RuledFile& f : glider_files(c.rule)) {
      Pattern p;
      std::string error, note;
      EXPECT_FALSE(read_any(f, p, error, note)) << f.name << " " << c.rule;
      const std::string start =
          f.name + " line " + std::to_string(f.rule_line) + ": the rule " + c.rule + " " + c.fault;
      // Only the start is compared, since a fault such as "names no bounded grid" stops before the
      // end of the message.
      EXPECT_EQ(error.rfind(start, 0), 0u) << error;
    }
}

}  // namespace
