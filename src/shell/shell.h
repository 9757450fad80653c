// The program's spine: start-up, the main loop, the command keys and the mouse
// commands, and Quit.
#pragma once
#include <cstdint>

namespace brindlex {

struct menu_entry;

extern uint16_t oldmode;
extern uint16_t gen;    // the generation counter of the position line
extern uint16_t onoff;  // the value the last toggle produced
extern uint16_t plot_on;
extern const char* const copyright_notice;  // the message line's notice at start-up
// 0 while the main loop waits between commands; start-up and every command
// the loop runs count one more.
extern int command_depth;
extern menu_entry main_menu[], area_menu[], paste_menu[], xtra_menu[], quit_menu[];

[[noreturn]] void program_main();  // the program itself: start-up, then the main loop
void do_common();
void do_putdot(int row, int col, int value);
void quit();

void main_scan(uint16_t key);
void do_new();
void chk_new();
void do_go();
// Where Go prints the generation number: the position line's number field.
void go_counter_place(int* row, int* col);
// One generation of Go with its picture work: the zoomed magnifier and the
// counter at (row, col).
void go_generation(int row, int col);

int main_mouse(int button, int y, int x);
void mouseput(int y, int x);
void main_domenu(int button, int y, int x);
void main_putmenu();

}  // namespace brindlex
