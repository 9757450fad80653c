// SPDX-License-Identifier: MIT
// Region and point selection dialogues.
#pragma once

namespace brindlex {

// A rectangle marked by its beginning and end cell: 0 with the corners, -1
// after Esc. With order nonzero top <= bottom and left <= right; with order 0
// (top, left) is the beginning and (bottom, right) the end as the user chose.
int get_rgn(int* top, int* left, int* bottom, int* right, const char* name, int order);

// A cell chosen with Ins or a left press: 0 with the cell, -1 after Esc (and
// nothing written).
int get_point(int* row, int* col, const char* name);

// Inverts the crosshair and the region outline once more: takes both off the
// universe picture, or puts both back. The toggle kb_moves calls around a
// window move, so the magnifier is redrawn from clean cells.
void inv_junk();

}  // namespace brindlex
