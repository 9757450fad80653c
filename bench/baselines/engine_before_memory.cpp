// SPDX-License-Identifier: MIT
// The generation engine as it stood before it remembered the last two
// generations (one pass, the 256-bit and 64-bit paths), kept as the
// benchmark's baseline for fresh and settled soups.
// Cut from src/life/engine.cpp at 984b17e; only its namespace and the name of
// its entry changed.
#include "life/avx2_target.h"

#if BRINDLEX_HAVE_AVX2
#include <immintrin.h>
#endif

#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>

#include "life/life.h"
#include "pc/cga.h"

namespace brindlex::before_memory {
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

// A set of pixel rows 0 to 199, one bit each.
struct RowSet {
  uint64_t w[4] = {};
  void add(int y) { w[y >> 6] |= 1ull << (y & 63); }
  bool has(int y) const { return w[y >> 6] >> (y & 63) & 1; }
  // The first member at or after row from, or -1.
  int next(int from) const {
    int i = from >> 6;
    if (i >= 4) return -1;
    uint64_t bits = w[i] & (~0ull << (from & 63));
    while (bits == 0) {
      if (++i == 4) return -1;
      bits = w[i];
    }
    return 64 * i + std::countr_zero(bits);
  }
};

// What a generation does, from the flags as they stand before it: which rows
// it computes (1 to 198, within one row of a change flag), and which rows are
// left for copy_back's rule alone (pending set but not computed).
struct Plan {
  RowSet computed, copied;
};

// Reads every row's two flags. Eight rows (four of each bank, at fixed
// distances from the first) are tested at once, so still and empty stretches
// cost a few loads each.
Plan plan_generation() {
  constexpr int kGroup[8] = {0, 0x2000, 80, 0x2000 + 80, 160, 0x2000 + 160, 240, 0x2000 + 240};
  RowSet change, pending;
  const uint8_t* flags = result + kChangeFlag;
  for (int y = 0; y < 200; y += 8, flags += 4 * 80) {
    uint16_t any = 0;
    for (int off : kGroup) {
      uint16_t both;
      std::memcpy(&both, flags + off, 2);
      any |= both;
    }
    if (any == 0) continue;
    uint64_t c = 0, p = 0;
    for (int i = 0; i < 8; ++i) {
      c |= uint64_t{flags[kGroup[i]] != 0} << i;
      p |= uint64_t{flags[kGroup[i] + 1] != 0} << i;
    }
    change.w[y >> 6] |= c << (y & 63);  // eight rows from a multiple of 8: one word
    pending.w[y >> 6] |= p << (y & 63);
  }
  Plan plan;
  for (int i = 0; i < 4; ++i) {
    const uint64_t below = i > 0 ? change.w[i - 1] >> 63 : 0;
    const uint64_t above = i < 3 ? change.w[i + 1] << 63 : 0;
    plan.computed.w[i] = change.w[i] | change.w[i] << 1 | change.w[i] >> 1 | below | above;
  }
  plan.computed.w[0] &= ~1ull;                      // row 0 is the frame
  plan.computed.w[3] &= (1ull << (199 - 192)) - 1;  // so is row 199
  for (int i = 0; i < 4; ++i) plan.copied.w[i] = pending.w[i] & ~plan.computed.w[i];
  return plan;
}

// copy_back for the rows no pair wrote: change := pending, and a row whose
// pending flag is set comes from its record. The two frame rows always take
// their pending flag, whatever their change flag said.
template <int kChrs>
void finish_uncomputed(const Plan& plan, int chrs) {
  const int n = kChrs ? kChrs : chrs;
  uint8_t* img = universe_image();
  RowSet rows = plan.copied;
  rows.add(0);
  rows.add(199);
  for (int y = rows.next(0); y >= 0; y = rows.next(y + 1)) {
    uint8_t* rec = result + kOff.v[y];
    rec[kChangeFlag] = rec[kPendingFlag];
    if (rec[kPendingFlag]) std::memcpy(img + kOff.v[y], rec, n);
  }
}

// The first row of the pair (an odd row) that holds row r.
inline int pair_of(int r) { return (r - 1) | 1; }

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

inline uint8_t or_of_bytes(uint64_t v) {
  v |= v >> 32;
  v |= v >> 16;
  v |= v >> 8;
  return static_cast<uint8_t>(v);
}

// The next states from the neighbours' column sums: l0 + 2 * l1 of the
// column on the left, r0 + 2 * r1 on the right, t + 2 * ab of the cell's own
// column without it. With n the eight neighbours, a cell lives next when
// (n | self) == 3 (three neighbours, or two and itself). n = z + 2 * q, where
// z + 2 * carry = l0 + r0 + t and q = carry + l1 + r1 + ab, so the test is
// (z | self) and exactly one of carry, l1, r1, ab.
template <typename V>
inline V rule(V l0, V l1, V r0, V r1, V t, V ab, V self) {
  const V x = l0 ^ r0;
  const V z = x ^ t;
  const V carry = (l0 & r0) | (x & t);
  const V x1 = l1 ^ r1, x2 = ab ^ carry;
  const V one = (x1 ^ x2) & ~((l1 & r1) | (ab & carry));
  return (z | self) & one;
}

// kChrs is lifechrs when it is one of the two geometries, 0 for any other
// value, which then comes from chrs at run time.
template <int kChrs>
void generation(int chrs) {
  const int n = kChrs ? kChrs : chrs;
  const int words = (n + 7) / 8;
  const int tail_bytes = n - 8 * (words - 1);
  uint8_t* img = universe_image();
  const Plan plan = plan_generation();

  uint64_t keep[kMaxWords];  // bits that may hold a next state: inside lifechrs, not the border
  for (int w = 0; w < words; ++w) keep[w] = ~0ull;
  if (tail_bytes < 8) keep[words - 1] = ~0ull << (64 - 8 * tail_bytes);
  const uint64_t tail_mask = keep[words - 1];
  const int border = lifecols;
  if (border < 32 * words) keep[border / 32] &= ~(3ull << (62 - 2 * (border % 32)));

  auto load = [&](int y, uint64_t* raw) {
    const uint8_t* p = img + kOff.v[y];
    for (int w = 0; w < words; ++w) raw[w] = load_be(p + 8 * w);
    raw[words - 1] &= tail_mask;
  };
  // The row into its record and, when it changed, into the image: each word
  // is byte-swapped once for both.
  auto put = [&]<bool kBoth>(uint8_t* p, uint8_t* q, const uint64_t* next) {
    for (int w = 0; w + 1 < words; ++w) {
      uint64_t v = next[w];
      if constexpr (std::endian::native == std::endian::little) v = __builtin_bswap64(v);
      std::memcpy(p + 8 * w, &v, 8);
      if constexpr (kBoth) std::memcpy(q + 8 * w, &v, 8);
    }
    const uint64_t last = next[words - 1];
    if (tail_bytes == 8) {
      store_be(p + 8 * (words - 1), last);
      if constexpr (kBoth) store_be(q + 8 * (words - 1), last);
    } else {
      for (int k = 0; k < tail_bytes; ++k) {
        p[8 * (words - 1) + k] = static_cast<uint8_t>(last >> (56 - 8 * k));
        if constexpr (kBoth) q[8 * (words - 1) + k] = static_cast<uint8_t>(last >> (56 - 8 * k));
      }
    }
  };
  auto store = [&](int row, const uint64_t* next, const uint64_t* old) {
    uint64_t changed = 0;
    for (int w = 0; w < words; ++w) changed |= next[w] ^ old[w];
    const uint8_t pending = or_of_bytes(changed);
    uint8_t* rec = result + kOff.v[row];
    if (pending)
      put.template operator()<true>(rec, img + kOff.v[row], next);
    else
      put.template operator()<false>(rec, nullptr, next);
    rec[kPendingFlag] = pending;
    rec[kChangeFlag] = pending;
  };

  // r0 .. r3: image rows y - 1 .. y + 2 as they were before this generation.
  // The lower two become the next pair's upper two by trading places.
  uint64_t rows[4][kMaxWords] = {};
  uint64_t *r0 = rows[0], *r1 = rows[1], *r2 = rows[2], *r3 = rows[3];
  int carried = -9;  // the pair whose lower rows r2 and r3 still hold
  for (int r = plan.computed.next(1); r >= 0;) {
    const int y = pair_of(r);
    if (carried == y - 2) {
      std::swap(r0, r2);
      std::swap(r1, r3);
    } else {
      load(y - 1, r0);
      load(y, r1);
    }
    load(y + 1, r2);
    load(y + 2, r3);
    carried = y;

    // Column sums of the three rows around each cell: s0 + 2 * s1, padded by
    // a zero word on either side for the dead cells left of column 0 and the
    // empty bytes beyond lifechrs.
    uint64_t s0[kMaxWords + 2], s1[kMaxWords + 2];
    s0[0] = s1[0] = s0[words + 1] = s1[words + 1] = 0;
    uint64_t mid[kMaxWords], t[kMaxWords], ab[kMaxWords];
    for (int w = 0; w < words; ++w) {
      const uint64_t a = (r0[w] & kEven) << 1 | (r1[w] & kEven);
      const uint64_t c = (r1[w] & kEven) << 1 | (r2[w] & kEven);
      const uint64_t b = (r2[w] & kEven) << 1 | (r3[w] & kEven);
      t[w] = a ^ b;
      ab[w] = a & b;
      s0[w + 1] = t[w] ^ c;
      s1[w + 1] = ab[w] | (t[w] & c);
      mid[w] = c;
    }

    uint64_t next_upper[kMaxWords], next_lower[kMaxWords];
    for (int w = 0; w < words; ++w) {
      const uint64_t m0 = s0[w + 1], m1 = s1[w + 1];
      const uint64_t l0 = m0 >> 2 | s0[w] << 62, r0b = m0 << 2 | s0[w + 2] >> 62;
      const uint64_t l1 = m1 >> 2 | s1[w] << 62, r1b = m1 << 2 | s1[w + 2] >> 62;
      const uint64_t next = rule(l0, l1, r0b, r1b, t[w], ab[w], mid[w]) & keep[w];
      next_upper[w] = next >> 1 & kEven;
      next_lower[w] = next & kEven;
    }

    if (plan.computed.has(y)) store(y, next_upper, r1);
    if (plan.computed.has(y + 1)) store(y + 1, next_lower, r2);
    r = plan.computed.next(y + 2);
  }
  finish_uncomputed<kChrs>(plan, chrs);
}

// The same generation four words at a time in 256-bit registers, for the two
// geometries. A row is two or three vectors; reading 96 bytes from a row
// start stays inside the 16384-byte image, and the bytes past lifechrs are
// masked away as above.
#if BRINDLEX_HAVE_AVX2
BRINDLEX_AVX2_BEGIN

constexpr int kMaxVecs = 3;

// Each 64-bit word of v with its left neighbour word's lowest pair of bits
// on top, and with its right neighbour's highest pair at the bottom: the
// shifts that move cells one column. The neighbour words come from rotating
// the vector's words and blending in the end word of the vector beside it
// (one shuffle and one blend each, where a byte align would take two shuffles).
// rule() above, four words at a time.
inline __m256i rule(__m256i l0, __m256i l1, __m256i r0, __m256i r1, __m256i t, __m256i ab,
                    __m256i self) {
  const __m256i x = _mm256_xor_si256(l0, r0);
  const __m256i z = _mm256_xor_si256(x, t);
  const __m256i carry = _mm256_or_si256(_mm256_and_si256(l0, r0), _mm256_and_si256(x, t));
  const __m256i x1 = _mm256_xor_si256(l1, r1), x2 = _mm256_xor_si256(ab, carry);
  const __m256i two = _mm256_or_si256(_mm256_and_si256(l1, r1), _mm256_and_si256(ab, carry));
  const __m256i one = _mm256_andnot_si256(two, _mm256_xor_si256(x1, x2));
  return _mm256_and_si256(_mm256_or_si256(z, self), one);
}

inline __m256i rotate_right(__m256i v) { return _mm256_permute4x64_epi64(v, 0x93); }
inline __m256i rotate_left(__m256i v) { return _mm256_permute4x64_epi64(v, 0x39); }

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

// Bytes 0 .. kChrs - 1 of a row from its vectors (already in image order)
// and, in the wide view, its ninth word; nothing after them: the magnifier
// lives right of the universe.
template <int kChrs>
inline void put_row(uint8_t* p, const __m256i* bytes, uint64_t spare) {
  if constexpr (kChrs == 50) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), bytes[0]);
    const __m128i rest = _mm256_castsi256_si128(bytes[1]);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p + 32), rest);
    const __m128i high = _mm256_extracti128_si256(bytes[1], 1);
    const uint16_t last = static_cast<uint16_t>(_mm_cvtsi128_si32(high));
    std::memcpy(p + 48, &last, 2);
    (void)spare;
  } else {
    static_assert(kChrs == 72);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), bytes[0]);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p + 32), bytes[1]);
    store_be(p + 64, spare);
  }
}

template <int kChrs>
void generation_avx2() {
  constexpr int n = kChrs;
  constexpr int words = (n + 7) / 8;
  // A ninth word left over (the wide view) is done in the integer registers
  // beside the vectors, which would otherwise spend a third vector on it.
  constexpr bool kSpare = words % 4 == 1;
  constexpr int vecs = kSpare ? words / 4 : (words + 3) / 4;
  constexpr int tail_bytes = n - 8 * (words - 1);
  uint8_t* img = universe_image();
  const Plan plan = plan_generation();

  alignas(32) uint64_t keep_w[4 * kMaxVecs] = {};
  for (int w = 0; w < words; ++w) keep_w[w] = ~0ull;
  if (tail_bytes < 8) keep_w[words - 1] = ~0ull << (64 - 8 * tail_bytes);
  const int border = lifecols;
  if (border < 32 * words) keep_w[border / 32] &= ~(3ull << (62 - 2 * (border % 32)));
  __m256i keep[kMaxVecs];
  for (int j = 0; j < vecs; ++j)
    keep[j] = _mm256_load_si256(reinterpret_cast<const __m256i*>(keep_w + 4 * j));
  [[maybe_unused]] const uint64_t keep_spare = kSpare ? keep_w[4 * vecs] : 0;
  const uint64_t tail_spare = tail_bytes < 8 ? ~0ull << (64 - 8 * tail_bytes) : ~0ull;
  constexpr bool kVectorTail = 32 * vecs > n;
  alignas(32) uint8_t tail_b[32];
  for (int k = 0; k < 32; ++k) tail_b[k] = 32 * (vecs - 1) + k < n ? 0xFF : 0x00;
  const __m256i tail_bytes_mask = _mm256_load_si256(reinterpret_cast<const __m256i*>(tail_b));
  const __m256i even = _mm256_set1_epi64x(static_cast<long long>(kEven));
  const __m256i swap = _mm256_setr_epi8(7, 6, 5, 4, 3, 2, 1, 0, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6,
                                        5, 4, 3, 2, 1, 0, 15, 14, 13, 12, 11, 10, 9, 8);
  const __m256i zero = _mm256_setzero_si256();

  // A row's bytes as they are in the image, and its cells in word order. The
  // tail mask clears the bytes past lifechrs (last vector only).
  auto bytes_of = [&](int y, int j) {
    const __m256i v =
        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(img + kOff.v[y] + 32 * j));
    return kVectorTail && j == vecs - 1 ? _mm256_and_si256(v, tail_bytes_mask) : v;
  };
  auto spare_of = [&](int y) {
    return kSpare ? load_be(img + kOff.v[y] + 32 * vecs) & tail_spare : 0;
  };
  auto cells_of = [&](__m256i bytes) {
    return _mm256_and_si256(_mm256_shuffle_epi8(bytes, swap), even);
  };
  // The row goes into its record and, if it changed, into the image. The
  // pending flag ORs the bytes of old ^ new, so bytes compare as they lie.
  auto store = [&](int row, const __m256i* bytes, const __m256i* old, uint64_t next_spare,
                   uint64_t old_spare) {
    __m256i changed = zero;
    for (int j = 0; j < vecs; ++j)
      changed = _mm256_or_si256(changed, _mm256_xor_si256(bytes[j], old[j]));
    const __m128i half =
        _mm_or_si128(_mm256_castsi256_si128(changed), _mm256_extracti128_si256(changed, 1));
    const uint8_t pending = or_of_bytes(or_of_halves(half) | (next_spare ^ old_spare));
    uint8_t* rec = result + kOff.v[row];
    put_row<kChrs>(rec, bytes, next_spare);
    rec[kPendingFlag] = pending;
    rec[kChangeFlag] = pending;
    if (pending) put_row<kChrs>(img + kOff.v[row], bytes, next_spare);
  };

  // The row y - 1 / row y column pair (row y - 1 on the odd bits): the only
  // thing the pair above hands on, as its lower row may already be rewritten.
  __m256i above[kMaxVecs] = {};
  uint64_t above_spare = 0;
  // kPairs row pairs from row y on, side by side so that the processor
  // overlaps their work: every old row is read before any new row is written.
  auto pairs = [&]<int kPairs>(int y) {
    __m256i old[2 * kPairs][kMaxVecs], cells[2 * kPairs + 1][kMaxVecs];
    for (int j = 0; j < vecs; ++j) {
      cells[0][j] = _mm256_and_si256(above[j], even);
      for (int i = 0; i < 2 * kPairs; ++i) {
        old[i][j] = bytes_of(y + i, j);
        if (i > 0) cells[i][j] = cells_of(old[i][j]);
      }
      cells[2 * kPairs][j] = cells_of(bytes_of(y + 2 * kPairs, j));
    }
    uint64_t old_s[2 * kPairs], cells_s[2 * kPairs + 1];
    cells_s[0] = above_spare & kEven;
    for (int i = 0; i < 2 * kPairs; ++i) {
      old_s[i] = spare_of(y + i);
      if (i > 0) cells_s[i] = old_s[i] & kEven;
    }
    cells_s[2 * kPairs] = spare_of(y + 2 * kPairs) & kEven;
    uint64_t s0_s[kPairs], s1_s[kPairs], mid_s[kPairs], t_s[kPairs], ab_s[kPairs];
    for (int p = 0; p < kPairs; ++p) {
      const uint64_t a = above_spare;
      const uint64_t c = cells_s[2 * p] << 1 | cells_s[2 * p + 1];
      const uint64_t b = cells_s[2 * p + 1] << 1 | cells_s[2 * p + 2];
      t_s[p] = a ^ b;
      ab_s[p] = a & b;
      s0_s[p] = t_s[p] ^ c;
      s1_s[p] = ab_s[p] | (t_s[p] & c);
      mid_s[p] = c;
      above_spare = b;
    }
    // s0 + 2 * s1 sums a cell's column of three; t + 2 * ab leaves the cell
    // itself out.
    __m256i s0[kPairs][kMaxVecs], s1[kPairs][kMaxVecs], mid[kPairs][kMaxVecs];
    __m256i t[kPairs][kMaxVecs], ab[kPairs][kMaxVecs];
    for (int p = 0; p < kPairs; ++p)
      for (int j = 0; j < vecs; ++j) {
        const __m256i a = above[j];
        const __m256i c =
            _mm256_or_si256(_mm256_slli_epi64(cells[2 * p][j], 1), cells[2 * p + 1][j]);
        const __m256i b =
            _mm256_or_si256(_mm256_slli_epi64(cells[2 * p + 1][j], 1), cells[2 * p + 2][j]);
        t[p][j] = _mm256_xor_si256(a, b);
        ab[p][j] = _mm256_and_si256(a, b);
        s0[p][j] = _mm256_xor_si256(t[p][j], c);
        s1[p][j] = _mm256_or_si256(ab[p][j], _mm256_and_si256(t[p][j], c));
        mid[p][j] = c;
        above[j] = b;
      }
    __m256i next[2 * kPairs][kMaxVecs];
    uint64_t next_s[2 * kPairs] = {};
    for (int p = 0; p < kPairs; ++p) {
      __m256i s0r[kMaxVecs], s0l[kMaxVecs + 1], s1r[kMaxVecs], s1l[kMaxVecs + 1];
      for (int j = 0; j < vecs; ++j) {
        s0r[j] = rotate_right(s0[p][j]);
        s0l[j] = rotate_left(s0[p][j]);
        s1r[j] = rotate_right(s1[p][j]);
        s1l[j] = rotate_left(s1[p][j]);
      }
      // The spare word's sums stand after the last vector, on its top word.
      s0l[vecs] = kSpare ? _mm256_set1_epi64x(static_cast<long long>(s0_s[p])) : zero;
      s1l[vecs] = kSpare ? _mm256_set1_epi64x(static_cast<long long>(s1_s[p])) : zero;
      for (int j = 0; j < vecs; ++j) {
        const __m256i m0 = s0[p][j], m1 = s1[p][j];
        const __m256i before0 = _mm256_blend_epi32(s0r[j], j > 0 ? s0r[j - 1] : zero, 0x03);
        const __m256i before1 = _mm256_blend_epi32(s1r[j], j > 0 ? s1r[j - 1] : zero, 0x03);
        const __m256i after0 = _mm256_blend_epi32(s0l[j], s0l[j + 1], 0xC0);
        const __m256i after1 = _mm256_blend_epi32(s1l[j], s1l[j + 1], 0xC0);
        const __m256i l0 =
            _mm256_or_si256(_mm256_srli_epi64(m0, 2), _mm256_slli_epi64(before0, 62));
        const __m256i rr0 =
            _mm256_or_si256(_mm256_slli_epi64(m0, 2), _mm256_srli_epi64(after0, 62));
        const __m256i l1 =
            _mm256_or_si256(_mm256_srli_epi64(m1, 2), _mm256_slli_epi64(before1, 62));
        const __m256i rr1 =
            _mm256_or_si256(_mm256_slli_epi64(m1, 2), _mm256_srli_epi64(after1, 62));
        const __m256i both =
            _mm256_and_si256(rule(l0, l1, rr0, rr1, t[p][j], ab[p][j], mid[p][j]), keep[j]);
        // Back to image order first: one byte swap serves both rows, as a
        // byte's odd bits shift onto its even bits within the byte.
        const __m256i in_order = _mm256_shuffle_epi8(both, swap);
        next[2 * p][j] = _mm256_and_si256(_mm256_srli_epi64(in_order, 1), even);
        next[2 * p + 1][j] = _mm256_and_si256(in_order, even);
      }
      if constexpr (kSpare) {
        const uint64_t before0 = static_cast<uint64_t>(_mm256_extract_epi64(s0[p][vecs - 1], 3));
        const uint64_t before1 = static_cast<uint64_t>(_mm256_extract_epi64(s1[p][vecs - 1], 3));
        const uint64_t m0 = s0_s[p], m1 = s1_s[p];
        const uint64_t l0 = m0 >> 2 | before0 << 62, r0 = m0 << 2;
        const uint64_t l1 = m1 >> 2 | before1 << 62, r1 = m1 << 2;
        const uint64_t both = rule(l0, l1, r0, r1, t_s[p], ab_s[p], mid_s[p]) & keep_spare;
        next_s[2 * p] = both >> 1 & kEven;
        next_s[2 * p + 1] = both & kEven;
      }
    }
    for (int i = 0; i < 2 * kPairs; ++i)
      if (plan.computed.has(y + i)) store(y + i, next[i], old[i], next_s[i], old_s[i]);
  };

  int carried = -9;  // the last pair done, whose column pair is in above
  for (int r = plan.computed.next(1); r >= 0;) {
    const int y = pair_of(r);
    if (carried != y - 2) {
      for (int j = 0; j < vecs; ++j)
        above[j] = _mm256_or_si256(_mm256_slli_epi64(cells_of(bytes_of(y - 1, j)), 1),
                                   cells_of(bytes_of(y, j)));
      above_spare = (spare_of(y - 1) & kEven) << 1 | (spare_of(y) & kEven);
    }
    if (!kSpare && y + 3 <= 198 && (plan.computed.has(y + 2) || plan.computed.has(y + 3))) {
      pairs.template operator()<2>(y);
      carried = y + 2;
    } else {
      pairs.template operator()<1>(y);
      carried = y;
    }
    r = plan.computed.next(carried + 2);
  }
  finish_uncomputed<kChrs>(plan, n);
}

BRINDLEX_AVX2_END
#endif

// One generation, through the 256-bit path where it is chosen.
template <int kChrs>
void next_generation() {
#if BRINDLEX_HAVE_AVX2
  if (dolife_vectors) return generation_avx2<kChrs>();
#endif
  generation<kChrs>(kChrs);
}

}  // namespace

void dolife_before_memory() {
  ++generations;
  switch (lifechrs) {
    case 50:
      next_generation<50>();
      break;
    case 72:
      next_generation<72>();
      break;
    default:
      generation<0>(lifechrs);
      break;
  }
}

}  // namespace brindlex::before_memory
