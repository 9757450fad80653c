// SPDX-License-Identifier: MIT
// How the front ends look into the program for the script's dumps and waits:
// wired by whoever starts the program (main, and the tests and benchmarks
// that run it under a script); the program itself registers nothing.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace host {

struct Probe {
  std::function<std::string()> state_json;  // the `state` dump, one JSON object
  std::function<std::string()> cells;       // the `cells` dump, liferows lines
  std::function<uint64_t()> generations;    // every dolife since start
};

void set_probe(Probe p);
const Probe& probe();
// The probe of the program itself: its state dump, its universe, its count
// of generations.
void probe_program();

}  // namespace host
