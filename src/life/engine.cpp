// SPDX-License-Identifier: MIT
// The production generation engine. It computes 64-bit words of cells at a
// time with bit-parallel neighbour counting and leaves the image, the next
// states and both flags of every row as dolife_reference and copy_back do.
//
// A big-endian load of 8 image bytes makes a row a left-to-right bit string in
// which the cells are the even bits (the leftmost cell on bit 62). The odd bits
// are free, so each word carries two pixel rows: row y on the odd bits, row
// y + 1 on the even bits. Shifting by 2 then moves both rows' cells to their
// horizontal neighbours at once, and one pass over a word yields two rows.
// Where the processor has 512-bit or 256-bit registers the same steps run
// eight or four words at a time, and in a page built with -msimd128 two; the
// 64-bit version serves every other processor, and every build without the
// vector paths (other processors, or BRINDLEX_SIMD=OFF).
//
// One pass does the whole generation. The change flags are read once into a
// set of rows; only the row pairs with a computed row are visited, and each
// computed row goes straight into its record and, when it changed, into the
// image, so there is no copy-back pass. Writing in place is safe because pairs
// are visited top to bottom and the one old row a later pair still needs (the
// lower row of this pair) is handed on, folded into the column pair it makes
// with the row below it; every other row is read from the image as it stands.
//
// A settled universe (still lifes and blinkers) repeats every two generations,
// so the engine remembers, for each parity of its calls, the rows of the
// image it was given and the next states it computed from them, each in half
// its bytes. A computed row whose three rows are what they were two calls ago
// takes the next states (and the pending flag) it had then, put by the
// comparison itself, and a row pair in which every computed row can do so is
// not computed at all. The memory is checked against the image's own bytes
// each time, never against the flags, so an edit, a switch of image or a
// different pair of buffers put in between can only cost a computation, never
// a wrong row.
#include "life/avx2_target.h"

#if BRINDLEX_HAVE_AVX2
// GCC 12's AVX-512 intrinsics start their unused operand from itself, which
// its own uninitialised-use warnings then report wherever they are inlined
// (GCC bug 105593); the warnings belong to the header's lines.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
#endif
#if BRINDLEX_HAVE_WASM_SIMD
#include <wasm_simd128.h>
#endif

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>

#include "life/life.h"
#include "pc/cga.h"

namespace brindlex {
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
  bool empty() const { return (w[0] | w[1] | w[2] | w[3]) == 0; }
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

[[gnu::always_inline]] inline RowSet operator&(const RowSet& a, const RowSet& b) {
  RowSet r;
  for (int i = 0; i < 4; ++i) r.w[i] = a.w[i] & b.w[i];
  return r;
}
[[gnu::always_inline]] inline RowSet operator|(const RowSet& a, const RowSet& b) {
  RowSet r;
  for (int i = 0; i < 4; ++i) r.w[i] = a.w[i] | b.w[i];
  return r;
}
[[gnu::always_inline]] inline RowSet operator~(const RowSet& a) {
  RowSet r;
  for (int i = 0; i < 4; ++i) r.w[i] = ~a.w[i];
  return r;
}
// Row y of the result holds row y - 1 (down) or row y + 1 (up) of a.
[[gnu::always_inline]] inline RowSet shifted_down(const RowSet& a) {
  RowSet r;
  for (int i = 0; i < 4; ++i) r.w[i] = a.w[i] << 1 | (i > 0 ? a.w[i - 1] >> 63 : 0);
  return r;
}
[[gnu::always_inline]] inline RowSet shifted_up(const RowSet& a) {
  RowSet r;
  for (int i = 0; i < 4; ++i) r.w[i] = a.w[i] >> 1 | (i < 3 ? a.w[i + 1] << 63 : 0);
  return r;
}
// Word i of the set of both rows of every pair (odd y, y + 1) that holds a
// member of a: an odd row brings the row below it, an even row the row above.
[[gnu::always_inline]] inline uint64_t whole_pairs_word(const uint64_t* a, int i) {
  constexpr uint64_t kOdd = 0xAAAAAAAAAAAAAAAAull;
  return a[i] | (a[i] & kOdd) << 1 | (a[i] & ~kOdd) >> 1 | (i > 0 ? (a[i - 1] & kOdd) >> 63 : 0) |
         (i < 3 ? (a[i + 1] & ~kOdd) << 63 : 0);
}

// What a generation does, from the flags as they stand before it: which rows
// it computes (1 to 198, within one row of a change flag), and which rows are
// left for copy_back's rule alone (pending set but not computed). Of the
// computed rows, those in the pairs (odd y, y + 1) of todo (computing) are
// computed from the cells, a pair at a time; the others (reused) are taken
// from the memory of two calls ago. The comparison with the memory puts every
// computed row it can at once; of those, the ones the computing loop still
// reads (a todo row, or a reused row beside a todo pair, deferred) get their
// old image row back first, and the deferred ones their new one after the
// loop. remembered names the todo rows whose new next states go into the
// memory.
struct Plan {
  RowSet computed, copied;
  RowSet todo, computing, remembered, deferred;
};

// The memory keeps a row in half its bytes. A cell is an even bit, so bytes
// k and k + 32 of a row share a byte of the memory, the first on its even
// bits and the second on its odd ones; bytes 64 on (the wide view) stay as
// they are. A row's slots for both sides lie side by side, so a normal row
// takes one cache line, and the image, the records and the memory of a
// normal universe take less than a 48 KB first-level cache. A row with a
// pixel set between its cells cannot be kept so: its slot keeps its cells,
// and the row counts as differing (junk).
constexpr int slot_bytes(int n) { return n <= 64 ? 32 : n <= 72 ? 40 : 48; }
constexpr int row_stride(int n) { return 2 * slot_bytes(n); }

// The memory of the last two calls, one side per parity: the image's rows as
// a call of that parity found them (bytes 0 to lifechrs - 1), and for the rows
// it computed their next states and pending flag. valid holds the rows whose
// next states follow from the remembered rows around them; they are kept in
// outs. A settled row's next states are the image row the other side found
// (a still row's, or a blinker's other phase): mirrored holds the rows whose
// next states the other side's slot holds too, where they are read, as it
// shares a cache line with the side's own slot.
struct Memory {
  // Rows of up to 80 bytes, and room to read 64 bytes from the last slot.
  alignas(64) uint8_t rows[200 * row_stride(80) + 64];
  alignas(64) uint8_t outs[2][200 * slot_bytes(80) + 64];
  uint16_t flags[2][200];  // a remembered row's two flags: its pending flag twice
  RowSet valid[2], mirrored[2];
  // Rows that differed when last compared on that side, and how many calls
  // of that side have passed since every row around a computed one was.
  RowSet busy[2];
  int since_all[2] = {};
  int every[2] = {16, 16};  // calls of the side from one comparison of every row to the next
  bool used[2] = {};        // whether a row was reused since the last one
  int side = 0;
  int chrs = -1, cols = -1;  // the geometry the remembered next states are for
};
Memory memory;

inline uint8_t* kept_row(int side, int y, int n) {
  return memory.rows + y * row_stride(n) + side * slot_bytes(n);
}
inline uint8_t* own_next_row(int side, int y, int n) {
  return memory.outs[side] + y * slot_bytes(n);
}
inline const uint8_t* next_row(int side, int y, int n) {
  return memory.mirrored[side].has(y) ? kept_row(side ^ 1, y, n) : own_next_row(side, y, n);
}

inline uint64_t load64(const uint8_t* p) {
  uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}
inline void store64(uint8_t* p, uint64_t v) { std::memcpy(p, &v, 8); }

// Word w of a row's n bytes, the bytes past n as zero.
inline uint64_t row_word(const uint8_t* row, int w, int n) {
  if (8 * w + 8 <= n) return load64(row + 8 * w);
  uint64_t v = 0;
  if (8 * w < n) std::memcpy(&v, row + 8 * w, n - 8 * w);
  return v;
}
// Word w of the row a slot holds.
inline uint64_t slot_word(const uint8_t* slot, int w) {
  if (w < 4) return load64(slot + 8 * w) & kEven;
  if (w < 8) return load64(slot + 8 * (w - 4)) >> 1 & kEven;
  return load64(slot + 8 * (w - 4));
}
// A row's n bytes into a slot, of junk the cells alone.
inline void pack_row(uint8_t* slot, const uint8_t* row, int n) {
  for (int w = 0; w < 4; ++w) {
    const uint64_t low = row_word(row, w, n), high = row_word(row, w + 4, n);
    store64(slot + 8 * w, (low & kEven) | (high & kEven) << 1);
  }
  for (int w = 8; 8 * w < n; ++w) store64(slot + 8 * (w - 4), row_word(row, w, n) & kEven);
}
// The row a slot holds, its n bytes and nothing after them.
inline void unpack_row(uint8_t* row, const uint8_t* slot, int n) {
  for (int w = 0; 8 * w < n; ++w) {
    const uint64_t v = slot_word(slot, w);
    if (8 * w + 8 <= n)
      store64(row + 8 * w, v);
    else
      std::memcpy(row + 8 * w, &v, n - 8 * w);
  }
}
// A row that differed into its side's slot, which from now on holds no
// other side's next states. Out of the comparison's loop, whose registers it
// would take.
[[gnu::noinline]] void keep_row(int side, int y, const uint8_t* row, int n) {
  memory.mirrored[side ^ 1].w[y >> 6] &= ~(1ull << (y & 63));
  pack_row(kept_row(side, y, n), row, n);
}
// Whether a row's n bytes are the row a slot holds.
inline bool row_is(const uint8_t* row, const uint8_t* slot, int n) {
  uint64_t diff = 0;
  for (int w = 0; 8 * w < n; ++w) diff |= row_word(row, w, n) ^ slot_word(slot, w);
  return diff == 0;
}

// The side of the memory this call uses, the geometry checked: the border
// column is part of every next state.
int memory_side(int chrs) {
  const int side = memory.side;
  memory.side ^= 1;
  if (memory.chrs != chrs || memory.cols != lifecols) {
    memory.valid[0] = memory.valid[1] = RowSet{};
    memory.chrs = chrs;
    memory.cols = lifecols;
  }
  return side;
}

// The rows within one row of a computed row: all that a computed row reads.
[[gnu::always_inline]] inline RowSet rows_around(const Plan& plan) {
  return plan.computed | shifted_down(plan.computed) | shifted_up(plan.computed);
}

// The rows this call compares with the memory. Every 16th call of the side
// they are all those around a computed row, and while no row was reused
// since the last such call the distance doubles, up to 256 calls; the other
// calls compare only around the computed rows the memory already has next
// states for, and of those rows not the ones that differed the last time, as
// they are likely to differ again. So a busy universe pays little for the
// memory, and a row that settles is taken up within 32 generations, or 512
// in a universe where the memory has been of no use. A row not compared is
// left out of the memory, and so is every computed row beside it.
[[gnu::always_inline]] inline RowSet rows_to_compare(const Plan& plan, int side) {
  if (++memory.since_all[side] >= memory.every[side]) {
    memory.since_all[side] = 0;
    memory.every[side] = memory.used[side] ? 16 : std::min(2 * memory.every[side], 256);
    memory.used[side] = false;
    return rows_around(plan);
  }
  const RowSet known = plan.computed & memory.valid[side];
  if (known.empty()) return RowSet{};
  return (known | shifted_down(known) | shifted_up(known)) & ~memory.busy[side];
}

// The comparison, for one word of checked rows (first to first + 63) of one
// bank: each row against the side's memory, the rows that differed copied
// into it and returned. A computed row that is as it was and has next states
// in the memory (put) is put at once, record, flags and, when pending, image,
// before its neighbours are known: divide takes back what should not have
// been. Ops::same(row, slot) compares a row with a slot, Ops::put(to, slot)
// writes the row a slot holds; each path has its own, and its own noinline
// function around this loop, so the loop has the registers to itself. Only
// the rare rows that differ are noted, so the loop carries nothing else.
template <class Ops, int kChrs>
[[gnu::always_inline]] inline uint64_t compare_and_put(uint64_t bits, uint64_t put,
                                                       uint64_t mirrored, int first, int side,
                                                       int chrs) {
  const int n = kChrs ? kChrs : chrs;
  const int stride = row_stride(n), slot = slot_bytes(n);
  const int other = side ? -slot : slot;  // from a row's slot to the other side's
  // Row first + b and its bank's next one, 80 bytes on in the image and the
  // records: the loop steps through the bank.
  int b = std::countr_zero(bits);
  uint8_t* row = universe_image() + kOff.v[first + b];
  uint8_t* rec = result + kOff.v[first + b];
  uint8_t* kept = kept_row(side, first + b, n);
  const uint8_t* own = own_next_row(side, first + b, n);
  const uint16_t* flags = memory.flags[side] + first + b;
  uint64_t differed = 0;
  const int last = 63 - std::countl_zero(bits);
  for (; b <= last; b += 2, row += 80, rec += 80, kept += 2 * stride, own += 2 * slot, flags += 2) {
    if (!(bits >> b & 1)) continue;
    if (!Ops::same(row, kept, n)) [[unlikely]] {
      keep_row(side, first + b, row, n);
      differed |= 1ull << b;
      continue;
    }
    if (!(put >> b & 1)) continue;
    const uint8_t* const next = mirrored >> b & 1 ? kept + other : own;
    const uint16_t both_flags = *flags;
    Ops::put(rec, next, n);
    std::memcpy(rec + kChangeFlag, &both_flags, 2);
    if (both_flags) Ops::put(row, next, n);
  }
  return differed;
}

// The rows to compare, a bank at a time (the next row of the other bank lies
// 8 KB from the row just put, an address a load would wait on as if it were
// the same), through a path's compare_and_put: the rows that were as the
// memory holds them.
template <uint64_t (*kWord)(uint64_t, uint64_t, uint64_t, int, int, int)>
[[gnu::always_inline]] inline RowSet compare_rows(const Plan& plan, int side, int chrs,
                                                  const RowSet& checked) {
  const RowSet ready = plan.computed & memory.valid[side];
  RowSet same = checked;
  for (const uint64_t bank : {0x5555555555555555ull, ~0x5555555555555555ull})
    for (int i = 0; i < 4; ++i)
      if (const uint64_t bits = checked.w[i] & bank)
        same.w[i] &= ~kWord(bits, ready.w[i], memory.mirrored[side].w[i], 64 * i, side, chrs);
  return same;
}

// A call that compares nothing changes nothing in the memory, and no
// computed row follows from it.
[[gnu::always_inline]] inline Plan nothing_compared(const Plan& planned, int side) {
  Plan plan = planned;
  memory.valid[side] = memory.valid[side] & ~plan.computed;
  for (int i = 0; i < 4; ++i) plan.todo.w[i] = whole_pairs_word(plan.computed.w, i);
  plan.computing = plan.computed;
  return plan;
}

// Splits the computed rows into todo and reused, given the rows compared and
// of them those whose image bytes equal the memory's (the others have just
// been copied into it; junk never does), and keeps valid true of the memory
// as this call leaves it. taken_back: the rows whose old image rows the
// computing loop needs back.
Plan divide(const Plan& planned, int side, const RowSet& checked, const RowSet& same,
            RowSet& taken_back) {
  Plan plan = planned;
  RowSet& valid = memory.valid[side];
  // Word by word, row y - 1 (down) or row y + 1 (up) of a set at row y.
  auto down = [](const uint64_t* a, int i) { return a[i] << 1 | (i > 0 ? a[i - 1] >> 63 : 0); };
  auto up = [](const uint64_t* a, int i) { return a[i] >> 1 | (i < 3 ? a[i + 1] << 63 : 0); };
  const uint64_t *computed = plan.computed.w, *compared = checked.w, *as_it_was = same.w;
  uint64_t changed[4], calm[4], put[4], not_reusable[4], follows[4];
  for (int i = 0; i < 4; ++i) {
    changed[i] = compared[i] & ~as_it_was[i];
    // A computed row's new next states follow from the memory's rows when
    // all three were compared, and from nothing else; they are worth keeping
    // only where all three were as they were (calm), as a row that differed
    // is not compared again before the next comparison of every row.
    calm[i] = as_it_was[i] | ~(computed[i] | down(computed, i) | up(computed, i));
    put[i] = computed[i] & valid.w[i] & as_it_was[i];
    const uint64_t reusable = put[i] & down(as_it_was, i) & up(as_it_was, i);
    not_reusable[i] = computed[i] & ~reusable;
  }
  uint64_t pairs[4];  // the rows of the pairs to compute
  for (int i = 0; i < 4; ++i) {
    const uint64_t untouched = ~(changed[i] | down(changed, i) | up(changed, i));
    follows[i] = computed[i] & calm[i] & down(calm, i) & up(calm, i);
    valid.w[i] = (valid.w[i] & untouched & ~computed[i]) | follows[i];
    memory.busy[side].w[i] = (memory.busy[side].w[i] & ~compared[i]) | changed[i];
    pairs[i] = whole_pairs_word(not_reusable, i);
  }
  uint64_t reused = 0;
  for (int i = 0; i < 4; ++i) {
    plan.todo.w[i] = pairs[i];
    plan.computing.w[i] = computed[i] & pairs[i];
    const uint64_t from_memory = computed[i] & ~pairs[i];
    reused |= from_memory;
    plan.remembered.w[i] = follows[i] & pairs[i];
    // The computing loop reads its pairs' rows and the row on either side.
    plan.deferred.w[i] = from_memory & (down(pairs, i) | up(pairs, i));
    taken_back.w[i] = (put[i] & pairs[i]) | plan.deferred.w[i];
  }
  memory.used[side] |= reused != 0;
  return plan;
}

// The old image rows of taken_back, whose images the comparison may have
// put: each was as the memory holds it.
template <int kChrs>
void take_back(const RowSet& taken_back, int side, int chrs) {
  const int n = kChrs ? kChrs : chrs;
  uint8_t* img = universe_image();
  for (int y = taken_back.next(0); y >= 0; y = taken_back.next(y + 1))
    if (memory.flags[side][y]) unpack_row(img + kOff.v[y], kept_row(side, y, n), n);
}

// A row against a slot and a slot into a row, a word at a time.
struct Words64 {
  static bool same(const uint8_t* row, const uint8_t* slot, int n) { return row_is(row, slot, n); }
  static void put(uint8_t* to, const uint8_t* slot, int n) { unpack_row(to, slot, n); }
};

template <int kChrs>
[[gnu::noinline]] uint64_t compare_and_put_words(uint64_t bits, uint64_t put, uint64_t mirrored,
                                                 int first, int side, int chrs) {
  return compare_and_put<Words64, kChrs>(bits, put, mirrored, first, side, chrs);
}

// Compares the rows, puts those it can and divides the computed rows, with a
// path's compare_and_put. A call with nothing to compare, as most are in a
// busy universe, costs the generation a few instructions in line; the rest
// stays out of line, where the computing loop keeps its registers.
template <int kChrs, uint64_t (*kWord)(uint64_t, uint64_t, uint64_t, int, int, int)>
[[gnu::noinline]] Plan compare_and_divide(const Plan& plan, int side, int chrs,
                                          const RowSet& checked) {
  const int n = kChrs ? kChrs : chrs;
  const RowSet same = compare_rows<kWord>(plan, side, n, checked);
  RowSet taken_back;
  const Plan divided = divide(plan, side, checked, same, taken_back);
  take_back<kChrs>(taken_back, side, n);
  return divided;
}

template <int kChrs, uint64_t (*kWord)(uint64_t, uint64_t, uint64_t, int, int, int)>
[[gnu::always_inline]] inline Plan remember(const Plan& plan, int side, int chrs) {
  if (plan.computed.empty()) return plan;  // a still universe: nothing to remember
  const RowSet checked = rows_to_compare(plan, side);
  if (checked.empty()) return nothing_compared(plan, side);
  return compare_and_divide<kChrs, kWord>(plan, side, chrs, checked);
}

// The 64-bit path's and the page's.
template <int kChrs>
[[gnu::always_inline]] inline Plan remember_rows(const Plan& plan, int side, int chrs) {
  return remember<kChrs, compare_and_put_words<kChrs>>(plan, side, chrs);
}

// The new next states of the remembered rows from their records into the
// memory: apart from the computing loop, which stays as lean as it was
// without a memory. The plan comes by value, as do put_reused's: a plan
// whose address left the generation would be read again from memory after
// every byte the computing loop stores.
template <int kChrs>
[[gnu::noinline]] void remember_next_states(const Plan plan, int side, int chrs) {
  const int n = kChrs ? kChrs : chrs;
  for (int y = plan.remembered.next(0); y >= 0; y = plan.remembered.next(y + 1)) {
    const uint8_t* rec = result + kOff.v[y];
    uint8_t* own = own_next_row(side, y, n);
    pack_row(own, rec, n);  // next states have no junk
    RowSet& mirrored = memory.mirrored[side];
    const uint64_t bit = 1ull << (y & 63);
    if (std::memcmp(own, kept_row(side ^ 1, y, n), slot_bytes(n)) == 0)
      mirrored.w[y >> 6] |= bit;
    else
      mirrored.w[y >> 6] &= ~bit;
    memory.flags[side][y] = static_cast<uint16_t>(rec[kPendingFlag] * 0x0101);
  }
}

// The images of the deferred rows, which the computing loop read as they
// were: their records and flags went in with the comparison.
template <int kChrs>
[[gnu::noinline]] void put_reused(const Plan plan, int side, int chrs) {
  const int n = kChrs ? kChrs : chrs;
  uint8_t* img = universe_image();
  for (int y = plan.deferred.next(0); y >= 0; y = plan.deferred.next(y + 1))
    if (memory.flags[side][y]) unpack_row(img + kOff.v[y], next_row(side, y, n), n);
}

[[gnu::always_inline]] inline Plan plan_from_flags(const RowSet& change, const RowSet& pending) {
  // In locals, word by word: a plan read back from the words just stored
  // into it waits for each store (the loads are wider than the stores).
  const uint64_t c0 = change.w[0], c1 = change.w[1], c2 = change.w[2], c3 = change.w[3];
  const uint64_t computed[4] = {
      (c0 | c0 << 1 | c0 >> 1 | c1 << 63) & ~1ull,  // row 0 is the frame
      c1 | c1 << 1 | c1 >> 1 | c0 >> 63 | c2 << 63,
      c2 | c2 << 1 | c2 >> 1 | c1 >> 63 | c3 << 63,
      (c3 | c3 << 1 | c3 >> 1 | c2 >> 63) & ((1ull << (199 - 192)) - 1),  // so is row 199
  };
  Plan plan;
  for (int i = 0; i < 4; ++i) {
    plan.computed.w[i] = computed[i];
    plan.copied.w[i] = pending.w[i] & ~computed[i];
  }
  return plan;
}

// The rows of a group of eight, four of each bank, from the first's flags.
constexpr int kGroup[8] = {0, 0x2000, 80, 0x2000 + 80, 160, 0x2000 + 160, 240, 0x2000 + 240};

struct GroupFlags {
  uint64_t change, pending;  // a bit a row of the group, in kGroup's order
};

// Reads every row's two flags, eight rows at a time: group(flags) gives the
// bits of the group whose first row's change flag is at flags. A word of
// each set (eight groups, the last word one) is gathered in registers and
// stored once.
template <class Group>
[[gnu::always_inline]] inline Plan plan_by_groups(Group group) {
  RowSet change, pending;
  const uint8_t* flags = result + kChangeFlag;
  for (int w = 0; w < 4; ++w) {
    uint64_t change_word = 0, pending_word = 0;
    for (int g = 0; g < (w < 3 ? 8 : 1); ++g, flags += 4 * 80) {
      const GroupFlags bits = group(flags);
      change_word |= bits.change << 8 * g;
      pending_word |= bits.pending << 8 * g;
    }
    change.w[w] = change_word;
    pending.w[w] = pending_word;
  }
  return plan_from_flags(change, pending);
}

// plan_by_groups in the integer registers, so still and empty stretches cost
// a few loads each.
Plan plan_generation() {
  return plan_by_groups([](const uint8_t* flags) {
    // Each row's two flags into a 16-bit lane of one of two words (rows 0 to
    // 3 and 4 to 7 of the group), a byte's top bit set where it is not 0, and
    // the change and pending bits of four rows gathered by one multiply each.
    constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full, kTop = 0x8080808080808080ull;
    constexpr uint64_t kGather = 1ull << 48 | 1ull << 33 | 1ull << 18 | 1ull << 3;
    constexpr int kChange = std::endian::native == std::endian::little ? 7 : 15;
    uint64_t rows[2] = {};
    for (int i = 0; i < 8; ++i) {
      uint16_t both;
      std::memcpy(&both, flags + kGroup[i], 2);
      rows[i >> 2] |= uint64_t{both} << 16 * (i & 3);
    }
    GroupFlags bits{0, 0};
    if ((rows[0] | rows[1]) == 0) return bits;
    for (int h = 0; h < 2; ++h) {
      const uint64_t set = (((rows[h] & kLow7) + kLow7) | rows[h]) & kTop;
      bits.change |= ((set >> kChange & 0x0001000100010001ull) * kGather >> 48 & 0xF) << 4 * h;
      bits.pending |= ((set >> (22 - kChange) & 0x0001000100010001ull) * kGather >> 48 & 0xF)
                      << 4 * h;
    }
    return bits;
  });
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
  const int side = memory_side(n);
  const Plan plan = remember_rows<kChrs>(plan_generation(), side, n);
  if (plan.computed.empty()) return finish_uncomputed<kChrs>(plan, n);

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
  for (int r = plan.computing.next(1); r >= 0;) {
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

    if (plan.computing.has(y)) store(y, next_upper, r1);
    if (plan.computing.has(y + 1)) store(y + 1, next_lower, r2);
    r = plan.computing.next(y + 2);
  }
  if (!plan.remembered.empty()) remember_next_states<kChrs>(plan, side, n);
  if (!plan.deferred.empty()) put_reused<kChrs>(plan, side, n);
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

// A row against a slot and a slot into a row in 256-bit registers: bytes 0
// to 31 of the row are the slot's even bits, bytes 32 to 63 its odd ones.
template <int kChrs>
struct Words256 {
  static_assert(kChrs == 50 || kChrs == 72);
  static void unpacked(const uint8_t* slot, __m256i* v) {
    const __m256i even = _mm256_set1_epi64x(static_cast<long long>(kEven));
    const __m256i both = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(slot));
    v[0] = _mm256_and_si256(both, even);
    v[1] = _mm256_and_si256(_mm256_srli_epi64(both, 1), even);
  }
  static bool same(const uint8_t* row, const uint8_t* slot, int) {
    alignas(32) static constexpr auto kSecond = [] {
      struct {
        uint8_t b[32];
      } t{};
      for (int k = 0; k < 32; ++k) t.b[k] = 32 + k < kChrs ? 0xFF : 0;
      return t;
    }();
    __m256i v[2];
    unpacked(slot, v);
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row));
    const __m256i b =
        _mm256_and_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + 32)),
                         _mm256_load_si256(reinterpret_cast<const __m256i*>(&kSecond)));
    const __m256i diff = _mm256_or_si256(_mm256_xor_si256(a, v[0]), _mm256_xor_si256(b, v[1]));
    const uint64_t spare = kChrs > 64 ? load64(row + 64) ^ load64(slot + 32) : 0;
    return _mm256_testz_si256(diff, diff) && spare == 0;
  }
  static void put(uint8_t* to, const uint8_t* slot, int) {
    __m256i v[2];
    unpacked(slot, v);
    // put_row takes the ninth word in cell order.
    put_row<kChrs>(to, v, kChrs > 64 ? load_be(slot + 32) : 0);
  }
};

template <int kChrs>
[[gnu::noinline]] uint64_t compare_and_put_avx2(uint64_t bits, uint64_t put, uint64_t mirrored,
                                                int first, int side, int chrs) {
  return compare_and_put<Words256<kChrs>, kChrs>(bits, put, mirrored, first, side, chrs);
}

template <int kChrs>
[[gnu::always_inline]] inline Plan remember_rows_avx2(const Plan& plan, int side) {
  return remember<kChrs, compare_and_put_avx2<kChrs>>(plan, side, kChrs);
}

// The computing loop over the rows of computing, with nothing of the memory
// beside it: in a busy universe, where the memory has little to do, the loop
// is as it was without one.
template <int kChrs>
[[gnu::noinline]] void compute_avx2(const RowSet computing) {
  constexpr int n = kChrs;
  constexpr int words = (n + 7) / 8;
  // A ninth word left over (the wide view) is done in the integer registers
  // beside the vectors, which would otherwise spend a third vector on it.
  constexpr bool kSpare = words % 4 == 1;
  constexpr int vecs = kSpare ? words / 4 : (words + 3) / 4;
  constexpr int tail_bytes = n - 8 * (words - 1);
  uint8_t* img = universe_image();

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
      if (computing.has(y + i)) store(y + i, next[i], old[i], next_s[i], old_s[i]);
  };

  int carried = -9;  // the last pair done, whose column pair is in above
  for (int r = computing.next(1); r >= 0;) {
    const int y = pair_of(r);
    if (carried != y - 2) {
      for (int j = 0; j < vecs; ++j)
        above[j] = _mm256_or_si256(_mm256_slli_epi64(cells_of(bytes_of(y - 1, j)), 1),
                                   cells_of(bytes_of(y, j)));
      above_spare = (spare_of(y - 1) & kEven) << 1 | (spare_of(y) & kEven);
    }
    if (!kSpare && y + 3 <= 198 && (computing.has(y + 2) || computing.has(y + 3))) {
      pairs.template operator()<2>(y);
      carried = y + 2;
    } else {
      pairs.template operator()<1>(y);
      carried = y;
    }
    r = computing.next(carried + 2);
  }
}

template <int kChrs>
void generation_avx2() {
  const int side = memory_side(kChrs);
  const Plan plan = remember_rows_avx2<kChrs>(plan_generation(), side);
  if (plan.computed.empty()) return finish_uncomputed<kChrs>(plan, kChrs);
  compute_avx2<kChrs>(plan.computing);
  if (!plan.remembered.empty()) remember_next_states<kChrs>(plan, side, kChrs);
  if (!plan.deferred.empty()) put_reused<kChrs>(plan, side, kChrs);
  finish_uncomputed<kChrs>(plan, kChrs);
}

BRINDLEX_AVX2_END
#endif

// The same generation eight words at a time in 512-bit registers, with
// ternary logic for the adders: a row pair's first eight words are one
// register, and in the wide view the ninth words of two pairs share a 128-bit
// one. Loads read whole vectors from a row's start, which stays inside the
// image, and keep what lies past the row out of every result; stores write
// the row's bytes and nothing after them.
#if BRINDLEX_HAVE_AVX512
BRINDLEX_AVX512_BEGIN

// _mm512_ternarylogic_epi64 tables: bit (a << 2 | b << 1 | c) is f(a, b, c).
constexpr int kXor3 = 0x96, kMajority = 0xE8, kOrAnd = 0xF8 /* a | b & c */,
              kOnlyBC = 0x08 /* ~a & b & c */, kEitherAnd = 0xA8 /* (a | b) & c */,
              kSelect = 0xD8 /* c ? b : a */, kXorAnd = 0x28 /* (a ^ b) & c */, kOr3 = 0xFE;

template <int kImm>
inline __m512i tern(__m512i a, __m512i b, __m512i c) {
  return _mm512_ternarylogic_epi64(a, b, c, kImm);
}

inline uint64_t or_of_lanes(__m512i v) {
  const __m256i h = _mm256_or_si256(_mm512_castsi512_si256(v), _mm512_extracti64x4_epi64(v, 1));
  const __m128i q = _mm_or_si128(_mm256_castsi256_si128(h), _mm256_extracti128_si256(h, 1));
  return or_of_halves(q);
}

// The n bytes of an image row as vectors of 64. Loads read whole vectors
// (a row start plus 128 bytes stays inside the image) and clear what lies
// past the row; stores write the row's bytes and nothing after them, in
// plain stores, which the processor forwards to later loads where masked
// ones stall them.
template <int kChrs>
struct Row512 {
  static_assert(kChrs == 50 || kChrs == 72);
  static constexpr int vecs = (kChrs + 63) / 64;
  static __m512i tail() {
    alignas(64) static constexpr auto kTail = [] {
      struct {
        uint8_t b[64];
      } t{};
      for (int k = 0; k < 64; ++k) t.b[k] = 64 * (vecs - 1) + k < kChrs ? 0xFF : 0;
      return t;
    }();
    return _mm512_load_si512(&kTail);
  }
  static void load(const uint8_t* p, __m512i* v) {
    for (int j = 0; j < vecs; ++j) v[j] = _mm512_loadu_si512(p + 64 * j);
    v[vecs - 1] = _mm512_and_si512(v[vecs - 1], tail());
  }
  // Bytes 18 to 49 of a normal row, for a store that ends where the row does.
  static __m256i end_of(__m512i v) {
    const __m512i words_9_to_24 =
        _mm512_set_epi16(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 24, 23, 22, 21, 20, 19, 18,
                         17, 16, 15, 14, 13, 12, 11, 10, 9);
    return _mm512_castsi512_si256(_mm512_permutexvar_epi16(words_9_to_24, v));
  }
  static void store(uint8_t* p, const __m512i* v) {
    if constexpr (kChrs == 50) {
      store_end(p, v, end_of(v[0]));
    } else {
      _mm512_storeu_si512(p, v[0]);
      _mm_storel_epi64(reinterpret_cast<__m128i*>(p + 64), _mm512_castsi512_si128(v[1]));
    }
  }
  // A normal row from its vector and end_of it.
  static void store_end(uint8_t* p, const __m512i* v, __m256i end) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), _mm512_castsi512_si256(v[0]));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p + 18), end);
  }
};

// plan_generation with the flags of 16 rows gathered at a time (a row's two
// flags and the two bytes after them, inside the buffer for every row).
Plan plan_generation_avx512() {
  alignas(64) static constexpr auto kFlagOffsets = [] {
    struct {
      int32_t v[208];
    } t{};
    for (int y = 0; y < 208; ++y) t.v[y] = y < 200 ? kOff.v[y] + kChangeFlag : kChangeFlag;
    return t;
  }();
  const __m512i change_bits = _mm512_set1_epi32(0xFF), pending_bits = _mm512_set1_epi32(0xFF00);
  static_assert(std::endian::native == std::endian::little);
  RowSet change, pending;
  for (int g = 0; g < 13; ++g) {
    const __m512i index = _mm512_load_si512(kFlagOffsets.v + 16 * g);
    const __m512i flags = _mm512_i32gather_epi32(index, result, 1);
    const uint64_t c = _mm512_test_epi32_mask(flags, change_bits);
    const uint64_t p = _mm512_test_epi32_mask(flags, pending_bits);
    change.w[g >> 2] |= c << (16 * (g & 3));
    pending.w[g >> 2] |= p << (16 * (g & 3));
  }
  change.w[3] &= (1ull << (200 - 192)) - 1;
  pending.w[3] &= (1ull << (200 - 192)) - 1;
  return plan_from_flags(change, pending);
}

// A row against a slot and a slot into a row in a 512-bit register, which
// the slot fills twice: the even bits of the first copy, the odd ones of
// the second. A wide row's ninth word is stored as it is.
template <int kChrs>
struct Words512 {
  static constexpr __mmask64 kHead = kChrs >= 64 ? ~0ull : (1ull << kChrs) - 1;
  static __m512i unpacked(const uint8_t* slot) {
    const __m512i both =
        _mm512_broadcast_i64x4(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(slot)));
    return _mm512_and_si512(_mm512_srlv_epi64(both, _mm512_set_epi64(1, 1, 1, 1, 0, 0, 0, 0)),
                            _mm512_set1_epi64(static_cast<long long>(kEven)));
  }
  static bool same(const uint8_t* row, const uint8_t* slot, int) {
    const __mmask64 diff =
        _mm512_mask_cmpneq_epi8_mask(kHead, _mm512_loadu_si512(row), unpacked(slot));
    const uint64_t spare = kChrs > 64 ? load64(row + 64) ^ load64(slot + 32) : 0;
    return (diff | spare) == 0;
  }
  static void put(uint8_t* to, const uint8_t* slot, int) {
    _mm512_mask_storeu_epi8(to, kHead, unpacked(slot));
    if constexpr (kChrs > 64) store64(to + 64, load64(slot + 32));
  }
};

template <int kChrs>
[[gnu::noinline]] uint64_t compare_and_put_avx512(uint64_t bits, uint64_t put, uint64_t mirrored,
                                                  int first, int side, int chrs) {
  return compare_and_put<Words512<kChrs>, kChrs>(bits, put, mirrored, first, side, chrs);
}

// remember_rows, a register or two a row.
template <int kChrs>
[[gnu::always_inline]] inline Plan remember_rows_avx512(const Plan& plan, int side) {
  return remember<kChrs, compare_and_put_avx512<kChrs>>(plan, side, kChrs);
}

template <int kChrs>
[[gnu::noinline]] void put_reused_avx512(const Plan plan, int side) {
  uint8_t* img = universe_image();
  for (int i = 0; i < 4; ++i)
    for (uint64_t bits = plan.deferred.w[i]; bits != 0; bits &= bits - 1) {
      const int y = 64 * i + std::countr_zero(bits);
      if (memory.flags[side][y]) unpack_row(img + kOff.v[y], next_row(side, y, kChrs), kChrs);
    }
}

// The instructions beyond AVX-512F/BW/VL that the 512-bit path takes where
// the processor has them (dolife_512_bits): AVX-512 VBMI2's funnel shifts
// and GFNI's bit-matrix product. They are written out in assembly because
// the compiler checks an intrinsic against the target of the function it is
// written in, and the F/BW/VL variant of the same loop must hold none of
// them.
//
// The neighbour words' pairs of bits shifted in: m >> 2 with the word on the
// left's lowest pair on top, m << 2 with the word on the right's highest
// pair at the bottom; in 512-bit registers and, for the ninth words of the
// wide view, in 128-bit ones.
template <bool kBits>
inline __m512i from_left(__m512i m, __m512i before) {
  if constexpr (kBits) {
    __m512i r;
    asm("vpshrdq $2, %2, %1, %0" : "=v"(r) : "v"(m), "v"(before));
    return r;
  } else {
    return _mm512_or_si512(_mm512_srli_epi64(m, 2), _mm512_slli_epi64(before, 62));
  }
}
template <bool kBits>
inline __m512i from_right(__m512i m, __m512i after) {
  if constexpr (kBits) {
    __m512i r;
    asm("vpshldq $2, %2, %1, %0" : "=v"(r) : "v"(m), "v"(after));
    return r;
  } else {
    return _mm512_or_si512(_mm512_slli_epi64(m, 2), _mm512_srli_epi64(after, 62));
  }
}
template <bool kBits>
inline __m128i from_left(__m128i m, __m128i before) {
  if constexpr (kBits) {
    __m128i r;
    asm("vpshrdq $2, %2, %1, %0" : "=v"(r) : "v"(m), "v"(before));
    return r;
  } else {
    return _mm_or_si128(_mm_srli_epi64(m, 2), _mm_slli_epi64(before, 62));
  }
}

// The pending flags of kRows rows (two or four) from their differences d
// (old ^ new, a register each, and in the wide view the ninth words' in
// extra, laid out as described below): the OR of each row's bytes, twice
// (the change flag and the pending flag), row i's at bit 64 / kRows * i of
// the result. The rows' lanes are ORed down to 8 / kRows each first (row i
// in lanes 8 / kRows * i on), where extra joins them; then either every
// lane's 8 x 8 matrix of bits is transposed (byte b of the transpose is
// nonzero where a byte of the lane has bit b, so one byte test gives the OR
// of the lane's bytes as mask bits), or the lanes are ORed down to one and
// its bytes folded by shifts.
inline __m512i halves(__m512i a, __m512i b) {  // a's lanes ORed into four, then b's
  return _mm512_or_si512(_mm512_shuffle_i64x2(a, b, 0x44), _mm512_shuffle_i64x2(a, b, 0xEE));
}
template <int kRows, bool kBits>
inline uint64_t pending_flags(const __m512i* d, __m512i extra) {
  static_assert(kRows == 2 || kRows == 4);
  __m512i x = halves(d[0], d[1]);
  if constexpr (kRows == 4) {
    const __m512i y = halves(d[2], d[3]);
    x = tern<kOr3>(_mm512_shuffle_i64x2(x, y, 0x88), _mm512_shuffle_i64x2(x, y, 0xDD), extra);
  } else {
    x = _mm512_or_si512(x, extra);
  }
  uint64_t m;  // row i's OR in byte 8 / kRows * i
  if constexpr (kBits) {
    const __m512i unit = _mm512_set1_epi64(0x8040201008040201ll);  // byte b: bit b
    __m512i transposed;
    asm("vgf2p8affineqb $0, %2, %1, %0" : "=v"(transposed) : "v"(unit), "v"(x));
    m = _mm512_test_epi8_mask(transposed, transposed);
    for (int s = 32 / kRows; s >= 8; s /= 2) m |= m >> s;
  } else {
    if constexpr (kRows == 2) x = _mm512_or_si512(x, _mm512_shuffle_i64x2(x, x, 0xB1));
    x = _mm512_or_si512(x, _mm512_shuffle_epi32(x, _MM_PERM_BADC));
    x = _mm512_or_si512(x, _mm512_srli_epi64(x, 32));
    x = _mm512_or_si512(x, _mm512_srli_epi64(x, 16));
    x = _mm512_or_si512(x, _mm512_srli_epi64(x, 8));
    m = static_cast<uint64_t>(_mm_cvtsi128_si64(_mm512_cvtepi64_epi8(x)));
  }
  m &= kRows == 4 ? 0x00FF00FF00FF00FFull : 0x000000FF000000FFull;
  return m | m << 8;
}

// The computing loop holds a row pair's first eight words in one register.
// Two row pairs go through side by side where they follow each other, and
// their four rows' pending flags come out of one fold; in the wide view the
// two pairs' ninth words share a 128-bit register, one a lane. A computed
// row goes into its record and into the image whether it changed or not:
// unchanged, its bytes are the image's own, and no branch waits for the
// flag.
template <int kChrs, bool kBits>
void generation_avx512() {
  using R = Row512<kChrs>;
  constexpr bool kSpare = kChrs == 72;
  constexpr int words = (kChrs + 7) / 8;
  constexpr int tail_bytes = kChrs - 8 * (words - 1);
  uint8_t* img = universe_image();
  const int side = memory_side(kChrs);
  const Plan plan = remember_rows_avx512<kChrs>(plan_generation_avx512(), side);
  if (plan.computed.empty()) return finish_uncomputed<kChrs>(plan, kChrs);

  // The bits that may hold a next state, in cell order: inside lifechrs,
  // not the border column. Built in the registers, as a vector loaded from
  // words just stored would wait for the stores.
  const __m512i even = _mm512_set1_epi64(static_cast<long long>(kEven));
  constexpr int vector_words = words < 8 ? words : 8;
  constexpr uint64_t last_word = tail_bytes < 8 ? ~0ull << (64 - 8 * tail_bytes) : ~0ull;
  const int border = lifecols;
  const uint64_t border_bits = border < 32 * words ? 3ull << (62 - 2 * (border % 32)) : 0;
  const int border_word = border < 32 * words ? border / 32 : 15;
  const __m512i inside = _mm512_mask_set1_epi64(
      _mm512_maskz_set1_epi64(__mmask8((1u << vector_words) - 1), -1),
      __mmask8(1u << (vector_words - 1)), static_cast<long long>(kSpare ? ~0ull : last_word));
  const __m512i keep = _mm512_andnot_si512(
      _mm512_maskz_set1_epi64(__mmask8(1u << (border_word & 15)),
                              static_cast<long long>(border_bits)),
      inside);
  [[maybe_unused]] const uint64_t keep_last = last_word & (border_word == 8 ? ~border_bits : ~0ull);
  const __m512i swap =
      _mm512_broadcast_i32x4(_mm_setr_epi8(7, 6, 5, 4, 3, 2, 1, 0, 15, 14, 13, 12, 11, 10, 9, 8));
  const __m512i zero = _mm512_setzero_si512();
  [[maybe_unused]] const __m512i tail = R::tail();
  [[maybe_unused]] const __mmask64 row_bytes = kSpare ? ~0ull : (1ull << kChrs) - 1;
  // The same for the ninth words, whose lanes are row pairs.
  [[maybe_unused]] const __m128i keep_s = _mm_set1_epi64x(static_cast<long long>(keep_last));
  [[maybe_unused]] const __m128i even_s = _mm512_castsi512_si128(even);
  [[maybe_unused]] const __m128i swap_s = _mm512_castsi512_si128(swap);

  // A row as it stands: its first 64 bytes, and the same in cell order.
  // Bytes past a normal row are read with it, but reach only the border
  // column's next states and those after it, which keep clears, and the
  // differences, which the tail mask clears.
  struct Row {
    __m512i raw, cells;
  };
  auto row_at = [&](long off) {
    const __m512i raw = _mm512_loadu_si512(img + off);
    return Row{raw, _mm512_shuffle_epi8(raw, swap)};
  };
  // The column pair of two rows (or two lanes of ninth words, in cell
  // order): the upper on the odd bits, the lower on the even bits, nothing
  // else.
  auto column_pair = [&](__m512i upper, __m512i lower) {
    return tern<kSelect>(_mm512_slli_epi64(upper, 1), lower, even);
  };
  auto column_pair_s = [&](__m128i upper, __m128i lower) {
    return _mm_ternarylogic_epi64(_mm_slli_epi64(upper, 1), lower, even_s, kSelect);
  };
  // A ninth word as it stands, in lane 0.
  auto spare_at = [&](long off) {
    return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(img + off + 64));
  };

  // The pair above's lower column pair and its lowest row (and their ninth
  // words): all that a pair hands on, as its rows may be rewritten already.
  __m512i above{};
  Row upper{};
  [[maybe_unused]] __m128i above_s{}, upper_s{};
  // kPairs row pairs from pair k on (rows 2k + 1 on); bit i of computed_rows
  // says whether row 2k + 1 + i is computed, or with kAll every row is.
  auto pairs = [&]<int kPairs, bool kAll>(int k, uint64_t computed_rows) {
    constexpr int n = 2 * kPairs;
    const long base = 80L * k;
    // Row 2k + 1 + i: the odd rows in the second bank, from row 2k + 1; the
    // even rows in the first, from row 2k + 2.
    auto off = [&](int i) { return base + (i & 1 ? 80 : 0x2000) + 80 * (i >> 1); };
    auto computed = [&](int i) { return kAll || (computed_rows >> i & 1); };
    Row rows[n + 1];
    rows[0] = upper;
    for (int i = 1; i <= n; ++i) rows[i] = row_at(off(i));

    // The ninth words: lane p for pair p, its upper row (u), lower row (l)
    // and the row below them (w), as they stand and in cell order, then the
    // column sums around them.
    [[maybe_unused]] __m128i u_s, l_s, s0_s, s1_s, t_s, ab_s, mid_s;
    if constexpr (kSpare) {
      __m128i w_s;
      if constexpr (kPairs == 2) {
        const __m128i r1 = spare_at(off(1)), r2 = spare_at(off(2));
        const __m128i r3 = spare_at(off(3)), r4 = spare_at(off(4));
        u_s = _mm_unpacklo_epi64(upper_s, r2);
        l_s = _mm_unpacklo_epi64(r1, r3);
        w_s = _mm_unpacklo_epi64(r2, r4);
        upper_s = r4;
      } else {
        u_s = upper_s;
        l_s = spare_at(off(1));
        w_s = spare_at(off(2));
        upper_s = w_s;
      }
      const __m128i l_cells = _mm_shuffle_epi8(l_s, swap_s);
      mid_s = column_pair_s(_mm_shuffle_epi8(u_s, swap_s), l_cells);
      const __m128i below_s = column_pair_s(l_cells, _mm_shuffle_epi8(w_s, swap_s));
      const __m128i over_s = kPairs == 2 ? _mm_unpacklo_epi64(above_s, below_s) : above_s;
      s0_s = _mm_ternarylogic_epi64(over_s, below_s, mid_s, kXor3);
      s1_s = _mm_ternarylogic_epi64(over_s, below_s, mid_s, kMajority);
      t_s = _mm_xor_si128(over_s, below_s);
      ab_s = _mm_and_si128(over_s, below_s);
      above_s = kPairs == 2 ? _mm_unpackhi_epi64(below_s, below_s) : below_s;
    }

    __m512i diff[n], last0{}, last1{};
    for (int p = 0; p < kPairs; ++p) {
      const __m512i self = column_pair(rows[2 * p].cells, rows[2 * p + 1].cells);
      const __m512i below = column_pair(rows[2 * p + 1].cells, rows[2 * p + 2].cells);
      // s0 + 2 * s1 sums a cell's column of three; t + 2 * ab leaves the
      // cell itself out.
      const __m512i s0 = tern<kXor3>(above, below, self);
      const __m512i s1 = tern<kMajority>(above, below, self);
      const __m512i t = _mm512_xor_si512(above, below);
      const __m512i ab = _mm512_and_si512(above, below);
      above = below;
      // The words beside each word: none left of the first, and right of
      // the eighth none or the pair's ninth.
      const __m512i before0 = _mm512_alignr_epi64(s0, zero, 7);
      const __m512i before1 = _mm512_alignr_epi64(s1, zero, 7);
      __m512i after0, after1;
      if constexpr (!kSpare) {
        after0 = _mm512_alignr_epi64(zero, s0, 1);
        after1 = _mm512_alignr_epi64(zero, s1, 1);
      } else if (p == 0) {
        after0 = _mm512_alignr_epi64(_mm512_castsi128_si512(s0_s), s0, 1);
        after1 = _mm512_alignr_epi64(_mm512_castsi128_si512(s1_s), s1, 1);
        last0 = s0;
        last1 = s1;
      } else {
        const __m512i next_lane = _mm512_set_epi64(9, 7, 6, 5, 4, 3, 2, 1);
        after0 = _mm512_permutex2var_epi64(s0, next_lane, _mm512_castsi128_si512(s0_s));
        after1 = _mm512_permutex2var_epi64(s1, next_lane, _mm512_castsi128_si512(s1_s));
        // Each pair's eighth words, lane p for pair p.
        const __m512i eighths = _mm512_set_epi64(0, 0, 0, 0, 0, 0, 15, 7);
        last0 = _mm512_permutex2var_epi64(last0, eighths, s0);
        last1 = _mm512_permutex2var_epi64(last1, eighths, s1);
      }
      const __m512i l0 = from_left<kBits>(s0, before0), r0 = from_right<kBits>(s0, after0);
      const __m512i l1 = from_left<kBits>(s1, before1), r1 = from_right<kBits>(s1, after1);
      // rule(): (z | self) and exactly one of carry, l1, r1, ab.
      const __m512i z = tern<kXor3>(l0, r0, t);
      const __m512i carry = tern<kMajority>(l0, r0, t);
      const __m512i ones = tern<kXor3>(_mm512_xor_si512(l1, r1), ab, carry);
      const __m512i twos = tern<kOrAnd>(_mm512_and_si512(l1, r1), ab, carry);
      const __m512i one = tern<kOnlyBC>(twos, ones, keep);
      const __m512i both = tern<kEitherAnd>(z, self, one);
      // Back to image order: one byte swap serves both rows, as a byte's
      // odd bits shift onto its even bits within the byte.
      const __m512i in_order = _mm512_shuffle_epi8(both, swap);
      const __m512i next_upper = _mm512_and_si512(_mm512_srli_epi64(in_order, 1), even);
      const __m512i next_lower = _mm512_and_si512(in_order, even);
      for (int i : {2 * p, 2 * p + 1}) {
        const __m512i next = i & 1 ? next_lower : next_upper;
        if (computed(i))
          for (uint8_t* q : {result + off(i), img + off(i)}) {
            if constexpr (kSpare)
              _mm512_storeu_si512(q, next);
            else
              _mm512_mask_storeu_epi8(q, row_bytes, next);
          }
        diff[i] = kSpare ? _mm512_xor_si512(next, rows[i].raw)
                         : tern<kXorAnd>(next, rows[i].raw, tail);
      }
    }

    __m512i extra = zero;
    if constexpr (kSpare) {
      if constexpr (kPairs == 1) {
        last0 = _mm512_permutexvar_epi64(_mm512_set1_epi64(7), last0);
        last1 = _mm512_permutexvar_epi64(_mm512_set1_epi64(7), last1);
      }
      // The ninth words' rule; the word right of a ninth is empty.
      const __m128i l0 = from_left<kBits>(s0_s, _mm512_castsi512_si128(last0));
      const __m128i l1 = from_left<kBits>(s1_s, _mm512_castsi512_si128(last1));
      const __m128i r0 = _mm_slli_epi64(s0_s, 2), r1 = _mm_slli_epi64(s1_s, 2);
      const __m128i z = _mm_ternarylogic_epi64(l0, r0, t_s, kXor3);
      const __m128i carry = _mm_ternarylogic_epi64(l0, r0, t_s, kMajority);
      const __m128i ones = _mm_ternarylogic_epi64(_mm_xor_si128(l1, r1), ab_s, carry, kXor3);
      const __m128i twos = _mm_ternarylogic_epi64(_mm_and_si128(l1, r1), ab_s, carry, kOrAnd);
      const __m128i one = _mm_ternarylogic_epi64(twos, ones, keep_s, kOnlyBC);
      const __m128i both = _mm_ternarylogic_epi64(z, mid_s, one, kEitherAnd);
      const __m128i in_order = _mm_shuffle_epi8(both, swap_s);
      const __m128i next_u = _mm_and_si128(_mm_srli_epi64(in_order, 1), even_s);
      const __m128i next_l = _mm_and_si128(in_order, even_s);
      for (int i = 0; i < n; ++i) {
        if (!computed(i)) continue;
        const __m128i next = i & 1 ? next_l : next_u;
        for (uint8_t* q : {result + off(i) + 64, img + off(i) + 64}) {
          if (i < 2)
            _mm_storel_epi64(reinterpret_cast<__m128i*>(q), next);
          else
            _mm_storeh_pd(reinterpret_cast<double*>(q), _mm_castsi128_pd(next));
        }
      }
      // The ninth words' differences where the fold has each row's lanes.
      const __m512i du = _mm512_castsi128_si512(_mm_xor_si128(next_u, u_s));
      const __m512i dl = _mm512_castsi128_si512(_mm_xor_si128(next_l, l_s));
      const __m512i lanes = kPairs == 2 ? _mm512_set_epi64(9, 9, 1, 1, 8, 8, 0, 0)
                                        : _mm512_set_epi64(8, 8, 8, 8, 0, 0, 0, 0);
      extra = _mm512_permutex2var_epi64(du, lanes, dl);
    }
    const uint64_t flags = pending_flags<n, kBits>(diff, extra);
    for (int i = 0; i < n; ++i)
      if (computed(i)) {
        const uint16_t both = static_cast<uint16_t>(flags >> (64 / n * i));
        std::memcpy(result + off(i) + kChangeFlag, &both, 2);
      }
    upper = rows[n];
  };

  // 64 rows of a set from row y on, one a bit.
  auto rows_from = [](const RowSet& set, int y) {
    const int i = y >> 6, shift = y & 63;
    uint64_t bits = set.w[i] >> shift;
    if (shift != 0 && i < 3) bits |= set.w[i + 1] << (64 - shift);
    return bits;
  };
  // Each run of row pairs to do, two pairs at a time.
  for (int y = plan.todo.next(1); y >= 0; y = plan.todo.next(y)) {
    int end = y;  // the row after the run
    for (;;) {
      const int ones = std::countr_one(rows_from(plan.todo, end));
      end += ones;
      if (ones < 64) break;
    }
    int k = y >> 1;  // y is odd: the first row of pair k
    const Row before = row_at(80L * k);  // row y - 1
    upper = row_at(0x2000 + 80L * k);
    above = column_pair(before.cells, upper.cells);
    if constexpr (kSpare) {
      upper_s = spare_at(0x2000 + 80L * k);
      above_s = column_pair_s(_mm_shuffle_epi8(spare_at(80L * k), swap_s),
                              _mm_shuffle_epi8(upper_s, swap_s));
    }
    for (; y + 4 <= end; y += 4, k += 2) {
      const uint64_t rows = rows_from(plan.computed, y) & 15;
      if (rows == 15)
        pairs.template operator()<2, true>(k, rows);
      else
        pairs.template operator()<2, false>(k, rows);
    }
    if (y < end) {
      const uint64_t rows = rows_from(plan.computed, y) & 3;
      if (rows == 3)
        pairs.template operator()<1, true>(k, rows);
      else
        pairs.template operator()<1, false>(k, rows);
      y += 2;
    }
  }
  if (!plan.remembered.empty()) remember_next_states<kChrs>(plan, side, kChrs);
  if (!plan.deferred.empty()) put_reused_avx512<kChrs>(plan, side);
  finish_uncomputed<kChrs>(plan, kChrs);
}

BRINDLEX_AVX512_END
#endif

// The same generation two words at a time in WebAssembly's 128-bit
// registers, for the browser page built with -msimd128. A wasm module with
// these instructions does not load where the browser lacks them, so the
// choice is the build's; the 64-bit path stays beside it for the tests.
// The memory's rows and the flags go through the vectors as well: in a page
// a settled universe spends more on them than on computing.
#if BRINDLEX_HAVE_WASM_SIMD

// f(j) for j = 0 .. N - 1 as constants, written out: the computing loop's
// vectors then stay in locals, where a loop over arrays would keep them in
// memory.
template <int N, typename F>
inline void each_vec(F&& f) {
  [&]<int... J>(std::integer_sequence<int, J...>) {
    (f(std::integral_constant<int, J>{}), ...);
  }(std::make_integer_sequence<int, N>{});
}

// A row of kChrs bytes in 16-byte vectors, for the computing loop: vecs of
// them, the last one holding the row's bytes alone (16 * vecs bytes from a
// row start stay inside the image).
template <int kChrs>
struct Row128 {
  static_assert(kChrs == 50 || kChrs == 72);
  static constexpr int vecs = (kChrs + 15) / 16;  // 4 normal, 5 wide
  static constexpr int whole = kChrs / 16;        // 3, 4: the vectors inside the row
};

// A row against a slot and a slot into a row, 16 bytes a vector: bytes 0 to
// 31 of the row are the slot's even bits, bytes 32 to 63 its odd ones, and a
// wide row's ninth word is as it is.
template <int kChrs>
struct Words128 {
  static_assert(kChrs == 50 || kChrs == 72);
  static void unpacked(const uint8_t* slot, v128_t* v) {
    const v128_t even = wasm_i64x2_splat(static_cast<int64_t>(kEven));
    const v128_t low = wasm_v128_load(slot), high = wasm_v128_load(slot + 16);
    v[0] = wasm_v128_and(low, even);
    v[1] = wasm_v128_and(high, even);
    v[2] = wasm_v128_and(wasm_u64x2_shr(low, 1), even);
    v[3] = wasm_v128_and(wasm_u64x2_shr(high, 1), even);
  }
  static bool same(const uint8_t* row, const uint8_t* slot, int) {
    v128_t v[4];
    unpacked(slot, v);
    v128_t diff = wasm_v128_xor(wasm_v128_load(row), v[0]);
    diff = wasm_v128_or(diff, wasm_v128_xor(wasm_v128_load(row + 16), v[1]));
    diff = wasm_v128_or(diff, wasm_v128_xor(wasm_v128_load(row + 32), v[2]));
    uint64_t rest;
    if constexpr (kChrs == 50) {
      uint16_t end;
      std::memcpy(&end, row + 48, 2);
      rest = end ^ static_cast<uint16_t>(wasm_i16x8_extract_lane(v[3], 0));
    } else {
      diff = wasm_v128_or(diff, wasm_v128_xor(wasm_v128_load(row + 48), v[3]));
      rest = load64(row + 64) ^ load64(slot + 32);
    }
    return !wasm_v128_any_true(diff) && rest == 0;
  }
  static void put(uint8_t* to, const uint8_t* slot, int) {
    v128_t v[4];
    unpacked(slot, v);
    wasm_v128_store(to, v[0]);
    wasm_v128_store(to + 16, v[1]);
    wasm_v128_store(to + 32, v[2]);
    if constexpr (kChrs == 50) {
      wasm_v128_store16_lane(to + 48, v[3], 0);
    } else {
      wasm_v128_store(to + 48, v[3]);
      store64(to + 64, load64(slot + 32));
    }
  }
};

// A row's two flags, change and pending, as the record's bytes 78 and 79 hold them.
inline void put_flags(uint8_t* rec, uint8_t pending) {
  const uint16_t flags = static_cast<uint16_t>(pending * 0x0101);
  std::memcpy(rec + kChangeFlag, &flags, 2);
}

// plan_generation with eight rows' flags in one vector: each row's two
// flag bytes are a 16-bit lane, whose halves give the change and the
// pending bits of all eight at once.
Plan plan_generation_wasm() {
  static_assert(std::endian::native == std::endian::little);
  const v128_t change_byte = wasm_i16x8_splat(0x00FF), pending_byte = wasm_i16x8_splat(-256);
  const v128_t zero = wasm_i64x2_splat(0);
  return plan_by_groups([&](const uint8_t* flags) {
    v128_t v = zero;
    v = wasm_v128_load16_lane(flags + kGroup[0], v, 0);
    v = wasm_v128_load16_lane(flags + kGroup[1], v, 1);
    v = wasm_v128_load16_lane(flags + kGroup[2], v, 2);
    v = wasm_v128_load16_lane(flags + kGroup[3], v, 3);
    v = wasm_v128_load16_lane(flags + kGroup[4], v, 4);
    v = wasm_v128_load16_lane(flags + kGroup[5], v, 5);
    v = wasm_v128_load16_lane(flags + kGroup[6], v, 6);
    v = wasm_v128_load16_lane(flags + kGroup[7], v, 7);
    return GroupFlags{static_cast<uint64_t>(
                          wasm_i16x8_bitmask(wasm_i16x8_ne(wasm_v128_and(v, change_byte), zero))),
                      static_cast<uint64_t>(
                          wasm_i16x8_bitmask(wasm_i16x8_ne(wasm_v128_and(v, pending_byte), zero)))};
  });
}

template <int kChrs>
[[gnu::noinline]] uint64_t compare_and_put_wasm(uint64_t bits, uint64_t put, uint64_t mirrored,
                                                int first, int side, int chrs) {
  return compare_and_put<Words128<kChrs>, kChrs>(bits, put, mirrored, first, side, chrs);
}

// remember_rows, a row in a few vectors.
template <int kChrs>
[[gnu::noinline]] Plan remember_rows_wasm(const Plan& plan, int side) {
  return remember<kChrs, compare_and_put_wasm<kChrs>>(plan, side, kChrs);
}

template <int kChrs>
[[gnu::noinline]] void remember_next_states_wasm(const Plan& plan, int side) {
  if (!plan.remembered.empty()) remember_next_states<kChrs>(plan, side, kChrs);
}

template <int kChrs>
[[gnu::noinline]] void put_reused_wasm(const Plan& plan, int side) {
  if (!plan.deferred.empty()) put_reused<kChrs>(plan, side, kChrs);
}

// The computing loop follows the 512-bit one: a row's cells are turned into
// cell order once, the pair above hands on its lower column pair, and both
// rows' pending flags come from one fold of the next states against the
// column pair they replace. A row is taken a vector at a time, each vector's
// column sums one ahead of the vector they finish, so that little beyond the
// column pair handed on stays in registers. keep holds the bits that may hold
// a next state; where kKeepEvery is false, all but the last vector's are all
// set.
template <int kChrs, bool kKeepEvery>
void compute_pairs_wasm(const Plan& plan, const v128_t* keep) {
  using R = Row128<kChrs>;
  constexpr int vecs = R::vecs;
  uint8_t* img = universe_image();
  const v128_t even = wasm_i64x2_splat(static_cast<int64_t>(kEven));
  const v128_t zero = wasm_i64x2_splat(0);
  // The byte turn between image order and cell order, as a swizzle by a
  // constant: as a shuffle of this pattern the browsers' compilers make six
  // instructions of it, as a swizzle one.
  const v128_t turn_bytes = wasm_i8x16_make(7, 6, 5, 4, 3, 2, 1, 0, 15, 14, 13, 12, 11, 10, 9, 8);
  auto turn = [turn_bytes](v128_t v) { return wasm_i8x16_swizzle(v, turn_bytes); };
  // Vector j of the row at p, in image order; the last one holds the row's
  // bytes alone.
  auto row_vec = [&](const uint8_t* p, auto j) {
    if constexpr (j + 1 < vecs)
      return wasm_v128_load(p + 16 * j);
    else if constexpr (kChrs % 16 == 8)
      return wasm_v128_load64_zero(p + 16 * j);
    else
      return wasm_v128_load16_lane(p + 16 * j, zero, 0);
  };
  // The column pair of two rows in cell order: the upper on the odd bits,
  // the lower on the even bits.
  auto column_pair = [&](v128_t upper, v128_t lower) {
    return wasm_v128_bitselect(lower, wasm_i64x2_shl(upper, 1), even);
  };
  auto or_of_lanes = [](v128_t v) {
    return static_cast<uint64_t>(wasm_i64x2_extract_lane(v, 0)) |
           static_cast<uint64_t>(wasm_i64x2_extract_lane(v, 1));
  };
  // A row the pair does not compute is written here instead of its record
  // and the image.
  alignas(16) static uint8_t spare_row[80];
  // A row's pending flag from the OR of its changed cells' bytes (cells, on
  // the even bits) and the OR of its bytes as they were (junk): pixels
  // between the cells, on the odd bits, are changes, as the next states never
  // have them.
  auto pending_of = [&](uint8_t cells, v128_t junk) {
    if (!wasm_v128_any_true(wasm_v128_andnot(junk, even))) [[likely]]
      return cells;
    return static_cast<uint8_t>(cells | (or_of_bytes(or_of_lanes(junk)) & 0xAA));
  };

  // The pair above's lower column pair (its rows may be rewritten already),
  // and the OR of its lowest row's bytes.
  v128_t above[vecs];
  v128_t upper_junk = zero;
  int carried = -9;
  for (int r = plan.todo.next(1); r >= 0;) {
    const int y = pair_of(r);
    if (carried != y - 2) {
      const uint8_t* p0 = img + kOff.v[y - 1];
      const uint8_t* p1 = img + kOff.v[y];
      upper_junk = zero;
      each_vec<vecs>([&](auto j) {
        const v128_t upper = row_vec(p1, j);
        upper_junk = wasm_v128_or(upper_junk, upper);
        above[j] = column_pair(turn(row_vec(p0, j)), turn(upper));
      });
    }
    const uint8_t* p2 = img + kOff.v[y + 1];
    const uint8_t* p3 = img + kOff.v[y + 2];
    const bool has_upper = plan.computed.has(y), has_lower = plan.computed.has(y + 1);
    uint8_t* rec_upper = has_upper ? result + kOff.v[y] : spare_row;
    uint8_t* rec_lower = has_lower ? result + kOff.v[y + 1] : spare_row;
    // A computed row's next states go to the image as well: where they are
    // no change they are the bytes already there. Every byte a later vector
    // or pair reads is read before.
    uint8_t* img_upper = has_upper ? img + kOff.v[y] : spare_row;
    uint8_t* img_lower = has_lower ? img + kOff.v[y + 1] : spare_row;

    // Vector j's column sums: s0 + 2 * s1 sums a cell's column of three,
    // t + 2 * ab leaves the cell itself out.
    struct Sums {
      v128_t s0, s1, t, ab, mid;
    };
    v128_t lower_junk = zero, lowest_junk = zero;
    auto sums = [&](auto j) {
      const v128_t lower = row_vec(p2, j), lowest = row_vec(p3, j);
      lower_junk = wasm_v128_or(lower_junk, lower);
      lowest_junk = wasm_v128_or(lowest_junk, lowest);
      const v128_t lower_cells = turn(lower);
      const v128_t mid = column_pair(above[j], lower_cells);
      const v128_t below = column_pair(lower_cells, turn(lowest));
      const v128_t t = wasm_v128_xor(above[j], below), ab = wasm_v128_and(above[j], below);
      above[j] = below;
      return Sums{wasm_v128_xor(t, mid), wasm_v128_or(ab, wasm_v128_and(t, mid)), t, ab, mid};
    };
    v128_t diff = zero;
    Sums prev{zero, zero, zero, zero, zero}, cur = sums(std::integral_constant<int, 0>{});
    each_vec<vecs>([&](auto j) {
      Sums next{zero, zero, zero, zero, zero};
      if constexpr (j + 1 < vecs) next = sums(std::integral_constant<int, j + 1>{});
      // The words beside each word: the left one's lowest pair of bits comes
      // in on top, the right one's highest at the bottom.
      const v128_t before0 = wasm_i8x16_shuffle(prev.s0, cur.s0, 8, 9, 10, 11, 12, 13, 14, 15, 16,
                                                17, 18, 19, 20, 21, 22, 23);
      const v128_t before1 = wasm_i8x16_shuffle(prev.s1, cur.s1, 8, 9, 10, 11, 12, 13, 14, 15, 16,
                                                17, 18, 19, 20, 21, 22, 23);
      const v128_t after0 = wasm_i8x16_shuffle(cur.s0, next.s0, 8, 9, 10, 11, 12, 13, 14, 15, 16,
                                               17, 18, 19, 20, 21, 22, 23);
      const v128_t after1 = wasm_i8x16_shuffle(cur.s1, next.s1, 8, 9, 10, 11, 12, 13, 14, 15, 16,
                                               17, 18, 19, 20, 21, 22, 23);
      const v128_t l0 = wasm_v128_or(wasm_u64x2_shr(cur.s0, 2), wasm_i64x2_shl(before0, 62));
      const v128_t r0 = wasm_v128_or(wasm_i64x2_shl(cur.s0, 2), wasm_u64x2_shr(after0, 62));
      const v128_t l1 = wasm_v128_or(wasm_u64x2_shr(cur.s1, 2), wasm_i64x2_shl(before1, 62));
      const v128_t r1 = wasm_v128_or(wasm_i64x2_shl(cur.s1, 2), wasm_u64x2_shr(after1, 62));
      v128_t both = rule(l0, l1, r0, r1, cur.t, cur.ab, cur.mid);
      if constexpr (kKeepEvery || j + 1 == vecs) both = wasm_v128_and(both, keep[j]);
      diff = wasm_v128_or(diff, wasm_v128_xor(both, cur.mid));
      // Back to image order first: one byte turn serves both rows, each
      // written to its record and the image at once.
      const v128_t in_order = turn(both);
      const v128_t next_upper = wasm_v128_and(wasm_u64x2_shr(in_order, 1), even);
      const v128_t next_lower = wasm_v128_and(in_order, even);
      auto put = [&](uint8_t* p, v128_t v) {
        if constexpr (j < R::whole)
          wasm_v128_store(p + 16 * j, v);
        else if constexpr (kChrs % 16 == 8)
          wasm_v128_store64_lane(p + 16 * j, v, 0);
        else
          wasm_v128_store16_lane(p + 16 * j, v, 0);
      };
      put(rec_upper, next_upper);
      put(img_upper, next_upper);
      put(rec_lower, next_lower);
      put(img_lower, next_lower);
      prev = cur;
      cur = next;
    });
    // Both rows' changed cells from one fold: within a byte, the upper row's
    // cells sit one bit above their places in the image.
    const uint8_t folded = or_of_bytes(or_of_lanes(diff));
    if (has_upper) put_flags(rec_upper, pending_of(folded >> 1 & 0x55, upper_junk));
    if (has_lower) put_flags(rec_lower, pending_of(folded & 0x55, lower_junk));
    upper_junk = lowest_junk;
    carried = y;
    r = plan.todo.next(y + 2);
  }
}

template <int kChrs>
void generation_wasm() {
  using R = Row128<kChrs>;
  constexpr int vecs = R::vecs;
  constexpr int words = (kChrs + 7) / 8;
  constexpr int tail_bytes = kChrs - 8 * (words - 1);
  const int side = memory_side(kChrs);
  const Plan plan = remember_rows_wasm<kChrs>(plan_generation_wasm(), side);
  if (plan.computed.empty()) return finish_uncomputed<kChrs>(plan, kChrs);

  // The bits that may hold a next state, in cell order.
  alignas(16) uint64_t keep_w[2 * vecs] = {};
  for (int w = 0; w < words; ++w) keep_w[w] = ~0ull;
  if (tail_bytes < 8) keep_w[words - 1] = ~0ull << (64 - 8 * tail_bytes);
  const int border = lifecols;
  if (border < 32 * words) keep_w[border / 32] &= ~(3ull << (62 - 2 * (border % 32)));
  v128_t keep[vecs];
  each_vec<vecs>([&](auto j) { keep[j] = wasm_v128_load(keep_w + 2 * j); });
  // Where the border column and the row's end both fall in the last vector
  // (the program's geometries), only that one needs the mask.
  bool keep_every = false;
  for (int w = 0; w + 2 < 2 * vecs; ++w) keep_every |= keep_w[w] != ~0ull;
  if (keep_every)
    compute_pairs_wasm<kChrs, true>(plan, keep);
  else
    compute_pairs_wasm<kChrs, false>(plan, keep);
  remember_next_states_wasm<kChrs>(plan, side);
  put_reused_wasm<kChrs>(plan, side);
  finish_uncomputed<kChrs>(plan, kChrs);
}

#endif

// One generation, through the vector path where it is chosen.
template <int kChrs>
void next_generation() {
#if BRINDLEX_HAVE_AVX2
#if BRINDLEX_HAVE_AVX512
  if (dolife_vectors && dolife_512)
    return dolife_512_bits ? generation_avx512<kChrs, true>() : generation_avx512<kChrs, false>();
#endif
  if (dolife_vectors) return generation_avx2<kChrs>();
#endif
#if BRINDLEX_HAVE_WASM_SIMD
  if (dolife_vectors) return generation_wasm<kChrs>();
#endif
  generation<kChrs>(kChrs);
}

}  // namespace

bool dolife_vectors_available() {
#if BRINDLEX_HAVE_WASM_SIMD
  return true;
#elif BRINDLEX_HAVE_AVX2
  // Statics start before the feature table is known to be filled in, hence the init.
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") != 0;
#else
  return false;
#endif
}

bool dolife_vectors = dolife_vectors_available();

bool dolife_512_available() {
#if BRINDLEX_HAVE_AVX512
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
         __builtin_cpu_supports("avx512vl");
#else
  return false;
#endif
}

bool dolife_512 = dolife_512_available();

bool dolife_512_bits_available() {
#if BRINDLEX_HAVE_AVX512
  __builtin_cpu_init();
  return dolife_512_available() && __builtin_cpu_supports("avx512vbmi2") &&
         __builtin_cpu_supports("gfni");
#else
  return false;
#endif
}

bool dolife_512_bits = dolife_512_bits_available();

void dolife() {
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

}  // namespace brindlex
