// SPDX-License-Identifier: MIT
// Cell, row and rectangle primitives over the image lifeseg names, keeping the
// change flags; and the inversions that draw overlays into display memory.
#pragma once
#include <cstdint>

namespace brindlex {

int getlife(int row, int col);  // -1 live, 0 dead
void putlife(int row, int col, int value);
int getrow(int row, int col, int count, uint8_t* buf, int* first);
// count cells from a packed row (first cell in bit 7), skipping its first
// skip cells, put at columns col on as putlife would put them one by one.
// The columns lie within the wide universe's row.
void putrow(int row, int col, int count, const uint8_t* cells, int skip);
void clrrgn(int top, int left, int height, int width);
void invrow(int row, int col, int count);
void invcol(int row, int col, int count);
void invpix(int row, int col);

}  // namespace brindlex
