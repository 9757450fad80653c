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

// The counter's digits as the last generation drew them, and where; none
// when nothing is known of the field (Go's start, or anything else having
// drawn there since). A digit that stays where it was leaves the same
// pixels, so a generation draws from the first digit that changed, at the
// position the teletype had reached there; a number that would reach past
// the line's end is drawn whole, as the teletype then wraps.
struct Shown {
  char digits[8] = "";
  int length = 0;
  int row = -1, col = -1;
  int columns = 0;  // the line's, read when the field was last drawn whole
};
Shown shown;

}  // namespace

void go_counter_forget() { shown.length = 0; }

void go_generation(int row, int col) {
  dolife();
  if (zoom_on) fastmag(lifetop, lifeleft, magtop, magleft, magrows, magcols);
  ++gen;
  // The counter's digits, as "%u" writes them, without formatting a text
  // through the C library every generation.
  char digits[8];
  const char* end = std::to_chars(digits, digits + sizeof digits - 1, static_cast<unsigned>(gen)).ptr;
  const int length = static_cast<int>(end - digits);
  const bool known = shown.length == length && shown.row == row && shown.col == col;
  int from = 0;
  if (!known)
    shown.columns = vid_get_width();
  else if (col + length <= shown.columns)
    while (from < length && digits[from] == shown.digits[from]) ++from;
  std::memcpy(shown.digits, digits, length);
  shown.digits[length] = '\0';
  shown.length = length;
  shown.row = row;
  shown.col = col;
  vid_set_pos(row, col + from);
  vputs(shown.digits + from);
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

  go_counter_forget();
  go_running = true;
  for (;;) {
    pc::pace_generation(pc::go_speed());
    if (kb_scan_rdy()) break;
    go_generation(row, col);
    if (t_on) {
      const bool entry = t_cnt == 1;  // this call takes an entry and says so
      do_trace();
      if (entry) go_counter_forget();  // its messages may have drawn over the field
    }
    if (m_btn_rdy()) break;
  }
  go_running = false;

  do_inv_curs(curs_row, curs_col);
  msg("");
  mcs();
}

}  // namespace brindlex
