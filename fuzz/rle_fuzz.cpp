// The RLE reader on any bytes: it takes a pattern that fits the wide universe
// or refuses with the file and a line, and what it takes writes out as RLE
// lines of at most 70 characters that read back to the same live cells.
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
  if (!interchange::read_rle(text, "f.rle", p, error)) {
    require(error.rfind("f.rle ", 0) == 0);
    return 0;
  }
  require(p.rows >= 0 && p.rows <= interchange::kMaxRows);
  require(p.cols >= 0 && p.cols <= interchange::kMaxCols);
  require(p.cells.size() == size_t(p.rows) * size_t(p.cols));
  const std::string out = interchange::write_rle(p);
  for (size_t at = 0; at < out.size();) {
    const size_t nl = out.find('\n', at);
    require(nl != std::string::npos && nl - at <= 70);
    at = nl + 1;
  }
  interchange::Pattern back;
  require(interchange::read_rle(out, "out.rle", back, error));
  require(back == interchange::bounding_box(p));
  return 0;
}
