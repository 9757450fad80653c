// SPDX-License-Identifier: MIT
// Reading the search file. Files people make are hostile ground: the file is
// read whole only when it is a regular file of a sane size, every line is
// checked, and the files it names must lie in its own folder.
#include "host/search/search_file.h"

#include <sys/stat.h>

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/search/trial.h"

namespace host::search {
namespace {

// Turns the text of a search file into a Settings, or into one line of error. read_search_file
// first vets the file as a whole, then walks it line by line: it cuts off the comment, splits off
// the key, refuses a repeated key and hands the value to a small parser such as number, rectangle
// or point. File names go through inside_folder, which checks where they lead without opening
// them. The first fault ends the reading. Settings that depend on each other are compared after
// the last line, so their order in the file does not matter.
constexpr long kMaxFileBytes = 1 << 20;
constexpr size_t kMaxLine = 4096;

std::string trim(const std::string& s) {
  size_t a = 0, b = s.size();
  while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
  while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
  return s.substr(a, b - a);
}

// A whole decimal number from lo to hi, nothing else.
bool number(const std::string& s, long lo, long hi, long& v) {
  // At most twelve characters keep n far inside a 64-bit long, so the loop needs no overflow
  // check.
  if (s.empty() || s.size() > 12) return false;
  size_t i = 0;
  bool neg = false;
  if (s[0] == '-' || s[0] == '+') neg = s[i++] == '-';
  // A lone sign has no digits and is refused.
  if (i == s.size()) return false;
  long n = 0;
  for (; i < s.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
    n = n * 10 + (s[i] - '0');
  }
  v = neg ? -n : n;
  return v >= lo && v <= hi;
}

// "T, L - B, R" as a .kv header writes its rectangle, blanks anywhere between.
bool rectangle(const std::string& s, Rect& r) {
  int n = 0;
  char tail = 0;
  // %n stores how many characters were read and is not counted in the 4; the blank before it
  // swallows trailing blanks. "3, 4 - 10, 20" gives 13, its whole length, while "3, 4 - 10, 20x"
  // also stops at 13 but is 14 long and fails. A failure can leave r partly overwritten.
  if (std::sscanf(s.c_str(), " %d , %d - %d , %d %n", &r.top, &r.left, &r.bottom, &r.right, &n) !=
      4)
    return false;
  (void)tail;
  return size_t(n) == s.size();
}

bool point(const std::string& s, int& row, int& col) {
  int n = 0;
  if (std::sscanf(s.c_str(), " %d , %d %n", &row, &col, &n) != 2) return false;
  return size_t(n) == s.size();
}

// The text shown for a fault: printable, at most 60 characters.
std::string shown(const std::string& s) {
  std::string q;
  for (unsigned char c : s) {
    if (q.size() >= 60) return "\"" + q + "…\"";
    if (c < 0x20 || c == 0x7f) {
      char b[8];
      std::snprintf(b, sizeof b, "\\x%02X", c);
      q += b;
    } else {
      q += char(c);
    }
  }
  return "\"" + q + "\"";
}

}  // namespace

bool inside_folder(const std::string& search_file, const std::string& name, std::string& resolved,
                   std::string& why) {
  namespace fs = std::filesystem;
  // The comma operator sets why first and then yields false; the other refusals in this file that
  // set a message and return have the same shape.
  if (name.empty()) return why = "no file named", false;
  const fs::path p(name);
  if (p.is_absolute())
    return why = "the file " + name + " is not inside the search's folder", false;
  // A ".." is refused wherever it stands, even in "a/../b", which would end up inside.
  for (const fs::path& part : p)
    if (part == "..") return why = "the file " + name + " is not inside the search's folder", false;
  const fs::path named_folder = fs::path(search_file).parent_path();
  // A search file named without a folder lies in the current one, so "." takes the place of the
  // empty path.
  const fs::path folder = named_folder.empty() ? fs::path(".") : named_folder;
  const fs::path joined = named_folder.empty() ? p : named_folder / p;
  std::error_code ec;
  // weakly_canonical resolves links in the part of a path that exists and only tidies the rest, so
  // a missing file can pass here and is reported when it is read.
  const fs::path real_folder = fs::weakly_canonical(fs::absolute(folder, ec), ec);
  const fs::path real = fs::weakly_canonical(fs::absolute(joined, ec), ec);
  if (ec) return why = "cannot read the pattern file " + name, false;
  const std::string f = real_folder.string(), r = real.string();
  // A slash must follow the folder's name: with the folder /a/run, /a/run/x.kv passes and
  // /a/run2/x.kv does not, though it begins with the same letters. The folder "/" already ends in
  // its slash.
  if (r.compare(0, f.size(), f) != 0 || (r.size() > f.size() && r[f.size()] != '/' && f != "/"))
    return why = "the file " + name + " leads out of the search's folder", false;
  // The joined name goes out with its links unresolved, so later messages show the path in the
  // user's own terms.
  resolved = joined.string();
  return true;
}

bool read_search_file(const std::string& path, Settings& out, std::string& error) {
  out = Settings{};
  out.file = path;
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return error = path + ": cannot read the search file", false;
  // Checked before the open, since opening a named pipe could wait for a writer.
  if (!S_ISREG(st.st_mode)) return error = path + ": not a regular file", false;
  if (st.st_size > kMaxFileBytes) return error = path + ": larger than 1 MiB", false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return error = path + ": cannot read the search file", false;
  std::stringstream ss;
  ss << in.rdbuf();
  const std::string text = ss.str();
  // A NUL would end the C string that sscanf reads while the std::string went on past it.
  if (text.find('\0') != std::string::npos) return error = path + ": not a text file", false;

  std::vector<std::string> seen;
  size_t at = 0;
  int line_no = 0;
  // Holds line_no by reference, so the checks after the loop can point at another line by setting
  // it first.
  auto fault = [&](const std::string& what) {
    error = path + " line " + std::to_string(line_no) + ": " + what;
    return false;
  };
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    // A last line without a newline ends with the text; at then passes text.size() and the loop
    // stops.
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    at = end + 1;
    ++line_no;
    // Measured before the comment is cut off, so a long comment counts too.
    if (line.size() > kMaxLine) return fault("longer than 4096 characters");
    // A # starts a comment wherever it stands, so a file name cannot hold one.
    if (const size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    line = trim(line);
    if (line.empty()) continue;
    size_t sp = 0;
    while (sp < line.size() && !std::isspace(static_cast<unsigned char>(line[sp]))) ++sp;
    const std::string key = line.substr(0, sp), value = trim(line.substr(sp));
    for (const std::string& k : seen)
      if (k == key) return fault("the setting " + key + " is given twice");
    seen.push_back(key);
    long n = 0;
    if (key == "universe") {
      if (value.empty()) return fault("universe needs a pattern file");
      std::string why;
      if (!inside_folder(path, value, out.universe, why)) return fault(why);
      out.universe_line = line_no;
    } else if (key == "region") {
      if (!rectangle(value, out.region))
        return fault("region needs a rectangle \"top, left - bottom, right\", not " + shown(value));
      out.has_region = true;
      out.region_line = line_no;
    } else if (key == "pattern") {
      // The last " at " is the separator, so the name may contain one: "look at me.rle at 10, 20"
      // splits at 14 into "look at me.rle" and "10, 20".
      const size_t a = value.rfind(" at ");
      if (a == std::string::npos || !point(value.substr(a + 4), out.pattern_top, out.pattern_left))
        return fault("pattern needs \"FILE at top, left\", not " + shown(value));
      std::string why;
      if (!inside_folder(path, trim(value.substr(0, a)), out.pattern, why)) return fault(why);
      out.pattern_line = line_no;
    } else if (key == "range") {
      if (!rectangle(value, out.range))
        return fault("range needs a rectangle \"top, left - bottom, right\", not " + shown(value));
      out.has_range = true;
      out.range_line = line_no;
    } else if (key == "phases") {
      if (!number(value, 1, 10000, n))
        return fault("phases needs a number from 1 to 10000, not " + shown(value));
      out.phases = int(n);
    } else if (key == "turns") {
      if (!number(value, 1, 8, n) || (n != 1 && n != 4 && n != 8))
        return fault("turns needs 1, 4 or 8, not " + shown(value));
      out.turns = int(n);
    } else if (key == "gens") {
      if (!number(value, 1, 1000000, n))
        return fault("gens needs a number of generations from 1 to 1000000, not " + shown(value));
      out.gens = int(n);
      out.gens_line = line_no;
    } else if (key == "period") {
      if (!number(value, 1, 100000, n))
        return fault("period needs a number of generations from 1 to 100000, not " +
                     shown(value));
      out.period = int(n);
      out.period_line = line_no;
    } else if (key == "wide") {
      if (!value.empty()) return fault("wide takes no value");
      out.wide = true;
    } else if (key == "keep") {
      std::istringstream words(value);
      std::string w;
      int terms = 0;
      while (words >> w) {
        ++terms;
        Class c;
        // "all" sets nothing, since an untouched Keep already takes any outcome; "all dies"
        // therefore means the same as "dies".
        if (w == "all") {
        } else if (class_of_word(w, c)) {
          out.keep.classes |= 1u << int(c);
        } else if (w == "base-kept") {
          // A bad number makes the condition false, so "pop<=x" falls through to the fault at the
          // end.
          out.keep.base_kept = true;
        } else if (w.rfind("pop<=", 0) == 0 && number(w.substr(5), 0, INT_MAX, n)) {
          out.keep.pop_max = int(n);
        } else if (w.rfind("period=", 0) == 0 && number(w.substr(7), 1, INT_MAX, n)) {
          out.keep.period = int(n);
        } else {
          return fault(
              "keep takes classes (no-interaction, dies, settles, runs-on), pop<=N, "
              "period=N, base-kept or all, not " +
              shown(w));
        }
      }
      if (!terms) return fault("keep needs what to keep");
    } else {
      return fault("no setting " + shown(key) +
                   " (universe, region, pattern, range, phases, turns, gens, period, wide, keep)");
    }
  }
  // The defaults, 30 and 1000, pass this test, so a failure means at least one of the two lines
  // was given. "gens 20" alone leaves period at 30 and is reported on the gens line.
  line_no = out.period_line ? out.period_line : out.gens_line;
  if (out.period > out.gens)
    return fault("a period of " + std::to_string(out.period) + " is longer than gens " +
                 std::to_string(out.gens));
  if (out.has_region && !out.pattern.empty()) {
    // The later of the two lines is the one that completed the conflict.
    line_no = std::max(out.region_line, out.pattern_line);
    return fault("region and pattern both name the pattern to try: give one");
  }
  if (!out.has_region && out.pattern.empty())
    return error = path + ": no region and no pattern: nothing to try", false;
  return true;
}

}  // namespace host::search
