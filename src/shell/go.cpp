// SPDX-License-Identifier: MIT
// Go: generations one after another at the pace asked for, until a key or a
// click, with the counter on the position line and tracing at its interval.
#include "shell/go.h"

#include <charconv>
#include <cstdint>
#include <cstring>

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

namespace {

// The counter's digits as Go last drew them at its place, none when nothing
// is known of the field (Go's start, or anything else having drawn since).
// A digit that stays where it was leaves the same pixels, so a generation
// draws from the first digit that changed, at the position the teletype had
// reached there; a number that would reach past the line's end is drawn
// whole, as the teletype then wraps.
char shown[8] = "";
int shown_length = 0;

void show_counter(int row, int col, int columns) {
  // The counter's digits, as "%u" writes them, without formatting a text
  // through the C library every generation.
  char digits[8];
  const char* end = std::to_chars(digits, digits + sizeof digits - 1, static_cast<unsigned>(gen)).ptr;
  const int length = static_cast<int>(end - digits);
  int from = 0;
  if (length == shown_length && col + length <= columns)
    while (from < length && digits[from] == shown[from]) ++from;
  std::memcpy(shown, digits, length);
  shown_length = length;
  shown[length] = '\0';
  vid_set_pos(row, col + from);
  vputs(shown + from);
}

// Nothing is known of the field any more.
void forget_counter() { shown_length = 0; }

void generation(int row, int col, int columns) {
  dolife();
  if (zoom_on) fastmag(lifetop, lifeleft, magtop, magleft, magrows, magcols);
  ++gen;
  show_counter(row, col, columns);
}

}  // namespace

void go_generation(int row, int col) {
  forget_counter();
  generation(row, col, 0);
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

  const int columns = vid_get_width();
  forget_counter();
  go_running = true;
  for (;;) {
    pc::pace_generation(pc::go_speed());
    if (kb_scan_rdy()) break;
    generation(row, col, columns);
    if (t_on) {
      const bool entry = t_cnt == 1;  // this call takes an entry and says so
      do_trace();
      if (entry) forget_counter();  // its messages may have drawn over the field
    }
    if (m_btn_rdy()) break;
  }
  go_running = false;

  do_inv_curs(curs_row, curs_col);
  msg("");
  mcs();
}

}  // namespace brindlex
