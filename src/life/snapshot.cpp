// SPDX-License-Identifier: MIT
// Region snapshots: taking (with a memory reserve, the trace history's),
// restoring in four turns with clipping, releasing, and clearing a clipped
// rectangle; and the command level's snapshot slots.
#include "life/snapshot.h"

#include <cstdint>
#include <cstring>

#include "life/cells.h"
#include "life/heap.h"
#include "life/life.h"

namespace brindlex {

rgn_row* old = nullptr;
uint16_t newdata = 1;
rgn_row* cut = nullptr;
int16_t cuttop = 0, cutleft = 0, cutbottom = 0, cutright = 0;

// One record per pixel row (the border rows included, since a rectangle may
// reach them) plus the end record.
rgn_row sv_buf[201];

namespace {

MemoryReserve reserve = nullptr;

// With give_way, a failed allocation first asks the reserve (the trace
// history) to give up a block and tries again while it had one.
void* alloc(size_t bytes, bool give_way) {
  for (;;) {
    void* block = heap_alloc(bytes);
    if (block != nullptr || !give_way || reserve == nullptr || reserve() != 0) return block;
  }
}

}  // namespace

void set_memory_reserve(MemoryReserve r) { reserve = r; }

namespace {

// n bytes (1 to 40) in a few word moves rather than a call: the last move of
// each size ends at the last byte, overlapping the one before.
void copy_cells(uint8_t* to, const uint8_t* from, int n) {
  if (n >= 8) {
    for (int i = 0; i + 8 < n; i += 8) std::memcpy(to + i, from + i, 8);
    std::memcpy(to + n - 8, from + n - 8, 8);
  } else if (n >= 4) {
    std::memcpy(to, from, 4);
    std::memcpy(to + n - 4, from + n - 4, 4);
  } else {
    to[0] = from[0];
    to[n / 2] = from[n / 2];
    to[n - 1] = from[n - 1];
  }
}

// Every row is packed first, then each gets its block: the reserve, which an
// allocation may call, releases blocks and touches no cell.
alignas(8) uint8_t packed[200 * kPackedStride];
row_span spans[200];

rgn_row* take(int top, int left, int bottom, int right, bool give_way) {
  const int rows = getrows(top, bottom, left, right - left + 1, packed, spans);
  size_t sizes[200];
  void* blocks[200];
  for (int i = 0; i < rows; ++i) sizes[i] = (spans[i].n + 7) / 8;
  // All at once while the heap has room for them; one at a time, as the
  // reserve may be asked, where it has not.
  for (int i = static_cast<int>(heap_alloc_many(sizes, rows, blocks)); i < rows; ++i) {
    blocks[i] = alloc(sizes[i], give_way);
    if (blocks[i] == nullptr) {
      for (int k = 0; k < i; ++k) heap_free(blocks[k]);
      return nullptr;
    }
  }
  for (int i = 0; i < rows; ++i) {
    auto* cells = static_cast<uint8_t*>(blocks[i]);
    copy_cells(cells, packed + i * kPackedStride, static_cast<int>(sizes[i]));
    sv_buf[i] = rgn_row{static_cast<int16_t>(spans[i].row - top),
                        static_cast<int16_t>(spans[i].first - left), spans[i].n, cells};
  }
  sv_buf[rows] = rgn_row{0, 0, 0, nullptr};
  auto* snap = static_cast<rgn_row*>(alloc((rows + 1) * sizeof(rgn_row), give_way));
  if (snap == nullptr) {
    for (int k = 0; k < rows; ++k) heap_free(blocks[k]);
    return nullptr;
  }
  std::memcpy(static_cast<void*>(snap), sv_buf, (rows + 1) * sizeof(rgn_row));
  return snap;
}

}  // namespace

rgn_row* save_rgn(int top, int left, int bottom, int right) {
  return take(top, left, bottom, right, false);
}

rgn_row* t_save_rgn(int top, int left, int bottom, int right) {
  return take(top, left, bottom, right, true);
}

namespace {

// A record put back unturned: its span clipped to the universe, a word at a time.
void put_record(const rgn_row& rec, int top, int left) {
  const int row = top + rec.r_off;
  if (row < 0 || row >= liferows) return;
  const int col = left + rec.c_off;
  const int lo = col < 0 ? -col : 0;
  const int hi = col + rec.ncells > lifecols ? lifecols - col : rec.ncells;
  if (lo < hi) putrow(row, col + lo, hi - lo, rec.cells, lo);
}

}  // namespace

int rest_rgn(rgn_row* snap, int top, int left) {
  if (snap == nullptr) return -1;
  for (const rgn_row* rec = snap; rec->ncells != 0; ++rec) put_record(*rec, top, left);
  return 0;
}

int rot_rest_rgn(rgn_row* snap, int top, int left, int bottom, int right, int turn) {
  if (snap == nullptr) return -1;
  if ((turn & 3) == 0) return rest_rgn(snap, top, left);
  const int h = bottom - top, w = right - left;
  for (const rgn_row* rec = snap; rec->ncells != 0; ++rec) {
    const int r = rec->r_off;
    for (int k = 0; k < rec->ncells; ++k) {
      const int c = rec->c_off + k;
      const int state = rec->cells[k >> 3] >> (7 - (k & 7)) & 1;
      int dr, dc;
      switch (turn & 3) {
        case 1:
          dr = top + c, dc = left + h - r;
          break;
        case 2:
          dr = bottom - r, dc = right - c;
          break;
        default:
          dr = top + w - c, dc = left + r;
          break;
      }
      if (dr < 0 || dr >= liferows || dc < 0 || dc >= lifecols) continue;
      putlife(dr, dc, state);
    }
  }
  return 0;
}

size_t rgn_bytes(const rgn_row* snap) {
  if (snap == nullptr) return 0;
  size_t bytes = sizeof(rgn_row);
  for (; snap->ncells != 0; ++snap) bytes += sizeof(rgn_row) + size_t(snap->ncells + 7) / 8;
  return bytes;
}

int free_rgn(rgn_row* snap) {
  if (snap == nullptr) return -1;
  // The sizes are the records' own, so the blocks of an entry taken long ago
  // need not be fetched to be released.
  const rgn_row* rec = snap;
  for (; rec->ncells != 0; ++rec) heap_free_sized(rec->cells, size_t(rec->ncells + 7) / 8);
  heap_free_sized(snap, size_t(rec - snap + 1) * sizeof(rgn_row));
  return 0;
}

void do_clr_rgn(int top, int left, int bottom, int right) {
  if (bottom > liferows - 1) bottom = liferows - 1;
  if (right > lifecols - 1) right = lifecols - 1;
  if (top < 0) top = 0;
  if (left < 0) left = 0;
  if (bottom >= top && right >= left) clrrgn(top, left, bottom - top + 1, right - left + 1);
}

void reset_snapshots() {
  free_rgn(old);
  free_rgn(cut);
  old = cut = nullptr;
  newdata = 1;
  cuttop = cutleft = cutbottom = cutright = 0;
}

}  // namespace brindlex
