// Single cells, packed row segments and cleared rectangles of the universe,
// all keeping the change flags true; and the inversions that draw overlays
// into display memory without touching cells of any other image or the flags.
#include "life/cells.h"

#include <bit>
#include <cstdint>
#include <cstring>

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

// Eight bytes read, and four written, in memory order: the first byte the
// most significant, as the cells run.
inline uint64_t get64(const uint8_t* p) {
  uint64_t x;
  std::memcpy(&x, p, sizeof x);
  if constexpr (std::endian::native == std::endian::little) x = __builtin_bswap64(x);
  return x;
}

inline void put32(uint8_t* p, uint32_t v) {
  if constexpr (std::endian::native == std::endian::little) v = __builtin_bswap32(v);
  std::memcpy(p, &v, sizeof v);
}

// The 32 cells of eight image bytes (bits 6, 4, 2, 0 of each), the first in
// bit 31: the even bits, gathered in order.
inline uint32_t cells_of_eight(const uint8_t* p) {
  uint64_t x = get64(p) & 0x5555555555555555u;
  x = (x | x >> 1) & 0x3333333333333333u;
  x = (x | x >> 2) & 0x0F0F0F0F0F0F0F0Fu;
  x = (x | x >> 4) & 0x00FF00FF00FF00FFu;
  x = (x | x >> 8) & 0x0000FFFF0000FFFFu;
  return static_cast<uint32_t>(x | x >> 16);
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

  // The first live cell of the range, 32 cells at a time. (Cells past the
  // range are read, from the row's end or the next row, and masked off.)
  const int i0 = col >> 2, ilast = (end - 1) >> 2;
  int live = -1;
  for (int i = i0; i <= ilast; i += 8) {
    uint32_t w = cells_of_eight(line + i);
    if (i == i0) w &= 0xFFFFFFFFu >> (col & 3);
    if (const int in_range = end - 4 * i; in_range < 32) w &= ~(0xFFFFFFFFu >> in_range);
    if (w) {
      live = 4 * i + std::countl_zero(w);
      break;
    }
  }
  if (live < 0) return 0;
  // The span starts at the first live cell when it lies in the range's first
  // image byte, otherwise at the start of the image byte that holds it.
  const int start = live < (i0 + 1) * 4 ? live : (live & ~3);
  *first = start;

  // Packed 32 cells at a time from two neighbouring runs of 32; only the last
  // byte can hold cells past the range, and it is masked.
  const int span = end - start;
  const int bytes = (span + 7) / 8;
  const int shift = start & 3;
  const uint8_t* from = line + (start >> 2);
  uint64_t run = cells_of_eight(from);
  uint8_t packed[44];
  for (int b = 0; b < bytes; b += 4, from += 8) {
    const uint64_t next = cells_of_eight(from + 8);
    put32(packed + b, static_cast<uint32_t>((run << 32 | next) << shift >> 32));
    run = next;
  }
  if (span & 7) packed[bytes - 1] &= static_cast<uint8_t>(0xFF << (8 - (span & 7)));
  std::memcpy(buf, packed, bytes);
  int last = bytes - 1;
  while (packed[last] == 0) --last;  // the first live cell is in the span
  return last == bytes - 1 ? span : 8 * (last + 1);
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
