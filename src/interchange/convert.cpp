// SPDX-License-Identifier: MIT
// brindlex --convert IN OUT: reads a pattern in one format and writes it in
// another. The .kv side goes through the program's own pattern-file reader
// and writer over the off-screen universe, so a converted file is exactly
// what Write would have written for that rectangle.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "console/console.h"
#include "files/files.h"
#include "interchange/interchange.h"
#include "interchange/text_lines.h"
#include "life/cells.h"
#include "life/life.h"
#include "pc/dos.h"
#include "views/magnifier.h"
#include "views/zoom.h"

namespace interchange {
namespace {

bool ends_with(const std::string& name, const char* ext) {
  const size_t n = std::strlen(ext);
  if (name.size() <= n) return false;
  for (size_t i = 0; i < n; ++i)
    if (std::tolower(uint8_t(name[name.size() - n + i])) != ext[i]) return false;
  return true;
}

// The name without its directory and extension, for the plaintext's !Name line.
std::string base_name(const std::string& path) {
  std::string s = path.substr(path.find_last_of('/') + 1);
  const size_t dot = s.find_last_of('.');
  return dot == std::string::npos || dot == 0 ? s : s.substr(0, dot);
}

// The file's names are quoted as its text is: a control character or an
// escape sequence in a name never reaches the terminal.
int refuse(const std::string& message) {
  std::fprintf(stderr, "brindlex: %s\n", shown(message).c_str());
  return 4;
}

// No pattern file is anywhere near this; a larger one is refused unread.
constexpr long kMaxFileBytes = 16L << 20;
const char* const kTooLarge = " is larger than 16 MiB, the most a pattern file may be";

// IN opened for reading only when it is a regular file: a directory, a FIFO,
// a device (an endless /dev/zero) or a link to one is refused before anything
// is read, and opening without blocking means no FIFO is waited on.
FILE* open_input(const std::string& path, const char* mode, std::string& error, struct stat& st) {
  const int fd = pc::dos::open_regular(path.c_str(), &st);
  if (fd < 0 && st.st_mode != 0) {
    struct stat link;
    const bool is_link = lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode);
    return error = path + " is " + (is_link ? "a link to " : "") + pc::dos::kind_of(st.st_mode) +
                   ", not a pattern file",
           nullptr;
  }
  if (fd < 0) return error = path + " cannot be read: " + std::strerror(errno), nullptr;
  FILE* f = fdopen(fd, mode);
  if (!f) {
    error = path + " cannot be read: " + std::strerror(errno);
    ::close(fd);
  }
  return f;
}

// The universe the .kv side works on: off the screen, empty, in the normal or
// the wide geometry.
void fresh_universe(bool wide_view) {
  brindlex::set_lifeseg(brindlex::lifeimage);
  brindlex::wide(wide_view ? 1 : 0);
  brindlex::clrlife();
}

std::string line_too_long(const std::string& path, int line) {
  return path + " line " + std::to_string(line) + ": longer than " +
         std::to_string(brindlex::kKvMaxLine) + " characters, no pattern file has such a line";
}

// The header as Read takes it (a "!" header in the wide universe), the rows
// line by line, so that a file whose rows end early is refused. The first
// line is looked at once before the header reader takes it: that reader says
// only that there is no header where the line is too long to be one.
bool read_kv(const std::string& path, Pattern& out, std::string& error) {
  struct stat st;
  FILE* f = open_input(path, "r", error, st);
  if (!f) return false;
  if (brindlex::kv_read_line(f, brindlex::linbuf, brindlex::kLinbufSize) ==
      brindlex::kKvLineTooLong) {
    std::fclose(f);
    return error = line_too_long(path, 1), false;
  }
  std::rewind(f);
  fresh_universe(false);
  int top = 0, left = 0, bottom = 0, right = 0;
  if (brindlex::read_spec(f, &top, &left, &bottom, &right, 1) != 0)
    return error = path + " line 1: no pattern header \"@ top, left - bottom, right\" naming " +
                   "a rectangle inside the universe",
           false;
  out = Pattern(bottom - top + 1, right - left + 1);
  for (int r = 0; r < out.rows; ++r) {
    const int len = brindlex::kv_read_line(f, brindlex::linbuf, brindlex::kLinbufSize);
    if (len == brindlex::kKvLineTooLong) {
      std::fclose(f);
      return error = line_too_long(path, r + 2), false;
    }
    if (len < 0) {
      std::fclose(f);
      return error = path + " line " + std::to_string(r + 2) + ": the file ends before row " +
                     std::to_string(top + r) + ", the header names rows " + std::to_string(top) +
                     " to " + std::to_string(bottom),
             false;
    }
    for (int c = 0; c < len && c < out.cols; ++c)
      if (brindlex::linbuf[c] == '*') out.set(r, c);
  }
  std::fclose(f);
  return true;
}

// The pattern placed centred in the normal universe if it fits there, else in
// the wide one, and written as Write writes that rectangle.
void write_kv(FILE* f, const Pattern& p) {
  const Placing at = centred(p);
  fresh_universe(at.wide);
  const int top = at.top, left = at.left;
  for (int r = 0; r < p.rows; ++r)
    for (int c = 0; c < p.cols; ++c)
      if (p.live(r, c)) brindlex::putlife(top + r, left + c, 1);
  brindlex::write_rgn(f, top, left, top + p.rows - 1, left + p.cols - 1);
}

// The whole text of a file in one of the community's formats.
std::string written(Format format, const Pattern& p, const std::string& name) {
  switch (format) {
    case Format::Rle:
      return write_rle(p);
    case Format::Lif:
      return write_life105(p);
    case Format::Life:
      return write_life106(p);
    default:
      return write_cells(p, name);
  }
}

// OUT is written through the program's safe writer: a temporary file beside
// it, renamed over it only when the whole text is on the disk.
int write_out(const std::string& out, Format format, const Pattern& p, const std::string& name) {
  FILE* f = brindlex::safe_create(out.c_str());
  if (!f) return refuse(out + " cannot be written: " + std::strerror(errno));
  if (format == Format::Kv) {
    write_kv(f, p);
  } else {
    const std::string text = written(format, p, name);
    std::fwrite(text.data(), 1, text.size(), f);
  }
  if (brindlex::safe_commit(f) != 0)
    return refuse(out + " cannot be written: " + std::strerror(errno));
  return 0;
}

}  // namespace

Placing centred(const Pattern& p) {
  Placing at;
  at.wide = p.cols > kNormalCols;
  at.top = (kMaxRows - p.rows) / 2;
  at.left = ((at.wide ? kMaxCols : kNormalCols) - p.cols) / 2;
  return at;
}

bool read_whole_file(const std::string& path, std::string& text, std::string& error) {
  struct stat st;
  FILE* f = open_input(path, "rb", error, st);
  if (!f) return false;
  if (st.st_size > kMaxFileBytes) {
    std::fclose(f);
    return error = path + kTooLarge, false;
  }
  char buf[65536];
  size_t n;
  // The size can grow while the file is read.
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
    text.append(buf, n);
    if (long(text.size()) > kMaxFileBytes) {
      std::fclose(f);
      return error = path + kTooLarge, false;
    }
  }
  const bool failed = std::ferror(f) != 0;
  const int saved = errno;
  std::fclose(f);
  if (failed) return error = path + " cannot be read: " + std::strerror(saved), false;
  return true;
}

Format format_of(const std::string& name) {
  if (ends_with(name, ".kv")) return Format::Kv;
  if (ends_with(name, ".rle")) return Format::Rle;
  if (ends_with(name, ".cells")) return Format::Cells;
  if (ends_with(name, ".lif")) return Format::Lif;
  if (ends_with(name, ".life")) return Format::Life;
  return Format::None;
}

bool read_pattern_file(const std::string& path, Pattern& out, std::string& error,
                       std::string* note) {
  const Format format = format_of(path);
  if (note) note->clear();
  if (format == Format::None || format == Format::Kv)
    return error = path + " is not an .rle, .cells, .lif or .life file", false;
  std::string text;
  if (!read_whole_file(path, text, error)) return false;
  if (format == Format::Rle) return read_rle(text, path, out, error, note);
  if (format == Format::Cells) return read_cells(text, path, out, error);
  return read_life(text, path, out, error, note);
}

int convert(const std::string& in, const std::string& out) {
  const Format from = format_of(in), to = format_of(out);
  for (const auto& [name, format] : {std::pair{in, from}, std::pair{out, to}})
    if (format == Format::None) {
      std::fprintf(stderr, "brindlex: --convert: %s must end in .kv, .rle, .cells, .lif or .life\n",
                   shown(name).c_str());
      return 2;
    }
  brindlex::vid_set_mode(6);

  Pattern p;
  std::string error, note;
  if (from == Format::Kv) {
    if (!read_kv(in, p, error)) return refuse(error);
  } else if (!read_pattern_file(in, p, error, &note)) {
    return refuse(error);
  }
  if (!note.empty()) std::fprintf(stderr, "brindlex: %s\n", shown(note).c_str());
  if (to == Format::Kv && (p.rows < 1 || p.cols < 1))
    return refuse(in + ": the pattern has no cells, and a pattern file needs a rectangle");
  return write_out(out, to, p, base_name(in));
}

}  // namespace interchange
