// SPDX-License-Identifier: MIT
// The pattern file format: a header line naming an inclusive rectangle ("@",
// or "!" for a file written in the wide view), then one line a row with "*"
// for a live cell. Written with DOS line ends; read whatever the line ends.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "console/console.h"
#include "console/message.h"
#include "files/files.h"
#include "life/cells.h"
#include "life/life.h"
#include "life/snapshot.h"
#include "views/magnifier.h"
#include "views/zoom.h"

namespace brindlex {

char linbuf[kLinbufSize];

namespace {

constexpr int kEndOfFile = 0x1A;
constexpr int kWideCols = 287;

// One packed row from getrow. It is static, so writing can never run out of
// memory half-way through a file: 40 bytes hold the 287 cells of a wide row.
uint8_t wrt_row[40];

// The reader's cursor over a header: scanf's rules for "@ %d, %d - %d, %d".
struct HeaderScan {
  const char* p;

  void blanks() {
    while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
  }
  bool literal(char c) {
    if (*p != c) return false;
    ++p;
    return true;
  }
  // An optionally signed decimal number, read in full; beyond the 16-bit
  // range it saturates, so no range check can mistake it for a small one.
  bool number(int* out) {
    blanks();
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    if (*p < '0' || *p > '9') return false;
    long value = 0;
    for (; *p >= '0' && *p <= '9'; ++p)
      if (value <= 32768) value = value * 10 + (*p - '0');
    if (negative) value = -value;
    *out = value > 32767 ? 32767 : value < -32768 ? -32768 : static_cast<int>(value);
    return true;
  }
};

}  // namespace

int kv_read_line(FILE* f, char* buf, int size) {
  int len = 0, ch = 0;
  long taken = 0;
  bool any = false;
  while ((ch = std::getc(f)) != EOF) {
    if (ch == kEndOfFile) {
      // Everything after it is not part of the file, for this read and the next.
      std::ungetc(ch, f);
      break;
    }
    any = true;
    if (ch == '\n') break;
    if (ch == '\r') continue;
    // A line this long is no row of any universe: the file is refused here,
    // however much more of it there is.
    if (++taken > kKvMaxLine) {
      if (size > 0) buf[len] = '\0';
      return kKvLineTooLong;
    }
    if (len < size - 1) buf[len++] = static_cast<char>(ch);
  }
  if (size > 0) buf[len] = '\0';
  return any ? len : -1;
}

int kv_parse_header(const char* line, char* mark, int* top, int* left, int* bottom, int* right) {
  if (line[0] != '@' && line[0] != '!') return -1;
  HeaderScan s{line + 1};
  s.blanks();
  if (!s.number(top)) return -1;
  s.blanks();
  if (!s.literal(',') || !s.number(left)) return -1;
  s.blanks();
  if (!s.literal('-') || !s.number(bottom)) return -1;
  s.blanks();
  if (!s.literal(',') || !s.number(right)) return -1;
  *mark = line[0];
  return 0;
}

void write_rgn(FILE* f, int top, int left, int bottom, int right) {
  std::fprintf(f, "%c %d, %d - %d, %d\r\n", wide_on ? '!' : '@', top, left, bottom, right);
  mch();
  for (int r = top; r <= bottom; ++r) {
    int first = left;
    int n = getrow(r, left, right - left + 1, wrt_row, &first);
    int len = 0;
    if (n > 0) {
      for (int c = left; c < first; ++c) linbuf[len++] = ' ';
      for (int k = 0; k < n; ++k) linbuf[len++] = (wrt_row[k >> 3] & (0x80 >> (k & 7))) ? '*' : ' ';
    }
    linbuf[len] = '\0';
    std::fputs(linbuf, f);
    std::fputs("\r\n", f);
  }
  mcs();
}

int read_spec(FILE* f, int* top, int* left, int* bottom, int* right, int allow_wide) {
  char mark = 0;
  int t = 0, l = 0, b = 0, r = 0;
  if (kv_read_line(f, linbuf, kLinbufSize) < 0 ||
      kv_parse_header(linbuf, &mark, &t, &l, &b, &r) != 0) {
    std::fclose(f);
    return -1;
  }
  // The wide view comes on only for a header that is accepted, so its limits
  // are checked before the switch.
  bool to_wide = mark == '!' && allow_wide;
  int cols = to_wide ? kWideCols : lifecols;
  if (t < 0 || t >= liferows || b < 0 || b >= liferows || l < 0 || l >= cols || r < 0 ||
      r >= cols || t > b || l > r) {
    std::fclose(f);
    return -1;
  }
  if (to_wide) wide(1);
  *top = t;
  *left = l;
  *bottom = b;
  *right = r;
  return 0;
}

void read_rgn(FILE* f, int top, int left, int bottom, int right) {
  do_clr_rgn(top, left, bottom, right);
  for (int r = top; r <= bottom && r < liferows; ++r) {
    int len = kv_read_line(f, linbuf, kLinbufSize);
    // A row line past all bounds ends the reading as the end of the file does.
    if (len < 0) {
      msg("Read FAILED");
      return;
    }
    if (r < 0) continue;
    for (int i = 0, c = left; i < len && c <= right && c < lifecols; ++i, ++c)
      if (c >= 0) putlife(r, c, linbuf[i] == '*');
  }
}

}  // namespace brindlex
