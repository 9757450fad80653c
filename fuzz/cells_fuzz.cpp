// The plaintext reader on any bytes: it takes a pattern that fits the wide
// universe or refuses with the file and a line, and what it takes writes out
// as plaintext that reads back to the same live cells.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "interchange/interchange.h"

namespace {

void require(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  interchange::Pattern p;
  std::string error;
  if (!interchange::read_cells(text, "f.cells", p, error)) {
    require(error.rfind("f.cells line ", 0) == 0);
    return 0;
  }
  require(p.rows >= 0 && p.rows <= interchange::kMaxRows);
  require(p.cols >= 0 && p.cols <= interchange::kMaxCols);
  require(p.cells.size() == size_t(p.rows) * size_t(p.cols));
  interchange::Pattern back;
  require(interchange::read_cells(interchange::write_cells(p, "f"), "out.cells", back, error));
  require(back == interchange::bounding_box(p));
  return 0;
}
