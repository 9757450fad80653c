// SPDX-License-Identifier: MIT
// The RLE reader on any bytes: it takes a pattern that fits the wide universe
// or refuses with the file and a line (a note on a bounded grid names them
// too), and what it takes writes out as RLE lines of at most 70 characters
// that read back to the same live cells.
#include <cstdint>
#include <string>

#include "fuzz/interchange_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string out;
  auto read = [](std::string_view t, const std::string& name, interchange::Pattern& p,
                 std::string& error) {
    std::string note;
    const bool taken = interchange::read_rle(t, name, p, error, &note);
    fuzz::require(note.empty() || note.rfind(name + " line ", 0) == 0);
    return taken;
  };
  fuzz::require_reads_back(std::string(reinterpret_cast<const char*>(data), size), "f.rle", read,
                           interchange::write_rle, &out);
  for (size_t at = 0; at < out.size();) {
    const size_t nl = out.find('\n', at);
    fuzz::require(nl != std::string::npos && nl - at <= 70);
    at = nl + 1;
  }
  return 0;
}
