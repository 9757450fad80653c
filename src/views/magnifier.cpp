// SPDX-License-Identifier: MIT
// The magnifier: each cell of a window of the universe drawn as an 8 x 4-pixel
// block into display memory, its dotted frame and 5-grid ticks, the cursor
// mark, the mouse-to-cell rules and the one-frame blink in the universe picture.
#include "views/magnifier.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "console/console.h"
#include "life/life.h"
#include "pc/cga.h"
#include "pc/clock.h"
#include "views/cursor.h"

namespace brindlex {

namespace {

// Lines 0-2 of a magnified cell; line 3 belongs to the ticks alone.
constexpr uint8_t kLive[3] = {0x1C, 0x3E, 0x1C};
constexpr uint8_t kCursor[3] = {0x63, 0x41, 0x63};
constexpr uint8_t kHighlight = 0x3E;
constexpr uint8_t kShownLive = 0x1C;  // blind to the cursor mark's pixels
constexpr uint8_t kTick = 0x80;

// Magnifier row i starts at pixel row 4i, which is always in the even bank,
// so its four lines sit at fixed distances from the first.
constexpr int kLineOffset[4] = {pc::row_offset(0), pc::row_offset(1), pc::row_offset(2),
                                pc::row_offset(3)};

inline int mag_offset(int mrow, int mcol) { return mrow * 160 + mcol; }

// Mask of universe column c within its image byte.
constexpr uint8_t cell_mask(int c) { return uint8_t(0x40 >> (2 * (c & 3))); }

inline int image_offset(int row, int col) { return pc::row_offset(row + 1) + (col >> 2); }

inline void draw_cell(uint8_t* m, bool live) {
  m[kLineOffset[0]] = live ? kLive[0] : 0;
  m[kLineOffset[1]] = live ? kLive[1] : 0;
  m[kLineOffset[2]] = live ? kLive[2] : 0;
}

// The widest window a row of the magnifier holds, and the image bytes its
// cells can spread over when the first one is the last of its byte.
constexpr int kMaxCols = 80, kMaxImageBytes = (kMaxCols + 3) / 4 + 1;

// The four cells of an image byte as one byte each, FFh for a live cell, in
// the order of their columns.
struct Spread {
  uint8_t cell[4];
};
constexpr std::array<Spread, 256> make_spread() {
  std::array<Spread, 256> t{};
  for (int b = 0; b < 256; ++b)
    for (int k = 0; k < 4; ++k) t[b].cell[k] = (b & cell_mask(k)) ? 0xFF : 0;
  return t;
}
constexpr std::array<Spread, 256> kSpread = make_spread();

constexpr uint64_t kEveryByte = 0x0101010101010101u;

inline uint64_t load8(const uint8_t* p) {
  uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}
inline void store8(uint8_t* p, uint64_t v) { std::memcpy(p, &v, 8); }

// FFh in every byte of x that is not zero, 0 in the others, for bytes below 80h.
inline uint64_t nonzero_bytes(uint64_t x) {
  return ((((x + 0x7F * kEveryByte) | x) >> 7) & kEveryByte) * 0xFF;
}

// Eight dots at once: `live` holds FFh for each live cell. With `all` every
// dot is drawn; otherwise only those whose line 0 shows the other state, the
// rest keep whatever marks they carry.
inline void draw_eight(uint8_t* m, uint64_t live, bool all) {
  uint64_t line0 = load8(m + kLineOffset[0]);
  uint64_t redraw = all ? ~uint64_t(0) : live ^ nonzero_bytes(line0 & kShownLive * kEveryByte);
  uint64_t put = live & redraw;
  store8(m + kLineOffset[0], (line0 & ~redraw) | (put & kLive[0] * kEveryByte));
  for (int l = 1; l < 3; ++l) {
    uint64_t old = load8(m + kLineOffset[l]);
    store8(m + kLineOffset[l], (old & ~redraw) | (put & kLive[l] * kEveryByte));
  }
}

// One row of the window: its cells spread out from the image bytes, then
// drawn eight at a time, the last few one by one.
void draw_row(const uint8_t* src, int first, uint8_t* dst, int ncols, bool all) {
  uint8_t live[4 * kMaxImageBytes];
  const int nbytes = (first + ncols + 3) / 4;
  for (int k = 0; k < nbytes; ++k) std::memcpy(live + 4 * k, kSpread[src[k]].cell, 4);
  const uint8_t* cells = live + first;
  int j = 0;
  for (; j + 8 <= ncols; j += 8) draw_eight(dst + j, load8(cells + j), all);
  for (; j < ncols; ++j) {
    bool on = cells[j] != 0;
    if (all || on != ((dst[j + kLineOffset[0]] & kShownLive) != 0)) draw_cell(dst + j, on);
  }
}

// Both redraws: the image bytes of each row of the window are read once.
// `fast` skips the rows the last generation left unchanged and keeps the
// dots that already show the right state.
void walk_mag(int row, int col, int mrow, int mcol, int nrows, int ncols, bool fast) {
  uint8_t* screen = pc::vram();
  for (int i = 0; i < nrows; ++i) {
    int img_row = pc::row_offset(row + i + 1);
    if (fast && result[img_row + kChangeFlag] == 0) continue;
    for (int j = 0; j < ncols; j += kMaxCols) {
      int c = col + j;
      draw_row(lifeseg + img_row + (c >> 2), c & 3, screen + mag_offset(mrow + i, mcol + j),
               std::min(ncols - j, kMaxCols), !fast);
    }
  }
}

}  // namespace

void putdot(int mrow, int mcol, int state) {
  draw_cell(pc::vram() + mag_offset(mrow, mcol), state != 0);
}

void cursdot(int mrow, int mcol) {
  uint8_t* m = pc::vram() + mag_offset(mrow, mcol);
  for (int l = 0; l < 3; ++l) m[kLineOffset[l]] ^= kCursor[l];
}

void invdots(int mrow, int mcol, int nrows, int ncols) {
  uint8_t* screen = pc::vram();
  for (int i = 0; i < nrows; ++i) {
    uint8_t* m = screen + mag_offset(mrow + i, mcol);
    for (int j = 0; j < ncols; ++j, ++m)
      for (int l = 0; l < 3; ++l) m[kLineOffset[l]] ^= kHighlight;
  }
}

void puttic(int mrow, int mcol) { pc::vram()[mag_offset(mrow, mcol) + kLineOffset[3]] = kTick; }

void clrtics(int mrow, int mcol, int nrows, int ncols) {
  uint8_t* screen = pc::vram();
  for (int i = 0; i < nrows; ++i) {
    uint8_t* m = screen + mag_offset(mrow + i, mcol) + kLineOffset[3];
    for (int j = 0; j < ncols; ++j) m[j] = 0;
  }
}

void putmag(int row, int col, int mrow, int mcol, int nrows, int ncols) {
  walk_mag(row, col, mrow, mcol, nrows, ncols, false);
}

void fastmag(int row, int col, int mrow, int mcol, int nrows, int ncols) {
  walk_mag(row, col, mrow, mcol, nrows, ncols, true);
}

void ticmag() {
  if (!mag_shown()) return;
  clrtics(magtop, magleft + 1, magrows - 1, magcols - 1);
  for (int r = lifetop / 5 * 5 + 4; r < lifetop + magrows - 1; r += 5)
    for (int c = lifeleft / 5 * 5 + 5; c < lifeleft + magcols; c += 5)
      puttic(magtop + r - lifetop, magleft + c - lifeleft);
}

void initmag() {
  if (!mag_shown()) return;
  mch();
  ticmag();
  for (int c = magleft + 1; c < magleft + magcols; ++c) {
    puttic(magtop + magrows - 1, c);
    if (magtop != 0) puttic(magtop - 1, c);
  }
  if (magleft != 0)
    for (int r = magtop; r < magtop + magrows; ++r) puttic(r, magleft);
  mcs();
}

void adj_curs() {
  bool row_below = curs_row < lifetop, row_beyond = curs_row >= lifetop + magrows;
  bool col_below = curs_col < lifeleft, col_beyond = curs_col >= lifeleft + magcols;
  bool row_out = row_below || row_beyond, col_out = col_below || col_beyond;
  if (row_out && col_out) {
    curs_row = int16_t(lifetop + magrows / 2);
    curs_col = int16_t(lifeleft + magcols / 2);
    return;
  }
  if (row_below) curs_row = lifetop;
  if (row_beyond) curs_row = int16_t(lifetop + magrows - 1);
  if (col_below) curs_col = lifeleft;
  if (col_beyond) curs_col = int16_t(lifeleft + magcols - 1);
}

void mag() {
  adj_curs();
  mch();
  pr_curspos();
  if (mag_shown()) {
    putmag(lifetop, lifeleft, magtop, magleft, magrows, magcols);
    cursdot(magtop + curs_row - lifetop, magleft + curs_col - lifeleft);
  }
  mcs();
}

void movemag(int top, int left) {
  if (top < 0) top = 0;
  if (top >= int(liferows) - magrows) top = int(liferows) - magrows;
  if (left < 0) left = 0;
  if (left >= int(lifecols) - magcols) left = int(lifecols) - magcols;
  mch();
  // The ticks mark the universe's 5-grid, so they stay valid exactly when
  // the window moves by whole blocks.
  bool regrid = (lifetop - top) % 5 != 0 || (lifeleft - left) % 5 != 0;
  lifetop = int16_t(top);
  lifeleft = int16_t(left);
  if (regrid) ticmag();
  mag();
  mcs();
}

void blink_mag() {
  if (zoom_on) return;
  const int rows[5] = {curs_row, lifetop, lifetop, lifetop + magrows - 1, lifetop + magrows - 1};
  const int cols[5] = {curs_col, lifeleft, lifeleft + magcols - 1, lifeleft,
                       lifeleft + magcols - 1};
  uint8_t* screen = pc::vram();
  int at[5];
  uint8_t mask[5], saved[5];
  for (int k = 0; k < 5; ++k) {
    at[k] = image_offset(rows[k], cols[k]);
    mask[k] = cell_mask(cols[k]);
  }
  int y, x;
  m_pos(&y, &x);
  bool near = y + 25 > lifetop && y - 11 < lifetop + magrows && (x + 26) / 2 > lifeleft &&
              (x - 10) / 2 < lifeleft + magcols;

  pc::wait_retrace();
  if (near) mch();
  // Every byte is read before any is written, so marks that share a byte
  // still come back exactly as they were.
  for (int k = 0; k < 5; ++k) saved[k] = screen[at[k]];
  for (int k = 0; k < 5; ++k) screen[at[k]] = saved[k] ^ mask[k];
  if (near) mcs();

  pc::wait_retrace();
  if (near) mch();
  for (int k = 0; k < 5; ++k) screen[at[k]] = saved[k];
  if (near) mcs();
}

int mag_cell_at(int y, int x, int* row, int* col) {
  if (!mag_shown()) return 0;
  if (!(8 * magleft < x && x < 8 * (magleft + magcols))) return 0;
  if (!(4 * magtop <= y && y < 4 * (magtop + magrows))) return 0;
  *row = lifetop + y / 4 - magtop;
  *col = lifeleft + (x - 1) / 8 - magleft;
  return 1;
}

int life_cell_at(int y, int x, int* row, int* col) {
  if (zoom_on) return 0;
  if (!(0 <= x && x < 2 * int(lifecols))) return 0;
  if (!(0 <= y && y <= int(liferows))) return 0;
  *row = y - 1 > 0 ? y - 1 : 0;
  *col = x / 2;
  return 1;
}

namespace {
constexpr int kBlinkPasses = 250;
int16_t blink_count = 0;
}  // namespace

void reset_blink() { blink_count = 0; }

// A pass counts once, and a longer idle wait (a window waiting for input)
// as the passes of its length, so the blink keeps its pace in real time.
void do_common() {
  ++blink_count;
  if (blink_count >= kBlinkPasses) {
    blink_count = int16_t(blink_count % kBlinkPasses);
    blink_mag();
  }
  blink_count = int16_t(blink_count + wait_idle(kBlinkPasses - blink_count) - 1);
}

}  // namespace brindlex
