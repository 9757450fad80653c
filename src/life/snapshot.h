// SPDX-License-Identifier: MIT
// Region snapshots: a packed, position-independent copy of the live stretch of
// every row of a rectangle; the undo point and the cut buffer.
#pragma once
#include <cstddef>
#include <cstdint>

namespace brindlex {

struct rgn_row {
  int16_t r_off;   // row minus the rectangle's top
  int16_t c_off;   // first cell of the span minus the rectangle's left
  int16_t ncells;  // cells in the span; 0 ends the array
  uint8_t* cells;  // (ncells + 7) / 8 bytes, first cell in bit 7
};

extern rgn_row* old;
extern uint16_t newdata;
extern rgn_row* cut;
extern int16_t cuttop, cutleft, cutbottom, cutright;

// Working storage of the snapshot routines, so a snapshot is built one at a time.
extern rgn_row sv_buf[201];  // the records collected before the array is allocated

// What save_rgn may take memory from when the heap has none: a routine that
// releases one block it keeps (0), or says it keeps none (-1). The trace
// history installs its oldest entry as the reserve; t_save_rgn, which takes
// the trace history's own entries, never asks it.
using MemoryReserve = int (*)();
void set_memory_reserve(MemoryReserve r);

rgn_row* save_rgn(int top, int left, int bottom, int right);
rgn_row* t_save_rgn(int top, int left, int bottom, int right);
int rest_rgn(rgn_row* snap, int top, int left);
int rot_rest_rgn(rgn_row* snap, int top, int left, int bottom, int right, int turn);
int free_rgn(rgn_row* snap);
size_t rgn_bytes(const rgn_row* snap);  // the heap bytes it holds: its records and its cells
void do_clr_rgn(int top, int left, int bottom, int right);

void reset_snapshots();  // the undo point and the cut buffer released, as at a new start

}  // namespace brindlex
