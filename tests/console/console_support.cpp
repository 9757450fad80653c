// SPDX-License-Identifier: MIT
// The shared set-up of the console tests.
#include "console_support.h"

#include "console/console.h"
#include "console/menu.h"
#include "pc/bios.h"
#include "pc/cga.h"
#include "pc/host.h"
#include "pc/mouse.h"
#include "pc/speaker.h"
#include "views/magnifier.h"

namespace console_test {

using namespace brindlex;

// The program's globals outlive a test, so the view flags, mouse flags and shortcut are put back
// by hand. With m_off at 1 the mouse routines stay inert until m_init finds a driver.
void power_on() {
  host::install(nullptr);
  pc::reset();
  pc::bios::reset();
  pc::mouse::reset_all();
  pc::mouse::install(false);
  pc::reset_beeps();
  vid_set_mode(6);
  zoom_on = 0;
  wide_on = 0;
  m_off = 1;
  m_have_btn = 0;
  shortcut = 0;
}

void power_on_with_mouse() {
  power_on();
  pc::mouse::install(true);
  m_init();
}

// Press and release are both over on return, so the program can learn of the click from the press
// counters alone.
void click(int button, int x, int y) {
  pc::mouse::host_move(x, y);
  pc::mouse::host_button(button, true);
  pc::mouse::host_button(button, false);
}

std::string text(int row, int c1, int c2) { return pc::decode_text(row, c1, c2 - c1 + 1); }

bool row_blank(int row, int c1, int c2) {
  return text(row, c1, c2) == std::string(c2 - c1 + 1, ' ');
}

}  // namespace console_test
