// SPDX-License-Identifier: MIT
// RLE: an optional run of # comment lines, the header "x = W, y = H" with an
// optional ", rule = …", then items of an optional run count and a tag (b dead,
// o live, $ end of row) up to "!". White space and line breaks may stand
// between items and even inside one, between a count and its tag.
#include <algorithm>
#include <cctype>

#include "interchange/interchange.h"
#include "interchange/rule.h"
#include "interchange/text_lines.h"

namespace interchange {
namespace {

// The text without its white space and with its letters lowered, as the
// header's keys and the rule are compared.
std::string folded(std::string_view s) {
  std::string out;
  for (char c : s)
    if (!std::isspace(uint8_t(c))) out += char(std::tolower(uint8_t(c)));
  return out;
}

// Numbers in the file are kept exactly up to kHuge and beyond it as kHuge,
// which messages show as "more than 999999999999999999": no digits wrap.
constexpr long long kHuge = 1000000000000000000;

long long with_digit(long long v, char digit) {
  const int d = digit - '0';
  return v > (kHuge - d) / 10 ? kHuge : v * 10 + d;
}

std::string number_text(long long v) {
  return v < kHuge ? std::to_string(v) : "more than " + std::to_string(kHuge - 1);
}

bool decimal(std::string_view s, long long& v) {
  if (s.empty()) return false;
  v = 0;
  for (char c : s) {
    if (!std::isdigit(uint8_t(c))) return false;
    v = with_digit(v, c);
  }
  return true;
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && std::isspace(uint8_t(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(uint8_t(s.back()))) s.remove_suffix(1);
  return s;
}

// The header's fields, and the suffix of a bounded grid in its rule; false
// with the reason.
bool read_header(std::string_view line, long long& x, long long& y, std::string& grid,
                 std::string& why) {
  bool have_x = false, have_y = false;
  while (!line.empty()) {
    const size_t comma = line.find(',');
    const std::string_view item = line.substr(0, comma);
    line = comma == std::string_view::npos ? std::string_view() : line.substr(comma + 1);
    const size_t eq = item.find('=');
    if (eq == std::string_view::npos) {
      why = "the header item \"" + shown(trim(item)) + "\" has no \"=\"";
      return false;
    }
    const std::string key = folded(item.substr(0, eq));
    std::string_view value = item.substr(eq + 1);
    if (key == "rule") {
      // A rule may hold commas (B3/S23:T10,10): the items after it without
      // an "=" are still the rule.
      while (!line.empty()) {
        const size_t next = line.find(',');
        const std::string_view more = line.substr(0, next);
        if (more.find('=') != std::string_view::npos) break;
        value = std::string_view(value.data(), size_t(more.data() + more.size() - value.data()));
        line = next == std::string_view::npos ? std::string_view() : line.substr(next + 1);
      }
    }
    value = trim(value);
    if (key == "x" || key == "y") {
      long long v = 0;
      if (!decimal(value, v)) {
        why = key + " = " + shown(value) + " is not a number of cells";
        return false;
      }
      (key == "x" ? x : y) = v;
      (key == "x" ? have_x : have_y) = true;
    } else if (key == "rule" && !conway_rule(value, grid, why)) {
      return false;
    }
    // Other fields say nothing about the cells.
  }
  if (!have_x || !have_y) {
    why = "the header needs both x = and y =";
    return false;
  }
  if (x > kMaxCols) {
    why = "the pattern is " + number_text(x) + " columns wide; the wide universe holds " +
          std::to_string(kMaxCols);
    return false;
  }
  if (y > kMaxRows) {
    why = "the pattern is " + number_text(y) + " rows high; the universe holds " +
          std::to_string(kMaxRows);
    return false;
  }
  return true;
}

}  // namespace

Pattern bounding_box(const Pattern& p) {
  int top = p.rows, left = p.cols, bottom = -1, right = -1;
  for (int r = 0; r < p.rows; ++r)
    for (int c = 0; c < p.cols; ++c)
      if (p.live(r, c)) {
        top = std::min(top, r);
        bottom = std::max(bottom, r);
        left = std::min(left, c);
        right = std::max(right, c);
      }
  if (bottom < 0) return Pattern();
  Pattern box(bottom - top + 1, right - left + 1);
  for (int r = top; r <= bottom; ++r)
    for (int c = left; c <= right; ++c)
      if (p.live(r, c)) box.set(r - top, c - left);
  return box;
}

bool read_rle(std::string_view text, const std::string& name, Pattern& out, std::string& error,
              std::string* note) {
  TextLines lines(text);
  std::string_view line;
  auto fail = [&](const std::string& why) {
    error = name + " line " + std::to_string(lines.number()) + ": " + why;
    return false;
  };

  // Comments and blank lines, then the header.
  bool header = false;
  while (lines.next(line)) {
    const std::string_view t = trim(line);
    if (t.empty() || t.front() == '#') continue;
    header = true;
    break;
  }
  if (!header && lines.number() == 0) return error = name + " is empty", false;
  if (!header) return fail("no header line \"x = …, y = …\"");
  long long x = 0, y = 0;
  std::string why, rule_grid;
  if (trim(line).front() != 'x' && trim(line).front() != 'X')
    return fail("the first line that is no comment must be the header \"x = …, y = …\"");
  if (!read_header(line, x, y, rule_grid, why)) return fail(why);
  const int header_line = lines.number();

  // The cells, in a grid as large as the wide universe; rows and cols grow
  // with the live cells beyond the header's size.
  Pattern grid(kMaxRows, kMaxCols);
  int rows = int(y), cols = int(x);
  long long row = 0, col = 0, count = -1;
  bool done = false;
  while (!done && lines.next(line)) {
    for (size_t i = 0; i < line.size() && !done; ++i) {
      const char c = line[i];
      if (std::isdigit(uint8_t(c))) {
        count = with_digit(count < 0 ? 0 : count, c);
        continue;
      }
      if (std::isspace(uint8_t(c))) continue;
      if (count == 0) return fail("a run count of 0");
      const long long n = count < 0 ? 1 : count;
      count = -1;
      // A run longer than the universe is refused as it stands, so the
      // position never runs past what a message can name.
      const bool cells_run = c == 'b' || c == '.' || c == 'o' || c == 'A';
      if (cells_run && n > kMaxCols)
        return fail("a run of " + number_text(n) + " cells: the wide universe holds " +
                    std::to_string(kMaxCols) + " columns");
      if (c == '$' && n > kMaxRows)
        return fail("a run of " + number_text(n) + " rows: the universe holds " +
                    std::to_string(kMaxRows) + " rows");
      switch (c) {
        case 'b':
        case '.':
          col += n;
          break;
        case 'o':
        case 'A':
          if (row >= kMaxRows)
            return fail("live cells in row " + std::to_string(row + 1) + ": the universe holds " +
                        std::to_string(kMaxRows) + " rows");
          if (col + n > kMaxCols)
            return fail("live cells up to column " + std::to_string(col + n) +
                        ": the wide universe holds " + std::to_string(kMaxCols) + " columns");
          for (long long k = 0; k < n; ++k) grid.set(int(row), int(col + k));
          col += n;
          rows = std::max(rows, int(row) + 1);
          cols = std::max(cols, int(col));
          break;
        case '$':
          row += n;
          col = 0;
          break;
        case '!':
          done = true;
          break;
        default:
          if (std::isalpha(uint8_t(c)))
            return fail("the cell state " + shown(c) +
                        " is neither dead (b) nor live (o): only two states are taken");
          return fail("the character " + shown(c) + " belongs to no RLE item");
      }
    }
  }
  if (note)
    *note = rule_grid.empty()
                ? ""
                : name + " line " + std::to_string(header_line) + ": " + grid_not_kept(rule_grid);
  // A missing "!" ends the pattern at the end of the file.
  out = Pattern(rows, cols);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c)
      if (grid.live(r, c)) out.set(r, c);
  return true;
}

std::string write_rle(const Pattern& pattern) {
  const Pattern p = bounding_box(pattern);
  std::string out =
      "x = " + std::to_string(p.cols) + ", y = " + std::to_string(p.rows) + ", rule = B3/S23\n";
  std::string line;
  auto item = [&](int n, char tag) {
    std::string s = n > 1 ? std::to_string(n) : "";
    s += tag;
    if (line.size() + s.size() > 70) {
      out += line + "\n";
      line.clear();
    }
    line += s;
  };
  int pending_rows = 0;
  for (int r = 0; r < p.rows; ++r) {
    int last = -1;
    for (int c = 0; c < p.cols; ++c)
      if (p.live(r, c)) last = c;
    if (last < 0) {
      ++pending_rows;
      continue;
    }
    if (r > 0) item(pending_rows + 1, '$');
    pending_rows = 0;
    for (int c = 0; c <= last;) {
      const bool v = p.live(r, c);
      int n = 0;
      while (c <= last && p.live(r, c) == v) ++c, ++n;
      item(n, v ? 'o' : 'b');
    }
  }
  item(1, '!');
  return out + line + "\n";
}

}  // namespace interchange
