// SPDX-License-Identifier: MIT
// The video and keyboard firmware: the cursor, window clearing, character and
// teletype output over the display memory of the current mode, and the
// type-ahead buffer that the keyboard interrupt fills.
#include "pc/bios.h"

#include <cstring>

#include "pc/cga.h"
#include "pc/clock.h"
#include "pc/host.h"
#include "pc/speaker.h"

namespace pc::bios {
namespace {

// One display page: the program uses page 0 only, the only page of mode 6.
uint8_t g_row = 0, g_col = 0;

uint16_t g_keys[kKeyCapacity];
int g_head = 0, g_count = 0;
uint64_t g_taken = 0;
uint64_t g_keyboard_calls = 0;

constexpr int kRows = 25;

int columns(int mode) { return (mode <= 1 || mode == 4 || mode == 5) ? 40 : 80; }

// Text cell (row, col) of a text mode: character byte, then attribute byte.
uint8_t* text_cell(int row, int col) { return vram() + (row * columns(video_mode()) + col) * 2; }

void put_char(uint8_t ch, uint8_t attr, int row, int col, bool keep_attr) {
  if (row < 0 || row >= kRows || col < 0 || col >= columns(video_mode())) return;
  if (video_mode() == 6) {
    draw_glyph(row, col, ch, attr);
  } else if (!graphics_mode()) {
    uint8_t* cell = text_cell(row, col);
    cell[0] = ch;
    if (!keep_attr) cell[1] = attr;
  }
  // Modes 4 and 5 draw no text: the program never writes in them.
}

// Rows r1..r2, columns c1..c2 of the current mode, moved up by `lines` text
// rows; the rows left free get `attr` (0 or more than the height: all of them).
void scroll_window(int lines, uint8_t attr, int r1, int c1, int r2, int c2) {
  int cols = columns(video_mode());
  if (r2 >= kRows) r2 = kRows - 1;
  if (c2 >= cols) c2 = cols - 1;
  if (r1 > r2 || c1 > c2) return;
  int height = r2 - r1 + 1;
  if (lines == 0 || lines > height) lines = height;
  if (video_mode() == 6) {
    int width = c2 - c1 + 1;
    for (int y = r1 * 8; y < (r2 + 1) * 8; ++y) {
      uint8_t* dst = vram() + row_offset(y) + c1;
      int from = y + lines * 8;
      if (from < (r2 + 1) * 8)
        std::memcpy(dst, vram() + row_offset(from) + c1, width);
      else
        std::memset(dst, attr, width);
    }
  } else if (!graphics_mode()) {
    for (int row = r1; row <= r2; ++row)
      for (int col = c1; col <= c2; ++col) {
        uint8_t* cell = text_cell(row, col);
        if (row + lines <= r2) {
          std::memcpy(cell, text_cell(row + lines, col), 2);
        } else {
          cell[0] = ' ';
          cell[1] = attr;
        }
      }
  }
}

}  // namespace

void set_mode(uint8_t mode) {
  service();
  set_video_mode(mode & 0x7F);
  g_row = g_col = 0;
}

void set_cursor(uint8_t, uint8_t row, uint8_t col) {
  service();
  g_row = row;
  g_col = col;
}

void get_cursor(uint8_t, uint8_t& row, uint8_t& col) {
  service();
  row = g_row;
  col = g_col;
}

void scroll_up(uint8_t lines, uint8_t attr, uint8_t r1, uint8_t c1, uint8_t r2, uint8_t c2) {
  service();
  scroll_window(lines, attr, r1, c1, r2, c2);
}

void write_char(uint8_t ch, uint8_t, uint8_t attr, uint16_t count) {
  service();
  for (int i = 0; i < count && g_col + i < columns(video_mode()); ++i)
    put_char(ch, attr, g_row, g_col + i, false);
}

void teletype(uint8_t ch, uint8_t, uint8_t colour) {
  service();
  int cols = columns(video_mode());
  switch (ch) {
    case 0x07:
      beep();
      return;
    case 0x08:
      if (g_col > 0) --g_col;
      return;
    case 0x0D:
      g_col = 0;
      return;
    case 0x0A:
      break;
    default:
      put_char(ch, colour, g_row, g_col, true);
      if (++g_col < cols) return;
      g_col = 0;
      break;
  }
  // A new line: past the bottom row the whole screen moves up one text row.
  if (g_row + 1 < kRows) {
    ++g_row;
  } else {
    g_row = kRows - 1;
    scroll_window(1, graphics_mode() ? 0x00 : 0x07, 0, 0, kRows - 1, cols - 1);
  }
}

void video_state(uint8_t& mode, uint8_t& cols, uint8_t& page) {
  service();
  mode = static_cast<uint8_t>(video_mode());
  cols = static_cast<uint8_t>(columns(video_mode()));
  page = 0;
}

uint16_t read_key() {
  ++g_keyboard_calls;
  for (;;) {
    service();
    host::current().poll();
    if (g_count > 0) break;
    idle();
  }
  uint16_t code = g_keys[g_head];
  g_head = (g_head + 1) % kKeyCapacity;
  --g_count;
  ++g_taken;
  return code;
}

bool key_ready(uint16_t& code) {
  ++g_keyboard_calls;
  service();
  host::current().poll();
  if (g_count == 0) return false;
  code = g_keys[g_head];
  return true;
}

bool push_key(uint16_t code) {
  if (g_count == kKeyCapacity) {
    beep();
    return false;
  }
  g_keys[(g_head + g_count) % kKeyCapacity] = code;
  ++g_count;
  return true;
}

int queued_keys() { return g_count; }

uint64_t keys_taken() { return g_taken; }
uint64_t keyboard_calls() { return g_keyboard_calls; }

void reset() {
  g_row = g_col = 0;
  g_head = g_count = 0;
  g_taken = 0;
  g_keyboard_calls = 0;
}

}  // namespace pc::bios
