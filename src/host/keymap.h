// SPDX-License-Identifier: MIT
// Keys of the real keyboard turned into the 16-bit codes the keyboard firmware
// delivers (scan code high, character low). A pure mapping, so the window's key
// handling can be tested without a window, and the names input scripts use.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace host::keys {

// Physical keys, named by their place on a US keyboard.
// clang-format off
enum class Key : uint8_t {
  None,  // no physical key known (text from an input method)
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
  Grave, Minus, Equals, LeftBracket, RightBracket, Backslash, Semicolon, Apostrophe,
  Comma, Period, Slash, Space,
  Enter, Esc, Backspace, Tab,
  Insert, Delete, Home, End, PageUp, PageDown, Up, Down, Left, Right,
  Kp0, Kp1, Kp2, Kp3, Kp4, Kp5, Kp6, Kp7, Kp8, Kp9,
  KpPeriod, KpEnter, KpPlus, KpMinus, KpMultiply, KpDivide,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10,
};
// clang-format on

// Modifier flags.
constexpr uint16_t kShift = 1, kCtrl = 2, kAlt = 4, kNumLock = 8;

struct Press {
  Key key = Key::None;
  uint16_t mods = 0;
  // What the host's text input produced for this press (UTF-8, usually one
  // character); empty for keys that produce none. It decides the character of
  // the typing keys, so other layouts type what their keys show.
  std::string_view text;
};

// True for the keys whose character comes from the host's text input.
bool is_typing_key(Key k);

// The firmware code of a key press, or nothing when the firmware would
// deliver none (a typing key without text, a character it cannot show).
std::optional<uint16_t> firmware_code(const Press& p);

// The code a US keyboard gives for a printable character (20h-7Eh), with
// Shift where the character needs it; nothing for other characters.
std::optional<uint16_t> printable_code(char ch);

// Script key names: a printable character, a name (Enter, Esc, ... Kp1-Kp9,
// CtrlHome ...; case does not matter) or a hexadecimal code such as 0x1C0D.
std::optional<uint16_t> code_by_name(std::string_view name);

}  // namespace host::keys
