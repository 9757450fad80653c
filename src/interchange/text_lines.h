// SPDX-License-Identifier: MIT
// A file's text taken line by line (LF or CR LF ends a line), counting lines
// from 1 so that messages can name them, and its text as messages quote it.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace interchange {

class TextLines {
 public:
  explicit TextLines(std::string_view text) : rest_(text) {}

  // The next line without its ending; false at the end of the text.
  bool next(std::string_view& line) {
    if (rest_.empty()) return false;
    const size_t nl = rest_.find('\n');
    line = rest_.substr(0, nl);
    rest_ = nl == std::string_view::npos ? std::string_view() : rest_.substr(nl + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    ++number_;
    return true;
  }
  int number() const { return number_; }  // the line last taken

 private:
  std::string_view rest_;
  int number_ = 0;
};

// Text from a file as a message shows it: a NUL as \0 and any other control
// character as \xNN, so that the terminal shows all of it and nothing cuts
// the message short. A single byte is shown as \xNN beyond ASCII too: alone
// it is only part of a character.
inline std::string shown(std::string_view text, bool single_byte = false) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : text) {
    const uint8_t b = uint8_t(c);
    if (b == 0) {
      out += "\\0";
    } else if (b < 0x20 || b == 0x7F || (single_byte && b >= 0x80)) {
      out += "\\x";
      out += kHex[b >> 4];
      out += kHex[b & 15];
    } else {
      out += c;
    }
  }
  return out;
}
inline std::string shown(char c) { return shown(std::string_view(&c, 1), true); }

}  // namespace interchange
