// SPDX-License-Identifier: MIT
// Plaintext (.cells): lines that begin with "!" are comments; every other line
// is a row, "." a dead cell and "O" (or "*") a live one; a short row is dead
// to its end, and the blank lines at the end of the file are no rows.
#include <algorithm>

#include "interchange/interchange.h"
#include "interchange/text_lines.h"

namespace interchange {

bool read_cells(std::string_view text, const std::string& name, Pattern& out, std::string& error) {
  TextLines lines(text);
  std::string_view line;
  Pattern grid(kMaxRows, kMaxCols);
  int rows = 0, cols = 0, row = 0;
  while (lines.next(line)) {
    if (!line.empty() && line.front() == '!') continue;
    auto fail = [&](const std::string& why) {
      error = name + " line " + std::to_string(lines.number()) + ": " + why;
      return false;
    };
    // Trailing blanks carry no cells.
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
    if (!line.empty() && row >= kMaxRows)
      return fail("row " + std::to_string(row + 1) + ": the universe holds " +
                  std::to_string(kMaxRows) + " rows");
    if (int(line.size()) > kMaxCols)
      return fail("the row is " + std::to_string(line.size()) +
                  " cells wide; the wide universe holds " + std::to_string(kMaxCols) + " columns");
    for (size_t c = 0; c < line.size(); ++c) {
      const char ch = line[c];
      if (ch == 'O' || ch == '*') {
        grid.set(row, int(c));
      } else if (ch != '.') {
        return fail("column " + std::to_string(c + 1) + ": \"" + shown(ch) +
                    "\" is neither a dead cell (.) nor a live one (O)");
      }
    }
    cols = std::max(cols, int(line.size()));
    ++row;
    if (!line.empty()) rows = row;
  }
  out = Pattern(rows, cols);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c)
      if (grid.live(r, c)) out.set(r, c);
  return true;
}

std::string write_cells(const Pattern& pattern, const std::string& name) {
  const Pattern p = bounding_box(pattern);
  std::string out = "!Name: " + name + "\n";
  for (int r = 0; r < p.rows; ++r) {
    for (int c = 0; c < p.cols; ++c) out += p.live(r, c) ? 'O' : '.';
    out += '\n';
  }
  return out;
}

}  // namespace interchange
