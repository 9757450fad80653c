// SPDX-License-Identifier: MIT
// Power-on of the whole emulated PC, so that each test starts from the state
// the machine has when it is switched on.
#include "pc/bios.h"
#include "pc/cga.h"
#include "pc/clock.h"
#include "pc/mouse.h"
#include "pc/speaker.h"
#include "pc/virtual_host.h"

namespace pc {

void reset() {
  host::null_host().reset();  // its clock and stall count belong to the machine's run
  reset_display();
  bios::reset();
  mouse::reset_all();
  reset_clock();
  reset_beeps();
}

}  // namespace pc
