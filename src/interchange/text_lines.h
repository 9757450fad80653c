// A file's text taken line by line (LF or CR LF ends a line), counting lines
// from 1 so that messages can name them.
#pragma once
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

}  // namespace interchange
