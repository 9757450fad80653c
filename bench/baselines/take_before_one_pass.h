// SPDX-License-Identifier: MIT
// The whole-universe snapshot as the trace took it before its rows were packed
// in one pass: getrow and a block request row by row, the trace's oldest
// entries given up when the heap is full. The baseline the benchmarks time.
// Cut from src/life/snapshot.cpp and src/trace/trace.cpp at 86c0616, the
// commit before a18dba5 packed a snapshot's rows in one pass.
#pragma once
#include <cstdint>
#include <cstring>

#include "life/cells.h"
#include "life/heap.h"
#include "life/snapshot.h"
#include "trace/trace.h"

namespace brindlex::bench {

inline void* alloc_before(size_t bytes) {
  for (;;) {
    void* block = heap_alloc(bytes);
    if (block != nullptr || t_free() != 0) return block;
  }
}

inline rgn_row* take_before(int top, int left, int bottom, int right) {
  static uint8_t row[40];
  int records = 0;
  auto release = [&] {
    for (int i = 0; i < records; ++i) heap_free(sv_buf[i].cells);
  };
  for (int r = top; r <= bottom; ++r) {
    int first = 0;
    const int n = getrow(r, left, right - left + 1, row, &first);
    if (n == 0) continue;
    const int bytes = (n + 7) / 8;
    auto* cells = static_cast<uint8_t*>(alloc_before(bytes));
    if (cells == nullptr) {
      release();
      return nullptr;
    }
    std::memcpy(cells, row, bytes);
    sv_buf[records++] = rgn_row{static_cast<int16_t>(r - top), static_cast<int16_t>(first - left),
                                static_cast<int16_t>(n), cells};
  }
  sv_buf[records] = rgn_row{0, 0, 0, nullptr};
  auto* snap = static_cast<rgn_row*>(alloc_before((records + 1) * sizeof(rgn_row)));
  if (snap == nullptr) {
    release();
    return nullptr;
  }
  std::memcpy(static_cast<void*>(snap), sv_buf, (records + 1) * sizeof(rgn_row));
  return snap;
}

}  // namespace brindlex::bench
