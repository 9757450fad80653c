// SPDX-License-Identifier: MIT
// Conway's rule in the spellings the community's files use, and the bounded
// grids its collections carry after a ":" (P plane, T torus, K Klein bottle,
// C cross-surface, S sphere, each with its size).
#include "interchange/rule.h"

#include <cctype>

#include "interchange/text_lines.h"

namespace interchange {
namespace {

bool digits(std::string_view& s) {
  size_t n = 0;
  while (n < s.size() && std::isdigit(uint8_t(s[n]))) ++n;
  s.remove_prefix(n);
  return n > 0;
}

// One side of a grid: its cells, for a torus or a Klein bottle a shift
// (+2, -1), and for a Klein bottle the twisted side's "*".
bool grid_side(std::string_view& s, char kind, bool& twisted) {
  if (!digits(s)) return false;
  if ((kind == 't' || kind == 'k') && !s.empty() && (s.front() == '+' || s.front() == '-')) {
    s.remove_prefix(1);
    if (!digits(s)) return false;
  }
  if (kind == 'k' && !s.empty() && s.front() == '*') {
    if (twisted) return false;
    twisted = true;
    s.remove_prefix(1);
  }
  return true;
}

// The folded suffix after the ":": a kind and its width,height (a sphere has
// one size).
bool bounded_grid(std::string_view s) {
  if (s.empty()) return false;
  const char kind = s.front();
  s.remove_prefix(1);
  if (kind == 's') return digits(s) && s.empty();
  if (kind != 'p' && kind != 't' && kind != 'k' && kind != 'c') return false;
  bool twisted = false;
  if (!grid_side(s, kind, twisted) || s.empty() || s.front() != ',') return false;
  s.remove_prefix(1);
  return grid_side(s, kind, twisted) && s.empty();
}

}  // namespace

bool conway_rule(std::string_view rule, std::string& grid, std::string& why) {
  std::string folded, written;
  for (char c : rule)
    if (!std::isspace(uint8_t(c))) {
      folded += char(std::tolower(uint8_t(c)));
      written += c;
    }
  const size_t colon = folded.find(':');
  const std::string life = folded.substr(0, colon);
  if (life != "b3/s23" && life != "23/3") {
    why = "the rule " + shown(rule) + " is not Conway's Life (B3/S23)";
    return false;
  }
  grid.clear();
  if (colon == std::string::npos) return true;
  if (!bounded_grid(std::string_view(folded).substr(colon + 1))) {
    why = "the rule " + shown(rule) + " names no bounded grid after its \":\" (such as :T72,48 " +
          "or :P30,20)";
    return false;
  }
  grid = written.substr(colon);
  return true;
}

std::string grid_not_kept(const std::string& grid) {
  return "the rule's bounded grid " + shown(grid) +
         " is not kept; the cells are taken into the universe, which is bounded by a dead frame";
}

}  // namespace interchange
