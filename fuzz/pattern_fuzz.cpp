// SPDX-License-Identifier: MIT
// The pattern-file reader of Read on any bytes: read_spec and read_rgn, at the
// header's corner (Absolute) or moved anywhere (Relative, also partly outside
// the universe). A rejected header leaves the file closed; an accepted one
// names a rectangle inside the universe, and the cells read land only there.
// The first byte chooses Absolute or Relative, the next two the move.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "files/files.h"
#include "fuzz/universe_checks.h"
#include "life/life.h"
#include "views/magnifier.h"
#include "views/zoom.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  const bool absolute = data[0] & 1;
  const int drow = int8_t(data[1]) * 2, dcol = int8_t(data[2]) * 2;
  std::vector<uint8_t> text(data + 3, data + size);

  if (brindlex::wide_on) brindlex::wide(0);
  brindlex::set_lifeseg(brindlex::lifeimage);
  std::memset(brindlex::lifeimage_base(), 0, 16384);
  brindlex::clrlife();

  FILE* f = fmemopen(text.data(), text.size(), "r");
  fuzz::require(f != nullptr);
  int top = 0, left = 0, bottom = 0, right = 0;
  if (brindlex::read_spec(f, &top, &left, &bottom, &right, absolute) != 0) return 0;
  fuzz::require(0 <= top && top <= bottom && bottom < brindlex::liferows);
  fuzz::require(0 <= left && left <= right && right < brindlex::lifecols);
  if (!absolute) {
    // Read Relative: the rectangle centred on a chosen cell, wherever that is.
    const int row = (top + bottom) / 2 + drow, col = (left + right) / 2 + dcol;
    const int t = row - (bottom - top) / 2, l = col - (right - left) / 2;
    bottom = t + bottom - top;
    right = l + right - left;
    top = t;
    left = l;
  }
  brindlex::read_rgn(f, top, left, bottom, right);
  std::fclose(f);
  fuzz::require_only_inside(brindlex::universe_image(), top, left, bottom, right);
  return 0;
}
