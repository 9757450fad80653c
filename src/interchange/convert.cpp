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
#include "life/cells.h"
#include "life/life.h"
#include "views/magnifier.h"
#include "views/zoom.h"

namespace interchange {
namespace {

enum class Format { None, Kv, Rle, Cells };

bool ends_with(const std::string& name, const char* ext) {
  const size_t n = std::strlen(ext);
  if (name.size() <= n) return false;
  for (size_t i = 0; i < n; ++i)
    if (std::tolower(uint8_t(name[name.size() - n + i])) != ext[i]) return false;
  return true;
}

Format format_of(const std::string& name) {
  if (ends_with(name, ".kv")) return Format::Kv;
  if (ends_with(name, ".rle")) return Format::Rle;
  if (ends_with(name, ".cells")) return Format::Cells;
  return Format::None;
}

// The name without its directory and extension, for the plaintext's !Name line.
std::string base_name(const std::string& path) {
  std::string s = path.substr(path.find_last_of('/') + 1);
  const size_t dot = s.find_last_of('.');
  return dot == std::string::npos || dot == 0 ? s : s.substr(0, dot);
}

int refuse(const std::string& message) {
  std::fprintf(stderr, "brindlex: %s\n", message.c_str());
  return 4;
}

// No pattern file is anywhere near this; a larger one is refused unread.
constexpr long kMaxFileBytes = 16L << 20;

bool read_whole(const std::string& path, std::string& text, std::string& error) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return error = path + " cannot be read: " + std::strerror(errno), false;
  char buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
    text.append(buf, n);
    if (long(text.size()) > kMaxFileBytes) {
      std::fclose(f);
      return error = path + " is larger than any pattern the universe holds", false;
    }
  }
  const bool failed = std::ferror(f) != 0;
  const int saved = errno;
  std::fclose(f);
  if (failed) return error = path + " cannot be read: " + std::strerror(saved), false;
  return true;
}

// The universe the .kv side works on: off the screen, empty, in the normal or
// the wide geometry.
void fresh_universe(bool wide_view) {
  brindlex::set_lifeseg(brindlex::lifeimage);
  brindlex::wide(wide_view ? 1 : 0);
  brindlex::clrlife();
}

bool read_kv(const std::string& path, Pattern& out, std::string& error) {
  FILE* f = std::fopen(path.c_str(), "r");
  if (!f) return error = path + " cannot be read: " + std::strerror(errno), false;
  fresh_universe(false);
  int top = 0, left = 0, bottom = 0, right = 0;
  if (brindlex::read_spec(f, &top, &left, &bottom, &right, 1) != 0)
    return error = path + " line 1: no pattern header \"@ top, left - bottom, right\" naming " +
                   "a rectangle inside the universe",
           false;
  brindlex::read_rgn(f, top, left, bottom, right);
  std::fclose(f);
  out = Pattern(bottom - top + 1, right - left + 1);
  for (int r = top; r <= bottom; ++r)
    for (int c = left; c <= right; ++c)
      if (brindlex::getlife(r, c)) out.set(r - top, c - left);
  return true;
}

// The pattern placed centred in the normal universe if it fits there, else in
// the wide one, and written as Write writes that rectangle.
bool write_kv(FILE* f, const Pattern& p, std::string& error) {
  if (p.rows < 1 || p.cols < 1) return error = "the pattern has no cells", false;
  const bool wide_view = p.cols > 199;
  fresh_universe(wide_view);
  const int top = (brindlex::liferows - p.rows) / 2, left = (brindlex::lifecols - p.cols) / 2;
  for (int r = 0; r < p.rows; ++r)
    for (int c = 0; c < p.cols; ++c)
      if (p.live(r, c)) brindlex::putlife(top + r, left + c, 1);
  brindlex::write_rgn(f, top, left, top + p.rows - 1, left + p.cols - 1);
  return true;
}

// Writes OUT through a temporary file beside it, renamed over it at the end.
int write_out(const std::string& out, Format format, const Pattern& p, const std::string& name) {
  const size_t slash = out.find_last_of('/');
  const std::string dir = slash == std::string::npos ? "" : out.substr(0, slash + 1);
  std::string temp = dir + "." + out.substr(slash + 1) + ".XXXXXX";
  const int fd = mkstemp(temp.data());
  if (fd < 0) return refuse(out + " cannot be written: " + std::strerror(errno));
  const mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  FILE* f = fdopen(fd, "w");
  if (!f) {
    close(fd);
    unlink(temp.c_str());
    return refuse(out + " cannot be written: " + std::strerror(errno));
  }
  std::string error;
  bool ok = true;
  if (format == Format::Kv) {
    ok = write_kv(f, p, error);
  } else {
    const std::string text = format == Format::Rle ? write_rle(p) : write_cells(p, name);
    std::fwrite(text.data(), 1, text.size(), f);
  }
  if (ok && (std::fflush(f) != 0 || std::ferror(f)))
    ok = false, error = out + " cannot be written: " + std::strerror(errno);
  if (std::fclose(f) != 0 && ok)
    ok = false, error = out + " cannot be written: " + std::strerror(errno);
  if (ok && std::rename(temp.c_str(), out.c_str()) != 0)
    ok = false, error = out + " cannot be written: " + std::strerror(errno);
  if (!ok) {
    unlink(temp.c_str());
    return refuse(error);
  }
  return 0;
}

}  // namespace

int convert(const std::string& in, const std::string& out) {
  const Format from = format_of(in), to = format_of(out);
  for (const auto& [name, format] : {std::pair{in, from}, std::pair{out, to}})
    if (format == Format::None) {
      std::fprintf(stderr, "brindlex: --convert: %s must end in .kv, .rle or .cells\n",
                   name.c_str());
      return 2;
    }
  if ((from == Format::Kv || to == Format::Kv) && !brindlex::save_file_supported()) {
    std::fprintf(stderr, "brindlex: --convert: this build reads and writes no .kv files yet\n");
    return 4;
  }
  brindlex::vid_set_mode(6);

  Pattern p;
  std::string error;
  if (from == Format::Kv) {
    if (!read_kv(in, p, error)) return refuse(error);
  } else {
    std::string text;
    if (!read_whole(in, text, error)) return refuse(error);
    const bool ok =
        from == Format::Rle ? read_rle(text, in, p, error) : read_cells(text, in, p, error);
    if (!ok) return refuse(error);
  }
  if (to == Format::Kv && (p.rows < 1 || p.cols < 1))
    return refuse(in + ": the pattern has no cells, and a pattern file needs a rectangle");
  return write_out(out, to, p, base_name(in));
}

}  // namespace interchange
