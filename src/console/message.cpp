// SPDX-License-Identifier: MIT
// The message line (text row 24, columns 51-78): messages, questions and the
// one-line editor underneath them. In the wide view without zoom the universe
// lies under that place, so messages stay invisible and questions put back the
// cells they covered, kept meanwhile in a static strip so that a question can
// never fail for want of memory.
#include "console/message.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "console/console.h"
#include "console/screen.h"
#include "life/cells.h"
#include "life/life.h"
#include "pc/keys.h"

namespace brindlex {

const char* const copyright_notice = "(c) 2026 Brindlex authors";

namespace {

constexpr uint16_t kEnter = pc::key::Enter, kEsc = pc::key::Esc;
constexpr uint8_t kBel = 0x07, kBackspace = 0x08;

// The universe cells under the message line in the wide view: rows 191 to
// liferows and columns 199 to 319 (pixel rows 192-199, pixel columns 398-639).
constexpr int kUnderTop = 191, kUnderLeft = 199, kUnderRight = 319;
constexpr int kUnderRows = 200 - 1 - kUnderTop, kUnderCols = kUnderRight - kUnderLeft + 1;

char answer[kAnswerSize];

// The cells under the message line during a question, eight to a byte.
uint8_t under_line[kUnderRows][(kUnderCols + 7) / 8];

void keep_under_line() {
  std::memset(under_line, 0, sizeof under_line);
  for (int r = 0; r < kUnderRows && kUnderTop + r <= liferows; ++r)
    for (int c = 0; c < kUnderCols; ++c)
      if (getlife(kUnderTop + r, kUnderLeft + c)) under_line[r][c >> 3] |= 0x80 >> (c & 7);
}

// The question's text is wiped with the rest of the strip; only the universe's
// own cells come back, as a restore clipped to the universe would put them.
void put_back_under_line() {
  clrrgn(kUnderTop, kUnderLeft, liferows - (kUnderTop - 1), kUnderCols);
  for (int r = 0; r < kUnderRows && kUnderTop + r < liferows; ++r)
    for (int c = 0; c < kUnderCols && kUnderLeft + c < lifecols; ++c)
      if (under_line[r][c >> 3] & (0x80 >> (c & 7))) putlife(kUnderTop + r, kUnderLeft + c, 1);
}

void clear_msg_line() {
  vid_set_pos(kMsgRow, kMsgCol);
  for (int i = 0; i < kMsgWidth; ++i) vputc(' ');
  vid_set_pos(kMsgRow, kMsgCol);
}

// Writes at most 28 columns of text. A character in column 79 of row 24 would
// make the teletype scroll the whole screen, universe included, so printable
// characters past the 28th are dropped and so are control characters that
// would move the cursor; every BEL still beeps, since it takes no column.
void put_clipped(const char* text) {
  int columns = 0;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
    if (*p == kBel) {
      vputc(kBel);
    } else if (*p >= 0x20 && columns < kMsgWidth) {
      vputc(*p);
      ++columns;
    }
  }
}

// The prompt goes through the formatter with the default as its argument.
void put_prompt(const char* prompt, ...) {
  va_list args;
  va_start(args, prompt);
  vformat(prompt, args);
  va_end(args);
}

// One key of the editor after Enter and Esc have been ruled out; returns the
// number of typed characters afterwards.
int edit_key(char* buf, int typed, int limit, uint8_t ch) {
  if (ch == kBackspace && typed > 0) {
    int row, col;
    vid_get_pos(&row, &col);
    vid_wrt_chr(' ');
    if (col == 0) {
      vid_set_pos(row - 1, vid_get_width() - 1);
    } else {
      vputs("\b \b");
    }
    vid_wrt_chr('_');
    --typed;
  }
  if (typed == limit) {
    vputc(kBel);
    return typed;
  }
  if (ch >= 0x20 && ch <= 0x7E) {
    buf[typed++] = static_cast<char>(ch);
    vputc(ch);
    vid_wrt_chr('_');
  }
  return typed;
}

void take_press() {
  int row, col;
  m_get_btn(&row, &col);
}

// Accepting the default: it is cut to the limit so that the buffer always ends
// with its terminator.
void copy_default(char* buf, int limit, const char* def) {
  size_t n = std::strlen(def);
  if (n > static_cast<size_t>(limit)) n = limit;
  std::memcpy(buf, def, n);
  buf[n] = '\0';
}

}  // namespace

void msg(const char* fmt, ...) {
  if (!mag_shown()) {
    if (std::strchr(fmt, kBel)) {
      vputc(kBel);
      vputc(kBel);
    }
    return;
  }
  mch();
  clear_msg_line();
  va_list args;
  va_start(args, fmt);
  put_clipped(vformat_text(fmt, args));
  va_end(args);
  mcs();
}

void msg_cancel() {
  msg("\a"
      "Cancel"
      "\a");
}

char* msggets(const char* prompt, const char* def) {
  mch();
  const bool covers_universe = !mag_shown();
  if (covers_universe) keep_under_line();
  clear_msg_line();
  put_prompt(prompt, def);
  vputs("? ");
  // The prompt's length counts every byte, a BEL included.
  if (congets(answer, kMsgWidth - 2 - static_cast<int>(std::strlen(prompt)), def) == -1)
    answer[0] = '\0';
  if (covers_universe) put_back_under_line();
  mcs();
  return answer;
}

int congets(char* buf, int max, const char* def) {
  mch();
  // A max of 0 or less would leave no limit at all and let the text run past
  // the buffer; such an entry takes nothing but still gets its terminator.
  const int limit = max > 1 ? max - 1 : 0;
  int typed = 0;
  if (def && *def) {
    int row, col;
    vid_get_pos(&row, &col);
    vprintf("[%s]", def);
    while (!kb_scan_rdy() && !m_btn_rdy()) wait_idle();
    if (m_btn_rdy()) {
      take_press();
      copy_default(buf, limit, def);
      mcs();
      return 0;
    }
    uint16_t key = kb_rd_scan();
    if (key == kEnter) {
      copy_default(buf, limit, def);
      mcs();
      return 0;
    }
    if (key == kEsc) {
      buf[0] = '\0';
      mcs();
      return -1;
    }
    vid_set_pos(row, col);
    for (size_t i = 0; i < std::strlen(def) + 2; ++i) vputc(' ');
    vid_set_pos(row, col);
    vid_wrt_chr('_');
    typed = edit_key(buf, typed, limit, key & 0xFF);
  } else {
    vid_wrt_chr('_');
  }
  uint16_t key = kEnter;
  for (;;) {
    if (kb_scan_rdy()) {
      key = kb_rd_scan();
      if (key == kEnter || key == kEsc) break;
      typed = edit_key(buf, typed, limit, key & 0xFF);
      continue;
    }
    if (m_btn_rdy()) {
      take_press();
      key = kEnter;
      break;
    }
    wait_idle();
  }
  vid_wrt_chr(' ');
  mcs();
  if (key == kEsc) {
    buf[0] = '\0';
    return -1;
  }
  buf[typed] = '\0';
  return 0;
}

}  // namespace brindlex
