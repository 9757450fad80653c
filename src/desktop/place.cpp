// SPDX-License-Identifier: MIT
// Patterns from outside: every one becomes the text of a .kv file and goes
// through Read Absolute's own header and row readers, so a dropped file lands
// exactly where Read would put its converted form; text in the cut buffer and
// back again as RLE. Every refusal is found before anything changes.
#include "desktop/place.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "console/console.h"
#include "console/menu.h"
#include "console/message.h"
#include "files/files.h"
#include "interchange/text_lines.h"
#include "life/heap.h"
#include "life/life.h"
#include "life/snapshot.h"
#include "shell/commands.h"
#include "views/cursor.h"
#include "views/magnifier.h"

namespace brindlex {

using interchange::Pattern;

namespace {

constexpr int kWideCols = 287;

struct Refusal {
  std::string shown;  // at most 28 characters, for the message line
  std::string full;   // for standard error
};

// Standard error shows a file's name as it shows a file's text: a control
// character or an escape sequence in it is quoted, never sent to the terminal.
void refuse(const Refusal& why) {
  std::fprintf(stderr, "brindlex: %s\n", interchange::shown(why.full).c_str());
  msg("\a%s\a", why.shown.c_str());
}

std::string size_text(int rows, int cols) {
  return std::to_string(cols) + " x " + std::to_string(rows);
}

// The first decimal number after `after` in s, or -1.
long number_after(const std::string& s, const char* after) {
  const size_t at = s.find(after);
  if (at == std::string::npos) return -1;
  size_t p = at + std::strlen(after);
  if (p >= s.size() || !std::isdigit(uint8_t(s[p]))) return -1;
  long v = 0;
  for (; p < s.size() && std::isdigit(uint8_t(s[p])) && v < 100000000; ++p)
    v = v * 10 + (s[p] - '0');
  return v;
}

// A .kv text as read_spec and read_rgn would take it with the wide switch
// allowed: a header naming a rectangle inside the universe, then one line a
// row. Checked line by line with the same reader before anything is placed,
// since those two routines change the view and the universe as they go.
bool check_kv(const std::string& text, const std::string& name, Refusal& why) {
  if (text.empty()) return why = {"the file is empty", name + " is empty"}, false;
  FILE* f = fmemopen(const_cast<char*>(text.data()), text.size(), "r");
  if (!f) return why = {"cannot read the file", name + " cannot be read"}, false;
  int len = kv_read_line(f, linbuf, kLinbufSize);
  char mark = 0;
  int top = 0, left = 0, bottom = 0, right = 0;
  bool good = len >= 0 && kv_parse_header(linbuf, &mark, &top, &left, &bottom, &right) == 0;
  const int cols = mark == '!' ? kWideCols : lifecols;
  if (good && (top < 0 || bottom >= liferows || left < 0 || right >= cols || top > bottom ||
               left > right)) {
    good = false;
  }
  if (!good) {
    std::fclose(f);
    why = {"no pattern header", name +
                                    " line 1: no pattern header \"@ top, left - bottom, right\"" +
                                    " naming a rectangle inside the universe"};
    return false;
  }
  for (int r = top; r <= bottom; ++r) {
    len = kv_read_line(f, linbuf, kLinbufSize);
    const int line = r - top + 2;
    if (len == kKvLineTooLong) {
      std::fclose(f);
      why = {"bad pattern, line " + std::to_string(line),
             name + " line " + std::to_string(line) + ": too long for a row"};
      return false;
    }
    if (len < 0) {
      std::fclose(f);
      why = {"the file ends early", name + " ends before row " + std::to_string(r) +
                                        ", the header names rows " + std::to_string(top) + " to " +
                                        std::to_string(bottom)};
      return false;
    }
  }
  std::fclose(f);
  return true;
}

// The pattern as the .kv file --convert would write, at the same place.
std::string kv_text(const Pattern& p) {
  const interchange::Placing at = interchange::centred(p);
  char header[64];
  std::snprintf(header, sizeof header, "%c %d, %d - %d, %d\n", at.wide ? '!' : '@', at.top, at.left,
                at.top + p.rows - 1, at.left + p.cols - 1);
  std::string text = header;
  for (int r = 0; r < p.rows; ++r) {
    for (int c = 0; c < p.cols; ++c) text += p.live(r, c) ? '*' : ' ';
    text += '\n';
  }
  return text;
}

// Read Absolute of a checked .kv text, with the undo point taken first.
void read_absolute(const std::string& text) {
  newdata = 1;
  chk_new();
  FILE* f = fmemopen(const_cast<char*>(text.data()), text.size(), "r");
  int top = 0, left = 0, bottom = 0, right = 0;
  mch();
  if (f && read_spec(f, &top, &left, &bottom, &right, 1) == 0) {
    read_rgn(f, top, left, bottom, right);
    std::fclose(f);
  }
  mcs();
  msg("");
  gen = 0;
  mag();
  do_new();
  main_putmenu();
}

// A bounded grid's note, as --convert gives it: the cells are taken, and
// standard error says what was left out.
void tell(const std::string& note) {
  if (!note.empty()) std::fprintf(stderr, "brindlex: %s\n", interchange::shown(note).c_str());
}

// A reader's message, with the file called by the name the visitor knows.
std::string called(std::string message, const std::string& path, const std::string& name) {
  if (name.empty() || name == path) return message;
  for (size_t at = message.find(path); at != std::string::npos;
       at = message.find(path, at + name.size()))
    message.replace(at, path.size(), name);
  return message;
}

// A pattern of the community's formats in text: Life 1.05 or 1.06 by its
// header line, RLE when the first line that is no comment is its header,
// else plaintext.
bool read_text(std::string_view text, const std::string& name, Pattern& p, std::string& error) {
  size_t at = 0;
  std::string note;
  while (at < text.size()) {
    const size_t end = std::min(text.find('\n', at), text.size());
    std::string_view line = text.substr(at, end - at);
    while (!line.empty() && std::isspace(uint8_t(line.front()))) line.remove_prefix(1);
    if (line.substr(0, 5) == "#Life") {
      const bool read = interchange::read_life(text, name, p, error, &note);
      return tell(note), read;
    }
    if (!line.empty() && line.front() != '#') {
      const bool rle =
          (line.front() == 'x' || line.front() == 'X') && line.find('=') != std::string_view::npos;
      const bool read = rle ? interchange::read_rle(text, name, p, error, &note)
                            : interchange::read_cells(text, name, p, error);
      return tell(note), read;
    }
    at = end + 1;
  }
  return error = name + " holds no pattern", false;
}

// A snapshot of the pattern, as t_save_rgn would take it from the universe:
// each row's stretch from its first to its last live cell.
rgn_row* pattern_snapshot(const Pattern& p) {
  std::vector<rgn_row> records;
  auto release = [&] {
    for (rgn_row& r : records) heap_free(r.cells);
  };
  for (int r = 0; r < p.rows; ++r) {
    int first = -1, last = -1;
    for (int c = 0; c < p.cols; ++c)
      if (p.live(r, c)) {
        if (first < 0) first = c;
        last = c;
      }
    if (first < 0) continue;
    const int n = last - first + 1;
    auto* cells = static_cast<uint8_t*>(heap_alloc(size_t(n + 7) / 8));
    if (!cells) return release(), nullptr;
    std::memset(cells, 0, size_t(n + 7) / 8);
    for (int k = 0; k < n; ++k)
      if (p.live(r, first + k)) cells[k >> 3] |= uint8_t(0x80 >> (k & 7));
    records.push_back(rgn_row{int16_t(r), int16_t(first), int16_t(n), cells});
  }
  records.push_back(rgn_row{0, 0, 0, nullptr});
  auto* snap = static_cast<rgn_row*>(heap_alloc(records.size() * sizeof(rgn_row)));
  if (!snap) return release(), nullptr;
  std::memcpy(static_cast<void*>(snap), records.data(), records.size() * sizeof(rgn_row));
  return snap;
}

// The cut buffer replaced, with the old one's bytes lent to the budget as
// Copy does, so it fits exactly when it would after releasing the old one.
bool replace_cut(const Pattern& p) {
  const size_t lent = rgn_bytes(cut);
  const size_t budget = heap_budget();
  set_heap_budget(budget > SIZE_MAX - lent ? SIZE_MAX : budget + lent);
  rgn_row* snap = pattern_snapshot(p);
  set_heap_budget(budget);
  if (!snap) return false;
  free_rgn(cut);
  cut = snap;
  const interchange::Placing at = interchange::centred(p);
  cuttop = int16_t(at.top);
  cutleft = int16_t(at.left);
  cutbottom = int16_t(at.top + p.rows - 1);
  cutright = int16_t(at.left + p.cols - 1);
  return true;
}

}  // namespace

std::string short_reason(const std::string& error) {
  auto has = [&](const char* s) { return error.find(s) != std::string::npos; };
  auto too_large = [](long n, const char* what) {
    return n > 0 && n < 100000 ? "too large: " + std::to_string(n) + what
                               : std::string("too large for the universe");
  };
  if (has("not Conway's Life")) return "not Conway's Life";
  // The Life reader knows only a least size ("at least 300 columns").
  const long least = number_after(error, "the pattern is at least ");
  const long size = least > 0 ? least : number_after(error, "the pattern is ");
  if (has("columns wide;")) return too_large(size, least > 0 ? "+ columns" : " columns");
  if (has("rows high;")) return too_large(size, least > 0 ? "+ rows" : " rows");
  if (has("cells wide;")) return too_large(number_after(error, "the row is "), " columns");
  if (has("live cells up to column "))
    return too_large(number_after(error, "live cells up to column "), " columns");
  if (has("universe holds")) return "too large for the universe";
  if (has("larger than 16 MiB")) return "file over 16 MiB";
  if (has(" is empty")) return "the file is empty";
  if (has(", not a pattern file") || has(" is not an .rle")) return "not a pattern file";
  if (has(" cannot be read")) return "cannot read the file";
  if (has(" holds no pattern")) return "no pattern in it";
  const long line = number_after(error, " line ");
  if (line > 0 && line < 100000000) return "bad pattern, line " + std::to_string(line);
  return "not a pattern";
}

bool place_pattern_file(const std::string& path, const std::string& shown_as) {
  std::string text;
  Refusal why;
  const std::string& name = shown_as.empty() ? path : shown_as;
  auto refused = [&](std::string shown, const std::string& error) {
    refuse({std::move(shown), called(error, path, name)});
    return false;
  };
  const interchange::Format format = interchange::format_of(path);
  if (format == interchange::Format::Kv) {
    std::string error;
    if (!interchange::read_whole_file(path, text, error)) return refused(short_reason(error), error);
    if (!check_kv(text, name, why)) return refuse(why), false;
  } else {
    Pattern p;
    std::string error, note;
    if (format == interchange::Format::None)
      return refused("not a pattern file",
                     name + " is not a pattern file: the name ends in none of .kv, " +
                         ".rle, .cells, .lif and .life");
    if (!interchange::read_pattern_file(path, p, error, &note))
      return refused(short_reason(error), error);
    tell(called(note, path, name));
    if (p.rows < 1 || p.cols < 1) return refused("no cells in it", name + ": the pattern has no cells");
    text = kv_text(p);
  }
  read_absolute(text);
  return true;
}

void clipboard_unread(const std::string& why) {
  refuse({"Clipboard not read", "the clipboard's text could not be read: " + why});
}

bool text_to_cut(std::string_view text) {
  if (text.size() > kMaxClipboardBytes)
    return refuse({"Clipboard over 16 MiB", "the clipboard holds more than 16 MiB"}), false;
  if (text.find_first_not_of(" \t\r\n") == std::string_view::npos)
    return refuse({"Clipboard is empty", "the clipboard holds no text"}), false;
  Pattern p;
  std::string error;
  if (!read_text(text, "the clipboard", p, error))
    return refuse({short_reason(error), error}), false;
  if (p.rows < 1 || p.cols < 1)
    return refuse({"no cells in it", "the clipboard's pattern has no cells"}), false;
  if (!replace_cut(p))
    return refuse({"Clipboard: out of mem", "no memory for the clipboard's pattern"}), false;
  msg("Clipboard %s", size_text(p.rows, p.cols).c_str());
  return true;
}

Pattern cut_pattern() {
  if (!cut) return Pattern();
  Pattern p(cutbottom - cuttop + 1, cutright - cutleft + 1);
  for (const rgn_row* rec = cut; rec->ncells != 0; ++rec)
    for (int k = 0; k < rec->ncells; ++k) {
      const int r = rec->r_off, c = rec->c_off + k;
      if ((rec->cells[k >> 3] >> (7 - (k & 7)) & 1) && r >= 0 && r < p.rows && c >= 0 && c < p.cols)
        p.set(r, c);
    }
  return p;
}

bool cut_to_text(std::string& rle) {
  if (!cut) return refuse({"Copy: Nothing in Cut Buffer", "the cut buffer is empty"}), false;
  const Pattern box = interchange::bounding_box(cut_pattern());
  if (box.rows == 0)
    return refuse({"Copy: no cells in Cut Buffer", "the cut buffer holds no live cell"}), false;
  rle = "#C Copied from the cut buffer of Brindlex\n" + interchange::write_rle(box);
  return true;
}

}  // namespace brindlex
