// The program's view for the front ends: what the script's state and cells
// dumps and its `gens` waits read. Empty until the program registers it.
#include "host/probe.h"

#include <utility>

namespace host {
namespace {
Probe g_probe;
}

void set_probe(Probe p) { g_probe = std::move(p); }
const Probe& probe() { return g_probe; }

}  // namespace host
