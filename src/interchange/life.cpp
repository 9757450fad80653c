// SPDX-License-Identifier: MIT
// Life 1.05 (#Life 1.05, #D description lines, an #N or #R rule line, then
// blocks of "." and "*" rows, each at the offset of its #P x y line) and Life
// 1.06 (#Life 1.06, then one "x y" line a live cell), read and written.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include "interchange/interchange.h"
#include "interchange/rule.h"
#include "interchange/text_lines.h"

namespace interchange {
namespace {

// No pattern file has a longer line; a longer one is refused where it stands.
constexpr size_t kMaxLine = 65536;
// Coordinates are 32-bit, as the programs that write these files keep them.
constexpr long long kMinCoordinate = -2147483648LL, kMaxCoordinate = 2147483647LL;

// The live cells of a file. A window around the first cell, twice the wide
// universe in each direction, holds every pattern that fits the universe, so
// a cell listed twice is one cell and the memory stays the same however long
// the file is.
class LiveCells {
 public:
  // False with `why` once the cells span more than the wide universe.
  bool add(long long x, long long y, std::string& why) {
    if (window_.empty()) {
      window_.assign(size_t(kRows) * size_t(kCols), 0);
      x0_ = left_ = right_ = x;
      y0_ = top_ = bottom_ = y;
    }
    left_ = std::min(left_, x), right_ = std::max(right_, x);
    top_ = std::min(top_, y), bottom_ = std::max(bottom_, y);
    if (right_ - left_ + 1 > kMaxCols) {
      why = "the pattern is at least " + std::to_string(right_ - left_ + 1) +
            " columns wide; the wide universe holds " + std::to_string(kMaxCols);
      return false;
    }
    if (bottom_ - top_ + 1 > kMaxRows) {
      why = "the pattern is at least " + std::to_string(bottom_ - top_ + 1) +
            " rows high; the universe holds " + std::to_string(kMaxRows);
      return false;
    }
    window_[at(x, y)] = 1;
    return true;
  }

  // The bounding box of the cells (0 × 0 for none).
  Pattern box() const {
    if (window_.empty()) return Pattern();
    Pattern p(int(bottom_ - top_ + 1), int(right_ - left_ + 1));
    for (int r = 0; r < p.rows; ++r)
      for (int c = 0; c < p.cols; ++c)
        if (window_[at(left_ + c, top_ + r)]) p.set(r, c);
    return p;
  }

 private:
  static constexpr int kRows = 2 * kMaxRows - 1, kCols = 2 * kMaxCols - 1;
  size_t at(long long x, long long y) const {
    return size_t(y - y0_ + kMaxRows - 1) * size_t(kCols) + size_t(x - x0_ + kMaxCols - 1);
  }
  std::vector<uint8_t> window_;
  long long x0_ = 0, y0_ = 0, left_ = 0, right_ = 0, top_ = 0, bottom_ = 0;
};

std::string_view trim(std::string_view s) {
  while (!s.empty() && std::isspace(uint8_t(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(uint8_t(s.back()))) s.remove_suffix(1);
  return s;
}

std::vector<std::string_view> words(std::string_view s) {
  std::vector<std::string_view> out;
  for (s = trim(s); !s.empty(); s = trim(s)) {
    size_t n = 0;
    while (n < s.size() && !std::isspace(uint8_t(s[n]))) ++n;
    out.push_back(s.substr(0, n));
    s.remove_prefix(n);
  }
  return out;
}

bool same_letters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(uint8_t(a[i])) != std::tolower(uint8_t(b[i]))) return false;
  return true;
}

// A coordinate: an optional sign and decimal digits, within 32 bits.
bool coordinate(std::string_view word, long long& v, std::string& why) {
  std::string_view s = word;
  const bool negative = !s.empty() && s.front() == '-';
  if (!s.empty() && (s.front() == '-' || s.front() == '+')) s.remove_prefix(1);
  if (s.empty()) return why = "the coordinate \"" + shown(word) + "\" is not a number", false;
  v = 0;
  for (const char c : s) {
    if (!std::isdigit(uint8_t(c)))
      return why = "the coordinate \"" + shown(word) + "\" is not a number", false;
    if (v <= kMaxCoordinate + 1) v = v * 10 + (c - '0');
  }
  if (negative) v = -v;
  if (v < kMinCoordinate || v > kMaxCoordinate)
    return why = "the coordinate " + shown(word) + " is out of range: coordinates run from " +
                 std::to_string(kMinCoordinate) + " to " + std::to_string(kMaxCoordinate),
           false;
  return true;
}

// The reader's place in the file: the version, the block the rows of 1.05
// belong to (a file without #P has its rows at 0 0), the rule's grid.
struct Reading {
  bool v106 = false;
  long long block_x = 0, block_y = 0, block_row = 0;
  std::string grid;
  int grid_line = 0;
  LiveCells cells;
};

// A line that begins with "#": the rule (#N is Conway's, #R names one), a
// block's offset in 1.05 (#P x y), or a description or comment.
// The tag is the first two characters: "#R23/3" is a rule line too.
bool hash_line(std::string_view line, int number, Reading& r, std::string& why) {
  const std::string_view tag = line.substr(0, 2), rest = trim(line.substr(tag.size()));
  if (tag == "#R") {
    if (rest.empty()) return why = "the rule line \"#R\" names no rule", false;
    std::string grid;
    if (!conway_rule(rest, grid, why)) return false;
    if (!grid.empty()) r.grid = grid, r.grid_line = number;
  } else if (tag == "#P" && !r.v106) {
    const std::vector<std::string_view> w = words(rest);
    if (w.size() != 2)
      return why = "the block line \"" + shown(line) + "\" is not \"#P x y\"", false;
    if (!coordinate(w[0], r.block_x, why) || !coordinate(w[1], r.block_y, why)) return false;
    r.block_row = 0;
  }
  return true;
}

// A row of a 1.05 block; trailing blanks carry no cells.
bool block_row(std::string_view line, Reading& r, std::string& why) {
  while (!line.empty() && std::isspace(uint8_t(line.back()))) line.remove_suffix(1);
  for (size_t c = 0; c < line.size(); ++c) {
    if (line[c] == '*') {
      if (!r.cells.add(r.block_x + static_cast<long long>(c), r.block_y + r.block_row, why))
        return false;
    } else if (line[c] != '.') {
      return why = "column " + std::to_string(c + 1) + ": \"" + shown(line[c]) +
                   "\" is neither a dead cell (.) nor a live one (*)",
             false;
    }
  }
  ++r.block_row;
  return true;
}

// A live cell of 1.06; blank lines are no cells.
bool cell_line(std::string_view line, Reading& r, std::string& why) {
  const std::vector<std::string_view> w = words(line);
  if (w.empty()) return true;
  if (w.size() != 2)
    return why = "the line \"" + shown(trim(line)) + "\" is not a live cell's \"x y\"", false;
  long long x = 0, y = 0;
  return coordinate(w[0], x, why) && coordinate(w[1], y, why) && r.cells.add(x, y, why);
}

}  // namespace

bool read_life(std::string_view text, const std::string& name, Pattern& out, std::string& error,
               std::string* note) {
  TextLines lines(text);
  std::string_view line;
  auto fail = [&](const std::string& why) {
    error = name + " line " + std::to_string(lines.number()) + ": " + why;
    return false;
  };
  const std::string too_long =
      "longer than " + std::to_string(kMaxLine) + " characters, no pattern file has such a line";
  if (!lines.next(line)) return error = name + " is empty", false;
  if (line.size() > kMaxLine) return fail(too_long);
  Reading r;
  const std::vector<std::string_view> header = words(line);
  if (header.size() != 2 || !same_letters(header[0], "#Life") ||
      (header[1] != "1.05" && header[1] != "1.06"))
    return fail("no header line \"#Life 1.05\" or \"#Life 1.06\"");
  r.v106 = header[1] == "1.06";

  std::string why;
  while (lines.next(line)) {
    if (line.size() > kMaxLine) return fail(too_long);
    const std::string_view t = trim(line);
    const bool ok = !t.empty() && t.front() == '#' ? hash_line(t, lines.number(), r, why)
                    : r.v106                       ? cell_line(t, r, why)
                                                   : block_row(line, r, why);
    if (!ok) return fail(why);
  }
  if (note)
    *note = r.grid.empty()
                ? ""
                : name + " line " + std::to_string(r.grid_line) + ": " + grid_not_kept(r.grid);
  out = r.cells.box();
  return true;
}

std::string write_life105(const Pattern& pattern) {
  const Pattern p = bounding_box(pattern);
  std::string out = "#Life 1.05\n#N\n";
  if (p.rows == 0) return out;
  out += "#P " + std::to_string(-(p.cols / 2)) + " " + std::to_string(-(p.rows / 2)) + "\n";
  for (int r = 0; r < p.rows; ++r) {
    int end = 0;
    for (int c = 0; c < p.cols; ++c)
      if (p.live(r, c)) end = c + 1;
    // A row without a cell is one ".": a blank line is easily lost.
    if (end == 0) out += '.';
    for (int c = 0; c < end; ++c) out += p.live(r, c) ? '*' : '.';
    out += '\n';
  }
  return out;
}

std::string write_life106(const Pattern& pattern) {
  const Pattern p = bounding_box(pattern);
  std::string out = "#Life 1.06\n";
  for (int r = 0; r < p.rows; ++r)
    for (int c = 0; c < p.cols; ++c)
      if (p.live(r, c))
        out += std::to_string(c - p.cols / 2) + " " + std::to_string(r - p.rows / 2) + "\n";
  return out;
}

}  // namespace interchange
