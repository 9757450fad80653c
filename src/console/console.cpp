// SPDX-License-Identifier: MIT
// Video and keyboard services: each routine is one call of the video firmware
// (interrupt 10h) or the keyboard firmware (interrupt 16h), plus the formatted
// output that writes through the teletype function.
#include "console/console.h"

#include <cstdio>

#include "pc/bios.h"
#include "pc/clock.h"

namespace brindlex {

namespace {

// The firmware's text colour for the write-character and teletype functions.
constexpr uint8_t kTextAttr = 0x07;

uint8_t active_page() {
  uint8_t mode, columns, page;
  pc::bios::video_state(mode, columns, page);
  return page;
}

// Text modes (0-3 and 7) clear to grey on black; the graphics modes to colour 0.
uint8_t clear_attr() {
  uint8_t mode, columns, page;
  pc::bios::video_state(mode, columns, page);
  return (mode == 7 || mode < 4) ? 0x07 : 0x00;
}

}  // namespace

int vid_get_mode() {
  uint8_t mode, columns, page;
  pc::bios::video_state(mode, columns, page);
  return mode;
}

void vid_set_mode(int mode) { pc::bios::set_mode(static_cast<uint8_t>(mode)); }

void vid_cls() {
  uint8_t attr = clear_attr();
  int columns = vid_get_width();
  pc::bios::scroll_up(0, attr, 0, 0, 24, static_cast<uint8_t>(columns - 1));
  vid_set_pos(0, 0);
}

void vid_clr_wind(int r1, int c1, int r2, int c2) {
  pc::bios::scroll_up(0, clear_attr(), static_cast<uint8_t>(r1), static_cast<uint8_t>(c1),
                      static_cast<uint8_t>(r2), static_cast<uint8_t>(c2));
  vid_set_pos(r1, c1);
}

void vid_set_pos(int row, int col) {
  pc::bios::set_cursor(active_page(), static_cast<uint8_t>(row), static_cast<uint8_t>(col));
}

void vid_get_pos(int* row, int* col) {
  uint8_t r, c;
  pc::bios::get_cursor(active_page(), r, c);
  *row = r;
  *col = c;
}

void vid_wrt_chr(int ch) {
  pc::bios::write_char(static_cast<uint8_t>(ch), active_page(), kTextAttr, 1);
}

int vid_get_width() {
  uint8_t mode, columns, page;
  pc::bios::video_state(mode, columns, page);
  return columns;
}

void vid_wrt_tty(int ch) { pc::bios::teletype(static_cast<uint8_t>(ch), 0, kTextAttr); }

void vputc(int ch) {
  if (ch == '\n') vid_wrt_tty('\r');
  vid_wrt_tty(ch);
}

void vputs(const char* s) {
  while (*s) vputc(static_cast<unsigned char>(*s++));
}

void vprintf(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  vformat(fmt, args);
  va_end(args);
}

const char* vformat_text(const char* fmt, va_list args) {
  // vsnprintf cuts a longer text at 511 characters instead of running past the buffer.
  static char buf[kFormatBuffer];
  std::vsnprintf(buf, sizeof buf, fmt, args);
  return buf;
}

void vformat(const char* fmt, va_list args) { vputs(vformat_text(fmt, args)); }

uint16_t kb_rd_scan() { return pc::bios::read_key(); }

uint16_t kb_scan_rdy() {
  uint16_t code = 0;
  if (!pc::bios::key_ready(code)) return 0;
  return code;
}

int wait_idle(int within_passes) { return pc::idle(within_passes); }

}  // namespace brindlex
