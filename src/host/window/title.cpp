// SPDX-License-Identifier: MIT
// The window's title composed from the program's state; the population is
// counted straight from the image's bits, a few microseconds, so the title
// can follow Go a few times a second at no cost Go notices.
#include "host/window/title.h"

#include <cstring>

#include "life/life.h"
#include "pc/cga.h"
#include "shell/go.h"
#include "views/cursor.h"

namespace host {

namespace {
constexpr const char* kName = "Brindlex";
constexpr const char* kDash = " \u2014 ";
constexpr uint8_t kCellBits = 0x55;  // the right pixel of each cell's pair
constexpr uint64_t kCellWord = 0x5555555555555555;
}  // namespace

std::string window_title(const TitleState& s) {
  if (!s.notice.empty()) return s.notice;
  std::string t = kName;
  if (s.running)
    t += kDash + ("Gen " + std::to_string(s.gen)) + kDash + std::to_string(s.cells) +
         (s.cells == 1 ? " cell" : " cells");
  if (s.recording) t += kDash + std::string("recording");
  return t;
}

long population() {
  const uint8_t* image = brindlex::universe_image();
  const int bytes = brindlex::lifechrs;
  long n = 0;
  for (int r = 0; r < brindlex::liferows; ++r) {
    const uint8_t* row = image + pc::row_offset(r + 1);
    int b = 0;
    for (; b + 8 <= bytes; b += 8) {
      uint64_t word;
      std::memcpy(&word, row + b, sizeof word);
      n += __builtin_popcountll(word & kCellWord);
    }
    for (; b < bytes; ++b) n += __builtin_popcount(row[b] & kCellBits);
  }
  return n;
}

TitleState title_state(const std::string& notice, bool recording) {
  TitleState s;
  s.notice = notice;
  s.recording = recording;
  s.running = brindlex::go_running;
  if (s.running) {
    s.gen = brindlex::gen;
    s.cells = population();
  }
  return s;
}

}  // namespace host
