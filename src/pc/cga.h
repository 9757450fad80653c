// SPDX-License-Identifier: MIT
// The colour graphics adapter: 16 KB of display memory at segment B800h, the
// video mode, and the character set the firmware draws text with.
#pragma once
#include <cstdint>
#include <string>

namespace pc {

constexpr int kVramSize = 16384;
constexpr uint16_t kVramSegment = 0xB800;

// Display memory. In mode 6 (640 x 200, two colours) pixel row y starts at
// row_offset(y); bit 7 of a byte is its leftmost pixel. In the text modes the
// first 4000 bytes hold character and attribute pairs, 80 x 25.
uint8_t* vram();

// (y mod 2) * 2000h + (y div 2) * 80
constexpr int row_offset(int y) { return (y & 1) * 0x2000 + (y >> 1) * 80; }

int video_mode();               // 3 at power-on
void set_video_mode(int mode);  // clears the screen
bool graphics_mode();           // modes 4, 5, 6

bool pixel(int x, int y);  // mode 6 picture, x 0..639, y 0..199

// The 8 x 8 glyph of a character: 8 bytes, top row first, bit 7 leftmost.
// Codes without a glyph (outside 20h-7Eh) are blank.
const uint8_t* glyph(uint8_t ch);
bool has_glyph(uint8_t ch);

// Draws ch into text cell (row, col) of the mode 6 picture, replacing all 64
// pixels: glyph pixels in colour (bit 0 of colour), the rest 0.
void draw_glyph(int row, int col, uint8_t ch, uint8_t colour = 1);

// Reads text cell (row, col) of the mode 6 picture back: the character whose
// glyph it shows, ' ' for an empty cell, -1 for a cell that is no glyph.
int decode_cell(int row, int col);

// count text cells of row `row` from column `col` read back with decode_cell,
// '?' standing for a cell that is no glyph.
std::string decode_text(int row, int col, int count);

// Power-on state of the whole emulated PC (tests): display memory and mode 3,
// the firmware's cursor and key queue, the mouse driver, the clock, the beeps,
// and the null host's virtual time.
void reset();
void reset_display();  // the adapter alone: mode 3, a cleared screen

}  // namespace pc
