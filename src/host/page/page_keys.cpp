// SPDX-License-Identifier: MIT
// The page's key codes: the runs of letters, digits, keypad digits and
// function keys by their names, the rest from a table, then the window's key map.
#include "host/page/page_keys.h"

namespace host::keys {
namespace {

struct Physical {
  std::string_view code;
  Key key;
};
constexpr Physical kPhysical[] = {
    {"Backquote", Key::Grave},
    {"Minus", Key::Minus},
    {"Equal", Key::Equals},
    {"BracketLeft", Key::LeftBracket},
    {"BracketRight", Key::RightBracket},
    {"Backslash", Key::Backslash},
    {"IntlBackslash", Key::Backslash},
    {"Semicolon", Key::Semicolon},
    {"Quote", Key::Apostrophe},
    {"Comma", Key::Comma},
    {"Period", Key::Period},
    {"Slash", Key::Slash},
    {"Space", Key::Space},
    {"Enter", Key::Enter},
    {"Escape", Key::Esc},
    {"Backspace", Key::Backspace},
    {"Tab", Key::Tab},
    {"Insert", Key::Insert},
    {"Delete", Key::Delete},
    {"Home", Key::Home},
    {"End", Key::End},
    {"PageUp", Key::PageUp},
    {"PageDown", Key::PageDown},
    {"ArrowUp", Key::Up},
    {"ArrowDown", Key::Down},
    {"ArrowLeft", Key::Left},
    {"ArrowRight", Key::Right},
    {"NumpadDecimal", Key::KpPeriod},
    {"NumpadEnter", Key::KpEnter},
    {"NumpadAdd", Key::KpPlus},
    {"NumpadSubtract", Key::KpMinus},
    {"NumpadMultiply", Key::KpMultiply},
    {"NumpadDivide", Key::KpDivide},
};

// A name made of prefix and one character from first to last: the
// character's offset from first, or -1.
int suffix(std::string_view code, std::string_view prefix, char first, char last) {
  if (code.size() != prefix.size() + 1 || code.substr(0, prefix.size()) != prefix) return -1;
  const char c = code.back();
  return c >= first && c <= last ? c - first : -1;
}

}  // namespace

Key key_of_page_code(std::string_view code) {
  if (int i = suffix(code, "Key", 'A', 'Z'); i >= 0) return Key(int(Key::A) + i);
  if (int i = suffix(code, "Digit", '0', '9'); i >= 0) return Key(int(Key::Num0) + i);
  if (int i = suffix(code, "Numpad", '0', '9'); i >= 0) return Key(int(Key::Kp0) + i);
  if (int i = suffix(code, "F", '1', '9'); i >= 0) return Key(int(Key::F1) + i);
  if (code == "F10") return Key::F10;
  for (const Physical& p : kPhysical)
    if (code == p.code) return p.key;
  return Key::None;
}

std::optional<uint16_t> page_key_code(std::string_view code, uint16_t mods, std::string_view text) {
  const Key key = key_of_page_code(code);
  if (key == Key::None) return std::nullopt;
  if (!is_typing_key(key)) return firmware_code({key, mods, {}});
  if ((mods & (kCtrl | kAlt)) != 0) {
    if (auto c = firmware_code({key, mods, {}})) return c;
  }
  return firmware_code({key, mods, text});
}

}  // namespace host::keys
