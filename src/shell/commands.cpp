// SPDX-License-Identifier: MIT
// The key commands: one key code becomes one command. The undo rule lives
// here too: edits mark the universe, bulk changes snapshot it first.
#include "shell/commands.h"

#include <cstddef>
#include <cstdint>

#include "console/console.h"
#include "console/menu.h"
#include "console/message.h"
#include "files/files.h"
#include "help/help.h"
#include "life/cells.h"
#include "life/heap.h"
#include "life/life.h"
#include "life/snapshot.h"
#include "pc/clock.h"
#include "pc/keys.h"
#include "select/select.h"
#include "shell/go.h"
#include "shell/swap.h"
#include "trace/trace.h"
#include "vary/vary.h"
#include "views/cursor.h"
#include "views/magnifier.h"
#include "views/zoom.h"

namespace brindlex {

menu_entry area_menu[] = {
    {'y', "Yank", 0, 0, 0},
    {'c', "Copy", 0, 0, 0},
    {'b', "Blank", 0, 0, 0},
    {0x20, "", 0, 0, 0},
};

menu_entry paste_menu[] = {
    {'r', "Relative", 0, 0, 0},
    {'a', "Absolute", 0, 0, 0},
    {0x20, "", 0, 0, 0},
};

menu_entry xtra_menu[] = {
    {'c', "Clear", 0, 0, 0},  {'s', "Swap", 0, 0, 0}, {'x', "Xpand", 0, 0, 0},
    {'r', "Rotate", 0, 0, 0}, {'p', "Plot", 0, 0, 0}, {'v', "Vary", 0, 0, 0},
    {0x20, "", 0, 0, 0},
};

namespace {

using pc::key::Delete, pc::key::Enter, pc::key::Esc, pc::key::EscChar, pc::key::Insert,
    pc::key::lower;

bool is_letter(uint8_t ch) { return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z'); }

// A menu's answer as the commands compare it: the character, lower-cased.
uint8_t menu_choice(menu_entry* tbl, const char* title) {
  return lower(menu_get(tbl, title) & 0xFF);
}

void step() {
  chk_new();
  mch();
  dolife();
  ++gen;
  mag();
  mcs();
}

void go() {
  chk_new();
  do_go();
  if (kb_scan_rdy()) kb_rd_scan();
  if (m_btn_rdy()) {
    int y = 0, x = 0;
    m_get_btn(&y, &x);
  }
  if (!zoom_on) mag();
}

void undo() {
  mch();
  clrlife();
  rest_rgn(old, 0, 0);
  gen = 0;
  mag();
  mcs();
}

void read_command() {
  do_read();
  gen = 0;
  mag();
  do_new();
  main_putmenu();
}

void set_cell_at_cursor() {
  mch();
  putlife(curs_row, curs_col, onoff);
  do_putdot(curs_row, curs_col, onoff);
  mcs();
  do_new();
}

void toggle_cell() {
  onoff = getlife(curs_row, curs_col) ? 0 : 1;
  set_cell_at_cursor();
}

void move_cursor(uint16_t key) {
  int16_t row = curs_row, col = curs_col;
  kb_moves(key, nullptr);
  if (plot_on && (curs_row != row || curs_col != col)) set_cell_at_cursor();
}

// Replaces the cut buffer with a snapshot of the rectangle. The new snapshot
// is taken with the old one's bytes lent to the budget, so it fits exactly
// when it would fit after releasing the old one (and gives up the same trace
// entries); only then is the old one released. When it cannot be taken the
// old buffer stays, and the caller says so.
bool take_cut(int top, int left, int bottom, int right) {
  const size_t lent = rgn_bytes(cut);
  const size_t budget = heap_budget();
  set_heap_budget(budget > SIZE_MAX - lent ? SIZE_MAX : budget + lent);
  rgn_row* snap = t_save_rgn(top, left, bottom, right);
  set_heap_budget(budget);
  if (!snap) return false;
  free_rgn(cut);
  cut = snap;
  cuttop = int16_t(top);
  cutleft = int16_t(left);
  cutbottom = int16_t(bottom);
  cutright = int16_t(right);
  return true;
}

// Region selection for an Area command; a cancel is reported here.
bool choose_rgn(const char* name, int* top, int* left, int* bottom, int* right) {
  if (get_rgn(top, left, bottom, right, name, 1) == 0) return true;
  msg_cancel();
  return false;
}

void area() {
  int top = 0, left = 0, bottom = 0, right = 0;
  switch (menu_choice(area_menu, "Area:")) {
    case EscChar:
      msg_cancel();
      break;
    case 'c':
      if (!choose_rgn("Copy", &top, &left, &bottom, &right)) break;
      mch();
      if (!take_cut(top, left, bottom, right))
        msg("\a"
            "Copy FAILED: out of mem"
            "\a");
      mcs();
      break;
    case 'b':
      if (!choose_rgn("Blank", &top, &left, &bottom, &right)) break;
      chk_new();
      mch();
      do_clr_rgn(top, left, bottom, right);
      mag();
      mcs();
      break;
    case 'y':
      if (!choose_rgn("Yank", &top, &left, &bottom, &right)) break;
      mch();
      chk_new();
      // Cells are cleared only once they are safe in the cut buffer.
      if (take_cut(top, left, bottom, right)) {
        do_clr_rgn(top, left, bottom, right);
        mag();
      } else {
        msg("\a"
            "Yank FAILED: out of mem"
            "\a");
      }
      mcs();
      break;
    default:
      break;
  }
  main_putmenu();
}

void paste_at(int row, int col) {
  mch();
  do_clr_rgn(row, col, row + cutbottom - cuttop, col + cutright - cutleft);
  rest_rgn(cut, row, col);
  do_new();
  mag();
  mcs();
}

void paste() {
  if (!cut) {
    msg("Paste: Nothing in Cut Buffer");
    main_putmenu();
    return;
  }
  int row = 0, col = 0;
  switch (menu_choice(paste_menu, "Paste:")) {
    case EscChar:
      msg_cancel();
      break;
    case 'a':
      paste_at(cuttop, cutleft);
      break;
    case 'r':
      if (get_point(&row, &col, "Paste Relative")) {
        msg_cancel();
        break;
      }
      row -= (cutbottom - cuttop) / 2;
      col -= (cutright - cutleft) / 2;
      paste_at(row, col);
      break;
    default:
      break;
  }
  main_putmenu();
}

void xtra() {
  switch (menu_choice(xtra_menu, "Xtra:")) {
    case 'c':
      chk_new();
      mch();
      clrlife();
      mag();
      mcs();
      break;
    case 'p':
      plot_on = 1 - plot_on;
      msg("Plotting %s", plot_on ? "ON" : "OFF");
      break;
    case 'r':
      rotate();
      break;
    case 's':
      do_new();
      swap();
      break;
    case 'v':
      chk_new();
      vary();
      break;
    case 'x':
      wide(wide_on ? 0 : 1);
      break;
    default:
      break;
  }
  main_putmenu();
}

}  // namespace

void main_scan(uint16_t key) {
  uint8_t ch = key & 0xFF;
  if (is_letter(ch)) key = lower(ch);

  switch (key) {
    case 'a':
      area();
      break;
    case 'g':
      go();
      break;
    case 'h':
      dohelp();
      break;
    case 'p':
      paste();
      break;
    case 'q':
      quit();
      break;
    case 'r':
      read_command();
      break;
    case 's':
      step();
      break;
    case 't':
      t_menu();
      break;
    case 'u':
      undo();
      break;
    case 'w':
      do_write();
      break;
    case 'x':
      xtra();
      break;
    case 'z':
      zoom(zoom_on ? 0 : 1);
      break;
    case Esc:
      quit();
      break;
    case Enter:
      step();
      break;
    case Insert:
      toggle_cell();
      break;
    case Delete:
      movemag(curs_row - magrows / 2, curs_col - magcols / 2);
      break;
    default:
      move_cursor(key);
      break;
  }
}

void do_new() {
  newdata = 1;
  gen = 0;
  pr_curspos();
}

void chk_new() {
  if (!newdata) return;
  msg("Saving for undo...");
  free_rgn(old);
  old = nullptr;
  mch();
  old = t_save_rgn(0, 0, liferows - 1, lifecols - 1);
  mcs();
  if (!old)
    msg("Undo save FAILED: out of mem");
  else
    msg("");
  newdata = 0;
}

}  // namespace brindlex
