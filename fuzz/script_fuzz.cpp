// SPDX-License-Identifier: MIT
// The input-script parser on any bytes: it either reads every line into an
// event within the contract's ranges or names the line it refuses, and it
// reads the same text the same way twice.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/require.h"
#include "host/script/script.h"

namespace {

using Kind = host::ScriptLine::Kind;

using fuzz::require;

// Compares field by field, so a field added to ScriptLine must be added here too, or two parses
// could differ in it unnoticed.
bool same(const host::ScriptLine& a, const host::ScriptLine& b) {
  return a.kind == b.kind && a.number == b.number && a.source == b.source && a.keys == b.keys &&
         a.x == b.x && a.y == b.y && a.button == b.button && a.count == b.count && a.file == b.file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<host::ScriptLine> lines, again;
  std::string error, error_again;
  const bool ok = host::parse_script(text, "fuzz", lines, error);
  // Both parses are compared before the result is looked at, so a refused script must also repeat
  // its message and the lines it left behind.
  require(ok == host::parse_script(text, "fuzz", again, error_again) && error == error_again);
  // Equal sizes come first because the loop indexes both vectors by the length of one.
  require(lines.size() == again.size());
  for (size_t i = 0; i < lines.size(); ++i) require(same(lines[i], again[i]));
  if (!ok) {
    require(error.rfind("fuzz line ", 0) == 0);
    return 0;
  }
  require(error.empty());
  int number = 0;
  bool recording = false;
  for (const host::ScriptLine& l : lines) {
    // Starting from 0, numbers must be at least 1 and strictly rise: 1, 4, 5 passes, 2, 2 aborts,
    // so no source line yields two events.
    require(l.number > number);
    number = l.number;
    require(l.button == 0 || l.button == 1);
    switch (l.kind) {
      case Kind::Key:
      case Kind::Typeahead:
      case Kind::Type:
        require(!l.keys.empty());
        break;
      case Kind::Move:
        require(l.x >= 0 && l.x <= 639 && l.y >= 0 && l.y <= 199);
        break;
      case Kind::Click:
        // An x of -1 is accepted only together with a y of -1: (-1, -1) passes, (-1, 5) and (5,
        // -1) abort.
        require(l.x == -1 ? l.y == -1 : l.x >= 0 && l.x <= 639 && l.y >= 0 && l.y <= 199);
        break;
      case Kind::Gens:
      case Kind::Frames:
        require(l.count <= 1000000000);
        break;
      case Kind::Screen:
      case Kind::Text:
      case Kind::Cells:
      case Kind::State:
        require(!l.file.empty());
        break;
      case Kind::Record:
        // Recordings don't nest: a second Record needs a RecordEnd between.
        require(!l.file.empty() && !recording);
        recording = true;
        break;
      case Kind::RecordEnd:
        require(recording);
        recording = false;
        break;
      case Kind::Down:
      case Kind::Up:
      case Kind::End:
        break;
    }
  }
  // A recording still open after the last line is accepted.
  return 0;
}
