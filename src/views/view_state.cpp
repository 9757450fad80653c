// SPDX-License-Identifier: MIT
// The view state: where the magnified window and the cursor are, where the magnifier stands on the
// screen, and the view of the universe that is not on display.
#include "life/snapshot.h"
#include "views/cursor.h"
#include "views/magnifier.h"

namespace brindlex {

int16_t lifetop = 85, lifeleft = 85, curs_row = 100, curs_col = 100;
int16_t magtop = 0, magleft = 50, magcols = 30, magrows = 29;
rgn_row* rptwo = nullptr;
int16_t widetwo = 0, lifetoptwo = 85, lifelefttwo = 85, curs_rowtwo = 100, curs_coltwo = 100;

void reset_views() {
  free_rgn(rptwo);
  rptwo = nullptr;
  lifetop = lifeleft = 85;
  curs_row = curs_col = 100;
  magtop = 0, magleft = 50, magcols = 30, magrows = 29;
  widetwo = 0, lifetoptwo = lifelefttwo = 85, curs_rowtwo = curs_coltwo = 100;
  xh_r = -1, xh_c = 0;
  gen = 0;
  reset_blink();
}

}  // namespace brindlex
