// SPDX-License-Identifier: MIT
// The colour graphics adapter: display memory, the video mode, and drawing
// and reading back the 8 x 8 text cells of the 640 x 200 picture.
#include "pc/cga.h"

#include <cstring>

namespace pc {
namespace {

uint8_t g_vram[kVramSize];
int g_mode = 3;

void clear_vram() {
  if (!graphics_mode()) {
    // A cleared text screen is blanks in the normal attribute, not zero bytes.
    for (int i = 0; i < kVramSize; i += 2) {
      g_vram[i] = ' ';
      g_vram[i + 1] = 0x07;
    }
  } else {
    std::memset(g_vram, 0, sizeof g_vram);
  }
}

bool in_screen(int row, int col) { return row >= 0 && row < 25 && col >= 0 && col < 80; }

}  // namespace

uint8_t* vram() { return g_vram; }

int video_mode() { return g_mode; }

void set_video_mode(int mode) {
  g_mode = mode;
  clear_vram();
}

bool graphics_mode() { return g_mode >= 4 && g_mode <= 6; }

bool pixel(int x, int y) {
  if (x < 0 || x >= 640 || y < 0 || y >= 200) return false;
  return g_vram[row_offset(y) + (x >> 3)] & (0x80 >> (x & 7));
}

void draw_glyph(int row, int col, uint8_t ch, uint8_t colour) {
  if (!in_screen(row, col)) return;
  const uint8_t* g = glyph(ch);
  for (int r = 0; r < 8; ++r) g_vram[row_offset(row * 8 + r) + col] = (colour & 1) ? g[r] : 0;
}

int decode_cell(int row, int col) {
  if (!in_screen(row, col)) return -1;
  uint8_t cell[8];
  bool blank = true;
  for (int r = 0; r < 8; ++r) {
    cell[r] = g_vram[row_offset(row * 8 + r) + col];
    blank = blank && cell[r] == 0;
  }
  if (blank) return ' ';
  for (int ch = 0x21; ch <= 0x7E; ++ch)
    if (std::memcmp(cell, glyph(ch), 8) == 0) return ch;
  return -1;
}

void reset_display() { set_video_mode(3); }

std::string decode_text(int row, int col, int count) {
  std::string s;
  for (int c = col; c < col + count; ++c) {
    int ch = decode_cell(row, c);
    s += ch < 0 ? '?' : static_cast<char>(ch);
  }
  return s;
}

}  // namespace pc
