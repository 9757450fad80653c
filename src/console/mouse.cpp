// SPDX-License-Identifier: MIT
// Mouse services over the driver (interrupt 33h): presence, pointer visibility
// and shape, and the press counters turned into one pending press at a time.
// Every routine is inert while m_off is 1, so the program runs without a mouse.
#include "pc/mouse.h"

#include "console/console.h"

namespace brindlex {

uint16_t m_off = 1;
uint16_t m_have_btn = 0;
uint16_t m_btn_no = 0, m_btn_row = 0, m_btn_col = 0;

// 16 screen-mask (AND) words, then 16 cursor-mask (XOR) words; bit 15 is the
// leftmost pixel and the hot spot is the top-left pixel.
// clang-format off
const uint16_t arrow_shape[32] = {
    0x3FFF, 0x1FFF, 0x0FFF, 0x07FF, 0x03FF, 0x01FF, 0x00FF, 0x007F,
    0x003F, 0x001F, 0x01FF, 0x10FF, 0x30FF, 0xF87F, 0xF87F, 0xFC3F,
    0x0000, 0x4000, 0x6000, 0x7000, 0x7800, 0x7C00, 0x7E00, 0x7F00,
    0x7F80, 0x7FC0, 0x7C00, 0x4600, 0x0600, 0x0300, 0x0300, 0x0180,
};

const uint16_t xarrow_shape[32] = {
    0x3FC3, 0x1FC3, 0x0FC3, 0x07C3, 0x03C3, 0x01C3, 0x00C3, 0x0043,
    0x003F, 0x001F, 0x01FF, 0x10FF, 0x30FF, 0xF87F, 0xF87F, 0xFC3F,
    0x0000, 0x4018, 0x6018, 0x7018, 0x7818, 0x7C00, 0x7E18, 0x7F00,
    0x7F80, 0x7FC0, 0x7C00, 0x4600, 0x0600, 0x0300, 0x0300, 0x0180,
};

const uint16_t qarrow_shape[32] = {
    0x3F81, 0x1F00, 0x0F00, 0x0700, 0x03C1, 0x01C3, 0x00C3, 0x0043,
    0x003F, 0x001F, 0x01FF, 0x10FF, 0x30FF, 0xF87F, 0xF87F, 0xFC3F,
    0x0000, 0x403C, 0x6066, 0x700C, 0x7818, 0x7C00, 0x7E18, 0x7F00,
    0x7F80, 0x7FC0, 0x7C00, 0x4600, 0x0600, 0x0300, 0x0300, 0x0180,
};

// clang-format on

void m_init() {
  if (pc::mouse::vector_offset() == 0 && pc::mouse::vector_segment() == 0) {
    m_off = 1;
    return;
  }
  if (pc::mouse::reset() == 0) {
    m_off = 1;
    return;
  }
  m_off = 0;
  // Presses made before start-up must not reach the first menu.
  uint16_t bx, cx, dx;
  pc::mouse::press_info(0, bx, cx, dx);
  pc::mouse::press_info(1, bx, cx, dx);
  pc::mouse::show();
  m_arrow();
}

void m_cursor(const uint16_t* shape) {
  if (m_off) return;
  pc::mouse::set_shape(0, 0, shape);
}

void m_arrow() { m_cursor(arrow_shape); }
void m_xarrow() { m_cursor(xarrow_shape); }
void m_qarrow() { m_cursor(qarrow_shape); }

void mcs() {
  if (m_off) return;
  pc::mouse::show();
}

void mch() {
  if (m_off) return;
  pc::mouse::hide();
}

int m_btn_stat() {
  if (m_off) return 0;
  uint16_t bx, cx, dx;
  pc::mouse::status(bx, cx, dx);
  return bx;
}

void m_pos(int* row, int* col) {
  if (m_off) {
    *row = -1;
    *col = -1;
    return;
  }
  uint16_t bx, cx, dx;
  pc::mouse::status(bx, cx, dx);
  *row = dx;
  *col = cx;
}

int m_btn_rdy() {
  if (m_off) return 0;
  if (m_have_btn) return 1;
  for (uint16_t button = 0; button < 2; ++button) {
    // Asking for the right button only when the left had nothing leaves a
    // right press in the driver's counter for the next poll.
    uint16_t count, cx, dx;
    pc::mouse::press_info(button, count, cx, dx);
    if (count != 0) {
      m_have_btn = 1;
      m_btn_no = button;
      m_btn_row = dx;
      m_btn_col = cx;
      return 1;
    }
  }
  return 0;
}

int m_get_btn(int* row, int* col) {
  if (m_off) return -1;
  while (!m_btn_rdy()) wait_idle();
  *row = m_btn_row;
  *col = m_btn_col;
  m_have_btn = 0;
  return m_btn_no;
}

}  // namespace brindlex
