// SPDX-License-Identifier: MIT
// The keyboard firmware's codes (scan code high, character low) of the keys
// the program compares by full code, and that the front ends produce; and the
// character byte as the commands compare it.
#pragma once
#include <cstdint>

namespace pc::key {

constexpr uint16_t Enter = 0x1C0D, Esc = 0x011B, Backspace = 0x0E08, Tab = 0x0F09;
constexpr uint16_t Insert = 0x5200, Delete = 0x5300;
constexpr uint16_t Left = 0x4B00, Right = 0x4D00, Up = 0x4800, Down = 0x5000;
constexpr uint16_t Home = 0x4700, End = 0x4F00, PgUp = 0x4900, PgDn = 0x5100;
// The keypad's digits, as delivered with Num Lock on (or Shift held).
constexpr uint16_t Pad1 = 0x4F31, Pad2 = 0x5032, Pad3 = 0x5133, Pad4 = 0x4B34, Pad5 = 0x4C35,
                   Pad6 = 0x4D36, Pad7 = 0x4737, Pad8 = 0x4838, Pad9 = 0x4939;
constexpr uint16_t CtrlHome = 0x7700, CtrlEnd = 0x7500, CtrlPgUp = 0x8400, CtrlPgDn = 0x7600,
                   CtrlLeft = 0x7300;

// The characters of Enter and Esc, for the comparisons that look at a key's
// character alone (and so take Ctrl+M and Ctrl+[ for them as well).
constexpr uint8_t EnterChar = Enter & 0xFF, EscChar = Esc & 0xFF;

// A key's character with A-Z lowered and every other byte as it is: the
// commands and menus take a letter in either case.
constexpr uint8_t lower(uint8_t ch) {
  return ch >= 'A' && ch <= 'Z' ? uint8_t(ch - 'A' + 'a') : ch;
}

}  // namespace pc::key
