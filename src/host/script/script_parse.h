// SPDX-License-Identifier: MIT
// The input script's language: the lines a script is made of and the parser
// that reads them from its text or its file.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace host {

struct ScriptLine {
  enum class Kind {
    Key,
    Typeahead,
    Type,
    Move,
    Down,
    Up,
    Click,
    Gens,
    Frames,
    Screen,
    Text,
    Cells,
    State,
    Record,
    RecordEnd,
    End
  };
  Kind kind = Kind::End;
  int number = 0;              // 1 for the script's first line
  std::string source;          // the line as written, for messages
  std::vector<uint16_t> keys;  // key, typeahead, type
  int x = -1, y = -1;          // move; click when a position is given
  int button = 0;              // down, up, click: 0 left, 1 right
  uint64_t count = 0;          // gens, frames
  std::string file;            // screen, text, cells, state, record
};

// Far beyond any script a person or a test writes: a larger file, or a
// longer line, is refused before anything runs.
constexpr uint64_t kMaxScriptBytes = uint64_t(16) << 20;
constexpr size_t kMaxScriptLine = 65536;

// Reads a script; false on the first bad line, with a message naming it
// ("<name> line N \"<text>\": <reason>", or "<name> line N: longer than ..."
// for a line over kMaxScriptLine, which is not quoted).
bool parse_script(std::string_view text, const std::string& name, std::vector<ScriptLine>& out,
                  std::string& error);
// Reads and parses the script at path, which must be a regular file (after
// links) of at most kMaxScriptBytes; false with a message naming it.
bool load_script(const std::string& path, std::vector<ScriptLine>& out, std::string& error);

// How messages name a line: "<name> line N \"<text>\"".
std::string line_in_script(const std::string& name, const ScriptLine& line);

}  // namespace host
