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

// Eight bytes read and written in memory order: the first byte the
// most significant, as the cells run.
inline uint64_t get64(const uint8_t* p) {
  uint64_t x;
  std::memcpy(&x, p, sizeof x);
  if constexpr (std::endian::native == std::endian::little) x = __builtin_bswap64(x);
  return x;
}

inline void put64(uint8_t* p, uint64_t v) {
  if constexpr (std::endian::native == std::endian::little) v = __builtin_bswap64(v);
  std::memcpy(p, &v, sizeof v);
}

// The first n bytes (n < 8) of a word in memory order, stored one by one.
inline void put_part(uint8_t* p, uint64_t v, int n) {
  for (int i = 0; i < n; ++i) p[i] = static_cast<uint8_t>(v >> (56 - 8 * i));
}

// n bytes, a word at a time, without a call.
inline void copy_small(uint8_t* to, const uint8_t* from, int n) {
  int i = 0;
  for (; i + 8 <= n; i += 8) std::memcpy(to + i, from + i, 8);
  for (; i < n; ++i) to[i] = from[i];
}

// The bits of a row's changes gathered into one change flag byte, as the
// bytes' own changes would be or-ed one by one.
inline uint8_t fold_bytes(uint64_t x) {
  x |= x >> 32;
  x |= x >> 16;
  x |= x >> 8;
  return static_cast<uint8_t>(x);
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

// The inverse: 32 cells, the first in bit 31, spread over the even bits of
// eight image bytes in memory order (the first cell in bit 62).
inline uint64_t spread_cells(uint32_t cells) {
  uint64_t x = cells;
  x = (x | x << 16) & 0x0000FFFF0000FFFFu;
  x = (x | x << 8) & 0x00FF00FF00FF00FFu;
  x = (x | x << 4) & 0x0F0F0F0F0F0F0F0Fu;
  x = (x | x << 2) & 0x3333333333333333u;
  return (x | x << 1) & 0x5555555555555555u;
}

// The cells of 16 * n image bytes from p as n words of 64, the first cell in
// bit 63 of the first.
void gather_words(const uint8_t* p, int n, uint64_t* words) {
  for (int i = 0; i < n; ++i, p += 16)
    words[i] = uint64_t{cells_of_eight(p)} << 32 | cells_of_eight(p + 8);
}

#if BRINDLEX_HAVE_AVX2
BRINDLEX_AVX2_BEGIN

// Each image byte becomes a nibble through two table lookups (its cells are
// bits 2 and 0 of each half), and neighbouring nibbles are joined by a
// multiply-add: 32 image bytes a step, two words of cells, each turned to the
// processor's byte order so that the first cell is bit 63.
[[gnu::always_inline]] inline __m128i gather_pair_avx2(const uint8_t* p) {
  const __m256i low = _mm256_setr_epi8(0, 1, 0, 1, 2, 3, 2, 3, 0, 1, 0, 1, 2, 3, 2, 3, 0, 1, 0, 1,
                                       2, 3, 2, 3, 0, 1, 0, 1, 2, 3, 2, 3);
  const __m256i high = _mm256_slli_epi16(low, 2);
  const __m256i nibble = _mm256_set1_epi8(0x0F);
  const __m256i join = _mm256_set1_epi16(0x0110);  // the first nibble times 16, the second once
  const __m128i turn = _mm_setr_epi8(7, 6, 5, 4, 3, 2, 1, 0, 15, 14, 13, 12, 11, 10, 9, 8);
  const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
  const __m256i lo = _mm256_shuffle_epi8(low, _mm256_and_si256(v, nibble));
  const __m256i hi = _mm256_shuffle_epi8(high, _mm256_and_si256(_mm256_srli_epi16(v, 4), nibble));
  const __m256i pairs = _mm256_maddubs_epi16(_mm256_or_si256(lo, hi), join);
  const __m256i bytes = _mm256_permute4x64_epi64(_mm256_packus_epi16(pairs, pairs), 0x08);
  __m128i cells = _mm256_castsi256_si128(bytes);
  if constexpr (std::endian::native == std::endian::little) cells = _mm_shuffle_epi8(cells, turn);
  return cells;
}

[[gnu::always_inline]] inline void gather_avx2(const uint8_t* p, int n, uint64_t* words) {
  for (int i = 0; i < n; i += 2, p += 32)
    _mm_storeu_si128(reinterpret_cast<__m128i*>(words + i), gather_pair_avx2(p));
}

void gather_words_avx2(const uint8_t* p, int n, uint64_t* words) { gather_avx2(p, n, words); }

BRINDLEX_AVX2_END
#endif

// The cells of a range for getrow, through the 256-bit path where dolife uses it.
void gather_words_for_row(const uint8_t* p, int n, uint64_t* words) {
#if BRINDLEX_HAVE_AVX2
  if (dolife_vectors) return gather_words_avx2(p, n, words);
#endif
  gather_words(p, n, words);
}

// The words w of a row (nwords of them, bit 63 - t of word t / 64 the cell
// base + t, one more word writable) cut to the range col .. end - 1, with a
// zero word after them, the most the packing shifts read past the range.
// False when no cell of the range lives; else where the packed span starts
// (at the first live cell when it lies in the range's first image byte,
// otherwise at the start of the image byte that holds it) and its last live
// cell.
[[gnu::always_inline]] inline bool live_span(uint64_t* w, int nwords, int base, int col, int end,
                                             int* start, int* last_live) {
  const int nbits = end - base;
  w[nwords] = 0;
  w[0] &= ~uint64_t{0} >> (col & 3);
  if (nbits & 63) w[nwords - 1] &= ~(~uint64_t{0} >> (nbits & 63));
  int i = 0;
  while (i < nwords && w[i] == 0) ++i;
  if (i == nwords) return false;
  const int live = base + 64 * i + std::countl_zero(w[i]);
  int j = nwords - 1;
  while (w[j] == 0) --j;
  *last_live = base + 64 * j + 63 - std::countr_zero(w[j]);
  *start = live < base + 4 ? live : (live & ~3);
  return true;
}

// One row's cells, gathered as getrow gathers them (nwords words from image
// byte base / 4 on, at least one word more writable), packed into buf as
// getrow packs them but always in whole words; the span's length or 0.
inline int pack_words(uint64_t* w, int nwords, int base, int col, int end, uint8_t* buf,
                      int* first) {
  int start, last_live;
  if (!live_span(w, nwords, base, col, end, &start, &last_live)) return 0;
  *first = start;
  const int span = end - start;
  const int bytes = (span + 7) / 8;
  const int offset = start - base, q = offset >> 6, r = offset & 63;
  for (int k = 0; 8 * k < bytes; ++k)
    put64(buf + 8 * k, w[q + k] << r | w[q + k + 1] >> 1 >> (63 - r));
  const int last = (last_live - start) >> 3;
  return last == bytes - 1 ? span : 8 * (last + 1);
}

// Where the rows of getrows start: each gathers nwords words from image byte
// base / 4 of its line on.
struct rows_plan {
  const uint8_t* img;
  int end, base, nwords;
};

rows_plan plan_rows(int col, int count) {
  const int end = col + count, base = col & ~3;
  return rows_plan{universe_image(), end, base, (end - base + 63) / 64};
}

inline const uint8_t* row_start(const rows_plan& p, int r) {
  return p.img + pc::row_offset(r + 1) + (p.base >> 2);
}

// The row's span kept when it has one; the spans kept so far in kept.
inline void keep_row(const rows_plan& p, uint64_t* w, int r, int col, uint8_t* bufs,
                     row_span* spans, int& kept) {
  int first = 0;
  const int n = pack_words(w, p.nwords, p.base, col, p.end, bufs + kept * kPackedStride, &first);
  if (n != 0)
    spans[kept++] =
        row_span{static_cast<int16_t>(r), static_cast<int16_t>(first), static_cast<int16_t>(n)};
}

int getrows_words(int top, int bottom, int col, int count, uint8_t* bufs, row_span* spans) {
  const rows_plan p = plan_rows(col, count);
  int kept = 0;
  for (int r = top; r <= bottom; ++r) {
    uint64_t w[8];
    gather_words(row_start(p, r), p.nwords, w);
    keep_row(p, w, r, col, bufs, spans, kept);
  }
  return kept;
}

#if BRINDLEX_HAVE_AVX2
BRINDLEX_AVX2_BEGIN

// The words of a row one word on: word k + 1 of lo and hi in word k.
[[gnu::always_inline]] inline __m256i next_words(__m256i lo, __m256i hi) {
  return _mm256_blend_epi32(_mm256_permute4x64_epi64(lo, 0x39), _mm256_permute4x64_epi64(hi, 0),
                            0xC0);
}

// A row (at most 320 cells, five words) packed as pack_words packs it, in the
// registers while its span starts in its first word, which is nearly always.
int getrows_avx2(int top, int bottom, int col, int count, uint8_t* bufs, row_span* spans) {
  const rows_plan p = plan_rows(col, count);
  const int nbits = p.end - p.base;
  alignas(32) uint64_t mask[8] = {};
  for (int k = 0; k < p.nwords; ++k) mask[k] = ~uint64_t{0};
  mask[0] &= ~uint64_t{0} >> (col & 3);
  if (nbits & 63) mask[p.nwords - 1] &= ~(~uint64_t{0} >> (nbits & 63));
  const __m256i mask_lo = _mm256_load_si256(reinterpret_cast<const __m256i*>(mask));
  const __m256i mask_hi = _mm256_load_si256(reinterpret_cast<const __m256i*>(mask + 4));
  const __m256i zero = _mm256_setzero_si256();
  const __m256i turn = _mm256_setr_epi8(7, 6, 5, 4, 3, 2, 1, 0, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6,
                                        5, 4, 3, 2, 1, 0, 15, 14, 13, 12, 11, 10, 9, 8);
  int kept = 0;
  for (int r = top; r <= bottom; ++r) {
    const uint8_t* line = row_start(p, r);
    const __m128i w01 = gather_pair_avx2(line);
    const __m128i w23 = p.nwords > 2 ? gather_pair_avx2(line + 32) : _mm_setzero_si128();
    const __m128i w45 = p.nwords > 4 ? gather_pair_avx2(line + 64) : _mm_setzero_si128();
    const __m256i lo = _mm256_and_si256(_mm256_setr_m128i(w01, w23), mask_lo);
    const __m256i hi = _mm256_and_si256(_mm256_castsi128_si256(w45), mask_hi);
    const __m256i all = _mm256_or_si256(lo, hi);
    if (_mm256_testz_si256(all, all)) continue;
    const unsigned live_words =
        ~(_mm256_movemask_pd(_mm256_castsi256_pd(_mm256_cmpeq_epi64(lo, zero))) |
          _mm256_movemask_pd(_mm256_castsi256_pd(_mm256_cmpeq_epi64(hi, zero))) << 4) &
        0xFF;
    alignas(32) uint64_t w[9];
    _mm256_store_si256(reinterpret_cast<__m256i*>(w), lo);
    _mm256_store_si256(reinterpret_cast<__m256i*>(w + 4), hi);
    const int i = std::countr_zero(live_words), j = 31 - std::countl_zero(live_words);
    const int live = p.base + 64 * i + std::countl_zero(w[i]);
    const int last_live = p.base + 64 * j + 63 - std::countr_zero(w[j]);
    const int start = live < p.base + 4 ? live : (live & ~3);
    const int offset = start - p.base;
    uint8_t* buf = bufs + kept * kPackedStride;
    if (offset < 64) {
      const __m128i left = _mm_cvtsi32_si128(offset), right = _mm_cvtsi32_si128(64 - offset);
      const __m256i out_lo =
          _mm256_or_si256(_mm256_sll_epi64(lo, left), _mm256_srl_epi64(next_words(lo, hi), right));
      const __m256i out_hi = _mm256_or_si256(_mm256_sll_epi64(hi, left),
                                             _mm256_srl_epi64(next_words(hi, zero), right));
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(buf), _mm256_shuffle_epi8(out_lo, turn));
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(buf + 32), _mm256_shuffle_epi8(out_hi, turn));
    } else {
      const int bytes = (p.end - start + 7) / 8, q = offset >> 6, s = offset & 63;
      w[8] = 0;
      for (int k = 0; 8 * k < bytes; ++k)
        put64(buf + 8 * k, w[q + k] << s | w[q + k + 1] >> 1 >> (63 - s));
    }
    const int span = p.end - start, last = (last_live - start) >> 3;
    const int n = last == (span + 7) / 8 - 1 ? span : 8 * (last + 1);
    spans[kept++] =
        row_span{static_cast<int16_t>(r), static_cast<int16_t>(start), static_cast<int16_t>(n)};
  }
  return kept;
}

BRINDLEX_AVX2_END
#endif

}  // namespace

int getrows(int top, int bottom, int col, int count, uint8_t* bufs, row_span* spans) {
  if (count <= 0) return 0;
#if BRINDLEX_HAVE_AVX2
  if (dolife_vectors) return getrows_avx2(top, bottom, col, count, bufs, spans);
#endif
  return getrows_words(top, bottom, col, count, bufs, spans);
}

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

  // The cells from the image byte of col on, 64 to a word.
  const int base = col & ~3;
  const int nwords = (end - base + 63) / 64;
  uint64_t w[8];
  gather_words_for_row(line + (base >> 2), nwords, w);  // the vector path may write one more
  int start, last_live;
  if (!live_span(w, nwords, base, col, end, &start, &last_live)) return 0;
  *first = start;

  const int span = end - start;
  const int bytes = (span + 7) / 8;
  const int offset = start - base, q = offset >> 6, r = offset & 63;
  for (int k = 0; 8 * k < bytes; ++k) {
    // Two shifts for the low part, so that r = 0 takes nothing without a branch.
    const uint64_t hi = w[q + k] << r, lo = w[q + k + 1] >> 1 >> (63 - r);
    if (8 * k + 8 <= bytes)
      put64(buf + 8 * k, hi | lo);
    else
      put_part(buf + 8 * k, hi | lo, bytes - 8 * k);
  }
  const int last = (last_live - start) >> 3;  // the last packed byte with a live cell
  return last == bytes - 1 ? span : 8 * (last + 1);
}

void putrow(int row, int col, int count, const uint8_t* cells, int skip) {
  if (count <= 0) return;
  // The cells needed, with zero bytes either side, so that the 32 cells of
  // any image word the range touches can be read at one place.
  uint8_t from[64] = {};
  const int lead = skip >> 3;
  copy_small(from + 8, cells + lead, ((skip + count - 1) >> 3) - lead + 1);
  const int at = 64 + (skip & 7);  // bit of from holding the cell for col

  const int off = pc::row_offset(row + 1);
  uint8_t* line = universe_image() + off;
  const int end = col + count;
  uint64_t changed = 0;
  for (int c0 = col & ~3; c0 < end; c0 += 32) {
    const int s = at + c0 - col;
    const auto v = static_cast<uint32_t>(get64(from + (s >> 3)) << (s & 7) >> 32);
    uint32_t m = ~0u >> (c0 < col ? col - c0 : 0);
    if (end - c0 < 32) m &= ~(~0u >> (end - c0));
    const uint64_t mask = spread_cells(m);
    uint8_t* p = line + (c0 >> 2);
    const uint64_t before = get64(p);
    const uint64_t after = (before & ~mask) | (spread_cells(v) & mask);
    changed |= before ^ after;
    put64(p, after);
  }
  result[off + kChangeFlag] |= fold_bytes(changed);
}

void clrrgn(int top, int left, int height, int width) {
  uint8_t* img = universe_image();
  const int right = left + width - 1;
  // The bytes from kl up to kw hold no cell right of the range.
  const int kl = left >> 2, kr = right >> 2, kw = (right + 1) >> 2;
  for (int row = top; row < top + height; ++row) {
    const int off = pc::row_offset(row + 1);
    uint8_t* line = img + off;
    uint64_t changed = 0;
    // Eight image bytes at a time while they lie in the range: every cell
    // and every other pixel of them cleared, but in the first the cells left
    // of the range; one byte at a time at the ragged right end.
    int k = kl;
    for (; k + 8 <= kw; k += 8) {
      const uint64_t keep = k == kl ? spread_cells(~(~0u >> (left & 3))) : 0;
      const uint64_t before = get64(line + k);
      const uint64_t after = before & keep;
      changed |= before ^ after;
      put64(line + k, after);
    }
    for (; k <= kr; ++k) {
      const int lo = (4 * k > left) ? 4 * k : left;
      const int hi = (4 * k + 3 < right) ? 4 * k + 3 : right;
      const uint8_t before = line[k];
      const uint8_t after = before & ~(cells_between(lo, hi) | 0xAA);
      changed |= before ^ after;
      line[k] = after;
    }
    result[off + kChangeFlag] |= fold_bytes(changed);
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
