// SPDX-License-Identifier: MIT
// The mouse commands: painting in the magnifier, moving the window and zooming
// in from the universe picture, and running command-menu entries by click.
#include "console/console.h"
#include "console/menu.h"
#include "life/cells.h"
#include "shell/commands.h"
#include "views/magnifier.h"
#include "views/zoom.h"

namespace brindlex {

int main_mouse(int button, int y, int x) {
  int row = 0, col = 0;
  if (button == 0) {
    if (mag_cell_at(y, x, &row, &col)) {
      mouseput(y, x);
      do_new();
      return 1;
    }
    if (zoom_on) return 0;
    if (life_cell_at(y, x, &row, &col)) {
      movemag(row - magrows / 2, col - magcols / 2);
      zoom(1);
      return 1;
    }
    return 0;
  }
  if (button == 1) {
    if (mag_cell_at(y, x, &row, &col)) {
      movemag(row - magrows / 2, col - magcols / 2);
      return 0;
    }
    if (zoom_on) return 0;
    if (life_cell_at(y, x, &row, &col)) {
      movemag(row - magrows / 2, col - magcols / 2);
      return 1;
    }
  }
  return 0;
}

void mouseput(int y, int x) {
  int row = 0, col = 0;
  mag_cell_at(y, x, &row, &col);
  onoff = getlife(row, col) ? 0 : 1;
  for (;;) {
    mch();
    putlife(row, col, onoff);
    do_putdot(row, col, onoff);
    mcs();
    // Paint every dot the pointer is seen over until the button goes up;
    // outside the magnifier the stroke pauses.
    for (;;) {
      if (!(m_btn_stat() & 1)) return;
      int py = 0, px = 0, r = 0, c = 0;
      m_pos(&py, &px);
      if (mag_cell_at(py, px, &r, &c) && (r != row || c != col)) {
        row = r;
        col = c;
        break;
      }
      wait_idle();
    }
  }
}

void main_domenu(int, int y, int x) {
  if (menu_entry* e = menu_range(main_menu, y, x)) main_scan(e->key);
}

}  // namespace brindlex
