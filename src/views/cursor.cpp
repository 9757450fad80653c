// SPDX-License-Identifier: MIT
// The cursor keys and what they do to the cursor and the magnified window, the
// position line with the generation count, and the crosshair that region
// selection draws through a cell of the universe picture.
#include "views/cursor.h"

#include "console/console.h"
#include "life/cells.h"
#include "life/life.h"
#include "pc/keys.h"
#include "views/magnifier.h"

namespace brindlex {

int16_t xh_r = -1, xh_c = 0;
uint16_t gen = 0;

namespace {

namespace key = pc::key;

// Moves the cursor mark with the cursor and reprints the position.
void step_cursor(int drow, int dcol) {
  mch();
  do_inv_curs(curs_row, curs_col);
  curs_row = int16_t(curs_row + drow);
  curs_col = int16_t(curs_col + dcol);
  do_inv_curs(curs_row, curs_col);
  pr_curspos();
  mcs();
}

// An arrow or a ten-step: the window scrolls first when the target lies
// beyond the window's edge in the direction of the move, and the cursor then
// follows only to a target inside the scrolled window.
int move_col(int n, void (*toggle)()) {
  int moved = 0;
  if (n < 0 ? curs_col + n < lifeleft : curs_col + n >= lifeleft + magcols) {
    curs_movemag(lifetop, lifeleft + n, toggle);
    moved = 1;
  }
  if (n < 0 ? curs_col + n >= lifeleft : curs_col + n < lifeleft + magcols) step_cursor(0, n);
  return moved;
}

int move_row(int n, void (*toggle)()) {
  int moved = 0;
  if (n < 0 ? curs_row + n < lifetop : curs_row + n >= lifetop + magrows) {
    curs_movemag(lifetop + n, lifeleft, toggle);
    moved = 1;
  }
  if (n < 0 ? curs_row + n >= lifetop : curs_row + n < lifetop + magrows) step_cursor(n, 0);
  return moved;
}

}  // namespace

void curs_movemag(int top, int left, void (*toggle)()) {
  if (toggle) toggle();
  movemag(top, left);
  if (toggle) toggle();
}

int kb_moves(uint16_t key, void (*toggle)()) {
  // How each key moves: a cursor step (with the window scrolling ahead of it),
  // a scroll of the window alone, the window centred on a quarter point of the
  // universe (a, b in quarters of its size) or on its centre, or the cursor
  // to the window's middle.
  enum Action { kColumns, kRows, kScroll, kQuarter, kCentre, kMiddle };
  struct Move {
    uint16_t key;
    Action action;
    int a, b;
  };
  static constexpr Move moves[] = {
      {key::Left, kColumns, -1, 0},    {key::Right, kColumns, 1, 0},
      {key::Up, kRows, -1, 0},         {key::Down, kRows, 1, 0},
      {key::Pad4, kColumns, -10, 0},   {key::Pad6, kColumns, 10, 0},
      {key::Pad8, kRows, -10, 0},      {key::Pad2, kRows, 10, 0},
      {key::Home, kScroll, 0, -10},    {key::End, kScroll, 0, 10},
      {key::PgUp, kScroll, -10, 0},    {key::PgDn, kScroll, 10, 0},
      {key::Pad7, kScroll, 0, -1},     {key::Pad1, kScroll, 0, 1},
      {key::Pad9, kScroll, -1, 0},     {key::Pad3, kScroll, 1, 0},
      {key::Pad5, kMiddle, 0, 0},      {key::CtrlHome, kQuarter, 1, 1},
      {key::CtrlPgUp, kQuarter, 1, 3}, {key::CtrlEnd, kQuarter, 3, 1},
      {key::CtrlPgDn, kQuarter, 3, 3}, {key::CtrlLeft, kCentre, 0, 0},
  };
  for (const Move& m : moves) {
    if (m.key != key) continue;
    switch (m.action) {
      case kColumns:
        return move_col(m.a, toggle);
      case kRows:
        return move_row(m.a, toggle);
      case kScroll:
        curs_movemag(lifetop + m.a, lifeleft + m.b, toggle);
        return 1;
      case kQuarter:
        curs_movemag(m.a * (liferows / 4) - magrows / 2, m.b * (lifecols / 4) - magcols / 2,
                     toggle);
        return 1;
      case kCentre:
        curs_movemag(liferows / 2 - magrows / 2, lifecols / 2 - magcols / 2, toggle);
        return 1;
      case kMiddle:
        step_cursor(lifetop + magrows / 2 - curs_row, lifeleft + magcols / 2 - curs_col);
        return 0;
    }
  }
  return 0;
}

void do_inv_curs(int row, int col) {
  if (mag_shown()) cursdot(magtop + row - lifetop, magleft + col - lifeleft);
}

void pr_curspos() {
  mch();
  if (mag_shown()) {
    vid_set_pos((magtop + magrows + 1) / 2, magleft + 1);
    vprintf("Gen: %-6u    Curs: %3d, %-3d", unsigned(gen), int(curs_row), int(curs_col));
  } else {
    // Five digits hold every count; a sixth place would put the line's last
    // blank past column 79, where the teletype wraps it into the universe at
    // the start of the next text row.
    vid_set_pos(0, lifechrs);
    vprintf("G: %-5u", unsigned(gen));
  }
  mcs();
}

void xhair(int row, int col) {
  if (zoom_on) return;
  bool had = xh_r != -1;
  if (had && row == xh_r && col == xh_c) return;
  mch();
  if (col != xh_c || !had) {
    if (had) invcol(0, xh_c, liferows);
    xh_c = int16_t(col);
    invcol(0, xh_c, liferows);
  }
  if (row != xh_r || !had) {
    if (had) invrow(xh_r, 0, lifecols);
    xh_r = int16_t(row);
    invrow(xh_r, 0, lifecols);
  }
  mcs();
}

void xhair_inv() {
  if (xh_r == -1) return;
  mch();
  invrow(xh_r, 0, lifecols);
  invcol(0, xh_c, liferows);
  mcs();
}

void xhair_off() {
  xhair_inv();
  xh_r = -1;
}

}  // namespace brindlex
