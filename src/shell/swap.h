// SPDX-License-Identifier: MIT
// Swap (the second universe) and Rotate.
#pragma once

namespace brindlex {

struct menu_entry;
struct rgn_row;

extern menu_entry rotate_menu[];

void swap();
void rotate();

// The Rotate dialogue over a rectangle already marked (inclusive bounds,
// corners sorted): its menu and the turns until Esc or q.
void rotate_rgn(int top, int left, int bottom, int right);
// One turn: the picture of `snap`, taken from the rectangle, drawn turned by
// `turn` quarter turns clockwise with its top-left corner at (top, left).
void rotate_picture(rgn_row* snap, int top, int left, int bottom, int right, int turn);

}  // namespace brindlex
