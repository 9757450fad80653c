// SPDX-License-Identifier: MIT
// The soak run's generator of random events and its checks of a dump.
#include <algorithm>
#include <cctype>
#include <charconv>

#include "soak/soak.h"

namespace soak {

uint64_t Rng::next() {
  // splitmix64: fixed arithmetic, so a seed replays the same anywhere.
  uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

int Rng::below(int n) { return n <= 1 ? 0 : int(next() % uint64_t(n)); }

namespace {

struct Weighted {
  const char* key;
  int weight;
};

// Every key a person can press, weighted towards the commands and the keys
// that answer them. Q, q and Esc are rarer: each of them soon ends a run.
// A '#' starts a comment in a key line, so it is given by its code.
constexpr Weighted kKeys[] = {
    // Commands and the letters of their menus.
    {"a", 60},
    {"g", 40},
    {"h", 25},
    {"p", 50},
    {"q", 6},
    {"r", 50},
    {"s", 50},
    {"t", 40},
    {"u", 35},
    {"w", 40},
    {"x", 60},
    {"z", 35},
    {"y", 25},
    {"n", 20},
    {"c", 30},
    {"b", 20},
    {"v", 20},
    {"f", 15},
    {"e", 10},
    {"d", 10},
    {"i", 10},
    {"j", 8},
    {"k", 8},
    {"l", 8},
    {"m", 8},
    {"o", 10},
    {"A", 12},
    {"B", 6},
    {"C", 6},
    {"G", 8},
    {"H", 8},
    {"P", 12},
    {"Q", 2},
    {"R", 12},
    {"S", 8},
    {"T", 10},
    {"U", 6},
    {"W", 8},
    {"X", 12},
    {"Z", 8},
    {"Y", 4},
    {"N", 4},
    {"V", 4},
    {"F", 4},
    {"D", 3},
    {"E", 3},
    {"I", 3},
    {"J", 3},
    {"K", 3},
    {"L", 3},
    {"M", 3},
    {"O", 3},
    // Digits and signs, as typed into questions.
    {"0", 6},
    {"1", 8},
    {"2", 8},
    {"3", 6},
    {"4", 5},
    {"5", 5},
    {"6", 4},
    {"7", 4},
    {"8", 4},
    {"9", 4},
    {".", 6},
    {",", 3},
    {"-", 4},
    {"/", 3},
    {"*", 3},
    {";", 2},
    {"'", 2},
    {"!", 2},
    {"?", 2},
    {"0x0423", 2},
    {"\\", 2},
    {"~", 1},
    {"=", 2},
    {"_", 2},
    // Editing, cursor and window keys.
    {"Enter", 60},
    {"Esc", 14},
    {"Backspace", 25},
    {"Tab", 5},
    {"Space", 12},
    {"Ins", 80},
    {"Del", 25},
    {"Home", 15},
    {"End", 15},
    {"PgUp", 15},
    {"PgDn", 15},
    {"Up", 50},
    {"Down", 50},
    {"Left", 50},
    {"Right", 50},
    {"Kp1", 6},
    {"Kp2", 8},
    {"Kp3", 6},
    {"Kp4", 8},
    {"Kp5", 8},
    {"Kp6", 8},
    {"Kp7", 6},
    {"Kp8", 8},
    {"Kp9", 6},
    {"CtrlHome", 6},
    {"CtrlEnd", 6},
    {"CtrlPgUp", 6},
    {"CtrlPgDn", 6},
    {"CtrlLeft", 6},
    // Keys no command names: Shift+Tab, F1, F10, Ctrl+A, Alt+X, the keypad's
    // 0, point and signs with Num Lock, Ctrl+Enter, Ctrl+Backspace. (No key
    // of the window gives the code 0000h, which reads as no key at all.)
    {"0x0F00", 2},
    {"0x3B00", 2},
    {"0x4400", 2},
    {"0x1E01", 2},
    {"0x2D00", 2},
    {"0x5230", 2},
    {"0x532E", 2},
    {"0x4E2B", 2},
    {"0x4A2D", 2},
    {"0x372A", 2},
    {"0x352F", 2},
    {"0x1C0A", 2},
    {"0x0E7F", 2},
};

// The keys a command's dialogue is answered with: marking corners, moving
// the cursor, naming files and choosing entries.
constexpr const char* kAnswers[] = {
    "Ins", "Ins", "Up", "Down", "Left", "Right", "Kp2",       "Kp6", "Del", "Enter", "Enter",
    "a",   "b",   "c",  "r",    "1",    "2",     "Backspace", "Esc", "y",   "n",     "PgDn"};

constexpr const char* kCommands[] = {"a", "p", "x", "r", "w", "t", "h", "z",
                                     "g", "A", "P", "X", "R", "T", "H"};

const char* pick_key(Rng& rng) {
  static const int total = [] {
    int t = 0;
    for (const Weighted& w : kKeys) t += w.weight;
    return t;
  }();
  int n = rng.below(total);
  for (const Weighted& w : kKeys) {
    if (n < w.weight) return w.key;
    n -= w.weight;
  }
  return "Enter";
}

// Anywhere on the screen half of the time, else on the right-hand side where
// the magnifier, the menus and the message line are.
void pick_point(Rng& rng, int& x, int& y) {
  if (rng.chance(50)) {
    x = rng.below(640);
    y = rng.below(200);
  } else if (rng.chance(50)) {
    x = rng.between(400, 639);
    y = rng.between(136, 199);
  } else {
    x = rng.between(400, 639);
    y = rng.below(136);
  }
}

Event key_event(const char* name) {
  Event e;
  e.kind = Event::Kind::Key;
  e.key = name;
  return e;
}

}  // namespace

std::string Event::lines() const {
  auto xy = [](int x, int y) { return std::to_string(x) + " " + std::to_string(y); };
  const char* b = button ? "right" : "left";
  switch (kind) {
    case Kind::Key:
      return "key " + key + "\n";
    case Kind::Click:
      return std::string("click ") + b + " " + xy(x, y) + "\n";
    case Kind::Drag: {
      // Each move and the release wait for the program's next look at the
      // pointer, so a stroke sees every position.
      std::string s = "move " + xy(x, y) + "\ndown " + b + "\n";
      for (size_t i = 0; i + 1 < path.size(); i += 2)
        s += "move " + xy(path[i], path[i + 1]) + "\n";
      return s + "up " + b + "\n";
    }
    case Kind::Wait:
      return "frames " + std::to_string(frames) + "\n";
  }
  return "";
}

std::vector<Event> generate(uint64_t seed, int count) {
  Rng rng(seed);
  std::vector<Event> out;
  out.reserve(size_t(count));
  while (int(out.size()) < count) {
    const int kind = rng.below(100);
    if (kind < 8) {
      // A command and a burst of the keys that answer its dialogue.
      out.push_back(key_event(kCommands[rng.below(int(std::size(kCommands)))]));
      for (int n = rng.between(2, 12); n > 0 && int(out.size()) < count; --n)
        out.push_back(key_event(kAnswers[rng.below(int(std::size(kAnswers)))]));
    } else if (kind < 66) {
      out.push_back(key_event(pick_key(rng)));
    } else if (kind < 82) {
      Event e;
      e.kind = Event::Kind::Click;
      e.button = rng.chance(70) ? 0 : 1;
      pick_point(rng, e.x, e.y);
      out.push_back(e);
    } else if (kind < 89) {
      Event e;
      e.kind = Event::Kind::Drag;
      e.button = rng.chance(80) ? 0 : 1;
      pick_point(rng, e.x, e.y);
      int x = e.x, y = e.y;
      for (int n = rng.between(1, 8); n > 0; --n) {
        x = std::clamp(x + rng.between(-40, 40), 0, 639);
        y = std::clamp(y + rng.between(-20, 20), 0, 199);
        e.path.push_back(x);
        e.path.push_back(y);
      }
      out.push_back(e);
    } else {
      Event e;
      e.kind = Event::Kind::Wait;
      e.frames = rng.chance(85) ? rng.between(1, 30) : rng.between(60, 240);
      out.push_back(e);
    }
  }
  out.resize(size_t(count));
  return out;
}

std::optional<long long> field(std::string_view json, std::string_view key) {
  const std::string quoted = "\"" + std::string(key) + "\":";
  size_t at = json.find(quoted);
  if (at == std::string_view::npos) return std::nullopt;
  at += quoted.size();
  while (at < json.size() && json[at] == ' ') ++at;
  const std::string_view rest = json.substr(at);
  if (rest.substr(0, 4) == "true") return 1;
  if (rest.substr(0, 5) == "false") return 0;
  long long v = 0;
  const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), v);
  if (ec != std::errc() || end == rest.data()) return std::nullopt;
  return v;
}

std::string check_dump(std::string_view state, std::string_view cells) {
  static constexpr const char* kNeeded[] = {
      "video_mode", "heap_used", "heap_budget",   "liferows",      "lifecols",    "lifechrs",
      "curs_row",   "curs_col",  "pointer_level", "command_level", "frame_cells", "stray_pixels"};
  for (const char* k : kNeeded)
    if (!field(state, k)) return std::string("the state has no ") + k;
  auto f = [&](const char* k) { return *field(state, k); };
  const auto num = [](long long v) { return std::to_string(v); };

  if (f("video_mode") != 6) return "the video mode is " + num(f("video_mode")) + ", not 6";
  if (f("heap_used") > f("heap_budget"))
    return "heap_used " + num(f("heap_used")) + " exceeds the budget " + num(f("heap_budget"));
  const long long rows = f("liferows"), cols = f("lifecols");
  if (rows != 198 || (cols != 199 && cols != 287) || f("lifechrs") * 4 - 1 != cols)
    return "the geometry is " + num(rows) + " x " + num(cols) + " with lifechrs " +
           num(f("lifechrs"));
  if (f("curs_row") < 0 || f("curs_row") >= rows || f("curs_col") < 0 || f("curs_col") >= cols)
    return "the cursor (" + num(f("curs_row")) + ", " + num(f("curs_col")) +
           ") is outside the universe";

  // The cells dump: liferows lines of lifecols cells.
  long long lines = 0;
  size_t at = 0;
  while (at < cells.size()) {
    size_t nl = cells.find('\n', at);
    if (nl == std::string_view::npos) nl = cells.size();
    const std::string_view line = cells.substr(at, nl - at);
    if (line.size() != size_t(cols))
      return "cells line " + num(lines + 1) + " has " + num(long(line.size())) + " cells, not " +
             num(cols);
    if (line.find_first_not_of("*.") != std::string_view::npos)
      return "cells line " + num(lines + 1) + " holds a character other than * and .";
    ++lines;
    at = nl + 1;
  }
  if (lines != rows) return "the cells dump has " + num(lines) + " rows, not " + num(rows);

  if (f("command_level")) {
    if (f("pointer_level") != 0)
      return "the pointer level is " + num(f("pointer_level")) + " at the command level";
    if (f("frame_cells") != 0)
      return num(f("frame_cells")) + " live cells in the dead frame at the command level";
    if (f("stray_pixels") != 0)
      return num(f("stray_pixels")) + " lit pixels between the cells at the command level";
  }
  return "";
}

namespace {

// The word of the screen text under pixel (x, y), or "" on a blank.
std::string word_at(std::string_view text, int x, int y) {
  const int row = y / 8, col = x / 8;
  size_t at = 0;
  for (int r = 0; r < row && at != std::string_view::npos; ++r) {
    at = text.find('\n', at);
    if (at != std::string_view::npos) ++at;
  }
  if (at == std::string_view::npos) return "";
  size_t nl = text.find('\n', at);
  const std::string_view line = text.substr(at, nl == std::string_view::npos ? nl : nl - at);
  if (size_t(col) >= line.size() || line[size_t(col)] == ' ') return "";
  size_t b = size_t(col), e = size_t(col);
  while (b > 0 && line[b - 1] != ' ') --b;
  while (e < line.size() && line[e] != ' ') ++e;
  return std::string(line.substr(b, e - b));
}

}  // namespace

bool quits(const Event& e, std::string_view state, std::string_view text, bool first) {
  const bool command_level = first || field(state, "command_level").value_or(0) != 0;
  const bool quit_menu = !command_level && text.find("Quit?") != std::string_view::npos;
  switch (e.kind) {
    case Event::Kind::Key:
      if (e.key == "Q") return command_level;
      return quit_menu && (e.key == "y" || e.key == "Y" || e.key == "s" || e.key == "S");
    case Event::Kind::Click:
    case Event::Kind::Drag: {
      const std::string w = word_at(text, e.x, e.y);
      if (quit_menu && (w == "Yes" || w == "Save")) return true;
      return command_level && e.button == 1 && w == "Quit";
    }
    case Event::Kind::Wait:
      return false;
  }
  return false;
}

}  // namespace soak
