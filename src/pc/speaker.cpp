// SPDX-License-Identifier: MIT
// The PC speaker: beeps are counted (the state dump reports them) and sounded
// by the front end.
#include "pc/speaker.h"

#include "pc/host.h"

namespace pc {
namespace {
uint64_t g_beeps = 0;
}

void beep() {
  ++g_beeps;
  host::current().beep();
}

uint64_t beeps() { return g_beeps; }

void reset_beeps() { g_beeps = 0; }

}  // namespace pc
