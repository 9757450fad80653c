// SPDX-License-Identifier: MIT
// The view state and the magnifier: an 8 x 4-pixel picture of a window of the
// universe, its frame and grid ticks, the cursor mark, and the blink.
#pragma once
#include <cstdint>

#include "console/screen.h"

namespace brindlex {

struct rgn_row;

extern int16_t lifetop, lifeleft, curs_row, curs_col;
extern int16_t magtop, magleft, magcols, magrows;
extern rgn_row* rptwo;
extern int16_t widetwo, lifetoptwo, lifelefttwo, curs_rowtwo, curs_coltwo;

void putdot(int mrow, int mcol, int state);
void cursdot(int mrow, int mcol);
void invdots(int mrow, int mcol, int nrows, int ncols);
void puttic(int mrow, int mcol);
void clrtics(int mrow, int mcol, int nrows, int ncols);
void putmag(int row, int col, int mrow, int mcol, int nrows, int ncols);
void fastmag(int row, int col, int mrow, int mcol, int nrows, int ncols);
void initmag();
void ticmag();
void mag();
void adj_curs();
void movemag(int top, int left);
void blink_mag();
// What every loop that waits for input does on each pass: the cursor's blink
// every 250th pass, then an idle wait.
void do_common();
void reset_blink();  // the blink's count of passes from 0
// The view state, the cursor, the crosshair and the generation counter as at
// a new start, the other universe released.
void reset_views();
int mag_cell_at(int y, int x, int* row, int* col);   // 1 and the cell, or 0
int life_cell_at(int y, int x, int* row, int* col);  // 1 and the cell, or 0

}  // namespace brindlex
