// SPDX-License-Identifier: MIT
// Cursor movement with the cursor and keypad keys, the position line, and the
// crosshair of region selection.
#pragma once
#include <cstdint>

namespace brindlex {

extern int16_t xh_r, xh_c;
extern uint16_t gen;  // the generation counter of the position line

int kb_moves(uint16_t key, void (*toggle)());
void curs_movemag(int top, int left, void (*toggle)());
void do_inv_curs(int row, int col);
void pr_curspos();
void xhair(int row, int col);
void xhair_inv();
void xhair_off();

}  // namespace brindlex
