// SPDX-License-Identifier: MIT
// One search's experiment as the program's own state: the universe without
// the Region (U) and its evolution alone, the pattern under every turn and
// phase, and the running and classifying of one trial on the program's own
// engine, in the image of the process that runs it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "host/search/search_file.h"
#include "vary/placement.h"

namespace brindlex {
struct rgn_row;
}

namespace host::search {

constexpr const char* kSetupFile = "search.setup";
constexpr const char* kUniverseFile = "setup-universe.kv";

enum class Class : uint8_t { NoInteraction = 0, Dies = 1, Settles = 2, RunsOn = 3 };
const char* class_word(Class c);
bool class_of_word(const std::string& w, Class& c);

struct Result {
  long trial = -1;
  Class cls = Class::RunsOn;
  int gen = -1;     // dies: the first empty generation; settles: the first of the cycle
  int period = -1;  // settles (and no-interaction that settled)
  int population = 0;
  Rect box;  // the live cells at the end; meaningless when population is 0
  bool base_kept = false;
  int end = 0;      // the generation where the class became known, or gens
  std::string key;  // the end state's cells up to translation (and phase): the outcome
};

// A trial's place in the series: turn, phase and displacement.
struct Place {
  int turn, phase, dy, dx;
};

// Everything a trial needs, built once from the settings before any worker
// starts (a worker inherits it). Refusals come back as "FILE line N: fault".
class Experiment {
 public:
  Experiment() = default;
  Experiment(const Experiment&) = delete;
  Experiment& operator=(const Experiment&) = delete;
  ~Experiment();
  bool build(const Settings& s, std::string& error);
  long trials() const { return long(turns_) * phases_ * steps_.count(); }
  Place place(long trial) const;
  const Settings& settings() const { return settings_; }
  // The canonical text of the experiment: the settings that shape the trials
  // and the universe itself, so that two runs of one search agree on it.
  // It is written as a search file of its own (naming the universe file
  // kUniverseFile beside it) and that file's text, from which --merge builds
  // the same experiment again.
  const std::string& setup_text() const { return setup_text_; }
  const std::string& universe_text() const { return universe_text_; }

  // Runs trial t to its class in this process's own universe. With history,
  // the population of every generation from 0 to the end goes there.
  Result run(long t, std::vector<int>* history = nullptr);
  // The starting position of trial t in the universe (lifeseg), for its files.
  void put_start(long t);
  // The universe at the end of trial t's run, in lifeseg.
  void put_end(const Result& r);

 private:
  struct Pattern {
    brindlex::rgn_row* snap = nullptr;
    Rect rect;
  };
  struct UState {
    std::vector<uint16_t> index;  // 200 rows: first word in words, or kNone
    std::vector<uint64_t> words;
    std::vector<uint8_t> changed;  // pixel rows changed from the generation before
    Rect box;
    int population = 0;
  };
  bool load_universe(std::string& error);
  bool evolve_base(std::string& error);
  const UState& base_at(int g) const;
  bool equals_base_or_pattern(const uint8_t* t, const uint8_t* p, const UState& u, int y) const;

  Settings settings_;
  std::string setup_text_, universe_text_;
  int turns_ = 1, phases_ = 1;
  Rect region_;
  brindlex::vary_steps steps_{};
  brindlex::rgn_row* u_ = nullptr;
  std::vector<Pattern> patterns_;  // turn * phases + phase
  std::vector<UState> base_;       // U alone, generation by generation, to its cycle
  int base_cycle_start_ = -1, base_cycle_ = 0;
  int words_ = 7;  // 64-bit words of a row that hold the universe's bytes
};

// The universe geometry a search runs in: the normal or the wide universe,
// the image lifeseg names owned by this process.
void use_search_universe(bool wide);

}  // namespace host::search
