// SPDX-License-Identifier: MIT
// The save file read at start-up, through the program's own start-up: any
// bytes as brindlex.sav in the current directory, the program run until its
// first keyboard call (the load is done by then). The universe read lies in
// the header's rectangle with the dead frame dead, the undo snapshot taken of
// it puts back the same cells, and the heap keeps its budget.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "files/files.h"
#include "fuzz/universe_checks.h"
#include "host/script/script.h"
#include "life/cells.h"
#include "life/heap.h"
#include "life/life.h"
#include "life/snapshot.h"
#include "pc/cga.h"
#include "pc/host.h"
#include "pc/mouse.h"
#include "shell/shell.h"
#include "views/magnifier.h"
#include "views/zoom.h"

namespace {

struct Ended {};

// The header as the reader takes it, to know where the rows went.
bool header_of(const std::vector<uint8_t>& text, int& top, int& left, int& bottom, int& right) {
  std::vector<uint8_t> copy = text;
  FILE* f = fmemopen(copy.data(), copy.size(), "r");
  if (!f) return false;
  char mark = 0;
  const bool ok =
      brindlex::kv_read_line(f, brindlex::linbuf, brindlex::kLinbufSize) >= 0 &&
      brindlex::kv_parse_header(brindlex::linbuf, &mark, &top, &left, &bottom, &right) == 0;
  std::fclose(f);
  return ok;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char dir[] = "/tmp/brindlex-fuzz-save-XXXXXX";
  fuzz::require(mkdtemp(dir) != nullptr);
  fuzz::require(chdir(dir) == 0);
  setenv("PATH", "/nonexistent", 1);  // no help file: the start-up reads the save file only
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> text(data, data + size);
  FILE* f = std::fopen("brindlex.sav", "wb");
  fuzz::require(f != nullptr);
  std::fwrite(text.data(), 1, text.size(), f);
  std::fclose(f);

  // A fresh machine and program, as at every start.
  brindlex::program_reset();

  std::vector<host::ScriptLine> lines;
  std::string error;
  fuzz::require(host::parse_script("end\n", "fuzz", lines, error));
  host::ScriptHost script(std::move(lines), "fuzz", [](int) { throw Ended{}; });
  script.start_when(host::keyboard_called);
  host::install(&script);
  try {
    brindlex::program_main();
  } catch (const Ended&) {
  }
  host::install(nullptr);

  fuzz::require(brindlex::heap_used() <= brindlex::heap_budget());
  int top = 0, left = 0, bottom = -1, right = -1;
  if (brindlex::old && header_of(text, top, left, bottom, right)) {
    // The rows went into the off-screen image; the snapshot of them, put back
    // on the screen, shows the same cells.
    fuzz::require_only_inside(brindlex::lifeimage_base(), top, left, bottom, right);
    brindlex::clrlife();
    brindlex::rest_rgn(brindlex::old, top, left);
    for (int r = 0; r < brindlex::liferows; ++r)
      for (int c = 0; c < brindlex::lifecols; ++c)
        fuzz::require(fuzz::cell_in(brindlex::lifeimage_base(), r, c) ==
                      (brindlex::getlife(r, c) != 0));
  } else {
    fuzz::require(brindlex::old == nullptr || !header_of(text, top, left, bottom, right));
    fuzz::require_only_inside(brindlex::lifeimage_base(), 0, 0, -1, -1);
  }
  return 0;
}
