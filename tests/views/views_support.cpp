// SPDX-License-Identifier: MIT
// The shared set-up of the view tests.
#include "views_support.h"

#include "console/console.h"
#include "life/life.h"
#include "pc/bios.h"
#include "pc/cga.h"
#include "pc/mouse.h"
#include "views/magnifier.h"

namespace views_test {

using namespace brindlex;

void power_on() {
  pc::reset();
  pc::bios::reset();
  pc::mouse::reset_all();
  vid_set_mode(6);
  cga_lifeseg();
  use_normal();
}

// Sets only the view's variables; lifeseg, lifetop, lifeleft and the cursor stay as they were, so
// a test wanting the off-screen image calls set_lifeseg itself.
void use_normal() {
  zoom_on = 0;
  wide_on = 0;
  lifechrs = 50;
  lifecols = 199;
  magtop = 0, magleft = 50, magcols = 30, magrows = 29;
}

static void zoom_geometry() { magtop = 3, magleft = 0, magcols = 80, magrows = 44; }

void use_zoomed() {
  use_normal();
  zoom_on = 1;
  zoom_geometry();
}

void use_wide() {
  use_normal();
  wide_on = 1;
  lifechrs = 72;
  lifecols = 287;
  zoom_geometry();
}

// zoom_on must be set last, because use_wide goes through use_normal, which clears it.
void use_wide_zoom() {
  use_wide();
  zoom_on = 1;
}

void set_cell(uint8_t* image, int row, int col, bool live) {
  // Universe row 0 lies on pixel row 1, hence row + 1. Each byte holds four cells: column 5 gives
  // byte 1 and mask 0x10, the pixel at x = 11.
  uint8_t& b = image[pc::row_offset(row + 1) + col / 4];
  uint8_t mask = uint8_t(0x40 >> (2 * (col % 4)));
  b = live ? uint8_t(b | mask) : uint8_t(b & ~mask);
}

bool cell(const uint8_t* image, int row, int col) {
  return image[pc::row_offset(row + 1) + col / 4] & (0x40 >> (2 * (col % 4)));
}

void set_flag(int row, uint8_t value) { result[pc::row_offset(row + 1) + kChangeFlag] = value; }

uint8_t& mag_line(int mrow, int mcol, int line) {
  return pc::vram()[pc::row_offset(4 * mrow + line) + mcol];
}

std::string screen_text(int row, int col, int n) { return pc::decode_text(row, col, n); }

}  // namespace views_test
