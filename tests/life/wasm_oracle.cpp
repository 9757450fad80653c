// SPDX-License-Identifier: MIT
// The engine's WebAssembly 128-bit path and its 64-bit path against the
// reference, as the page's build has them: fresh soups over junk with cells
// written by hand, and a soup left to settle, in both geometries, a step at a
// time. Not part of ctest (the native tests cannot run wasm): scripts/web
// builds it with the page (the target wasm_oracle of cmake/web.cmake, from the
// page's own bx_life) and runs it under Node, failing when a step differs;
// a page built with -DBRINDLEX_WEB_SIMD=OFF checks its 64-bit path alone. By
// hand, with Debian's Emscripten:
//
//   NODE_PATH=/usr/share/nodejs em++ -std=c++20 -O2 -msimd128 -sENVIRONMENT=node \
//     -sSINGLE_FILE=1 -Isrc tests/life/wasm_oracle.cpp src/life/engine.cpp \
//     src/life/life.cpp src/life/cells.cpp src/pc/cga.cpp -o wasm_oracle.js
//   node wasm_oracle.js    # exit status 0 when every step matched
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#include "life/cells.h"
#include "life/life.h"
#include "pc/cga.h"
using namespace brindlex;
struct State {
  std::vector<uint8_t> img, res;
  void take() {
    img.assign(universe_image(), universe_image() + 16384);
    res.assign(result, result + 16384);
  }
  void put() const {
    memcpy(universe_image(), img.data(), 16384);
    memcpy(result, res.data(), 16384);
  }
};
int fails = 0;
// One generation by dolife against the same generation by the reference, or
// by the 64-bit path where the reference is no judge.
bool step_ok(bool against_words) {
  State before, fast, ref;
  before.take();
  dolife();
  fast.take();
  before.put();
  if (against_words) {
    const bool vec = dolife_vectors;
    dolife_vectors = false;
    dolife();
    dolife_vectors = vec;
  } else {
    dolife_reference();
  }
  ref.take();
  fast.put();
  return fast.img == ref.img && fast.res == ref.res;
}
void report(const char* what, int bad) {
  printf("%s: %s", what, bad < 0 ? "ok\n" : "FAIL ");
  if (bad >= 0) {
    printf("at %d\n", bad);
    ++fails;
  }
}
int main() {
  printf("vectors available %d\n", dolife_vectors_available());
  // Both paths in the two geometries against the reference; and the 128-bit
  // path against the 64-bit one in wide rows whose border falls short of the
  // last vector, which the program never sets (the reference computes only
  // the columns before the border there, the engine every column but it).
  struct Case {
    bool vec;
    int chrs, cols;
    bool against_words;
  };
  for (Case c : {Case{true, 50, 199, false}, Case{true, 72, 287, false}, Case{true, 72, 199, true},
                 Case{false, 50, 199, false}, Case{false, 72, 287, false}}) {
    if (c.vec && !dolife_vectors_available()) continue;  // a page built without SIMD
    dolife_vectors = c.vec;
    lifechrs = c.chrs;
    lifecols = c.cols;
    set_lifeseg(lifeimage);
    char name[64];
    const char* path = c.vec ? "wasm128" : "words64";
    for (int pct_live : {5, 35, 60}) {
      std::mt19937 rng(pct_live);
      std::uniform_int_distribution<int> pct(0, 99), byte(0, 255);
      uint8_t* img = universe_image();
      for (int i = 0; i < 16384; ++i) img[i] = byte(rng);
      initlife();
      int bad = -1;
      for (int g = 1; g <= 300 && bad < 0; ++g) {
        if (g % 7 == 0)
          for (int i = 0; i < 6; ++i)
            putlife(pct(rng) % liferows, byte(rng) % lifecols, byte(rng) & 1);
        if (!step_ok(c.against_words)) bad = g;
      }
      snprintf(name, sizeof name, "%s %d/%d soup %d%%", path, c.chrs, c.cols, pct_live);
      report(name, bad);
    }
    clrlife();
    std::mt19937 rng(35);
    std::uniform_int_distribution<int> pct(0, 99);
    for (int r = 0; r < liferows; ++r)
      for (int col = 0; col < lifecols; ++col)
        if (pct(rng) < 35) putlife(r, col, 1);
    int bad = -1;
    for (int g = 1; g <= 6300 && bad < 0; ++g) {
      if (g % 25 == 0 || g > 6000) {
        if (!step_ok(c.against_words)) bad = g;
      } else {
        dolife();
      }
      if (g == 6100) putlife(99, 99, 1);
    }
    snprintf(name, sizeof name, "%s %d/%d settled", path, c.chrs, c.cols);
    report(name, bad);
  }
  printf("%d failures\n", fails);
  return fails != 0;
}
