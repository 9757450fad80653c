// SPDX-License-Identifier: MIT
// Console services: the video mode, text in the graphics screen, the keyboard
// and the mouse, each a thin call of the firmware or the mouse driver.
#pragma once
#include <cstdarg>
#include <cstdint>

namespace brindlex {

// Video
int vid_get_mode();
void vid_set_mode(int mode);
void vid_cls();
void vid_clr_wind(int r1, int c1, int r2, int c2);
void vid_set_pos(int row, int col);
void vid_get_pos(int* row, int* col);
void vid_wrt_chr(int ch);
int vid_get_width();
void vid_wrt_tty(int ch);
void vputc(int ch);
void vputs(const char* s);
void vprintf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void vformat(const char* fmt, va_list args);
// Formats into the same 512-byte buffer without printing it, for output that
// has to be measured first (the message line); the text is cut at 511.
const char* vformat_text(const char* fmt, va_list args);

constexpr int kFormatBuffer = 512;

// Keyboard
uint16_t kb_rd_scan();
uint16_t kb_scan_rdy();

// Mouse
extern uint16_t m_off, m_have_btn, m_btn_no, m_btn_row, m_btn_col;
extern const uint16_t arrow_shape[32], xarrow_shape[32], qarrow_shape[32];
void m_init();
void m_cursor(const uint16_t* shape);
void m_arrow();
void m_xarrow();
void m_qarrow();
void mcs();
void mch();
int m_btn_stat();
void m_pos(int* row, int* col);
int m_btn_rdy();
int m_get_btn(int* row, int* col);

// The idle point of every loop that waits for the user; returns how many
// passes of about a millisecond the wait stood for, and ends by
// within_passes when that is not 0 (pc::idle).
int wait_idle(int within_passes = 0);

}  // namespace brindlex
