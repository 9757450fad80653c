// SPDX-License-Identifier: MIT
// The key tables of a US keyboard as the firmware reports them: the scan code
// of every typing key, the codes of the editing and cursor keys with their
// Shift, Ctrl and Num Lock forms, and the names input scripts give keys.
#include "host/keymap.h"

#include <cctype>

#include "pc/keys.h"

namespace host::keys {
namespace {

struct Typing {
  Key key;
  uint8_t scan;
  char plain, shifted;
};

// The typing keys in scan-code order.
constexpr Typing kTyping[] = {
    {Key::Num1, 0x02, '1', '!'},        {Key::Num2, 0x03, '2', '@'},
    {Key::Num3, 0x04, '3', '#'},        {Key::Num4, 0x05, '4', '$'},
    {Key::Num5, 0x06, '5', '%'},        {Key::Num6, 0x07, '6', '^'},
    {Key::Num7, 0x08, '7', '&'},        {Key::Num8, 0x09, '8', '*'},
    {Key::Num9, 0x0A, '9', '('},        {Key::Num0, 0x0B, '0', ')'},
    {Key::Minus, 0x0C, '-', '_'},       {Key::Equals, 0x0D, '=', '+'},
    {Key::Q, 0x10, 'q', 'Q'},           {Key::W, 0x11, 'w', 'W'},
    {Key::E, 0x12, 'e', 'E'},           {Key::R, 0x13, 'r', 'R'},
    {Key::T, 0x14, 't', 'T'},           {Key::Y, 0x15, 'y', 'Y'},
    {Key::U, 0x16, 'u', 'U'},           {Key::I, 0x17, 'i', 'I'},
    {Key::O, 0x18, 'o', 'O'},           {Key::P, 0x19, 'p', 'P'},
    {Key::LeftBracket, 0x1A, '[', '{'}, {Key::RightBracket, 0x1B, ']', '}'},
    {Key::A, 0x1E, 'a', 'A'},           {Key::S, 0x1F, 's', 'S'},
    {Key::D, 0x20, 'd', 'D'},           {Key::F, 0x21, 'f', 'F'},
    {Key::G, 0x22, 'g', 'G'},           {Key::H, 0x23, 'h', 'H'},
    {Key::J, 0x24, 'j', 'J'},           {Key::K, 0x25, 'k', 'K'},
    {Key::L, 0x26, 'l', 'L'},           {Key::Semicolon, 0x27, ';', ':'},
    {Key::Apostrophe, 0x28, '\'', '"'}, {Key::Grave, 0x29, '`', '~'},
    {Key::Backslash, 0x2B, '\\', '|'},  {Key::Z, 0x2C, 'z', 'Z'},
    {Key::X, 0x2D, 'x', 'X'},           {Key::C, 0x2E, 'c', 'C'},
    {Key::V, 0x2F, 'v', 'V'},           {Key::B, 0x30, 'b', 'B'},
    {Key::N, 0x31, 'n', 'N'},           {Key::M, 0x32, 'm', 'M'},
    {Key::Comma, 0x33, ',', '<'},       {Key::Period, 0x34, '.', '>'},
    {Key::Slash, 0x35, '/', '?'},       {Key::Space, 0x39, ' ', ' '},
};

const Typing* typing(Key k) {
  for (const Typing& t : kTyping)
    if (t.key == k) return &t;
  return nullptr;
}

const Typing* typing_of_char(char ch, bool& shifted) {
  for (const Typing& t : kTyping) {
    if (t.plain == ch) return shifted = false, &t;
    if (t.shifted == ch) return shifted = true, &t;
  }
  return nullptr;
}

bool is_letter(Key k) { return k >= Key::A && k <= Key::Z; }
bool is_digit(Key k) { return k >= Key::Num0 && k <= Key::Num9; }

constexpr uint16_t code(uint8_t scan, uint8_t ch) { return uint16_t(scan << 8 | ch); }

// The keypad keys that double as cursor keys: their code without Num Lock,
// with it (the digit), and the grey key of the same meaning.
struct Pad {
  Key kp, grey;
  uint16_t cursor, digit;
  uint16_t ctrl;  // Ctrl with the cursor meaning; 0 when the firmware gives none
};
constexpr Pad kPad[] = {
    {Key::Kp0, Key::Insert, 0x5200, 0x5230, 0},
    {Key::KpPeriod, Key::Delete, 0x5300, 0x532E, 0},
    {Key::Kp1, Key::End, 0x4F00, 0x4F31, 0x7500},
    {Key::Kp2, Key::Down, 0x5000, 0x5032, 0},
    {Key::Kp3, Key::PageDown, 0x5100, 0x5133, 0x7600},
    {Key::Kp4, Key::Left, 0x4B00, 0x4B34, 0x7300},
    {Key::Kp5, Key::None, 0, 0x4C35, 0},
    {Key::Kp6, Key::Right, 0x4D00, 0x4D36, 0x7400},
    {Key::Kp7, Key::Home, 0x4700, 0x4737, 0x7700},
    {Key::Kp8, Key::Up, 0x4800, 0x4838, 0},
    {Key::Kp9, Key::PageUp, 0x4900, 0x4939, 0x8400},
};

std::optional<uint16_t> pad_code(const Press& p) {
  const bool shift = p.mods & kShift, ctrl = p.mods & kCtrl;
  for (const Pad& pad : kPad) {
    const bool on_keypad = p.key == pad.kp;
    if (!on_keypad && (p.key != pad.grey || pad.grey == Key::None)) continue;
    if (ctrl) {
      // The keys without a Ctrl code of their own keep their plain one.
      if (pad.ctrl) return pad.ctrl;
      if (pad.cursor) return pad.cursor;
      return std::nullopt;
    }
    // Shift inverts Num Lock on the keypad; on the grey cursor keys it gives
    // the digit codes too (Ins and Del stay themselves: Shift+Del is no digit).
    const bool grey_edit = p.key == Key::Insert || p.key == Key::Delete;
    const bool digit = on_keypad ? ((p.mods & kNumLock) != 0) != shift : shift && !grey_edit;
    const uint16_t c = digit ? pad.digit : pad.cursor;
    if (c == 0) return std::nullopt;
    return c;
  }
  return std::nullopt;
}

// Ctrl with a typing key: the control character of the firmware's table.
std::optional<uint16_t> ctrl_code(const Typing& t) {
  if (t.plain >= 'a' && t.plain <= 'z') return code(t.scan, uint8_t(t.plain - 'a' + 1));
  switch (t.key) {
    case Key::LeftBracket:
      return code(t.scan, pc::key::EscChar);
    case Key::RightBracket:
      return code(t.scan, 0x1D);
    case Key::Backslash:
      return code(t.scan, 0x1C);
    case Key::Minus:
      return code(t.scan, 0x1F);
    case Key::Num2:
      return code(t.scan, 0x00);
    case Key::Num6:
      return code(t.scan, 0x1E);
    case Key::Space:
      return code(t.scan, ' ');
    default:
      return std::nullopt;
  }
}

// Alt with a typing key: the scan code alone (digits and - = have their own).
std::optional<uint16_t> alt_code(const Typing& t) {
  if (is_digit(t.key)) return code(uint8_t(t.scan + 0x76), 0);
  if (t.key == Key::Minus) return 0x8200;
  if (t.key == Key::Equals) return 0x8300;
  if (is_letter(t.key)) return code(t.scan, 0);
  return std::nullopt;
}

}  // namespace

bool is_typing_key(Key k) { return typing(k) != nullptr; }

std::optional<uint16_t> printable_code(char ch) {
  bool shifted = false;
  const Typing* t = typing_of_char(ch, shifted);
  if (!t) return std::nullopt;
  return code(t->scan, uint8_t(ch));
}

std::optional<uint16_t> firmware_code(const Press& p) {
  const bool shift = p.mods & kShift, ctrl = p.mods & kCtrl, alt = p.mods & kAlt;
  if (const Typing* t = typing(p.key)) {
    if (ctrl && !alt) return ctrl_code(*t);
    if (alt && !ctrl && p.text.empty()) return alt_code(*t);
  }
  if (p.key == Key::None || is_typing_key(p.key)) {
    // The character is the host's text: one printable ASCII character. The
    // scan code is the physical key's when known, else the US key's.
    if (p.text.size() != 1) return std::nullopt;
    const char ch = p.text[0];
    if (ch < 0x20 || ch > 0x7E) return std::nullopt;
    if (const Typing* t = typing(p.key)) return code(t->scan, uint8_t(ch));
    return printable_code(ch);
  }
  if (auto c = pad_code(p)) return c;
  switch (p.key) {
    case Key::Enter:
    case Key::KpEnter:
      return ctrl ? 0x1C0A : pc::key::Enter;
    case Key::Esc:
      return pc::key::Esc;
    case Key::Backspace:
      return ctrl ? 0x0E7F : pc::key::Backspace;
    case Key::Tab:
      return shift ? 0x0F00 : pc::key::Tab;
    case Key::KpPlus:
      return 0x4E2B;
    case Key::KpMinus:
      return 0x4A2D;
    case Key::KpMultiply:
      return 0x372A;
    case Key::KpDivide:
      return 0x352F;
    default:
      break;
  }
  if (p.key >= Key::F1 && p.key <= Key::F10) {
    const int n = int(p.key) - int(Key::F1);
    if (alt) return code(uint8_t(0x68 + n), 0);
    if (ctrl) return code(uint8_t(0x5E + n), 0);
    if (shift) return code(uint8_t(0x54 + n), 0);
    return code(uint8_t(0x3B + n), 0);
  }
  return std::nullopt;
}

std::optional<uint16_t> code_by_name(std::string_view name) {
  if (name.size() == 1) return printable_code(name[0]);
  struct Named {
    const char* name;
    uint16_t code;
  };
  namespace key = pc::key;
  static constexpr Named kNames[] = {
      {"Enter", key::Enter},       {"Esc", key::Esc},           {"Backspace", key::Backspace},
      {"Tab", key::Tab},           {"Space", 0x3920},           {"Ins", key::Insert},
      {"Del", key::Delete},        {"Home", key::Home},         {"End", key::End},
      {"PgUp", key::PgUp},         {"PgDn", key::PgDn},         {"Up", key::Up},
      {"Down", key::Down},         {"Left", key::Left},         {"Right", key::Right},
      {"Kp1", key::Pad1},          {"Kp2", key::Pad2},          {"Kp3", key::Pad3},
      {"Kp4", key::Pad4},          {"Kp5", key::Pad5},          {"Kp6", key::Pad6},
      {"Kp7", key::Pad7},          {"Kp8", key::Pad8},          {"Kp9", key::Pad9},
      {"CtrlHome", key::CtrlHome}, {"CtrlEnd", key::CtrlEnd},   {"CtrlPgUp", key::CtrlPgUp},
      {"CtrlPgDn", key::CtrlPgDn}, {"CtrlLeft", key::CtrlLeft},
  };
  auto same = [](std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
      if (std::tolower(uint8_t(a[i])) != std::tolower(uint8_t(b[i]))) return false;
    return true;
  };
  for (const Named& n : kNames)
    if (same(name, n.name)) return n.code;
  if (name.size() > 2 && name.size() <= 6 && name[0] == '0' && (name[1] == 'x' || name[1] == 'X')) {
    uint32_t v = 0;
    for (char c : name.substr(2)) {
      if (!std::isxdigit(uint8_t(c))) return std::nullopt;
      v = v * 16 +
          uint32_t(std::isdigit(uint8_t(c)) ? c - '0' : std::tolower(uint8_t(c)) - 'a' + 10);
    }
    return uint16_t(v);
  }
  return std::nullopt;
}

}  // namespace host::keys
