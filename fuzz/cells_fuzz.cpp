// SPDX-License-Identifier: MIT
// The plaintext reader on any bytes: it takes a pattern that fits the wide
// universe or refuses with the file and a line, and what it takes writes out
// as plaintext that reads back to the same live cells.
#include <cstdint>
#include <string>

#include "fuzz/interchange_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::require_reads_back(
      std::string(reinterpret_cast<const char*>(data), size), "f.cells", interchange::read_cells,
      [](const interchange::Pattern& p) { return interchange::write_cells(p, "f"); });
  return 0;
}
