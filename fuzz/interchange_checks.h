// SPDX-License-Identifier: MIT
// What the interchange readers promise for any bytes: a refusal names the
// file and shows the file's text without a control character (a NUL would cut
// it short), and a pattern taken fits the wide universe and, written out and
// read again, gives back its bounding box.
#pragma once
#include <cstdint>
#include <string>

#include "fuzz/require.h"
#include "interchange/interchange.h"

namespace fuzz {

// read(text, name, pattern, error) and write(pattern) are one format's.
template <class Read, class Write>
void require_reads_back(const std::string& text, const std::string& name, Read read, Write write,
                        std::string* written = nullptr) {
  interchange::Pattern p;
  std::string error;
  if (!read(text, name, p, error)) {
    require(error.rfind(name + " ", 0) == 0);
    for (const char c : error) require(uint8_t(c) >= 0x20 && uint8_t(c) != 0x7F);
    return;
  }
  require(p.rows >= 0 && p.rows <= interchange::kMaxRows);
  require(p.cols >= 0 && p.cols <= interchange::kMaxCols);
  require(p.cells.size() == size_t(p.rows) * size_t(p.cols));
  const std::string out = write(p);
  interchange::Pattern back;
  require(read(out, "out", back, error));
  require(back == interchange::bounding_box(p));
  if (written) *written = out;
}

}  // namespace fuzz
