// SPDX-License-Identifier: MIT
// Test helpers for the universe: a fixture that puts the universe into the
// off-screen image in either geometry, and a way to keep a whole universe state
// (image and shadow buffer) aside so two engines can run side by side.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "life/life.h"
#include "live_cells.h"
#include "pc/cga.h"

namespace brindlex::testing {

struct Geometry {
  const char* name;
  uint16_t chrs, cols;
};
inline constexpr Geometry kNormal{"normal", 50, 199};
inline constexpr Geometry kWide{"wide", 72, 287};

inline void use_geometry(const Geometry& g) {
  lifechrs = g.chrs;
  lifecols = g.cols;
}

// The engine's paths: 64-bit words, 256-bit and 512-bit registers, the
// latter plain (AVX-512F/BW/VL) and with VBMI2 and GFNI. A path this build
// or processor lacks is skipped.
struct Path {
  const char* name;
  bool vectors, wide_registers, bits;
};
inline constexpr Path kWords64{"words64", false, false, false};
inline constexpr Path kAvx2{"avx2", true, false, false};
inline constexpr Path kAvx512{"avx512", true, true, false};
inline constexpr Path kAvx512Bits{"avx512bits", true, true, true};
inline constexpr Path kPaths[] = {kWords64, kAvx2, kAvx512, kAvx512Bits};

inline bool path_available(const Path& p) {
  return (!p.vectors || dolife_vectors_available()) &&
         (!p.wide_registers || dolife_512_available()) && (!p.bits || dolife_512_bits_available());
}
inline void use_path(const Path& p) {
  dolife_vectors = p.vectors;
  dolife_512 = p.wide_registers;
  dolife_512_bits = p.bits;
}
// What start-up chooses.
inline void default_path() {
  dolife_vectors = dolife_vectors_available();
  dolife_512 = dolife_512_available();
  dolife_512_bits = dolife_512_bits_available();
}

inline uint8_t* image_row(int pixel_row) { return universe_image() + pc::row_offset(pixel_row); }
inline uint8_t change_flag(int pixel_row) {
  return result[pc::row_offset(pixel_row) + kChangeFlag];
}
inline uint8_t pending_flag(int pixel_row) {
  return result[pc::row_offset(pixel_row) + kPendingFlag];
}

struct UniverseState {
  std::vector<uint8_t> image, shadow;
  void take() {
    image.assign(universe_image(), universe_image() + 16384);
    shadow.assign(result, result + 16384);
  }
  void put() const {
    std::memcpy(universe_image(), image.data(), 16384);
    std::memcpy(result, shadow.data(), 16384);
  }
};

class OffscreenUniverse : public ::testing::Test {
 protected:
  void SetUp() override {
    set_lifeseg(lifeimage);
    use_geometry(kNormal);
    clrlife();
  }
};

}  // namespace brindlex::testing
