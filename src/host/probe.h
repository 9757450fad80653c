// How the front ends look into the program for the script's dumps and waits:
// the program registers these at start-up.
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

}  // namespace host
