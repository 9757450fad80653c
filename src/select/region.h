// SPDX-License-Identifier: MIT
// The marks of a rectangle being chosen: an inverted outline in the universe
// picture and a highlighted block in the magnifier, both changed in place as
// the moving corner goes, and both exactly undone when taken off.
#pragma once
#include <cstdint>

namespace brindlex {

// The universe outline, in universe coordinates: anchor (top, left) and moving
// corner (bottom, right), in either order.
extern int16_t lr_on, lr_top, lr_left, lr_bottom, lr_right;

// The magnifier highlight, relative to the window (universe coordinate minus
// lifetop or lifeleft), and the same four clamped into the window.
extern int16_t mr_on, mr_vis;
extern int16_t mr_top, mr_left, mr_bottom, mr_right;
extern int16_t mr_atop, mr_aleft, mr_abottom, mr_aright;

// Both marks together, each drawn only where its picture is on the screen.
void region_on(int row, int col);
void region(int row, int col);
void region_off();

void lrgn_on(int row, int col);
void lrgn(int row, int col);
void lrgn_off();
void lr_inv_vis();

void mrgn_on(int row, int col);
void mrgn(int row, int col);
void mrgn_off();
void mr_inv_vis();

// Clamps into the window's rows 0 .. magrows - 1 or columns 0 .. magcols - 1.
int16_t mr_clamp_row(int r);
int16_t mr_clamp_col(int c);

void reset_regions();  // no mark, as at a new start

}  // namespace brindlex
