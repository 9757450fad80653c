// SPDX-License-Identifier: MIT
// Single cells, packed row segments and cleared rectangles of the universe,
// all keeping the change flags true; and the inversions that draw overlays
// into display memory without touching cells of any other image or the flags.
#include "life/cells.h"

#include "life/avx2_target.h"

#if BRINDLEX_HAVE_AVX2
#include <immintrin.h>
#endif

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

// The cells of 2 * n image bytes from p as n bytes of eight cells, writing
// whole runs of four (the 256-bit version, sixteen) into cells.
void gather_cells(const uint8_t* p, int n, uint8_t* cells) {
  for (int k = 0; k < n; k += 4, p += 8) put32(cells + k, cells_of_eight(p));
}

#if BRINDLEX_HAVE_AVX2
BRINDLEX_AVX2_BEGIN

// Each image byte becomes a nibble through two table lookups (its cells are
// bits 2 and 0 of each half), and neighbouring nibbles are joined by a
// multiply-add: 32 image bytes a step.
void gather_cells_avx2(const uint8_t* p, int n, uint8_t* cells) {
  const __m256i low = _mm256_setr_epi8(0, 1, 0, 1, 2, 3, 2, 3, 0, 1, 0, 1, 2, 3, 2, 3, 0, 1, 0, 1,
                                       2, 3, 2, 3, 0, 1, 0, 1, 2, 3, 2, 3);
  const __m256i high = _mm256_slli_epi16(low, 2);
  const __m256i nibble = _mm256_set1_epi8(0x0F);
  const __m256i join = _mm256_set1_epi16(0x0110);  // the first nibble times 16, the second once
  for (int k = 0; k < n; k += 16, p += 32) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    const __m256i lo = _mm256_shuffle_epi8(low, _mm256_and_si256(v, nibble));
    const __m256i hi = _mm256_shuffle_epi8(high, _mm256_and_si256(_mm256_srli_epi16(v, 4), nibble));
    const __m256i pairs = _mm256_maddubs_epi16(_mm256_or_si256(lo, hi), join);
    const __m256i bytes = _mm256_permute4x64_epi64(_mm256_packus_epi16(pairs, pairs), 0x08);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(cells + k), _mm256_castsi256_si128(bytes));
  }
}

BRINDLEX_AVX2_END
#endif

// The cells of a range for getrow, through the 256-bit path where dolife uses it.
void gather_cells_for_row(const uint8_t* p, int n, uint8_t* cells) {
#if BRINDLEX_HAVE_AVX2
  if (dolife_vectors) return gather_cells_avx2(p, n, cells);
#endif
  gather_cells(p, n, cells);
}

}  // namespace

int getlife(int row, int col) {
  const uint8_t* p = universe_image() + pc::row_offset(row + 1) + (col >> 2);
  return (*p & cell_bit(col)) ? -1 : 0;
}

void putlife(int row, int col, int value) {
  const int off = pc::row_offset(row + 1);
  uint8_t* p = universe_image() + off + (col >> 2);
  const uint8_t before = *p;
  const uint8_t after = value ? (before | cell_bit(col)) : (before & ~cell_bit(col));
  result[off + kChangeFlag] |= before ^ after;
  *p = after;
}

int getrow(int row, int col, int count, uint8_t* buf, int* first) {
  if (count <= 0) return 0;
  const uint8_t* line = universe_image() + pc::row_offset(row + 1);
  const int end = col + count;  // one past the range

  // The cells from the image byte of col on, eight to a byte: bit t of the
  // string is cell base + t. Outside the range they are cleared, and eight
  // bytes of zeros follow it.
  const int base = col & ~3;
  const int nbits = end - base, nbytes = (nbits + 7) / 8;
  uint8_t cells[64];
  gather_cells_for_row(line + (base >> 2), nbytes, cells);
  cells[0] &= static_cast<uint8_t>(0xFF >> (col & 3));
  if (nbits & 7) cells[nbytes - 1] &= static_cast<uint8_t>(0xFF << (8 - (nbits & 7)));
  std::memset(cells + nbytes, 0, 8);

  int k = 0;
  while (k < nbytes && cells[k] == 0) ++k;
  if (k == nbytes) return 0;
  const int live = base + 8 * k + std::countl_zero(cells[k]);
  // The span starts at the first live cell when it lies in the range's first
  // image byte, otherwise at the start of the image byte that holds it.
  const int start = live < base + 4 ? live : (live & ~3);
  *first = start;

  const int span = end - start;
  const int bytes = (span + 7) / 8;
  const int offset = start - base;
  const uint8_t* from = cells + (offset >> 3);
  uint8_t packed[48];
  for (int b = 0; b < bytes; b += 4)
    put32(packed + b, static_cast<uint32_t>(get64(from + b) << (offset & 7) >> 32));
  std::memcpy(buf, packed, bytes);
  int last = bytes - 1;
  while (packed[last] == 0) --last;  // the first live cell is in the span
  return last == bytes - 1 ? span : 8 * (last + 1);
}

void clrrgn(int top, int left, int height, int width) {
  uint8_t* img = universe_image();
  const int right = left + width - 1;
  for (int row = top; row < top + height; ++row) {
    const int off = pc::row_offset(row + 1);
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

void invpix(int row, int col) { pc::vram()[pc::row_offset(row + 1) + (col >> 2)] ^= cell_bit(col); }

void invrow(int row, int col, int count) {
  for (int i = 0; i < count; ++i) invpix(row, col + i);
}

void invcol(int row, int col, int count) {
  for (int i = 0; i < count; ++i) invpix(row + i, col);
}

}  // namespace brindlex
