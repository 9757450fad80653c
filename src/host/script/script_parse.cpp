// SPDX-License-Identifier: MIT
// The input script's text made into lines: the commands and their arguments,
// and the reading of a script file, refused when it is no regular file or
// larger than the cap.
#include "host/script/script_parse.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>

#include "host/keymap.h"
#include "pc/dos.h"

namespace host {
namespace {

using Kind = ScriptLine::Kind;

// Ties a command word to the kind of line it makes. parse_script looks the word up, and
// parse_arguments then picks the rules for the arguments by that kind.
struct Command {
  const char* name;
  Kind kind;
};
// RecordEnd has no word of its own here: `record end` is found as Record, and parse_arguments
// changes the kind once it has read the argument.
constexpr Command kCommands[] = {
    {"key", Kind::Key},       {"typeahead", Kind::Typeahead}, {"type", Kind::Type},
    {"move", Kind::Move},     {"down", Kind::Down},           {"up", Kind::Up},
    {"click", Kind::Click},   {"gens", Kind::Gens},           {"frames", Kind::Frames},
    {"screen", Kind::Screen}, {"text", Kind::Text},           {"cells", Kind::Cells},
    {"state", Kind::State},   {"record", Kind::Record},       {"end", Kind::End},
};

// A carriage return does not count as a blank, so parse_script takes one off the end of a line
// itself.
bool blank(char c) { return c == ' ' || c == '\t'; }

std::string_view trim(std::string_view s) {
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

// A '#' at the start of a word begins a comment.
std::string_view strip_comment(std::string_view s) {
  // A '#' inside a word stays, so `a#b` is kept whole, while `a #b` is cut to `a` and the blank
  // after it. The caller trims that blank away afterwards.
  for (size_t i = 0; i < s.size(); ++i)
    if (s[i] == '#' && (i == 0 || blank(s[i - 1]))) return s.substr(0, i);
  return s;
}

// The views point into s, so they are good only while the script's text is. A run of blanks counts
// as one gap and gives no empty words.
std::vector<std::string_view> words(std::string_view s) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && blank(s[i])) ++i;
    size_t j = i;
    while (j < s.size() && !blank(s[j])) ++j;
    if (j > i) out.push_back(s.substr(i, j - i));
    i = j;
  }
  return out;
}

// Ten digits at most keep the sum far below the top of 64 bits, so it cannot wrap before it is
// compared with the limit. Leading zeros count towards the ten. v may have been changed even when
// the answer is false.
bool number(std::string_view w, uint64_t limit, uint64_t& v) {
  if (w.empty() || w.size() > 10) return false;
  v = 0;
  for (char c : w) {
    // The cast is needed because isdigit is undefined for a negative char, which a byte above 127
    // can be.
    if (!std::isdigit(uint8_t(c))) return false;
    v = v * 10 + uint64_t(c - '0');
  }
  return v <= limit;
}

bool button(std::string_view w, int& b) {
  if (w == "left") return b = 0, true;
  if (w == "right") return b = 1, true;
  return false;
}

bool position(std::string_view wx, std::string_view wy, ScriptLine& line, std::string& why) {
  uint64_t x, y;
  // Both numbers are read before line is touched, so a refused position leaves x and y at -1, the
  // mark of a line without one.
  if (!number(wx, 639, x) || !number(wy, 199, y)) {
    why = "a position is X 0-639 and Y 0-199";
    return false;
  }
  line.x = int(x);
  line.y = int(y);
  return true;
}

// Fills line from the words after its command; false with the reason.
bool parse_arguments(ScriptLine& line, std::string_view rest, std::string& why) {
  // The text of `type` is handled before comments and outer blanks are cut off, because a '#' or a
  // trailing blank is there to be typed.
  if (line.kind == Kind::Type) {
    if (rest.empty()) return why = "type needs the text to type", false;
    for (char c : rest) {
      auto code = keys::printable_code(c);
      if (!code) return why = "cannot type this character", false;
      line.keys.push_back(*code);
    }
    return true;
  }
  rest = trim(strip_comment(rest));
  const std::vector<std::string_view> w = words(rest);
  switch (line.kind) {
    case Kind::Key:
    case Kind::Typeahead:
      if (w.empty()) return why = "no key given", false;
      for (std::string_view k : w) {
        // A line may name several keys. They are stored in the order written, and one unknown name
        // refuses the whole line.
        auto code = keys::code_by_name(k);
        if (!code) return why = "unknown key \"" + std::string(k) + "\"", false;
        line.keys.push_back(*code);
      }
      return true;
    case Kind::Move:
      if (w.size() != 2) return why = "move needs X and Y", false;
      return position(w[0], w[1], line, why);
    case Kind::Down:
    case Kind::Up:
      if (w.size() != 1 || !button(w[0], line.button))
        return why = "the button is left or right", false;
      return true;
    case Kind::Click:
      // The count is tested first, so w[0] is not read when no word was given.
      if ((w.size() != 1 && w.size() != 3) || !button(w[0], line.button))
        return why = "click needs left or right, then an optional X and Y", false;
      // With one word the position is left out and x and y stay at -1. With three, the last two
      // must pass the same range check as for `move`.
      return w.size() == 1 || position(w[1], w[2], line, why);
    case Kind::Gens:
    case Kind::Frames:
      // The largest count has exactly ten digits, the most that number() takes, so a higher limit
      // here would need a change there too.
      if (w.size() != 1 || !number(w[0], 1000000000, line.count))
        return why = "needs a count from 0 to 1000000000", false;
      return true;
    case Kind::Screen:
    case Kind::Text:
    case Kind::Cells:
    case Kind::State:
      if (rest.empty()) return why = "needs a file name", false;
      // The name is the whole rest of the line and not its first word, so a file name may have
      // blanks inside it. A '#' that begins a word still ends the name.
      line.file = std::string(rest);
      return true;
    case Kind::Record:
      if (rest.empty()) return why = "needs a file name, or end", false;
      // The word `end` alone is the command to stop, so a recording cannot be given that bare
      // name; `./end` would be taken as a file.
      if (rest == "end") line.kind = Kind::RecordEnd;
      line.file = std::string(rest);
      return true;
    case Kind::End:
      if (!w.empty()) return why = "end takes nothing after it", false;
      return true;
    // Neither kind gets this far: Type has returned above, and RecordEnd is not in the command
    // table. They are listed so that the switch names every kind.
    case Kind::RecordEnd:
    case Kind::Type:
      break;
  }
  return true;
}

// One recording at a time, each ended only once it runs: recording is the
// line of the one that runs, 0 when none does.
bool recording_in_order(const ScriptLine& line, int& recording, std::string& why) {
  if (line.kind == Kind::Record && recording) {
    why = "a recording already runs (from line " + std::to_string(recording) + ")";
    return false;
  }
  if (line.kind == Kind::RecordEnd && !recording) return why = "no recording runs", false;
  if (line.kind == Kind::Record) recording = line.number;
  if (line.kind == Kind::RecordEnd) recording = 0;
  return true;
}

}  // namespace

std::string line_in_script(const std::string& name, const ScriptLine& line) {
  return name + " line " + std::to_string(line.number) + " \"" + line.source + "\"";
}

// Takes the text apart line by line and stops at the first bad one. out then still holds the good
// lines before it, so a caller must go by the result and not by whether out is empty.
bool parse_script(std::string_view text, const std::string& name, std::vector<ScriptLine>& out,
                  std::string& error) {
  out.clear();
  int number = 0, recording = 0;
  while (!text.empty()) {
    const size_t nl = text.find('\n');
    std::string_view raw = text.substr(0, nl);
    // Without a newline the rest of the text is the last line. A newline at the very end of the
    // text does not add an empty line after it.
    text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
    ++number;
    // The length is checked before a carriage return is removed, so that character counts towards
    // the limit.
    if (raw.size() > kMaxScriptLine) {
      error = name + " line " + std::to_string(number) + ": longer than " +
              std::to_string(kMaxScriptLine) + " characters";
      return false;
    }
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    // Only the front is trimmed here, since blanks at the end may belong to the text of `type`.
    std::string_view s = raw;
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    // Skipped lines have already been counted, so the numbers in messages match those an editor
    // shows.
    if (s.empty() || s.front() == '#') continue;
    size_t end = 0;
    while (end < s.size() && !blank(s[end])) ++end;
    const std::string_view command = s.substr(0, end);
    // The text of `type` starts after exactly one blank, so it may begin with blanks.
    std::string_view rest = end < s.size() ? s.substr(end + 1) : std::string_view();

    ScriptLine line;
    line.number = number;
    line.source = std::string(trim(raw));
    // A new ScriptLine has the kind End, so the kind alone cannot tell an unknown word from a real
    // `end`.
    bool known = false;
    for (const Command& c : kCommands)
      if (command == c.name) line.kind = c.kind, known = true;
    std::string why;
    if (!known) why = "unknown command \"" + std::string(command) + "\"";
    // The order matters: parse_arguments is what turns Record into RecordEnd, and
    // recording_in_order must see the final kind.
    if (known && parse_arguments(line, rest, why) && recording_in_order(line, recording, why)) {
      out.push_back(std::move(line));
      continue;
    }
    error = line_in_script(name, line) + ": " + why;
    return false;
  }
  return true;
}

namespace {

std::string too_large(const std::string& path) {
  // The shift by 20 turns bytes into MiB, so the cap of 16 << 20 bytes is shown as 16.
  return "the script " + path + " is larger than " + std::to_string(kMaxScriptBytes >> 20) + " MiB";
}

// The whole of an open regular file, stopping as soon as it passes the cap
// (a file that grows while it is read cannot run past it).
bool read_all(int fd, const std::string& path, std::string& text, std::string& error) {
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return error = "cannot read the script " + path, false;
    if (n == 0) return true;
    // Tested before the append, so text never grows past the cap. A file of exactly the cap is
    // still accepted.
    if (text.size() + size_t(n) > kMaxScriptBytes) return error = too_large(path), false;
    text.append(buf, size_t(n));
  }
}

// The text of a regular file of at most the cap. A named pipe is opened
// without waiting for a writer, so that it is refused rather than waited on.
bool read_script_file(const std::string& path, std::string& text, std::string& error) {
  // After a failed open the mode tells two cases apart: when it is set, the message says what kind
  // of thing the path names; when it is zero, the message says just that the script cannot be
  // read.
  struct stat st;
  const int fd = pc::dos::open_regular(path.c_str(), &st);
  if (fd < 0 && st.st_mode != 0)
    return error = "the script " + path + " is " + pc::dos::kind_of(st.st_mode) + ", not a file",
           false;
  if (fd < 0) return error = "cannot read the script " + path, false;
  // The size known at opening refuses a large file without reading it; read_all counts again as
  // the bytes arrive.
  const bool too_big = uint64_t(st.st_size) > kMaxScriptBytes;
  if (too_big) error = too_large(path);
  const bool ok = !too_big && read_all(fd, path, text, error);
  ::close(fd);
  return ok;
}

}  // namespace

// out is cleared here as well, because parse_script is not reached when the file cannot be read.
// The path serves as the script's name in messages.
bool load_script(const std::string& path, std::vector<ScriptLine>& out, std::string& error) {
  out.clear();
  std::string text;
  return read_script_file(path, text, error) && parse_script(text, path, out, error);
}

}  // namespace host
