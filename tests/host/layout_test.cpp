// SPDX-License-Identifier: MIT
// The window's picture placement: whole multiples of 640 x 400 centred in a
// border, and window positions back to the driver's pixels, clamped.
#include "host/layout.h"

#include <gtest/gtest.h>

namespace {

TEST(Layout, ThePictureIsTheLargestWholeMultipleThatFitsCentred) {
  struct Case {
    int w, h;
    host::Placement p;
  };
  const Case kCases[] = {
      {1280, 800, {0, 0, 1280, 800}},   {640, 400, {0, 0, 640, 400}},
      {1400, 900, {60, 50, 1280, 800}}, {1279, 800, {319, 200, 640, 400}},
      {3000, 800, {860, 0, 1280, 800}}, {1920, 1200, {0, 0, 1920, 1200}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    const host::Placement p = host::place_picture(c.w, c.h);
    EXPECT_EQ(p.x, c.p.x);
    EXPECT_EQ(p.y, c.p.y);
    EXPECT_EQ(p.w, c.p.w);
    EXPECT_EQ(p.h, c.p.h);
  }
}

TEST(Layout, WindowPositionsGoBackToPixelsThroughTheScalingAndTheBorder) {
  struct Case {
    int wx, wy, w, h, px, py;
  };
  const Case kCases[] = {
      {0, 0, 1280, 800, 0, 0},          {1, 3, 1280, 800, 0, 0},
      {2, 4, 1280, 800, 1, 1},          {1279, 799, 1280, 800, 639, 199},
      {640, 400, 1280, 800, 320, 100},  {60, 50, 1400, 900, 0, 0},
      {59, 49, 1400, 900, 0, 0},        {1340, 850, 1400, 900, 639, 199},
      {1399, 899, 1400, 900, 639, 199}, {700, 450, 1400, 900, 320, 100},
      {-5, -5, 640, 400, 0, 0},         {639, 399, 640, 400, 639, 199},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.wx << "," << c.wy << " in " << c.w << "x" << c.h);
    int px = -1, py = -1;
    host::window_to_pixel(c.wx, c.wy, c.w, c.h, px, py);
    EXPECT_EQ(px, c.px);
    EXPECT_EQ(py, c.py);
  }
}

}  // namespace
