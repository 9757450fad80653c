// SPDX-License-Identifier: MIT
// Vary's placement, shared by the interactive command and the bulk search:
// the displacements a marked Range gives and their order, the starting
// position of one trial, and the pattern advanced to the next phase.
#pragma once

namespace brindlex {

struct rgn_row;

// The displacements of a Range marked from (rb, cb) to (re, ce): rows x cols
// of them, row by row, stepping by sr and sc (+1 when the end lies after the
// beginning, else -1). Only the Range's size and corner order matter.
struct vary_steps {
  int sr, sc;
  int rows, cols;
  long count() const { return long(rows) * cols; }
};
vary_steps vary_range_steps(int rb, int cb, int re, int ce);
// The k-th displacement (0 <= k < count()) in Vary's order.
void vary_displacement(const vary_steps& s, long k, int* dy, int* dx);

// The starting position of a trial in the image lifeseg names: the universe
// without the Region (u) with the pattern (r) put at (top + dy, left + dx).
void vary_put_trial(rgn_row* u, rgn_row* r, int top, int left, int dy, int dx);

// The pattern one generation on, computed alone in the image lifeseg names
// and cut to the Region's rectangle; r is released. Null when there was no
// memory for the new pattern. The image is left holding that generation.
rgn_row* vary_next_phase(rgn_row* r, int top, int left, int bottom, int right);

}  // namespace brindlex
