// SPDX-License-Identifier: MIT
// The Life 1.05 and 1.06 reader on any bytes: it takes a pattern that fits the
// wide universe or refuses with the file and a line, a note names the file
// too, and what it takes writes out in both versions and reads back the same.
#include <cstdint>
#include <string>

#include "fuzz/interchange_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  auto read = [](std::string_view t, const std::string& name, interchange::Pattern& p,
                 std::string& error) {
    std::string note;
    const bool taken = interchange::read_life(t, name, p, error, &note);
    fuzz::require(note.empty() || note.rfind(name + " line ", 0) == 0);
    return taken;
  };
  fuzz::require_reads_back(text, "f.lif", read, interchange::write_life105);
  fuzz::require_reads_back(text, "f.life", read, interchange::write_life106);
  return 0;
}
