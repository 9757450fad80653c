// SPDX-License-Identifier: MIT
// The command level: its state, the command keys and the mouse commands,
// the menus of Area, Paste, Xtra and Quit, and Quit itself.
#pragma once
#include <cstdint>

namespace brindlex {

struct menu_entry;

extern uint16_t oldmode;
extern uint16_t onoff;  // the value the last toggle produced
extern uint16_t plot_on;
// 0 while the main loop waits between commands; start-up and every command
// the loop runs count one more.
extern int command_depth;
// False until start-up (the title and the save file) has handed over to the main loop.
extern bool main_loop_running;
extern menu_entry area_menu[], paste_menu[], xtra_menu[], quit_menu[];

void reset_commands();  // the command level's state as at a new start

void do_putdot(int row, int col, int value);
void quit();

void main_scan(uint16_t key);
void do_new();
void chk_new();

int main_mouse(int button, int y, int x);
void mouseput(int y, int x);
void main_domenu(int button, int y, int x);

}  // namespace brindlex
