// SPDX-License-Identifier: MIT
// The generation engine as it stood before the one-pass version (a ring of
// loaded rows, a flag test per row pair and a separate copy-back), kept as the
// benchmark's baseline: the speed figures put the new engine beside it.
// Cut from src/life/engine.cpp at a47b6cf, the commit before fd2d0d1 made it
// one pass; only its namespace changed.
#include "life/avx2_target.h"

#if BRINDLEX_HAVE_AVX2
#include <immintrin.h>
#endif

#include <bit>
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "life/life.h"
#include "pc/cga.h"

namespace brindlex::baseline {
namespace {

constexpr uint64_t kEven = 0x5555555555555555ull;
constexpr int kMaxWords = 10;  // 80 bytes, a whole pixel row

struct RowOffsets {
  int v[200];
  constexpr RowOffsets() : v() {
    for (int y = 0; y < 200; ++y) v[y] = pc::row_offset(y);
  }
};
constexpr RowOffsets kOff{};

inline uint64_t load_be(const uint8_t* p) {
  uint64_t v;
  std::memcpy(&v, p, 8);
  if constexpr (std::endian::native == std::endian::little) v = __builtin_bswap64(v);
  return v;
}

inline void store_be(uint8_t* p, uint64_t v) {
  if constexpr (std::endian::native == std::endian::little) v = __builtin_bswap64(v);
  std::memcpy(p, &v, 8);
}

struct LoadedRow {
  uint64_t raw[kMaxWords];    // image bytes 0 .. lifechrs-1, later bytes zero
  uint64_t cells[kMaxWords];  // raw with the non-cell pixels removed
};

// kChrs is lifechrs when it is one of the two geometries, 0 for any other
// value, which then comes from chrs at run time.
template <int kChrs>
void generation(int chrs) {
  const int n = kChrs ? kChrs : chrs;
  const int words = (n + 7) / 8;
  const int tail_bytes = n - 8 * (words - 1);
  uint8_t* img = universe_image();

  uint64_t keep[kMaxWords];  // bits that may hold a next state: inside lifechrs, not the border
  for (int w = 0; w < words; ++w) keep[w] = ~0ull;
  if (tail_bytes < 8) keep[words - 1] = ~0ull << (64 - 8 * tail_bytes);
  const uint64_t tail_mask = keep[words - 1];
  const int border = lifecols;
  if (border < 32 * words) keep[border / 32] &= ~(3ull << (62 - 2 * (border % 32)));

  LoadedRow rows[4];
  int loaded[4] = {-1, -1, -1, -1};
  auto row_of = [&](int y) -> const LoadedRow& {
    LoadedRow& r = rows[y & 3];
    if (loaded[y & 3] != y) {
      loaded[y & 3] = y;
      const uint8_t* p = img + kOff.v[y];
      for (int w = 0; w < words; ++w) r.raw[w] = load_be(p + 8 * w);
      r.raw[words - 1] &= tail_mask;
      for (int w = 0; w < words; ++w) r.cells[w] = r.raw[w] & kEven;
    }
    return r;
  };
  auto flag = [](int y) { return result[kOff.v[y] + kChangeFlag]; };

  for (int y = 1; y < 199; y += 2) {
    const uint8_t f0 = flag(y - 1), f1 = flag(y), f2 = flag(y + 1), f3 = flag(y + 2);
    const bool upper = f0 | f1 | f2;  // row y
    const bool lower = f1 | f2 | f3;  // row y + 1
    if (!upper && !lower) continue;

    const LoadedRow& r0 = row_of(y - 1);
    const LoadedRow& r1 = row_of(y);
    const LoadedRow& r2 = row_of(y + 1);
    const LoadedRow& r3 = row_of(y + 2);

    // Column sums of the three rows around each cell: s0 + 2 * s1, padded by
    // a zero word on either side for the dead cells left of column 0 and the
    // empty bytes beyond lifechrs.
    uint64_t s0[kMaxWords + 2], s1[kMaxWords + 2];
    s0[0] = s1[0] = s0[words + 1] = s1[words + 1] = 0;
    uint64_t mid[kMaxWords];
    for (int w = 0; w < words; ++w) {
      const uint64_t a = r0.cells[w] << 1 | r1.cells[w];
      const uint64_t c = r1.cells[w] << 1 | r2.cells[w];
      const uint64_t b = r2.cells[w] << 1 | r3.cells[w];
      const uint64_t t = a ^ b;
      s0[w + 1] = t ^ c;
      s1[w + 1] = (a & b) | (t & c);
      mid[w] = c;
    }

    uint64_t next_upper[kMaxWords], next_lower[kMaxWords];
    for (int w = 0; w < words; ++w) {
      const uint64_t m0 = s0[w + 1], m1 = s1[w + 1];
      const uint64_t l0 = m0 >> 2 | s0[w] << 62, r0b = m0 << 2 | s0[w + 2] >> 62;
      const uint64_t l1 = m1 >> 2 | s1[w] << 62, r1b = m1 << 2 | s1[w + 2] >> 62;
      // The 3 x 3 total is z0 + 2 * (e + 2 * f + c0).
      const uint64_t x0 = l0 ^ m0;
      const uint64_t z0 = x0 ^ r0b;
      const uint64_t c0 = (l0 & m0) | (r0b & x0);
      const uint64_t x1 = l1 ^ m1;
      const uint64_t e = x1 ^ r1b;
      const uint64_t f = (l1 & m1) | (r1b & x1);
      // Live next when the total is 3, or 4 with the cell itself live.
      const uint64_t three = z0 & ~f & (e ^ c0);
      const uint64_t four = ~z0 & ((f & ~(e | c0)) | (~f & e & c0));
      const uint64_t next = (three | (four & mid[w])) & keep[w];
      next_upper[w] = next >> 1 & kEven;
      next_lower[w] = next & kEven;
    }

    // Straight into the record, word by word: staging the row in a buffer and
    // copying it would read back wider than it was written and stall.
    auto store = [&](int row, const uint64_t* next, const LoadedRow& old) {
      uint8_t* rec = result + kOff.v[row];
      uint64_t changed = 0;
      for (int w = 0; w < words; ++w) changed |= next[w] ^ old.raw[w];
      for (int w = 0; w + 1 < words; ++w) store_be(rec + 8 * w, next[w]);
      const uint64_t last = next[words - 1];
      if (tail_bytes == 8) {
        store_be(rec + 8 * (words - 1), last);
      } else {
        for (int k = 0; k < tail_bytes; ++k)
          rec[8 * (words - 1) + k] = static_cast<uint8_t>(last >> (56 - 8 * k));
      }
      changed |= changed >> 32;
      changed |= changed >> 16;
      changed |= changed >> 8;
      rec[kPendingFlag] = static_cast<uint8_t>(changed);
    };
    if (upper) store(y, next_upper, r1);
    if (lower) store(y + 1, next_lower, r2);
  }
}

// The same generation four words at a time in 256-bit registers. A row is at
// most three vectors; reading 96 bytes from a row start stays inside the
// 16384-byte image, and the bytes past lifechrs are masked away as above.
#if BRINDLEX_HAVE_AVX2
BRINDLEX_AVX2_BEGIN

constexpr int kMaxVecs = 3;

struct LoadedRowV {
  __m256i raw[kMaxVecs];
  __m256i cells[kMaxVecs];
};

inline __m256i word_before(__m256i v, __m256i before) {
  return _mm256_alignr_epi8(v, _mm256_permute2x128_si256(v, before, 0x03), 8);
}

inline __m256i word_after(__m256i v, __m256i after) {
  return _mm256_alignr_epi8(_mm256_permute2x128_si256(v, after, 0x21), v, 8);
}

// Every bit set in either 64-bit half of v. 32-bit x86 takes no 64-bit value
// out of a vector register, so there the halves are ORed in the register first.
inline uint64_t or_of_halves(__m128i v) {
#if defined(__x86_64__)
  return static_cast<uint64_t>(_mm_cvtsi128_si64(v)) |
         static_cast<uint64_t>(_mm_extract_epi64(v, 1));
#else
  const __m128i both = _mm_or_si128(v, _mm_unpackhi_epi64(v, v));
  return static_cast<uint32_t>(_mm_cvtsi128_si32(both)) |
         static_cast<uint64_t>(static_cast<uint32_t>(_mm_extract_epi32(both, 1))) << 32;
#endif
}

template <int kChrs>
void generation_avx2(int chrs) {
  const int n = kChrs ? kChrs : chrs;
  const int words = (n + 7) / 8;
  const int vecs = (words + 3) / 4;
  const int tail_bytes = n - 8 * (words - 1);
  uint8_t* img = universe_image();

  alignas(32) uint64_t keep_w[4 * kMaxVecs] = {};
  alignas(32) uint64_t tail_w[4 * kMaxVecs] = {};
  for (int w = 0; w < words; ++w) keep_w[w] = tail_w[w] = ~0ull;
  if (tail_bytes < 8) keep_w[words - 1] = tail_w[words - 1] = ~0ull << (64 - 8 * tail_bytes);
  const int border = lifecols;
  if (border < 32 * words) keep_w[border / 32] &= ~(3ull << (62 - 2 * (border % 32)));
  __m256i keep[kMaxVecs], tail[kMaxVecs];
  for (int j = 0; j < vecs; ++j) {
    keep[j] = _mm256_load_si256(reinterpret_cast<const __m256i*>(keep_w + 4 * j));
    tail[j] = _mm256_load_si256(reinterpret_cast<const __m256i*>(tail_w + 4 * j));
  }
  const __m256i even = _mm256_set1_epi64x(static_cast<long long>(kEven));
  const __m256i swap = _mm256_setr_epi8(7, 6, 5, 4, 3, 2, 1, 0, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6,
                                        5, 4, 3, 2, 1, 0, 15, 14, 13, 12, 11, 10, 9, 8);
  const __m256i zero = _mm256_setzero_si256();

  LoadedRowV rows[4];
  int loaded[4] = {-1, -1, -1, -1};
  auto row_of = [&](int y) -> const LoadedRowV& {
    LoadedRowV& r = rows[y & 3];
    if (loaded[y & 3] != y) {
      loaded[y & 3] = y;
      const uint8_t* p = img + kOff.v[y];
      for (int j = 0; j < vecs; ++j) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32 * j));
        r.raw[j] = _mm256_and_si256(_mm256_shuffle_epi8(v, swap), tail[j]);
        r.cells[j] = _mm256_and_si256(r.raw[j], even);
      }
    }
    return r;
  };
  auto flag = [](int y) { return result[kOff.v[y] + kChangeFlag]; };

  for (int y = 1; y < 199; y += 2) {
    const uint8_t f0 = flag(y - 1), f1 = flag(y), f2 = flag(y + 1), f3 = flag(y + 2);
    const bool upper = f0 | f1 | f2;
    const bool lower = f1 | f2 | f3;
    if (!upper && !lower) continue;

    const LoadedRowV& r0 = row_of(y - 1);
    const LoadedRowV& r1 = row_of(y);
    const LoadedRowV& r2 = row_of(y + 1);
    const LoadedRowV& r3 = row_of(y + 2);

    __m256i s0[kMaxVecs + 2], s1[kMaxVecs + 2], mid[kMaxVecs];
    s0[0] = s1[0] = s0[vecs + 1] = s1[vecs + 1] = zero;
    for (int j = 0; j < vecs; ++j) {
      const __m256i a = _mm256_or_si256(_mm256_slli_epi64(r0.cells[j], 1), r1.cells[j]);
      const __m256i c = _mm256_or_si256(_mm256_slli_epi64(r1.cells[j], 1), r2.cells[j]);
      const __m256i b = _mm256_or_si256(_mm256_slli_epi64(r2.cells[j], 1), r3.cells[j]);
      const __m256i t = _mm256_xor_si256(a, b);
      s0[j + 1] = _mm256_xor_si256(t, c);
      s1[j + 1] = _mm256_or_si256(_mm256_and_si256(a, b), _mm256_and_si256(t, c));
      mid[j] = c;
    }

    __m256i next_upper[kMaxVecs], next_lower[kMaxVecs];
    for (int j = 0; j < vecs; ++j) {
      const __m256i m0 = s0[j + 1], m1 = s1[j + 1];
      const __m256i l0 =
          _mm256_or_si256(_mm256_srli_epi64(m0, 2), _mm256_slli_epi64(word_before(m0, s0[j]), 62));
      const __m256i rr0 = _mm256_or_si256(_mm256_slli_epi64(m0, 2),
                                          _mm256_srli_epi64(word_after(m0, s0[j + 2]), 62));
      const __m256i l1 =
          _mm256_or_si256(_mm256_srli_epi64(m1, 2), _mm256_slli_epi64(word_before(m1, s1[j]), 62));
      const __m256i rr1 = _mm256_or_si256(_mm256_slli_epi64(m1, 2),
                                          _mm256_srli_epi64(word_after(m1, s1[j + 2]), 62));
      const __m256i x0 = _mm256_xor_si256(l0, m0);
      const __m256i z0 = _mm256_xor_si256(x0, rr0);
      const __m256i c0 = _mm256_or_si256(_mm256_and_si256(l0, m0), _mm256_and_si256(rr0, x0));
      const __m256i x1 = _mm256_xor_si256(l1, m1);
      const __m256i e = _mm256_xor_si256(x1, rr1);
      const __m256i f = _mm256_or_si256(_mm256_and_si256(l1, m1), _mm256_and_si256(rr1, x1));
      // With g + 2h = e + c0, the total is z0 + 2 * (g + 2 * (f + h)).
      const __m256i g = _mm256_xor_si256(e, c0);
      const __m256i h = _mm256_and_si256(e, c0);
      const __m256i three = _mm256_and_si256(z0, _mm256_andnot_si256(f, g));
      const __m256i four = _mm256_and_si256(_mm256_andnot_si256(z0, mid[j]),
                                            _mm256_andnot_si256(g, _mm256_xor_si256(f, h)));
      const __m256i next = _mm256_and_si256(_mm256_or_si256(three, four), keep[j]);
      next_upper[j] = _mm256_and_si256(_mm256_srli_epi64(next, 1), even);
      next_lower[j] = _mm256_and_si256(next, even);
    }

    auto store = [&](int row, const __m256i* next, const LoadedRowV& old) {
      uint8_t* rec = result + kOff.v[row];
      __m256i changed = zero;
      for (int j = 0; j < vecs; ++j) {
        changed = _mm256_or_si256(changed, _mm256_xor_si256(next[j], old.raw[j]));
        const __m256i bytes = _mm256_shuffle_epi8(next[j], swap);
        const int count = n - 32 * j;
        if (count >= 32) {
          _mm256_storeu_si256(reinterpret_cast<__m256i*>(rec + 32 * j), bytes);
        } else {
          alignas(32) uint8_t part[32];
          _mm256_store_si256(reinterpret_cast<__m256i*>(part), bytes);
          std::memcpy(rec + 32 * j, part, count);
        }
      }
      const __m128i half =
          _mm_or_si128(_mm256_castsi256_si128(changed), _mm256_extracti128_si256(changed, 1));
      uint64_t folded = or_of_halves(half);
      folded |= folded >> 32;
      folded |= folded >> 16;
      folded |= folded >> 8;
      rec[kPendingFlag] = static_cast<uint8_t>(folded);
    };
    if (upper) store(y, next_upper, r1);
    if (lower) store(y + 1, next_lower, r2);
  }
}

BRINDLEX_AVX2_END
#endif

// One generation of the rows, through the 256-bit path where it is chosen.
template <int kChrs>
void next_generation(int chrs) {
#if BRINDLEX_HAVE_AVX2
  if (dolife_vectors) return generation_avx2<kChrs>(chrs);
#endif
  generation<kChrs>(chrs);
}

// copy_back with the row length known at compile time.
template <int kChrs>
void copy_rows_back(int chrs) {
  const int n = kChrs ? kChrs : chrs;
  uint8_t* img = universe_image();
  for (int y = 0; y < 200; y += 2) {
    for (int off : {pc::row_offset(y), pc::row_offset(y + 1)}) {
      const uint8_t pending = result[off + kPendingFlag];
      result[off + kChangeFlag] = pending;
      if (pending) std::memcpy(img + off, result + off, n);
    }
  }
}

}  // namespace

void dolife_baseline() {
  ++generations;
  switch (lifechrs) {
    case 50:
      next_generation<50>(50);
      copy_rows_back<50>(50);
      break;
    case 72:
      next_generation<72>(72);
      copy_rows_back<72>(72);
      break;
    default:
      generation<0>(lifechrs);
      copy_back();
      break;
  }
}

}  // namespace brindlex::baseline
