// The view state and the magnifier: an 8 x 4-pixel picture of a window of the
// universe, its frame and grid ticks, the cursor mark, and the blink.
#pragma once
#include <cstdint>

namespace brindlex {

struct rgn_row;

extern int16_t zoom_on, wide_on;
extern int16_t lifetop, lifeleft, curs_row, curs_col;
extern int16_t magtop, magleft, magcols, magrows;
extern rgn_row* rptwo;
extern int16_t widetwo, lifetoptwo, lifelefttwo, curs_rowtwo, curs_coltwo;

inline bool mag_shown() { return zoom_on || !wide_on; }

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
int mag_cell_at(int y, int x, int* row, int* col);   // 1 and the cell, or 0
int life_cell_at(int y, int x, int* row, int* col);  // 1 and the cell, or 0

}  // namespace brindlex
