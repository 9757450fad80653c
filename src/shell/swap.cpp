// SPDX-License-Identifier: MIT
// Swap and Rotate. Swap puts the universe on display aside as a snapshot in
// rptwo, with its window, cursor and geometry, and brings back the other one.
// Rotate turns a marked rectangle by quarter turns, always from the snapshot
// taken when it was marked, so turning back restores what was clipped.
#include "shell/swap.h"

#include <utility>

#include "console/console.h"
#include "console/menu.h"
#include "console/message.h"
#include "life/life.h"
#include "life/snapshot.h"
#include "pc/keys.h"
#include "select/select.h"
#include "shell/commands.h"
#include "views/magnifier.h"
#include "views/zoom.h"

namespace brindlex {

menu_entry rotate_menu[] = {
    {'l', "Left", 0, 0, 0},
    {'r', "Right", 0, 0, 0},
    {'q', "Quit", 0, 0, 0},
    {0x20, "", 0, 0, 0},
};

namespace {

using pc::key::EscChar, pc::key::lower;

// The character of the next key or of the Rotate menu entry clicked; clicks
// beside the entries are passed over.
uint8_t rotate_choice() {
  for (;;) {
    if (kb_scan_rdy()) return lower(kb_rd_scan() & 0xFF);
    if (m_btn_rdy()) {
      int y = 0, x = 0;
      m_get_btn(&y, &x);
      if (menu_entry* e = menu_range(rotate_menu, y, x)) return e->key & 0xFF;
      continue;
    }
    wait_idle();
  }
}

}  // namespace

void swap() {
  mch();
  rgn_row* snap = t_save_rgn(0, 0, liferows - 1, lifecols - 1);
  if (!snap) {
    msg("\a"
        "Swap FAILED: out of mem"
        "\a");
    mcs();
    return;
  }
  // The second universe's window is kept in the normal geometry.
  if (zoom_on || wide_on) zoom2norm();
  const bool geometry_changes = wide_on != widetwo;
  std::swap(wide_on, widetwo);
  if (geometry_changes) {
    set_wide_geometry(wide_on);
    // Nothing may stay lit right of the normal universe: cells of a wide
    // universe beyond column 199, or the magnifier, menu and text of the
    // normal view under the wide view's columns (in lifeimage while zoomed).
    clear_right_strip();
  }
  std::swap(lifetop, lifetoptwo);
  std::swap(lifeleft, lifelefttwo);
  std::swap(curs_row, curs_rowtwo);
  std::swap(curs_col, curs_coltwo);
  clrlife();
  if (rptwo) {
    rest_rgn(rptwo, 0, 0);
    free_rgn(rptwo);
  }
  rptwo = snap;
  if (zoom_on || wide_on) norm2zoom();
  initmag();
  mag();
  mcs();
}

void rotate_picture(rgn_row* snap, int top, int left, int bottom, int right, int turn) {
  mch();
  do_clr_rgn(top, left, bottom, right);
  do_clr_rgn(top, left, top + (right - left), left + (bottom - top));
  rot_rest_rgn(snap, top, left, bottom, right, turn);
  mag();
  mcs();
}

void rotate_rgn(int top, int left, int bottom, int right) {
  rgn_row* snap = t_save_rgn(top, left, bottom, right);
  if (!snap) {
    msg("\a"
        "Rotate FAILED: out of mem"
        "\a");
    main_putmenu();
    return;
  }
  menu_do(rotate_menu, "Rotate:", "Rotate:");
  int turn = 0;
  for (;;) {
    switch (rotate_choice()) {
      case EscChar:
      case 'q':
        free_rgn(snap);
        main_putmenu();
        return;
      case 'l':
        turn = turn == 0 ? 3 : turn - 1;
        rotate_picture(snap, top, left, bottom, right, turn);
        break;
      case 'r':
        turn = turn == 3 ? 0 : turn + 1;
        rotate_picture(snap, top, left, bottom, right, turn);
        break;
      default:
        break;
    }
  }
}

void rotate() {
  int top = 0, left = 0, bottom = 0, right = 0;
  if (get_rgn(&top, &left, &bottom, &right, "Rotate", 1) != 0) {
    msg_cancel();
    return;
  }
  rotate_rgn(top, left, bottom, right);
}

}  // namespace brindlex
