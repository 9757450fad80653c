// SPDX-License-Identifier: MIT
// The universe image: geometry words, the choice of image, the next-state
// table, the shadow buffer with its change flags, initlife/clrlife and the
// plain one-lookup-per-cell engine that the fast engine is checked against.
#include "life/life.h"

#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "pc/cga.h"

namespace brindlex {

uint16_t liferows = 198;
uint16_t lifecols = 199;
uint16_t lifechrs = 50;
// Display memory from the start; universe_image() repeats the choice on first
// use in case a routine runs before this file's statics have started.
uint8_t* lifeseg = pc::vram();
alignas(16) uint8_t lifeimage[16400];
uint8_t result[16384];
uint64_t generations = 0;

namespace {

// B3/S23 over the 9-bit neighbourhood; bit 3 of the index is the cell itself.
constexpr uint8_t rule_entry(int i) {
  int others = 0;
  for (int bit = 0; bit < 9; ++bit)
    if (bit != 3 && (i >> bit & 1)) ++others;
  const bool self = i >> 3 & 1;
  return (others == 3 || (others == 2 && self)) ? 0x80 : 0x00;
}

uint8_t* round16(uint8_t* p) {
  const uintptr_t a = reinterpret_cast<uintptr_t>(p);
  return reinterpret_cast<uint8_t*>((a + 15) & ~uintptr_t{15});
}

// Shared by initlife and clrlife: mask 55h keeps the cells, 00h clears them.
void rebuild(uint8_t mask) {
  uint8_t* img = universe_image();
  const int n = lifechrs;
  for (int y = 0; y < 200; y += 2) {
    for (int off : {pc::row_offset(y), pc::row_offset(y + 1)}) {
      uint8_t flag = 0;
      for (int k = 0; k < n; ++k) {
        img[off + k] &= mask;
        flag |= img[off + k];
      }
      result[off + kChangeFlag] = flag;
      result[off + kPendingFlag] = flag;
      std::memset(result + off, 0, n);
    }
  }
  std::memset(img + pc::row_offset(0), 0, n);
  std::memset(img + pc::row_offset(199), 0, n);
}

// Cell column c of a pixel row; columns left of 0 are the dead frame.
inline int cell_at(const uint8_t* row, int c) {
  if (c < 0) return 0;
  return row[c >> 2] >> (6 - 2 * (c & 3)) & 1;
}

}  // namespace

const uint8_t liferule[512] = {
#define R(i) rule_entry(i)
#define R8(i) R(i), R(i + 1), R(i + 2), R(i + 3), R(i + 4), R(i + 5), R(i + 6), R(i + 7)
#define R64(i) \
  R8(i), R8(i + 8), R8(i + 16), R8(i + 24), R8(i + 32), R8(i + 40), R8(i + 48), R8(i + 56)
    R64(0),   R64(64),  R64(128), R64(192), R64(256),
    R64(320), R64(384), R64(448)
#undef R64
#undef R8
#undef R
};
static_assert(rule_entry(0) == 0 && rule_entry(0b000001011) == 0x80 &&
              rule_entry(0b000000111) == 0x80 && rule_entry(0b000001001) == 0 &&
              rule_entry(0b111101000) == 0);

uint8_t* universe_image() {
  if (lifeseg == nullptr) lifeseg = pc::vram();
  return lifeseg;
}

void set_lifeseg(uint8_t* address) { lifeseg = round16(address); }
void cga_lifeseg() { lifeseg = pc::vram(); }
bool lifeseg_is_screen() { return universe_image() == pc::vram(); }
uint8_t* lifeimage_base() { return round16(lifeimage); }

void initlife() { rebuild(0x55); }
void clrlife() { rebuild(0x00); }

void copy_back() {
  uint8_t* img = universe_image();
  const int n = lifechrs;
  for (int y = 0; y < 200; y += 2) {
    for (int off : {pc::row_offset(y), pc::row_offset(y + 1)}) {
      const uint8_t pending = result[off + kPendingFlag];
      result[off + kChangeFlag] = pending;
      if (pending) std::memcpy(img + off, result + off, n);
    }
  }
}

void dolife_reference() {
  ++generations;
  const uint8_t* img = universe_image();
  const int n = lifechrs;
  const int border = lifecols;
  for (int y = 1; y <= 198; ++y) {
    if (!(result[pc::row_offset(y - 1) + kChangeFlag] | result[pc::row_offset(y) + kChangeFlag] |
          result[pc::row_offset(y + 1) + kChangeFlag]))
      continue;
    const uint8_t* up = img + pc::row_offset(y - 1);
    const uint8_t* row = img + pc::row_offset(y);
    const uint8_t* down = img + pc::row_offset(y + 1);
    uint8_t* rec = result + pc::row_offset(y);
    uint8_t pending = 0;
    for (int k = 0; k < n; ++k) {
      uint8_t next = 0;
      for (int j = 0; j < 4; ++j) {
        const int c = 4 * k + j;
        if (c == border) continue;
        const int index = cell_at(up, c + 1) | cell_at(row, c + 1) << 1 | cell_at(up, c) << 2 |
                          cell_at(row, c) << 3 | cell_at(up, c - 1) << 4 |
                          cell_at(row, c - 1) << 5 | cell_at(down, c + 1) << 6 |
                          cell_at(down, c) << 7 | cell_at(down, c - 1) << 8;
        if (liferule[index]) next |= 0x40 >> 2 * j;
      }
      rec[k] = next;
      pending |= next ^ row[k];
    }
    rec[kPendingFlag] = pending;
  }
  copy_back();
}

void reset_life() {
  liferows = 198;
  lifecols = 199;
  lifechrs = 50;
  lifeseg = pc::vram();
  std::memset(lifeimage, 0, sizeof lifeimage);
  std::memset(result, 0, sizeof result);
  generations = 0;
}

}  // namespace brindlex
