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
