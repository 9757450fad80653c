// SPDX-License-Identifier: MIT
// The outline of a rectangle in the universe picture and its highlight in the
// magnifier. Both are inversions (of the universe's own storage, and of the
// magnified dots), so each move of the corner inverts only the cells whose
// membership changes, and taking a mark off inverts exactly what it drew.
#include "select/region.h"

#include <algorithm>

#include "console/console.h"
#include "life/cells.h"
#include "views/magnifier.h"

namespace brindlex {

int16_t lr_on = 0, lr_top = 0, lr_left = 0, lr_bottom = 0, lr_right = 0;

int16_t mr_on = 0, mr_vis = 0;
int16_t mr_top = 0, mr_left = 0, mr_bottom = 0, mr_right = 0;
int16_t mr_atop = 0, mr_aleft = 0, mr_abottom = 0, mr_aright = 0;

namespace {

// A moving edge goes from line `edge` to line `to` while the anchor stays on
// line `anchor`; span(from, to) inverts those lines of one strip across the
// rectangle (a side of the outline, or the whole width of the highlight).
// Lines that leave the rectangle and lines that join it are inverted once;
// when the edge crosses the anchor, the anchor's line is inverted once more
// so that the run can be inverted whole and the anchor still ends up in.
template <class Span>
void move_edge_span(int edge, int anchor, int to, Span span) {
  if (to < edge) {
    if (to >= anchor) {
      span(to + 1, edge);
    } else if (edge > anchor) {
      span(anchor, anchor);
      span(to, edge);
    } else {
      span(to, edge - 1);
    }
  } else if (to > edge) {
    if (to <= anchor) {
      span(edge, to - 1);
    } else if (edge < anchor) {
      span(anchor, anchor);
      span(edge, to);
    } else {
      span(edge + 1, to);
    }
  }
}

// The outline seen along one axis: in the row phase a line is a universe row
// and a side is a column; in the column phase the two are exchanged.
struct Axis {
  bool columns;
  void inv(int line, int side) const {
    if (columns)
      invpix(side, line);
    else
      invpix(line, side);
  }
  // The cells of `line` strictly between the two sides.
  void inner(int line, int s1, int s2) const {
    for (int s = std::min(s1, s2) + 1; s < std::max(s1, s2); ++s) inv(line, s);
  }
};

// Moves the outline's moving edge from line `edge` to line `to`.
void lrgn_edge(const Axis& axis, int16_t& edge, int anchor, int s1, int s2, int to) {
  if (to == edge) return;
  mch();
  if (edge != anchor) axis.inner(edge, s1, s2);  // the old moving edge goes
  const int sides[2] = {s1, s2};
  for (int i = 0; i < (s1 != s2 ? 2 : 1); ++i) {
    const int side = sides[i];
    move_edge_span(edge, anchor, to, [&](int from, int upto) {
      for (int line = from; line <= upto; ++line) axis.inv(line, side);
    });
  }
  edge = int16_t(to);
  if (to != anchor) axis.inner(to, s1, s2);
  mcs();
}

// The highlight's clamped rectangle, magnifier rows first..last by columns.
void highlight(int r1, int r2, int c1, int c2) {
  if (r1 > r2 || c1 > c2) return;
  invdots(magtop + r1, magleft + c1, r2 - r1 + 1, c2 - c1 + 1);
}

void store_corner(int r, int c) {
  mr_bottom = int16_t(r);
  mr_right = int16_t(c);
  mr_abottom = mr_clamp_row(r);
  mr_aright = mr_clamp_col(c);
}

}  // namespace

int16_t mr_clamp_row(int r) { return int16_t(std::clamp(r, 0, magrows - 1)); }
int16_t mr_clamp_col(int c) { return int16_t(std::clamp(c, 0, magcols - 1)); }

void region_on(int row, int col) {
  if (!zoom_on) lrgn_on(row, col);
  if (mag_shown()) mrgn_on(row, col);
}

void region(int row, int col) {
  if (!zoom_on) lrgn(row, col);
  if (mag_shown()) mrgn(row, col);
}

void region_off() {
  if (!zoom_on) lrgn_off();
  if (mag_shown()) mrgn_off();
}

void lr_inv_vis() {
  if (!lr_on) return;
  mch();
  const int r1 = std::min(lr_top, lr_bottom), r2 = std::max(lr_top, lr_bottom);
  const Axis rows{false};
  invcol(r1, lr_right, r2 - r1 + 1);
  if (lr_left != lr_right) invcol(r1, lr_left, r2 - r1 + 1);
  rows.inner(lr_bottom, lr_left, lr_right);
  if (lr_top != lr_bottom) rows.inner(lr_top, lr_left, lr_right);
  mcs();
}

void lrgn_off() {
  if (!lr_on) return;
  lr_inv_vis();
  lr_on = 0;
}

void lrgn_on(int row, int col) {
  lrgn_off();
  lr_on = 1;
  lr_top = lr_bottom = int16_t(row);
  lr_left = lr_right = int16_t(col);
  mch();
  invpix(row, col);
  mcs();
}

void lrgn(int row, int col) {
  if (!lr_on) return;
  lrgn_edge(Axis{false}, lr_bottom, lr_top, lr_left, lr_right, row);
  lrgn_edge(Axis{true}, lr_right, lr_left, lr_top, lr_bottom, col);
}

void mr_inv_vis() {
  mch();
  highlight(std::min(mr_atop, mr_abottom), std::max(mr_atop, mr_abottom),
            std::min(mr_aleft, mr_aright), std::max(mr_aleft, mr_aright));
  mr_vis = int16_t(!mr_vis);
  mcs();
}

void mrgn_off() {
  if (!mr_on) return;
  if (mr_vis) mr_inv_vis();
  mr_on = 0;
}

void mrgn_on(int row, int col) {
  mrgn_off();
  const int r = row - lifetop, c = col - lifeleft;
  mr_on = 1;
  mr_top = int16_t(r);
  mr_left = int16_t(c);
  mr_atop = mr_clamp_row(r);
  mr_aleft = mr_clamp_col(c);
  store_corner(r, c);
  mr_vis = 0;
  if (r >= 0 && r < magrows && c >= 0 && c < magcols) mr_inv_vis();
}

void mrgn(int row, int col) {
  if (!mr_on) return;
  const int r = row - lifetop, c = col - lifeleft;
  const bool beyond = (r < 0 && mr_top < 0) || (r >= magrows && mr_top >= magrows) ||
                      (c < 0 && mr_left < 0) || (c >= magcols && mr_left >= magcols);
  if (beyond) {
    if (mr_vis) mr_inv_vis();
    store_corner(r, c);
    return;
  }
  if (!mr_vis) {
    store_corner(r, c);
    mr_inv_vis();
    return;
  }
  const int d = mr_clamp_row(r), e = mr_clamp_col(c);
  mr_bottom = int16_t(r);
  mr_right = int16_t(c);
  if (d == mr_abottom && e == mr_aright) return;
  mch();
  const int c1 = std::min(mr_aleft, mr_aright), c2 = std::max(mr_aleft, mr_aright);
  move_edge_span(mr_abottom, mr_atop, d, [&](int from, int to) { highlight(from, to, c1, c2); });
  mr_abottom = int16_t(d);
  const int r1 = std::min(mr_atop, mr_abottom), r2 = std::max(mr_atop, mr_abottom);
  move_edge_span(mr_aright, mr_aleft, e, [&](int from, int to) { highlight(r1, r2, from, to); });
  mr_aright = int16_t(e);
  mcs();
}

void reset_regions() {
  lr_on = lr_top = lr_left = lr_bottom = lr_right = 0;
  mr_on = mr_vis = 0;
  mr_top = mr_left = mr_bottom = mr_right = 0;
  mr_atop = mr_aleft = mr_abottom = mr_aright = 0;
}

}  // namespace brindlex
