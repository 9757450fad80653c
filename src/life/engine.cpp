// The production generation engine. It computes 64-bit words of cells at a
// time with bit-parallel neighbour counting and gives the same next states,
// pending flags, row selection and copy-back as dolife_reference.
//
// A big-endian load of 8 image bytes makes a row a left-to-right bit string in
// which the cells are the even bits (the leftmost cell on bit 62). The odd bits
// are free, so each word carries two pixel rows: row y on the odd bits, row
// y + 1 on the even bits. Shifting by 2 then moves both rows' cells to their
// horizontal neighbours at once, and one pass over a word yields two rows.
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "life/life.h"

namespace brindlex {
namespace {

constexpr uint64_t kEven = 0x5555555555555555ull;
constexpr int kMaxWords = 10;  // 80 bytes, a whole pixel row

struct RowOffsets {
  int v[200];
  constexpr RowOffsets() : v() {
    for (int y = 0; y < 200; ++y) v[y] = (y & 1) * 0x2000 + (y >> 1) * 80;
  }
};
constexpr RowOffsets kOff{};

inline uint64_t load_be(const uint8_t* p) {
  uint64_t v;
  std::memcpy(&v, p, 8);
  return __builtin_bswap64(v);
}

inline void store_be(uint8_t* p, uint64_t v) {
  v = __builtin_bswap64(v);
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
        for (int k = 0; k < tail_bytes; ++k) rec[8 * (words - 1) + k] = static_cast<uint8_t>(last >> (56 - 8 * k));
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

// copy_back with the row length known at compile time.
template <int kChrs>
void copy_rows_back(int chrs) {
  const int n = kChrs ? kChrs : chrs;
  uint8_t* img = universe_image();
  for (int o = 0; o <= 7920; o += 80) {
    for (int off : {o, 0x2000 + o}) {
      const uint8_t pending = result[off + kPendingFlag];
      result[off + kChangeFlag] = pending;
      if (pending) std::memcpy(img + off, result + off, n);
    }
  }
}

}  // namespace

void dolife() {
  ++generations;
  switch (lifechrs) {
    case 50:
      generation<50>(50);
      copy_rows_back<50>(50);
      break;
    case 72:
      generation<72>(72);
      copy_rows_back<72>(72);
      break;
    default:
      generation<0>(lifechrs);
      copy_back();
      break;
  }
}

}  // namespace brindlex
