// SPDX-License-Identifier: MIT
// Menu tables, their layouts (command menus and lettered lists) and the
// waiting for a choice by key or click.
#pragma once
#include <cstdint>

namespace brindlex {

struct menu_entry {
  uint16_t key;
  const char* label;
  int16_t row;    // pixel row of the top edge
  int16_t col;    // pixel column of the left edge
  int16_t width;  // clickable width in pixels; 0 ends the laid-out entries
};

// Set for an upper-case command key or a right click: the next menu takes its
// first entry without being shown.
extern uint16_t shortcut;

// The command menu, drawn where the views leave room for it.
extern menu_entry main_menu[];
void main_putmenu();

void menu_put(menu_entry* tbl, int r, int c, int n, int w);
menu_entry* menu_range(menu_entry* tbl, int y, int x);
void menu_do(menu_entry* tbl, const char* title, const char* short_title);
uint16_t menu_get(menu_entry* tbl, const char* title);
void lmenu_put(menu_entry* tbl, int r, int c, int n, int w);
const char* lmenu_get(menu_entry* tbl);

}  // namespace brindlex
