// Single cells, packed row segments and cleared rectangles of the universe,
// all keeping the change flags true; and the inversions that draw overlays
// into display memory without touching cells of any other image or the flags.
#include "life/cells.h"

#include <cstdint>

#include "life/life.h"
#include "pc/cga.h"

namespace brindlex {
namespace {

inline uint8_t cell_bit(int col) { return static_cast<uint8_t>(0x40 >> 2 * (col & 3)); }

// The cells of byte (col / 4) from column lo to hi inclusive, both in that byte.
inline uint8_t cells_between(int lo, int hi) {
  uint8_t m = 0;
  for (int c = lo; c <= hi; ++c) m |= cell_bit(c);
  return m;
}

}  // namespace

int getlife(int row, int col) {
  const uint8_t* p = universe_image() + life_row_offset(row + 1) + (col >> 2);
  return (*p & cell_bit(col)) ? -1 : 0;
}

void putlife(int row, int col, int value) {
  const int off = life_row_offset(row + 1);
  uint8_t* p = universe_image() + off + (col >> 2);
  const uint8_t before = *p;
  const uint8_t after = value ? (before | cell_bit(col)) : (before & ~cell_bit(col));
  result[off + kChangeFlag] |= before ^ after;
  *p = after;
}

int getrow(int row, int col, int count, uint8_t* buf, int* first) {
  if (count <= 0) return 0;
  const uint8_t* line = universe_image() + life_row_offset(row + 1);
  const int end = col + count;  // one past the range
  auto live = [&](int c) { return (line[c >> 2] & cell_bit(c)) != 0; };

  int start = -1;
  const int first_byte_end = ((col >> 2) + 1) * 4;
  for (int c = col; c < end && c < first_byte_end; ++c) {
    if (live(c)) {
      start = c;
      break;
    }
  }
  if (start < 0) {
    for (int base = first_byte_end; base < end; base += 4) {
      const int hi = (base + 3 < end) ? base + 3 : end - 1;
      if (line[base >> 2] & cells_between(base, hi)) {
        start = base;
        break;
      }
    }
  }
  if (start < 0) return 0;
  *first = start;

  const int span = end - start;
  const int bytes = (span + 7) / 8;
  int last_live_byte = -1;
  for (int b = 0; b < bytes; ++b) {
    uint8_t packed = 0;
    for (int k = 8 * b; k < 8 * b + 8 && k < span; ++k)
      if (live(start + k)) packed |= 0x80 >> (k & 7);
    buf[b] = packed;
    if (packed) last_live_byte = b;
  }
  return (last_live_byte == bytes - 1) ? span : 8 * (last_live_byte + 1);
}

void clrrgn(int top, int left, int height, int width) {
  uint8_t* img = universe_image();
  const int right = left + width - 1;
  for (int row = top; row < top + height; ++row) {
    const int off = life_row_offset(row + 1);
    uint8_t changed = 0;
    for (int k = left >> 2; k <= right >> 2; ++k) {
      const int lo = (4 * k > left) ? 4 * k : left;
      const int hi = (4 * k + 3 < right) ? 4 * k + 3 : right;
      const uint8_t before = img[off + k];
      const uint8_t after = before & ~(cells_between(lo, hi) | 0xAA);
      changed |= before ^ after;
      img[off + k] = after;
    }
    result[off + kChangeFlag] |= changed;
  }
}

void invpix(int row, int col) {
  pc::vram()[life_row_offset(row + 1) + (col >> 2)] ^= cell_bit(col);
}

void invrow(int row, int col, int count) {
  for (int i = 0; i < count; ++i) invpix(row, col + i);
}

void invcol(int row, int col, int count) {
  for (int i = 0; i < count; ++i) invpix(row + i, col);
}

}  // namespace brindlex
