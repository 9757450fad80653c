// SPDX-License-Identifier: MIT
// The program's view for the front ends: what the script's state and cells
// dumps and its `gens` waits read. Empty until someone wires it.
#include "host/script/probe.h"

#include <utility>

#include "life/life.h"
#include "shell/state_dump.h"

namespace host {
namespace {
Probe g_probe;
}

void set_probe(Probe p) { g_probe = std::move(p); }
const Probe& probe() { return g_probe; }

void probe_program() {
  set_probe({brindlex::state_json, brindlex::cells_text, [] { return brindlex::generations; }});
}

}  // namespace host
