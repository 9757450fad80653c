// SPDX-License-Identifier: MIT
// A search's trials on the program's own engine. Each trial is put down by
// Vary's own placement in this process's image and run with dolife; beside
// it the pattern runs alone in a second image (the engine's change flags are
// swapped in and out, which costs a few hundred bytes), and the universe
// without the Region runs alone once for the whole search. Period detection
// keeps a hash of the universe, updated only for the rows that changed.
#include "host/search/trial.h"

#include <strings.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <map>

#include "console/screen.h"
#include "files/files.h"
#include "interchange/interchange.h"
#include "life/cells.h"
#include "life/heap.h"
#include "life/life.h"
#include "life/snapshot.h"
#include "pc/cga.h"
#include "views/zoom.h"

namespace host::search {

using namespace brindlex;

namespace {

// Runs numbered trials of one experiment and sorts each by its outcome. Experiment::build loads
// the universe, cuts the Region out of it, saves a snapshot of the pattern for each turn and
// phase, and evolves the remaining universe once into base_. Experiment::run then puts one trial
// down, steps it with dolife, and compares it with the base and the lone pattern until they part,
// while a ring of hashes looks for a repeat. All of it works through the engine's globals: the
// current image, its change flags and the geometry. So build has to succeed before a trial is run,
// and whoever switches images must hand the flags over too.
alignas(64) uint8_t trial_image[16400];
alignas(64) uint8_t alone_image[16400];
// Marks a row without live cells in UState::index; real entries stay below 198.
constexpr uint16_t kNone = 0xFFFF;

// Rounds up to a multiple of 16. The buffers are aligned to 64, so this gives their own start, the
// same address that set_lifeseg is handed.
uint8_t* image_of(uint8_t* buf) {
  return reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(buf) + 15) & ~uintptr_t{15});
}

// memcpy reads eight bytes without breaking the alignment or aliasing rules.
inline uint64_t word_at(const uint8_t* p) {
  uint64_t w;
  std::memcpy(&w, p, 8);
  return w;
}

// Each step can be undone, so different inputs give different outputs, and 0 stays 0.
inline uint64_t mix(uint64_t x) {
  x ^= x >> 30;
  x *= 0xBF58476D1CE4E5B9ull;
  x ^= x >> 27;
  x *= 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

// Built at compile time. Image row y holds universe row y - 1, which is why the loops here run
// from 1 to 198.
constexpr struct RowOffsets {
  int v[200];
  constexpr RowOffsets() : v() {
    for (int y = 0; y < 200; ++y) v[y] = pc::row_offset(y);
  }
} kOff{};

// The rows whose change flags are set, with both flags (change and
// pending), as the engine left them for the image it last worked on. After a
// generation these are exactly the rows that changed, and every other row's
// flags are 0, so two images can share the engine's flags by handing over
// only these rows.
struct FlagRows {
  int n = 0;
  uint8_t y[200];
  uint16_t v[200];
  // Looks at every row, so it needs no earlier list; collect_near relies on one having been made.
  void collect() {
    n = 0;
    for (int row = 1; row <= 198; ++row) {
      const uint8_t* f = result + kOff.v[row] + kChangeFlag;
      if (f[0] | f[1]) {
        y[n] = uint8_t(row);
        std::memcpy(&v[n++], f, 2);
      }
    }
  }
  // The same after a generation, looking only where it can have changed
  // anything: within one row of the rows whose flags were set before it.
  void collect_near() {
    // A copy, because the new list is written over y while the old one is still being read, and it
    // can grow faster than the old one is used up.
    uint8_t was[200];
    const int m = n;
    std::memcpy(was, y, size_t(m));
    n = 0;
    // next is the first row not yet looked at, which keeps the list ascending and free of
    // duplicates. With rows 10 and 11 set before, 10 covers 9 to 11 and 11 adds only row 12.
    int next = 1;
    for (int i = 0; i < m; ++i) {
      const int hi = std::min(198, was[i] + 1);
      for (int row = std::max(next, was[i] - 1); row <= hi; ++row) {
        const uint8_t* f = result + kOff.v[row] + kChangeFlag;
        if (f[0] | f[1]) {
          y[n] = uint8_t(row);
          std::memcpy(&v[n++], f, 2);
        }
      }
      next = std::max(next, hi + 1);
    }
  }
  void clear() const {
    for (int i = 0; i < n; ++i) std::memset(result + kOff.v[y[i]] + kChangeFlag, 0, 2);
  }
  // Writes only the listed rows, so the other image's flags have to be cleared first.
  void put() const {
    for (int i = 0; i < n; ++i) std::memcpy(result + kOff.v[y[i]] + kChangeFlag, &v[i], 2);
  }
};

struct Scan {
  int population = 0;
  Rect box;
};

// Population and the live cells' box of an image (universe coordinates).
Scan scan(const uint8_t* img, int words) {
  Scan s;
  // An inside-out box, so the first live row and column replace the limits.
  s.box = {1 << 20, 1 << 20, -1, -1};
  for (int y = 1; y <= 198; ++y) {
    const uint8_t* row = img + kOff.v[y];
    int pop = 0;
    for (int w = 0; w < words; ++w)
      if (const uint64_t x = word_at(row + 8 * w)) pop += std::popcount(x);
    if (!pop) continue;
    s.population += pop;
    const int r = y - 1;
    if (r < s.box.top) s.box.top = r;
    s.box.bottom = r;
    for (int b = 0; b < lifechrs; ++b)
      if (row[b]) {
        // A cell takes two bits of a byte, the leftmost cell the highest pair, and is live when
        // the pair's low bit is set. The highest set bit thus gives the leftmost cell: for 0x14 it
        // is bit 4, column (6 - 4) / 2 = 1 of the byte.
        const int c = 4 * b + (6 - (31 - std::countl_zero(unsigned(row[b])))) / 2;
        if (c < s.box.left) s.box.left = c;
        break;
      }
    for (int b = lifechrs - 1; b >= 0; --b)
      if (row[b]) {
        // The lowest set bit gives the rightmost cell: for 0x14 it is bit 2, column (6 - 2) / 2 =
        // 2 of the byte.
        const int c = 4 * b + (6 - std::countr_zero(unsigned(row[b]))) / 2;
        if (c > s.box.right) s.box.right = c;
        break;
      }
  }
  // An empty image gets the box 0, 0 - 0, 0, which looks like that of a single cell; test
  // population before using the box.
  if (!s.population) s.box = Rect{};
  return s;
}

// Column 5, for example, is in byte 1 and is shifted down by 6 - 2 * 1 = 4.
inline bool cell(const uint8_t* img, int r, int c) {
  return img[pc::row_offset(r + 1) + (c >> 2)] >> (6 - 2 * (c & 3)) & 1;
}

// The cells of a box, up to translation: its size, then its rows packed.
std::string cells_key(const uint8_t* img, const Scan& s) {
  std::string k;
  if (!s.population) return k;
  const int rows = s.box.bottom - s.box.top + 1, cols = s.box.right - s.box.left + 1;
  // The size goes in front because the packed bytes alone do not tell shapes apart: a row of one
  // live cell packs to 0x80 whether the box is one or two columns wide.
  k += std::to_string(rows) + "x" + std::to_string(cols) + ":";
  for (int r = 0; r < rows; ++r) {
    uint8_t acc = 0;
    int n = 0;
    for (int c = 0; c < cols; ++c) {
      acc = uint8_t(acc << 1 | cell(img, s.box.top + r, s.box.left + c));
      if (++n == 8) k += char(acc), acc = 0, n = 0;
    }
    // The last byte of a row is filled up from the right: the three cells 101 become 0xA0.
    if (n) k += char(acc << (8 - n));
  }
  return k;
}

// A pattern file's cells: a .kv file's rectangle as its header names it, any
// other pattern as its reader gives it. kv_at is the .kv rectangle's corner.
bool read_cells(const std::string& path, int line, bool& wide, interchange::Pattern& p, bool& is_kv,
                int& kv_top, int& kv_left, std::string& error, const std::string& file) {
  const std::string where = file + " line " + std::to_string(line) + ": ";
  // The save file is a whole-universe .kv file under its own name.
  const std::string base = path.substr(path.rfind('/') + 1);
  is_kv = interchange::format_of(path) == interchange::Format::Kv ||
          strcasecmp(base.c_str(), "brindlex.sav") == 0;
  if (!is_kv) {
    if (interchange::format_of(path) == interchange::Format::None)
      return error = where + path + " is not a pattern file (.kv, .rle, .cells, .lif, .life)",
             false;
    std::string why, note;
    if (!interchange::read_pattern_file(path, p, why, &note)) return error = where + why, false;
    // A note is only passed on; the pattern is still used.
    if (!note.empty()) std::fprintf(stderr, "brindlex: %s\n", note.c_str());
    if (p.rows < 1 || p.cols < 1) return error = where + path + ": the pattern has no cells", false;
    return true;
  }
  std::string text, why;
  if (!interchange::read_whole_file(path, text, why)) return error = where + why, false;
  FILE* f = fmemopen(text.data(), text.size(), "r");
  if (!f) return error = where + path + " cannot be read", false;
  char buf[kLinbufSize];
  int len = kv_read_line(f, buf, sizeof buf);
  char mark = 0;
  int top = 0, left = 0, bottom = 0, right = 0;
  const int cols = wide ? interchange::kMaxCols : interchange::kNormalCols;
  if (len < 0 || kv_parse_header(buf, &mark, &top, &left, &bottom, &right) != 0 || top < 0 ||
      left < 0 || top > bottom || left > right || bottom >= 198 || right >= interchange::kMaxCols) {
    std::fclose(f);
    return error =
               where + path + " line 1: no pattern header naming a rectangle inside the universe",
           false;
  }
  // Reports through wide that the file needs the wide universe; the caller decides whether to
  // switch.
  if (mark == '!' || right >= cols) wide = true;
  p = interchange::Pattern(bottom - top + 1, right - left + 1);
  for (int r = 0; r < p.rows; ++r) {
    len = kv_read_line(f, buf, sizeof buf);
    if (len == kKvLineTooLong || len < 0) {
      std::fclose(f);
      return error = where + path + " line " + std::to_string(r + 2) +
                     (len < 0 ? ": the file ends before the header's last row"
                              : ": too long for a row"),
             false;
    }
    // A short line leaves the rest of its row dead, and characters past the rectangle are ignored.
    for (int c = 0; c < len && c < p.cols; ++c)
      if (buf[c] == '*') p.set(r, c);
  }
  std::fclose(f);
  kv_top = top;
  kv_left = left;
  return true;
}

std::string rect_text(const Rect& r) {
  return std::to_string(r.top) + ", " + std::to_string(r.left) + " - " + std::to_string(r.bottom) +
         ", " + std::to_string(r.right);
}

// Tests each coordinate by itself, so the corners may come in either order. liferows and lifecols
// follow the geometry, which has to be set before.
bool inside_universe(const Rect& r) {
  auto in = [](int v, int n) { return v >= 0 && v < n; };
  return in(r.top, liferows) && in(r.bottom, liferows) && in(r.left, lifecols) &&
         in(r.right, lifecols);
}

}  // namespace

const char* class_word(Class c) {
  switch (c) {
    case Class::NoInteraction:
      return "no-interaction";
    case Class::Dies:
      return "dies";
    case Class::Settles:
      return "settles";
    default:
      return "runs-on";
  }
}

// c is written only on a match. The words come from class_word, so what build writes into the
// setup text can be read back here.
bool class_of_word(const std::string& w, Class& c) {
  for (Class k : {Class::NoInteraction, Class::Dies, Class::Settles, Class::RunsOn})
    if (w == class_word(k)) return c = k, true;
  return false;
}

// Changes the row width the engine works with, so words_ has to be worked out again after each
// call.
void use_search_universe(bool wide) {
  wide_on = wide ? 1 : 0;
  set_wide_geometry(wide ? 1 : 0);
  set_lifeseg(trial_image);
  // Snapshots of a whole universe for every turn and phase: the budget is
  // the machine's, not the DOS program's.
  set_heap_budget(size_t(1) << 40);
}

bool Experiment::load_universe(std::string& error) {
  // s refers to settings_ itself, so switching settings_.wide on below is seen through s.wide when
  // the pattern is read.
  const Settings& s = settings_;
  set_lifeseg(trial_image);
  clrlife();
  interchange::Pattern p;
  bool is_kv = false;
  int top = 0, left = 0;
  if (!s.universe.empty()) {
    // As a dropped file: one that needs the wide universe switches it on.
    bool wide = s.wide;
    if (!read_cells(s.universe, s.universe_line, wide, p, is_kv, top, left, error, s.file))
      return false;
    if (!is_kv) {
      const interchange::Placing at = interchange::centred(p);
      wide = wide || at.wide;
      top = at.top;
      left = at.left;
    }
    if (wide && !s.wide) {
      settings_.wide = true;
      use_search_universe(true);
      words_ = (lifechrs + 7) / 8;
      // The image was cleared under the narrow geometry and is cleared again under the wide one.
      clrlife();
    }
    for (int r = 0; r < p.rows; ++r)
      for (int c = 0; c < p.cols; ++c)
        if (p.live(r, c)) putlife(top + r, left + c, 1);
  }
  region_ = s.region;
  if (!s.pattern.empty()) {
    // A local copy that is not written back: unlike the universe's file, the pattern's cannot
    // switch the geometry, and one that does not fit is refused below. The corner a .kv pattern
    // names is ignored as well, in favour of the one after "at".
    bool wide = s.wide;
    if (!read_cells(s.pattern, s.pattern_line, wide, p, is_kv, top, left, error, s.file))
      return false;
    // Corners are inclusive: 3 rows by 5 columns at 10, 20 make 10, 20 - 12, 24.
    region_ = {s.pattern_top, s.pattern_left, s.pattern_top + p.rows - 1,
               s.pattern_left + p.cols - 1};
    if (!inside_universe(region_))
      return error = s.file + " line " + std::to_string(s.pattern_line) + ": the pattern at " +
                     std::to_string(s.pattern_top) + ", " + std::to_string(s.pattern_left) +
                     " reaches " + rect_text(region_) + ", outside the universe (0, 0 - " +
                     std::to_string(liferows - 1) + ", " + std::to_string(lifecols - 1) + ")",
             false;
    // Dead cells are written too, so the pattern replaces whatever the universe held in its
    // rectangle.
    for (int r = 0; r < p.rows; ++r)
      for (int c = 0; c < p.cols; ++c) putlife(region_.top + r, region_.left + c, p.live(r, c));
  } else {
    // The region may be given by any two opposite corners. The message below prints s.region,
    // which still has them as written.
    if (region_.top > region_.bottom) std::swap(region_.top, region_.bottom);
    if (region_.left > region_.right) std::swap(region_.left, region_.right);
    if (!inside_universe(region_))
      return error = s.file + " line " + std::to_string(s.region_line) + ": the region " +
                     rect_text(s.region) + " is not inside the universe (0, 0 - " +
                     std::to_string(liferows - 1) + ", " + std::to_string(lifecols - 1) + ")",
             false;
  }
  // Without a range the only position is the Region's own corner, already found to be inside, so
  // the error below can only concern a range the file gave.
  Rect range = s.has_range ? s.range : Rect{region_.top, region_.left, region_.top, region_.left};
  if (!inside_universe(range))
    return error = s.file + " line " + std::to_string(s.range_line) + ": the range " +
                   rect_text(range) + " is not inside the universe (0, 0 - " +
                   std::to_string(liferows - 1) + ", " + std::to_string(lifecols - 1) + ")",
           false;
  steps_ = vary_range_steps(range.top, range.left, range.bottom, range.right);
  return true;
}

bool Experiment::build(const Settings& s, std::string& error) {
  settings_ = s;
  turns_ = s.turns;
  phases_ = s.phases;
  use_search_universe(s.wide);
  words_ = (lifechrs + 7) / 8;
  if (!load_universe(error)) return false;

  // The identity: the settings that shape the trials, then the universe as
  // it stands with the pattern in it, as a whole-universe pattern file.
  char* buf = nullptr;
  size_t len = 0;
  FILE* mem = open_memstream(&buf, &len);
  // Written while the pattern is still in place; the Region is cleared only further down.
  write_rgn(mem, 0, 0, liferows - 1, lifecols - 1);
  // The memory stream's buf and len are dependable only after a flush or close, and the buffer is
  // then ours to free.
  std::fclose(mem);
  universe_text_.assign(buf, len);
  std::free(buf);
  // The settings after loading, not s: the universe's file may have switched wide on.
  const Settings& k = settings_;
  std::string& id = setup_text_;
  // A pattern file is written here as a region, since its cells are already part of the saved
  // universe.
  id = "# The search this report was made by, its universe in " + std::string(kUniverseFile) +
       ".\nuniverse " + kUniverseFile + "\nregion " + rect_text(region_) + "\n";
  if (s.has_range) id += "range " + rect_text(s.range) + "\n";
  id += "phases " + std::to_string(k.phases) + "\nturns " + std::to_string(k.turns) + "\ngens " +
        std::to_string(k.gens) + "\nperiod " + std::to_string(k.period) + "\n";
  if (k.wide) id += "wide\n";
  std::string keep;
  for (Class c : {Class::NoInteraction, Class::Dies, Class::Settles, Class::RunsOn})
    if (k.keep.classes >> int(c) & 1) keep += std::string(" ") + class_word(c);
  if (k.keep.pop_max >= 0) keep += " pop<=" + std::to_string(k.keep.pop_max);
  if (k.keep.period >= 0) keep += " period=" + std::to_string(k.keep.period);
  if (k.keep.base_kept) keep += " base-kept";
  id += "keep" + (keep.empty() ? std::string(" all") : keep) + "\n";

  rgn_row* r = t_save_rgn(region_.top, region_.left, region_.bottom, region_.right);
  // A record with ncells 0 ends a snapshot, so one in first place means there is no live cell.
  if (!r || r->ncells == 0) {
    free_rgn(r);
    const int line = s.pattern.empty() ? s.region_line : s.pattern_line;
    return error = s.file + " line " + std::to_string(line) + ": the region " + rect_text(region_) +
                   " holds no live cell: nothing to try",
           false;
  }
  // What remains after this is the base, and u_ must be saved before the image is reused for the
  // turns.
  do_clr_rgn(region_.top, region_.left, region_.bottom, region_.right);
  u_ = t_save_rgn(0, 0, liferows - 1, lifecols - 1);

  // The pattern under each turn, about the Region's top-left corner and
  // clipped as Rotate clips; turns 4 to 7 mirror it left to right first.
  const int h = region_.bottom - region_.top, w = region_.right - region_.left;
  rgn_row* mirrored = nullptr;
  if (turns_ == 8) {
    clrlife();
    for (const rgn_row* rec = r; rec->ncells != 0; ++rec)
      for (int i = 0; i < rec->ncells; ++i)
        if (rec->cells[i >> 3] >> (7 - (i & 7)) & 1)
          putlife(region_.top + rec->r_off, region_.right - (rec->c_off + i), 1);
    mirrored = t_save_rgn(region_.top, region_.left, region_.bottom, region_.right);
  }
  for (int t = 0; t < turns_; ++t) {
    clrlife();
    rot_rest_rgn(t < 4 ? r : mirrored, region_.top, region_.left, region_.bottom, region_.right,
                 t & 3);
    // h and w are differences of corners, one less than the sizes. Odd turns swap them: 10, 20 -
    // 12, 24 has h 2 and w 4 and becomes 10, 20 - 14, 22.
    Rect rect{region_.top, region_.left, region_.top + (t & 1 ? w : h),
              region_.left + (t & 1 ? h : w)};
    if (rect.bottom >= liferows) rect.bottom = liferows - 1;
    if (rect.right >= lifecols) rect.right = lifecols - 1;
    rgn_row* cur = t_save_rgn(rect.top, rect.left, rect.bottom, rect.right);
    for (int p = 0; p < phases_; ++p) {
      clrlife();
      rest_rgn(cur, rect.top, rect.left);
      // Pushed turn by turn with the phases inside, which is the order that the index turn *
      // phases_ + phase in run and put_start counts on. The rectangle is the same for all phases
      // of a turn.
      patterns_.push_back({t_save_rgn(rect.top, rect.left, rect.bottom, rect.right), rect});
      if (p + 1 < phases_) cur = vary_next_phase(cur, rect.top, rect.left, rect.bottom, rect.right);
    }
    free_rgn(cur);
  }
  free_rgn(mirrored);
  free_rgn(r);
  return evolve_base(error);
}

Experiment::~Experiment() {
  for (Pattern& p : patterns_) free_rgn(p.snap);
  free_rgn(u_);
}

Place Experiment::place(long trial) const {
  const long n = steps_.count();
  Place p;
  // The trial number is read as mixed digits, displacement fastest, then phase, then turn. With 4
  // displacements and 5 phases, trial 53 is displacement 1 and rest 13, which gives phase 3 and
  // turn 2.
  vary_displacement(steps_, trial % n, &p.dy, &p.dx);
  const long rest = trial / n;
  p.phase = int(rest % phases_);
  p.turn = int(rest / phases_);
  return p;
}

bool Experiment::evolve_base(std::string& error) {
  // Every generation of the base is kept until it repeats; one that keeps
  // changing (a gun) over a long run must still fit in memory.
  constexpr size_t kMaxBaseBytes = size_t(1) << 30;
  size_t kept = 0;
  uint8_t* img = image_of(trial_image);
  set_lifeseg(trial_image);
  clrlife();
  rest_rgn(u_, 0, 0);
  std::multimap<uint64_t, int> seen;
  const int last = settings_.gens + settings_.period;
  for (int g = 0; g <= last; ++g) {
    if (g > 0) dolife();
    UState st;
    st.index.assign(200, kNone);
    uint64_t h = 0;
    for (int y = 1; y <= 198; ++y) {
      const uint8_t* row = img + pc::row_offset(y);
      uint64_t any = 0;
      for (int w = 0; w < words_; ++w) any |= word_at(row + 8 * w);
      if (!any) continue;
      // Only rows with live cells are stored, one after another; the index is the row's place
      // among them, taken before its words are pushed.
      st.index[y] = uint16_t(st.words.size() / words_);
      for (int w = 0; w < words_; ++w) {
        st.words.push_back(word_at(row + 8 * w));
        h = mix(h ^ st.words.back() ^ uint64_t(y) << 56);
      }
    }
    if (g > 0) {
      FlagRows changed;
      // The flags still describe the generation just made, so these are the rows that differ from
      // the previous entry. Generation 0 has no such list.
      changed.collect();
      st.changed.assign(changed.y, changed.y + changed.n);
    }
    const Scan sc = scan(img, words_);
    st.box = sc.box;
    st.population = sc.population;
    kept += st.words.size() * 8 + st.index.size() * 2 + st.changed.size() + sizeof st;
    if (kept > kMaxBaseBytes)
      return error = settings_.file +
                     (settings_.gens_line ? " line " + std::to_string(settings_.gens_line) : "") +
                     ": the universe without the region still changes at generation " +
                     std::to_string(g) + ", too much to keep for " +
                     std::to_string(settings_.gens) + " generations: ask for fewer gens",
             false;
    base_.push_back(std::move(st));
    const UState& now = base_.back();
    auto [a, b] = seen.equal_range(h);
    for (auto it = a; it != b; ++it) {
      const UState& then = base_[it->second];
      // The hash only picks candidates; the rows themselves decide. A false repeat here would give
      // wrong base states to every later comparison.
      if (then.index == now.index && then.words == now.words) {
        base_cycle_start_ = it->second;
        base_cycle_ = g - it->second;
        return true;
      }
    }
    seen.emplace(h, g);
  }
  return true;
}

const Experiment::UState& Experiment::base_at(int g) const {
  if (size_t(g) < base_.size()) return base_[g];
  if (base_cycle_start_ < 0) return base_.back();
  // Maps onto the entries from start + 1 to start + cycle, not onto start. The cells at both ends
  // are equal, but the entry at start lists the rows that changed on the way into the cycle, and
  // run needs those that change within it. With start 3 and cycle 2, generation 6 gives entry 4
  // and generation 7 gives entry 5.
  return base_[base_cycle_start_ + (g - base_cycle_start_ - 1) % base_cycle_ + 1];
}

bool Experiment::equals_base_or_pattern(const uint8_t* t, const uint8_t* p, const UState& u,
                                        int y) const {
  const int off = pc::row_offset(y);
  const uint16_t at = u.index[y];
  for (int w = 0; w < words_; ++w) {
    // As long as the two have not met, the trial is the union of the base and the lone pattern;
    // one differing word shows that they have.
    const uint64_t base = at == kNone ? 0 : u.words[size_t(at) * words_ + w];
    if (word_at(t + off + 8 * w) != (base | word_at(p + off + 8 * w))) return false;
  }
  return true;
}

void Experiment::put_start(long t) {
  const Place pl = place(t);
  const Pattern& pat = patterns_[size_t(pl.turn) * phases_ + pl.phase];
  set_lifeseg(trial_image);
  vary_put_trial(u_, pat.snap, pat.rect.top, pat.rect.left, pl.dy, pl.dx);
}

// Replays the trial from its start, as the state run leaves in the image may be some phases past
// r.end.
void Experiment::put_end(const Result& r) {
  put_start(r.trial);
  for (int g = 0; g < r.end; ++g) dolife();
}

Result Experiment::run(long t, std::vector<int>* history) {
  const Place pl = place(t);
  const Pattern& pat = patterns_[size_t(pl.turn) * phases_ + pl.phase];
  const int top = pat.rect.top + pl.dy, left = pat.rect.left + pl.dx;
  uint8_t* timg = image_of(trial_image);
  uint8_t* pimg = image_of(alone_image);

  // The pattern alone, its flags kept aside while the trial runs.
  FlagRows alone, trial;
  set_lifeseg(alone_image);
  clrlife();
  rest_rgn(pat.snap, top, left);
  // Both images report through the same flags, so these must be taken before the trial is put
  // down.
  alone.collect();
  set_lifeseg(trial_image);
  vary_put_trial(u_, pat.snap, pat.rect.top, pat.rect.left, pl.dy, pl.dx);
  trial.collect();

  const int period = settings_.period, gens = settings_.gens;
  uint64_t row_hash[200] = {};
  uint64_t total = 0;
  // total is the sum of one value per row, modulo 2^64, so a changed row is replaced by taking its
  // old value off and adding the new. The row number goes into the value, so the same cells in
  // another row count differently. An empty row hashes to 0 and adds nothing, which makes total 0
  // for an empty image.
  auto rehash = [&](int y) {
    const uint8_t* row = timg + pc::row_offset(y);
    uint64_t h = 0;
    for (int w = 0; w < words_; ++w) {
      h = (h ^ word_at(row + 8 * w)) * 0x9E3779B97F4A7C15ull;
      h ^= h >> 29;
    }
    const uint64_t was = row_hash[y] ? mix(row_hash[y] + uint64_t(y) * 0xD6E8FEB86659FD93ull) : 0;
    row_hash[y] = h;
    total += (h ? mix(h + uint64_t(y) * 0xD6E8FEB86659FD93ull) : 0) - was;
  };
  for (int y = 1; y <= 198; ++y) rehash(y);
  // One slot more than the period: when generation g is looked up, the slots hold g - 1 back to g
  // - period, and the spare one is about to be overwritten.
  std::vector<uint64_t> ring(size_t(period) + 1);
  ring[0] = total;
  // How many hashes of the window begin with each byte: most generations
  // match none, and are told so without a look at the window.
  uint32_t first_bytes[256] = {};
  ++first_bytes[total >> 56];

  bool interacting = false;
  for (int y = 1; y <= 198 && !interacting; ++y)
    if (!equals_base_or_pattern(timg, pimg, base_at(0), y)) interacting = true;
  if (history) history->assign(1, scan(timg, words_).population);

  Result r;
  r.trial = t;
  Class underlying = Class::RunsOn;
  int end = gens;
  // The hash settles nearly every case cheaply; the count confirms a 0.
  auto empty = [&] { return total == 0 && scan(timg, words_).population == 0; };
  if (empty()) {
    underlying = Class::Dies;
    r.gen = 0;
    end = 0;
  }
  int stamp[200];
  // stamp holds the generation in which a row was last checked. It needs no clearing between
  // generations, and -1 matches none.
  std::fill(stamp, stamp + 200, -1);
  for (int g = 1; g <= gens && end == gens && underlying == Class::RunsOn; ++g) {
    dolife();
    trial.collect_near();
    const int n = trial.n;
    const uint8_t* rows = trial.y;
    for (int i = 0; i < n; ++i) rehash(rows[i]);
    // Once the two have met, the lone pattern is no longer needed and its image is left behind.
    if (!interacting) {
      // The flags change hands in this order because put assumes that all other rows are 0: the
      // trial's go out before the pattern's come in, and the reverse after the step.
      trial.clear();
      alone.put();
      set_lifeseg(alone_image);
      dolife();
      alone.collect_near();
      alone.clear();
      trial.put();
      set_lifeseg(trial_image);
      const int m = alone.n;
      const uint8_t* alone_rows = alone.y;
      const UState& u = base_at(g);
      const int mark = g;
      auto check = [&](int y) {
        if (stamp[y] == mark) return;
        stamp[y] = mark;
        if (!equals_base_or_pattern(timg, pimg, u, y)) interacting = true;
      };
      // Every row matched a generation ago, so only a row that changed in the trial, the lone
      // pattern or the base can differ now. A row in several lists is compared once.
      for (int i = 0; i < n && !interacting; ++i) check(rows[i]);
      for (int i = 0; i < m && !interacting; ++i) check(alone_rows[i]);
      for (size_t i = 0; i < u.changed.size() && !interacting; ++i) check(u.changed[i]);
    }
    if (history) history->push_back(scan(timg, words_).population);
    if (empty()) {
      underlying = Class::Dies;
      r.gen = g;
      end = g;
      break;
    }
    if (first_bytes[total >> 56])
      for (int p = 1; p <= period && p <= g; ++p)
        if (ring[size_t(g - p) % ring.size()] == total) {
          underlying = Class::Settles;
          r.gen = g - p;
          r.period = p;
          end = g;
          // Leaves only the inner loop; the outer one stops on its own condition, where the test
          // of underlying also covers a repeat found at the very last generation.
          break;
        }
    uint64_t& slot = ring[size_t(g) % ring.size()];
    // Up to generation period the slot has not been used and was never counted. With period 30,
    // generation 31 is the first to push one out, that of generation 0.
    if (g > period) --first_bytes[slot >> 56];
    slot = total;
    ++first_bytes[total >> 56];
  }
  r.end = end;
  const Scan s = scan(timg, words_);
  r.population = s.population;
  r.box = s.box;

  // A catalyst survived: the box of the base's live cells, where the base
  // alone would be now, holds exactly the base's cells.
  const UState& u = base_at(end);
  if (u.population > 0) {
    r.base_kept = true;
    for (int row = u.box.top; row <= u.box.bottom && r.base_kept; ++row) {
      const int y = row + 1, off = pc::row_offset(y);
      for (int c = u.box.left; c <= u.box.right; ++c) {
        const int b = c >> 2, bit = 6 - 2 * (c & 3);
        const uint8_t base_byte =
            u.index[y] == kNone
                ? 0
                : reinterpret_cast<const uint8_t*>(&u.words[size_t(u.index[y]) * words_])[b];
        // The stored words are byte copies of the row, so byte b of them lines up with byte b of
        // the image on either byte order. Only cells inside the box are compared; debris elsewhere
        // does not matter.
        if (((timg[off + b] ^ base_byte) >> bit & 1) != 0) {
          r.base_kept = false;
          break;
        }
      }
    }
  }

  // The outcome: the end state up to translation, for a cycle its least
  // phase, so that every phase of one oscillator is one outcome.
  std::string cells = cells_key(timg, s);
  // Steps the image on past r.end, which is why population and box were taken before. A blinker
  // gives "1x3:" and "3x1:" keys in turn, and the first is the lesser whichever phase the trial
  // ended in.
  for (int p = 1; p < r.period; ++p) {
    dolife();
    std::string other = cells_key(timg, scan(timg, words_));
    if (other < cells) cells = std::move(other);
  }
  r.cls = interacting ? underlying : Class::NoInteraction;
  // Built before gen and period are reset below, so trials without interaction still differ in
  // their key by the period that was found.
  r.key = std::string(1, char('0' + int(r.cls))) + std::to_string(r.period) + "|" + cells;
  if (r.cls == Class::NoInteraction) r.gen = r.period = -1;
  return r;
}

}  // namespace host::search
