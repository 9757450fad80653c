// The view state: which views are on, where the magnified window and the
// cursor are, where the magnifier stands on the screen, and the view of the
// universe that is not on display.
#include "views/magnifier.h"

namespace brindlex {

int16_t zoom_on = 0, wide_on = 0;
int16_t lifetop = 85, lifeleft = 85, curs_row = 100, curs_col = 100;
int16_t magtop = 0, magleft = 50, magcols = 30, magrows = 29;
rgn_row* rptwo = nullptr;
int16_t widetwo = 0, lifetoptwo = 85, lifelefttwo = 85, curs_rowtwo = 100, curs_coltwo = 100;

}  // namespace brindlex
