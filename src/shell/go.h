// SPDX-License-Identifier: MIT
// Go, and its one generation with the picture work, for the commands that
// run generations themselves (Vary's trials).
#pragma once

namespace brindlex {

// True while Go computes generations, for the window's title.
extern bool go_running;

void do_go();
// Where Go prints the generation number: the position line's number field.
void go_counter_place(int* row, int* col);
// One generation of Go with its picture work: the zoomed magnifier and the
// counter at (row, col). The counter's digits that are as the last
// generation drew them at the same place stay as they stand, so whoever
// draws over the field between two generations calls go_counter_forget.
void go_generation(int row, int col);
void go_counter_forget();

}  // namespace brindlex
