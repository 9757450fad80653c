// SPDX-License-Identifier: MIT
// Cell, row and rectangle primitives over the image lifeseg names, keeping the
// change flags; and the inversions that draw overlays into display memory.
#pragma once
#include <cstdint>

namespace brindlex {

int getlife(int row, int col);  // -1 live, 0 dead
void putlife(int row, int col, int value);
int getrow(int row, int col, int count, uint8_t* buf, int* first);
// Every row from top to bottom packed as getrow packs it, the rows without a
// live cell left out: span k's cells at bufs + k * kPackedStride (whole words
// of them, so past its last byte too). Returns the spans kept.
struct row_span {
  int16_t row, first, n;
};
constexpr int kPackedStride = 64;
int getrows(int top, int bottom, int col, int count, uint8_t* bufs, row_span* spans);
// count cells from a packed row (first cell in bit 7), skipping its first
// skip cells, put at columns col on as putlife would put them one by one.
// The columns lie within the wide universe's row.
void putrow(int row, int col, int count, const uint8_t* cells, int skip);
void clrrgn(int top, int left, int height, int width);
void invrow(int row, int col, int count);
void invcol(int row, int col, int count);
void invpix(int row, int col);

}  // namespace brindlex
