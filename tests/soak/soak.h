// SPDX-License-Identifier: MIT
// The soak run: seeded random input scripts of keys, clicks, drags and waits,
// as a person pressing anything would produce them, and the checks that every
// dump of such a run must pass. The runner (soak_main.cpp) drives the program.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace soak {

// A small generator whose sequence is the same on every machine and library.
class Rng {
 public:
  explicit Rng(uint64_t seed) : state_(seed) { state_ = next(); }
  uint64_t next();
  int below(int n);  // 0 .. n-1
  int between(int lo, int hi) { return lo + below(hi - lo + 1); }
  bool chance(int percent) { return below(100) < percent; }

 private:
  uint64_t state_;
};

// One thing a person does: a key, a click, a drag (press, moves, release) or
// a pause. Each is written as one or more script lines and is never split.
struct Event {
  enum class Kind { Key, Click, Drag, Wait };
  Kind kind = Kind::Key;
  std::string key;            // Key: the script's name for it
  int button = 0;             // Click, Drag: 0 left, 1 right
  int x = 0, y = 0;           // Click, Drag: where the button goes down
  std::vector<int> path;      // Drag: x, y pairs the pointer passes before the release
  int frames = 0;             // Wait
  std::string lines() const;  // the script lines, each ending in a newline
};

// The events of one seed: the same seed always gives the same list.
std::vector<Event> generate(uint64_t seed, int count);

// A script of events[from, to): before event i (and after the last) a dump
// pair "state d<i>.json" and "cells d<i>.txt" wherever dump_at(i) holds, and
// "state e<i>.json" and "text e<i>.txt" wherever probe_at(i) holds. With
// `settle`, each probe waits two frames first, so that the program has
// finished with the event before and waits for the next one where it will
// take it.
template <class DumpAt, class ProbeAt>
std::string script(const std::vector<Event>& events, int from, int to, DumpAt dump_at,
                   ProbeAt probe_at, bool settle = false) {
  std::string s;
  for (int i = from; i <= to; ++i) {
    if (dump_at(i))
      s += "state d" + std::to_string(i) + ".json\ncells d" + std::to_string(i) + ".txt\n";
    if (probe_at(i))
      s += std::string(settle ? "frames 2\n" : "") + "state e" + std::to_string(i) +
           ".json\ntext e" + std::to_string(i) + ".txt\n";
    if (i < to) s += events[size_t(i)].lines();
  }
  return s;
}

// A top-level number or flag of a state dump (true is 1, false 0).
std::optional<long long> field(std::string_view json, std::string_view key);

// The first broken rule of one dump, or an empty string when all hold. The
// pointer, the dead frame and the stray pixels are judged only at the command
// level, where nothing may cover the universe or hide the pointer.
std::string check_dump(std::string_view state, std::string_view cells);

// Whether the event after a probe ends the program through the Quit menu:
// Yes or Save chosen in the menu the screen shows ("Quit?"), by key or click,
// or Q or a right click on Quit at the command level. `text` is the probe's
// screen text (25 lines), `state` its state dump. A run's first event comes
// while the program starts and is handled by the main loop, as at the
// command level.
bool quits(const Event& e, std::string_view state, std::string_view text, bool first = false);

}  // namespace soak
