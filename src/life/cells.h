// SPDX-License-Identifier: MIT
// Cell, row and rectangle primitives over the image lifeseg names, keeping the
// change flags; and the inversions that draw overlays into display memory.
#pragma once
#include <cstdint>

namespace brindlex {

int getlife(int row, int col);  // -1 live, 0 dead
void putlife(int row, int col, int value);
int getrow(int row, int col, int count, uint8_t* buf, int* first);
void clrrgn(int top, int left, int height, int width);
void invrow(int row, int col, int count);
void invcol(int row, int col, int count);
void invpix(int row, int col);

}  // namespace brindlex
