// SPDX-License-Identifier: MIT
// Go: generations one after another at the pace asked for, until a key or a
// click, with the counter on the position line and tracing at its interval.
#include "shell/go.h"

#include <charconv>
#include <cstdint>

#include "console/console.h"
#include "console/message.h"
#include "life/life.h"
#include "pc/clock.h"
#include "shell/commands.h"
#include "trace/trace.h"
#include "views/cursor.h"
#include "views/magnifier.h"
#include "views/zoom.h"

namespace brindlex {

void go_counter_place(int* row, int* col) {
  // In the wide view the field ends at column 79: one column more would wrap
  // into the universe.
  bool strip = wide_on && !zoom_on;
  *row = strip ? 0 : (magtop + magrows + 1) / 2;
  *col = strip ? lifechrs + 3 : magleft + 6;
}

void go_generation(int row, int col) {
  dolife();
  if (zoom_on) fastmag(lifetop, lifeleft, magtop, magleft, magrows, magcols);
  vid_set_pos(row, col);
  ++gen;
  // The counter's digits, as "%u" writes them, without formatting a text
  // through the C library every generation.
  char digits[8];
  *std::to_chars(digits, digits + sizeof digits - 1, static_cast<unsigned>(gen)).ptr = '\0';
  vputs(digits);
}

bool go_running = false;

void do_go() {
  mch();
  msg("Press any key to halt");
  do_inv_curs(curs_row, curs_col);

  int row = 0, col = 0;
  go_counter_place(&row, &col);
  vid_set_pos(row, col);
  if (wide_on && !zoom_on)
    vprintf("%-5u", static_cast<unsigned>(gen));
  else
    vprintf("%-6u", static_cast<unsigned>(gen));

  go_running = true;
  for (;;) {
    pc::pace_generation(pc::go_speed());
    if (kb_scan_rdy()) break;
    go_generation(row, col);
    if (t_on) do_trace();
    if (m_btn_rdy()) break;
  }
  go_running = false;

  do_inv_curs(curs_row, curs_col);
  msg("");
  mcs();
}

}  // namespace brindlex
