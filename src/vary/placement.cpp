// SPDX-License-Identifier: MIT
// Vary's placement: one routine each for the order of the displacements, a
// trial's starting position and the next phase, so that Vary and the bulk
// search put every trial down alike.
#include "vary/placement.h"

#include "life/life.h"
#include "life/snapshot.h"

namespace brindlex {

vary_steps vary_range_steps(int rb, int cb, int re, int ce) {
  vary_steps s;
  s.sr = rb < re ? 1 : -1;
  s.sc = cb < ce ? 1 : -1;
  s.rows = (re - rb) * s.sr + 1;
  s.cols = (ce - cb) * s.sc + 1;
  return s;
}

void vary_displacement(const vary_steps& s, long k, int* dy, int* dx) {
  *dy = int(k / s.cols) * s.sr;
  *dx = int(k % s.cols) * s.sc;
}

void vary_put_trial(rgn_row* u, rgn_row* r, int top, int left, int dy, int dx) {
  clrlife();
  rest_rgn(u, 0, 0);
  rest_rgn(r, top + dy, left + dx);
}

rgn_row* vary_next_phase(rgn_row* r, int top, int left, int bottom, int right) {
  clrlife();
  rest_rgn(r, top, left);
  dolife();
  free_rgn(r);
  return t_save_rgn(top, left, bottom, right);
}

}  // namespace brindlex
