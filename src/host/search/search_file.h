// SPDX-License-Identifier: MIT
// The search file: an experiment in Vary's own terms, one setting a line.
// Reading it checks every setting and every file it names before anything
// runs, so a bad file is refused with one line that names the file, the line
// and the fault.
#pragma once
#include <string>
#include <vector>

namespace host::search {

struct Rect {
  int top = 0, left = 0, bottom = 0, right = 0;
};

// Which outcomes get their first trial's files: every term of one kind may
// match (the classes), and every kind given must.
struct Keep {
  unsigned classes = 0;  // bits of Class; 0: any class
  int pop_max = -1;      // pop<=N; -1: any population
  int period = -1;       // period=N; -1: any period
  bool base_kept = false;
};

struct Settings {
  std::string file;      // the search file as named
  std::string universe;  // the universe's pattern file, as reached; empty: an empty universe
  int universe_line = 0;
  bool has_region = false;
  Rect region;
  std::string pattern;  // pattern FILE at T, L: the file, as reached
  int pattern_line = 0, pattern_top = 0, pattern_left = 0;
  bool has_range = false;
  Rect range;  // as marked: (top, left) the corner marked first
  int region_line = 0, range_line = 0;
  int phases = 1, turns = 1, gens = 1000, period = 30;
  int gens_line = 0, period_line = 0;
  bool wide = false;
  Keep keep;
};

// Reads and checks the file's settings (not yet the pattern files): false
// with `error` as "FILE line N: fault" (or "FILE: fault").
bool read_search_file(const std::string& path, Settings& out, std::string& error);

// A name from the search file, taken from the search file's folder: only a
// relative name that stays inside that folder, links included. False with
// `why` otherwise.
bool inside_folder(const std::string& search_file, const std::string& name, std::string& resolved,
                   std::string& why);

}  // namespace host::search
