// SPDX-License-Identifier: MIT
// The program's state for the headless run's dumps: one JSON object of the
// globals tests look at, and the universe as rows of '*' and '.'.
#include "shell/state_dump.h"

#include <cstdio>

#include "console/console.h"
#include "console/menu.h"
#include "life/cells.h"
#include "life/heap.h"
#include "life/life.h"
#include "life/snapshot.h"
#include "pc/cga.h"
#include "pc/mouse.h"
#include "pc/speaker.h"
#include "shell/commands.h"
#include "trace/trace.h"
#include "views/cursor.h"
#include "views/magnifier.h"

namespace brindlex {

namespace {

// Builds the text of one JSON object in call order: each adder writes its key through field,
// appends the value and returns the object, so calls chain. Keys and strings go in unescaped, so
// they must hold no quote, backslash or control character.
class JsonObject {
 public:
  JsonObject& num(const char* key, long long v) {
    field(key);
    out_ += std::to_string(v);
    return *this;
  }
  JsonObject& flag(const char* key, bool v) {
    field(key);
    out_ += v ? "true" : "false";
    return *this;
  }
  JsonObject& str(const char* key, const char* v) {
    field(key);
    out_ += '"';
    out_ += v;
    out_ += '"';
    return *this;
  }
  // The value is appended as it stands, so it must already be valid JSON, such as an int_list
  // result or null.
  JsonObject& raw(const char* key, const std::string& v) {
    field(key);
    out_ += v;
    return *this;
  }
  // The closing brace goes on a copy; out_ itself stays open.
  std::string done() { return out_ + "}\n"; }

 private:
  void field(const char* key) {
    // out_ starts as the lone brace, so a size above 1 means a member is already there and a comma
    // must come first.
    out_ += out_.size() > 1 ? ",\n  \"" : "\n  \"";
    out_ += key;
    out_ += "\": ";
  }
  std::string out_ = "{";
};

std::string int_list(std::initializer_list<int> values) {
  std::string s = "[";
  for (int v : values) {
    if (s.size() > 1) s += ", ";
    s += std::to_string(v);
  }
  return s + "]";
}

// Lit pixels of the image that holds the universe where no live cell may be:
// the dead frame (the two border rows and the border column), and the left
// pixel of every cell's pair.
struct Strays {
  int frame = 0, pixels = 0;
};

Strays count_strays() {
  const uint8_t* image = universe_image();
  Strays n;
  for (int y = 0; y < 200; ++y) {
    // Image rows are not stored one after another, so each start comes from row_offset.
    const uint8_t* row = image + pc::row_offset(y);
    for (int b = 0; b < lifechrs; ++b) {
      // No cell may be lit in a border row, so all eight pixels count as frame, and the continue
      // keeps them out of the pixel count.
      if (y == 0 || y == 199) {
        n.frame += __builtin_popcount(row[b]);
        continue;
      }
      // A cell is a pair of bits with only the right one lit, so 0xAA picks the four left pixels.
      // In the last byte, bit 0 is the border column's right pixel: 0xC1 there adds 1 to pixels
      // and 1 to frame.
      n.pixels += __builtin_popcount(row[b] & 0xAA);
      if (b == lifechrs - 1) n.frame += row[b] & 0x01;
    }
  }
  return n;
}

}  // namespace

std::string state_json() {
  const Strays strays = count_strays();
  int trow = 0, tcol = 0;
  vid_get_pos(&trow, &tcol);
  JsonObject j;
  // The cut member is null without a cut, otherwise its bounds as top, left, bottom, right.
  j.num("gen", gen)
      .num("generations", static_cast<long long>(generations))
      .num("curs_row", curs_row)
      .num("curs_col", curs_col)
      .num("lifetop", lifetop)
      .num("lifeleft", lifeleft)
      .num("magtop", magtop)
      .num("magleft", magleft)
      .num("magrows", magrows)
      .num("magcols", magcols)
      .num("liferows", liferows)
      .num("lifecols", lifecols)
      .num("lifechrs", lifechrs)
      .str("lifeseg", lifeseg_is_screen() ? "screen" : "image")
      .flag("zoom_on", zoom_on)
      .flag("wide_on", wide_on)
      .flag("plot_on", plot_on)
      .num("onoff", onoff)
      .num("newdata", newdata)
      .flag("old", old != nullptr)
      .raw("cut", cut ? int_list({cuttop, cutleft, cutbottom, cutright}) : "null")
      .flag("t_on", t_on)
      .num("t_time", t_time)
      .num("t_head", t_head)
      .num("t_tail", t_tail)
      .num("t_ptr", t_ptr)
      .num("t_cnt", t_cnt)
      .num("trace_entries", trace_entries())
      .num("heap_used", static_cast<long long>(heap_used()))
      .num("heap_budget", static_cast<long long>(heap_budget()))
      .num("heap_refused", static_cast<long long>(heap_refused()))
      .num("pointer_level", pc::mouse::level())
      .num("video_mode", vid_get_mode())
      .raw("text_cursor", int_list({trow, tcol}))
      .num("beeps", static_cast<long long>(pc::beeps()))
      .num("shortcut", shortcut)
      .flag("command_level", command_depth == 0)
      .num("frame_cells", strays.frame)
      .num("stray_pixels", strays.pixels);
  return j.done();
}

std::string cells_text() {
  std::string s;
  // One character per cell and a newline per row; with 200 columns, cell (2, 5) is at offset 2 *
  // 201 + 5 = 407.
  s.reserve((lifecols + 1) * liferows);
  for (int r = 0; r < liferows; ++r) {
    for (int c = 0; c < lifecols; ++c) s += getlife(r, c) ? '*' : '.';
    s += '\n';
  }
  return s;
}

}  // namespace brindlex
