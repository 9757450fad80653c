// SPDX-License-Identifier: MIT
// Patterns in the formats the Life community keeps its collections in: RLE
// (x = …, y = …, rule = … then runs of b, o and $ up to !), plaintext
// (.cells: ! comment lines, then rows of . and O) and Life 1.05 and 1.06
// (.lif, .life: blocks of . and * rows at #P offsets, or x y coordinates).
// Only Conway's rule B3/S23 and the two states dead and live are taken;
// nothing larger than the wide universe is. `brindlex --convert IN OUT` moves
// patterns between these and the program's own .kv pattern files.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace interchange {

// The wide universe: every pattern must fit it.
constexpr int kMaxRows = 198, kMaxCols = 287;
constexpr int kNormalCols = 199;  // the universe without the wide view

// A pattern: a box of rows × cols cells, each dead or live.
struct Pattern {
  int rows = 0, cols = 0;
  std::vector<uint8_t> cells;  // rows × cols, row after row; 1 is live

  Pattern() = default;
  Pattern(int r, int c) : rows(r), cols(c), cells(size_t(r) * size_t(c), 0) {}
  bool live(int r, int c) const { return cells[size_t(r) * size_t(cols) + size_t(c)] != 0; }
  void set(int r, int c) { cells[size_t(r) * size_t(cols) + size_t(c)] = 1; }
  bool operator==(const Pattern&) const = default;
};

// The smallest box that holds every live cell (0 × 0 for none).
Pattern bounding_box(const Pattern& p);

// Where --convert puts a pattern in the .kv file it writes: centred in the
// normal universe when it fits there, else in the wide one ("!" header).
struct Placing {
  int top = 0, left = 0;
  bool wide = false;
};
Placing centred(const Pattern& p);

// The readers take a whole file's text; false with `error` naming the file,
// its line and what is wrong ("glider.rle line 2: …"). A rule with a bounded
// grid's suffix (B3/S23:T72,48) is taken with its cells only: `note`, when
// given, is then set to a line that says so ("torus.rle line 1: …"), and to
// "" for every other file. The Life reader takes 1.05 and 1.06 alike, by the
// file's header line, and gives the bounding box of the live cells.
bool read_rle(std::string_view text, const std::string& name, Pattern& out, std::string& error,
              std::string* note = nullptr);
bool read_cells(std::string_view text, const std::string& name, Pattern& out, std::string& error);
bool read_life(std::string_view text, const std::string& name, Pattern& out, std::string& error,
               std::string* note = nullptr);

// The format a file's name gives by its extension (.kv, .rle, .cells, .lif,
// .life, without regard to case). Lif and Life are read alike (by the header
// line); they are written as Life 1.05 and Life 1.06.
enum class Format { None, Kv, Rle, Cells, Lif, Life };
Format format_of(const std::string& name);

// A file people make, read whole: a regular file (no directory, FIFO or
// device, nor a link to one) of at most 16 MiB; false with `error` naming the
// file and what is wrong ("… is larger than 16 MiB, the most a pattern file
// may be", "… is a directory, not a pattern file", "… cannot be read: …").
bool read_whole_file(const std::string& path, std::string& text, std::string& error);

// A pattern file in one of the community's formats (not .kv, which is the
// program's own and read by its own reader): a regular file of at most 16 MiB,
// read whole and parsed by the reader its extension names; false with `error`
// as the readers give it, and `note` as they give it.
bool read_pattern_file(const std::string& path, Pattern& out, std::string& error,
                       std::string* note = nullptr);

// The writers give the whole file. RLE lines are at most 70 characters, as
// the community's tools write them; `name` becomes the plaintext's !Name line.
// Life 1.05 is one #P block and 1.06 a list of the live cells, both in
// coordinates whose origin is at the middle of the bounding box.
std::string write_rle(const Pattern& p);
std::string write_cells(const Pattern& p, const std::string& name);
std::string write_life105(const Pattern& p);
std::string write_life106(const Pattern& p);

// The command line's conversion: the formats chosen by the extensions (.kv,
// .rle, .cells, .lif, .life, without regard to case); a reader's note goes to
// stderr and the conversion goes on. OUT is written to a temporary file
// beside it and renamed over it, so it is never left half written. Returns the
// exit status: 0, 2 for names without a known extension, 4 for a file that
// cannot be read, parsed or written (each with a message on stderr).
int convert(const std::string& in, const std::string& out);

}  // namespace interchange
