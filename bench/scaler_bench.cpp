// SPDX-License-Identifier: MIT
// The window picture's own scaling: a whole busy picture drawn into a window's
// 32-bit pixels, against a plain per-pixel stretch (each window pixel looking
// up its picture pixel, as a software renderer's scaled copy does), timed in
// the same run.
//
// scale/NAME/scaler   the scaler of src/host/window/scaler.cpp
// scale/NAME/stretch  the per-pixel stretch of the same placement
// NAME: whole2 (1280 x 800, scale 2), fit (1111 x 777, 4:3), full (1920 x 1080, 4:3)
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "host/window/scaler.h"

namespace {

constexpr uint32_t kLit = 0xFFFFFFFF, kDark = 0xFF000000;

struct Setting {
  const char* name;
  host::Fit fit;
  int w, h;
};
constexpr Setting kSettings[] = {
    {"whole2", host::Fit::whole, 1280, 800},
    {"fit", host::Fit::shape, 1111, 777},
    {"full", host::Fit::shape, 1920, 1080},
};

host::Picture soup() {
  std::mt19937 rng(35);
  host::Picture pic{};
  for (uint8_t& p : pic) p = rng() % 100 < 35;
  return pic;
}

void scaler(benchmark::State& state, const Setting& s) {
  const host::Picture pic = soup();
  std::vector<uint32_t> window(size_t(s.w) * s.h);
  host::Scaler scaler;
  scaler.place(host::place(s.fit, s.w, s.h), kLit, kDark);
  for (auto _ : state) {
    scaler.draw_all(pic, {window.data(), s.w});
    benchmark::ClobberMemory();
  }
}

// What the software renderer did: the picture in a 640 x 200 texture of
// 32-bit pixels, stretched one window pixel at a time in 16.16 fixed point.
void stretch(benchmark::State& state, const Setting& s) {
  const host::Picture pic = soup();
  std::vector<uint32_t> texture(pic.size()), window(size_t(s.w) * s.h);
  const host::Placement p = host::place(s.fit, s.w, s.h);
  const uint32_t dx = (uint32_t(host::kScreenWidth) << 16) / uint32_t(p.w);
  const uint32_t dy = (uint32_t(host::kScreenHeight) << 16) / uint32_t(p.h);
  for (auto _ : state) {
    for (size_t i = 0; i < pic.size(); ++i) texture[i] = pic[i] ? kLit : kDark;
    uint32_t sy = dy / 2;
    for (int y = 0; y < p.h; ++y, sy += dy) {
      const uint32_t* row = &texture[(sy >> 16) * host::kScreenWidth];
      uint32_t* out = &window[size_t(p.y + y) * s.w + p.x];
      uint32_t sx = dx / 2;
      for (int x = 0; x < p.w; ++x, sx += dx) out[x] = row[sx >> 16];
    }
    benchmark::ClobberMemory();
  }
}

const bool registered = [] {
  struct Kind {
    const char* name;
    void (*run)(benchmark::State&, const Setting&);
  };
  static constexpr Kind kKinds[] = {{"scaler", scaler}, {"stretch", stretch}};
  for (const Setting& s : kSettings)
    for (const Kind& k : kKinds) {
      const std::string name = std::string("scale/") + s.name + "/" + k.name;
      benchmark::RegisterBenchmark(name.c_str(), [&s, &k](benchmark::State& state) {
        k.run(state, s);
      })->Unit(benchmark::kMicrosecond);
    }
  return true;
}();

}  // namespace
