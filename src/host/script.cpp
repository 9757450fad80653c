// The input script: its parser, the delivery of one event at a time as the
// program asks for input, the waits for generations and frames, the dumps,
// and the virtual clock of a headless run.
#include "host/script.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "host/dump.h"
#include "host/keymap.h"
#include "host/probe.h"
#include "pc/bios.h"
#include "pc/cga.h"
#include "pc/clock.h"
#include "pc/mouse.h"

namespace host {
namespace {

using Kind = ScriptLine::Kind;

struct Command {
  const char* name;
  Kind kind;
};
constexpr Command kCommands[] = {
    {"key", Kind::Key},       {"typeahead", Kind::Typeahead},
    {"type", Kind::Type},     {"move", Kind::Move},
    {"down", Kind::Down},     {"up", Kind::Up},
    {"click", Kind::Click},   {"gens", Kind::Gens},
    {"frames", Kind::Frames}, {"screen", Kind::Screen},
    {"text", Kind::Text},     {"cells", Kind::Cells},
    {"state", Kind::State},   {"end", Kind::End},
};

bool blank(char c) { return c == ' ' || c == '\t'; }

std::string_view trim(std::string_view s) {
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

// A '#' at the start of a word begins a comment.
std::string_view strip_comment(std::string_view s) {
  for (size_t i = 0; i < s.size(); ++i)
    if (s[i] == '#' && (i == 0 || blank(s[i - 1]))) return s.substr(0, i);
  return s;
}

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

bool number(std::string_view w, uint64_t limit, uint64_t& v) {
  if (w.empty() || w.size() > 10) return false;
  v = 0;
  for (char c : w) {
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
      if ((w.size() != 1 && w.size() != 3) || !button(w[0], line.button))
        return why = "click needs left or right, then an optional X and Y", false;
      return w.size() == 1 || position(w[1], w[2], line, why);
    case Kind::Gens:
    case Kind::Frames:
      if (w.size() != 1 || !number(w[0], 1000000000, line.count))
        return why = "needs a count from 0 to 1000000000", false;
      return true;
    case Kind::Screen:
    case Kind::Text:
    case Kind::Cells:
    case Kind::State:
      if (rest.empty()) return why = "needs a file name", false;
      line.file = std::string(rest);
      return true;
    case Kind::End:
      if (!w.empty()) return why = "end takes nothing after it", false;
      return true;
    case Kind::Type:
      break;
  }
  return true;
}

std::string where(const std::string& name, int number, std::string_view source) {
  return name + " line " + std::to_string(number) + " \"" + std::string(source) + "\"";
}

}  // namespace

bool parse_script(std::string_view text, const std::string& name, std::vector<ScriptLine>& out,
                  std::string& error) {
  out.clear();
  int number = 0;
  while (!text.empty()) {
    const size_t nl = text.find('\n');
    std::string_view raw = text.substr(0, nl);
    text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
    ++number;
    if (raw.size() > kMaxScriptLine) {
      error = name + " line " + std::to_string(number) + ": longer than " +
              std::to_string(kMaxScriptLine) + " characters";
      return false;
    }
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    std::string_view s = raw;
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    if (s.empty() || s.front() == '#') continue;
    size_t end = 0;
    while (end < s.size() && !blank(s[end])) ++end;
    const std::string_view command = s.substr(0, end);
    // The text of `type` starts after exactly one blank, so it may begin with blanks.
    std::string_view rest = end < s.size() ? s.substr(end + 1) : std::string_view();

    ScriptLine line;
    line.number = number;
    line.source = std::string(trim(raw));
    bool known = false;
    for (const Command& c : kCommands)
      if (command == c.name) line.kind = c.kind, known = true;
    std::string why;
    if (!known) why = "unknown command \"" + std::string(command) + "\"";
    if (known && parse_arguments(line, rest, why)) {
      out.push_back(std::move(line));
      continue;
    }
    error = where(name, number, line.source) + ": " + why;
    return false;
  }
  return true;
}

namespace {

// What a script that is no regular file is instead, for its refusal.
const char* kind_of(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a named pipe";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "a special file";
}

std::string too_large(const std::string& path) {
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
    if (text.size() + size_t(n) > kMaxScriptBytes) return error = too_large(path), false;
    text.append(buf, size_t(n));
  }
}

// Why an open script is refused before it is read: empty when it is a
// regular file of at most the cap.
std::string refusal(int fd, const std::string& path) {
  struct stat st;
  if (::fstat(fd, &st) != 0) return "cannot read the script " + path;
  if (!S_ISREG(st.st_mode))
    return "the script " + path + " is " + kind_of(st.st_mode) + ", not a file";
  if (uint64_t(st.st_size) > kMaxScriptBytes) return too_large(path);
  return "";
}

// The text of a regular file of at most the cap. A named pipe is opened
// without waiting for a writer, so that it is refused rather than waited on.
bool read_script_file(const std::string& path, std::string& text, std::string& error) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return error = "cannot read the script " + path, false;
  error = refusal(fd, path);
  const bool ok = error.empty() && read_all(fd, path, text, error);
  ::close(fd);
  return ok;
}

}  // namespace

bool load_script(const std::string& path, std::vector<ScriptLine>& out, std::string& error) {
  out.clear();
  std::string text;
  return read_script_file(path, text, error) && parse_script(text, path, out, error);
}

bool keyboard_called() { return pc::bios::keyboard_calls() > 0; }

ScriptHost::ScriptHost(std::vector<ScriptLine> lines, std::string name, ExitFn exit_fn, Host* base)
    : lines_(std::move(lines)), name_(std::move(name)), exit_fn_(std::move(exit_fn)), base_(base) {
  if (!exit_fn_) exit_fn_ = [](int status) { std::exit(status); };
}

void ScriptHost::present() {
  if (base_) base_->present();
}
void ScriptHost::beep() {
  if (base_) base_->beep();
}
uint64_t ScriptHost::now_us() { return base_ ? base_->now_us() : clock_.now; }
void ScriptHost::idle() {
  if (base_) return base_->idle();
  clock_.advance_idle();
}
void ScriptHost::wait_frame() {
  if (base_) return base_->wait_frame();
  clock_.advance_to_next_frame();
}
void ScriptHost::wait_until(uint64_t us) {
  if (base_) return base_->wait_until(us);
  clock_.advance_to(us);
}

void ScriptHost::finish(int status) {
  finished_ = true;
  exit_fn_(status);
}

void ScriptHost::fail(const ScriptLine& line, const std::string& reason) {
  message_ = "brindlex: " + where(name_, line.number, line.source) + ": " + reason;
  std::fprintf(stderr, "%s\n", message_.c_str());
  std::fflush(stderr);
  finish(3);
}

// Whether the last event has been taken or the last wait has run out. A poll
// that finds it still pending counts towards the stall limit.
bool ScriptHost::wait_over(bool count_poll) {
  uint64_t now = 0;
  switch (wait_) {
    case Wait::None:
      return true;
    case Wait::Keys:
      now = pc::bios::keys_taken();
      break;
    case Wait::Press:
      now = pc::mouse::presses_taken();
      break;
    case Wait::Gens:
      now = probe().generations();
      break;
    case Wait::Frames:
      now = pc::frames();
      break;
    case Wait::Pointer:
      now = pc::mouse::pointer_reads();
      break;
    case Wait::ClickMove:
      now = pc::mouse::pointer_reads();
      if (pc::mouse::press_checks() >= press_checks_target_) now = target_;
      break;
  }
  if (now >= target_) {
    wait_ = Wait::None;
    stall_polls_ = 0;
    return true;
  }
  if (!count_poll) return false;
  // Generations and frames stall only when they stop coming.
  if ((wait_ == Wait::Gens || wait_ == Wait::Frames) && now != last_seen_) {
    last_seen_ = now;
    stall_polls_ = 0;
    return false;
  }
  if (++stall_polls_ < pc::kStallPolls) return false;
  if (wait_ == Wait::Pointer || wait_ == Wait::ClickMove) {
    // The program is not looking at the pointer (a menu, a question): the
    // move happened all the same.
    wait_ = Wait::None;
    stall_polls_ = 0;
    return true;
  }
  static constexpr const char* kWhat[] = {"", "the program did not read the key",
                                          "the program did not take the button press",
                                          "no generation was computed", "no frame passed"};
  fail(*waiting_line_,
       std::string(kWhat[int(wait_)]) + " in " + std::to_string(pc::kStallPolls) + " input calls");
  return false;
}

void ScriptHost::deliver_key(const ScriptLine& line) {
  waiting_line_ = &line;
  wait_ = Wait::Keys;
  if (pc::bios::queued_keys() >= pc::bios::kKeyCapacity) {
    // No room: wait for the program to read one, then try again.
    target_ = pc::bios::keys_taken() + 1;
    return;
  }
  target_ = pc::bios::keys_taken() + uint64_t(pc::bios::queued_keys()) + 1;
  pc::bios::push_key(line.keys[step_]);
  if (++step_ == line.keys.size()) {
    step_ = 0;
    ++next_;
  }
}

// A move or a release is taken by the first read of the pointer that begins
// after it: the read whose own poll delivered it may be one that looks only
// at the buttons (a stroke asks for the buttons, then for the position).
void ScriptHost::wait_for_pointer(const ScriptLine& line) {
  waiting_line_ = &line;
  wait_ = Wait::Pointer;
  target_ = pc::mouse::pointer_reads_started() + 1;
  stall_polls_ = 0;
}

// A click's move is taken by the next read of the pointer, as a move line's
// is; a program that only looks for presses (a menu) has seen it after a few
// such looks, so the click goes on then rather than at the stall limit.
void ScriptHost::wait_for_click_move(const ScriptLine& line) {
  wait_for_pointer(line);
  wait_ = Wait::ClickMove;
  press_checks_target_ = pc::mouse::press_checks() + kPressChecksForAMove;
}

bool ScriptHost::run_line(const ScriptLine& line) {
  std::string error;
  switch (line.kind) {
    case Kind::Key:
    case Kind::Type:
      deliver_key(line);
      return true;
    case Kind::Typeahead: {
      const uint64_t before = pc::bios::keys_taken() + uint64_t(pc::bios::queued_keys());
      uint64_t pushed = 0;
      for (uint16_t k : line.keys) pushed += pc::bios::push_key(k) ? 1 : 0;
      waiting_line_ = &line;
      wait_ = Wait::Keys;
      target_ = before + pushed;
      ++next_;
      return true;
    }
    case Kind::Move:
      pc::mouse::host_move(line.x, line.y);
      wait_for_pointer(line);
      ++next_;
      return true;
    case Kind::Down:
    case Kind::Click:
      if (line.kind == Kind::Click && step_ == 0 && line.x >= 0) {
        // The pointer goes there first, as a hand's does, so a dialogue that
        // follows the pointer has seen it there when the press comes.
        pc::mouse::host_move(line.x, line.y);
        wait_for_click_move(line);
        step_ = 1;
        return true;
      }
      if (line.kind == Kind::Click && step_ == 2) {
        // The release is taken as an up line's is: otherwise a stroke that
        // has not yet looked at the buttons would see the next line's press
        // as the same button still held.
        pc::mouse::host_button(line.button, false);
        wait_for_pointer(line);
        step_ = 0;
        ++next_;
        return true;
      }
      waiting_line_ = &line;
      wait_ = Wait::Press;
      target_ = pc::mouse::presses_taken() + 1;
      pc::mouse::host_button(line.button, true);
      if (line.kind == Kind::Click)
        step_ = 2;
      else
        ++next_;
      return true;
    case Kind::Up:
      pc::mouse::host_button(line.button, false);
      wait_for_pointer(line);
      ++next_;
      return true;
    case Kind::Gens:
    case Kind::Frames:
      if (line.kind == Kind::Gens && !probe().generations) {
        fail(line, "the program counts no generations");
        return true;
      }
      waiting_line_ = &line;
      wait_ = line.kind == Kind::Gens ? Wait::Gens : Wait::Frames;
      last_seen_ = line.kind == Kind::Gens ? probe().generations() : pc::frames();
      target_ = last_seen_ + line.count;
      stall_polls_ = 0;
      ++next_;
      return false;
    case Kind::Screen:
      if (!write_screen_png(line.file, error)) fail(line, error);
      break;
    case Kind::Text:
      if (!write_file(line.file, screen_text(), error)) fail(line, error);
      break;
    case Kind::Cells:
    case Kind::State: {
      const auto& source = line.kind == Kind::Cells ? probe().cells : probe().state_json;
      if (!source) {
        fail(line, "the program gives no such dump");
        return true;
      }
      std::string contents = source();
      if (contents.empty() || contents.back() != '\n') contents += '\n';
      if (!write_file(line.file, contents, error)) fail(line, error);
      break;
    }
    case Kind::End:
      finish(0);
      return true;
  }
  ++next_;
  return finished_;
}

void ScriptHost::poll() {
  if (base_) base_->poll();
  if (finished_) return;
  if (ready_) {
    if (!ready_()) return;
    ready_ = nullptr;
  }
  if (!wait_over(true)) return;
  if (next_ >= lines_.size()) return finish(0);
  while (next_ < lines_.size() && !finished_) {
    if (run_line(lines_[next_])) return;
    if (!wait_over(false)) return;
  }
}

}  // namespace host
