// SPDX-License-Identifier: MIT
// The window's picture placement: whole multiples of 640 x 400 or the largest
// 4:3 rectangle, centred in a border; the nearest-pixel maps both ways, and
// window positions back to the driver's pixels, clamped.
#include "host/window/layout.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Checks the arithmetic that places a picture of 640 x 200 pixels in a window and turns window
// positions back into pixels. One way of fitting uses whole multiples of 640 x 400, so a pixel is
// twice as high as wide there; the other fills the window with a 4:3 rectangle and lets pixel
// blocks vary in size. A placement feeds window_to_pixel, while pixel_at and first_offset are the
// per-axis maps between offsets and pixels. Most tests run tables of worked sizes, and the axis
// maps are also swept offset by offset.
TEST(Layout, ThePictureIsTheLargestWholeMultipleThatFitsCentred) {
  struct Case {
    int w, h;
    host::Placement p;
  };
  // In 1400 x 900 the multiple is 2, leaving borders of (1400 - 1280) / 2 = 60 and (900 - 800) / 2
  // = 50. A width of 1279 is one short of 2, so it drops to 1, and the odd border of 639 rounds
  // down to 319 on the left.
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
  // At 1280 x 800 a pixel is 2 wide and 4 high, so (1, 3) is still pixel (0, 0) and (2, 4) is (1,
  // 1). With a border it is subtracted first: 700 - 60 = 640, and 640 / 2 = 320. Positions in the
  // border or outside the window clamp to the nearest edge pixel.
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
    // -1 is no valid pixel, so an output that was left unset fails the comparison.
    int px = -1, py = -1;
    host::window_to_pixel(c.wx, c.wy, c.w, c.h, px, py);
    EXPECT_EQ(px, c.px);
    EXPECT_EQ(py, c.py);
  }
}

void expect_placement(const host::Placement& p, const host::Placement& want) {
  EXPECT_EQ(p.x, want.x);
  EXPECT_EQ(p.y, want.y);
  EXPECT_EQ(p.w, want.w);
  EXPECT_EQ(p.h, want.h);
}

TEST(Layout, FittingIsTheLargestFourByThreeRectangleCentred) {
  struct Case {
    int w, h;
    host::Placement p;
  };
  // The side that limits the size is kept and the other is rounded to nearest: 800 high gives
  // 1066.67, so 1067 wide, with x = 213 / 2 = 106 rounded down. In 5 x 5 the height is 3.75, so 4.
  // A window of 0 x 0 must give an empty placement.
  const Case kCases[] = {
      {1280, 960, {0, 0, 1280, 960}},
      {1920, 1080, {240, 0, 1440, 1080}},
      {1111, 777, {37, 0, 1036, 777}},
      {800, 1000, {0, 200, 800, 600}},
      {641, 481, {0, 0, 641, 481}},
      {1001, 750, {0, 0, 1000, 750}},
      {1280, 800, {106, 0, 1067, 800}},
      {640, 400, {53, 0, 533, 400}},
      {5, 5, {0, 0, 5, 4}},
      {3, 1, {1, 0, 1, 1}},
      {1, 1, {0, 0, 1, 1}},
      {0, 0, {0, 0, 0, 0}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    const host::Placement p = host::place(host::Fit::shape, c.w, c.h);
    // Rounding to nearest can go up, so this checks that the result still fits inside the window.
    EXPECT_LE(p.x + p.w, c.w);
    EXPECT_LE(p.y + p.h, c.h);
    // Within half a pixel of 4:3.
    EXPECT_LE(std::abs(3.0 * p.w - 4.0 * p.h), 4.0) << p.w << "x" << p.h;
    expect_placement(p, c.p);
  }
  expect_placement(host::place(host::Fit::whole, 1400, 900), host::place_picture(1400, 900));
}

// Every window pixel shows the picture pixel under its centre: whole
// multiples repeat each pixel exactly, other sizes in blocks that differ by
// at most one, and first_offset is the way back.
TEST(Layout, TheNearestPixelMapsGoBothWays) {
  struct Axis {
    int shown, size;
  };
  // Sizes shown larger than, equal to and smaller than the pixel count, on both the 640 and the
  // 200 axis.
  const Axis kAxes[] = {{640, 640},  {1280, 640}, {1920, 640}, {400, 200},  {800, 200},
                        {1036, 640}, {777, 200},  {1440, 640}, {1080, 200}, {641, 640},
                        {481, 200},  {533, 640},  {100, 640},  {7, 200},    {1, 640}};
  for (const Axis& a : kAxes) {
    SCOPED_TRACE(testing::Message() << a.size << " pixels across " << a.shown);
    int least = a.shown, most = 0;
    for (int o = 0; o < a.shown; ++o) {
      const int p = host::pixel_at(o, a.shown, a.size);
      // The 0.5 picks the centre of the window pixel. With 640 pixels across 1036, offset 1 gives
      // 0.93, so pixel 0, and offset 2 gives 1.54, so pixel 1.
      ASSERT_EQ(p, int(std::floor((o + 0.5) * a.size / a.shown))) << "offset " << o;
      // These two lines say that offset o lies in the half-open block from first_offset(p) up to
      // first_offset(p + 1).
      ASSERT_LE(host::first_offset(p, a.shown, a.size), o);
      ASSERT_GT(host::first_offset(p + 1, a.shown, a.size), o);
    }
    for (int p = 0; p < a.size; ++p) {
      const int from = host::first_offset(p, a.shown, a.size);
      const int to = host::first_offset(p + 1, a.shown, a.size);
      ASSERT_LE(from, to);
      // An empty block belongs to a pixel that is not shown, as happens with 640 pixels across
      // 100; it has no offset to map back.
      if (from < to) {
        EXPECT_EQ(host::pixel_at(from, a.shown, a.size), p);
        EXPECT_EQ(host::pixel_at(to - 1, a.shown, a.size), p);
      }
      least = std::min(least, to - from);
      most = std::max(most, to - from);
    }
    EXPECT_EQ(host::first_offset(0, a.shown, a.size), 0);
    // One past the last pixel is a valid argument and gives the full shown size. The p + 1 calls
    // above need that for the last block.
    EXPECT_EQ(host::first_offset(a.size, a.shown, a.size), a.shown);
    if (a.shown % a.size == 0) {
      EXPECT_EQ(least, a.shown / a.size);
      EXPECT_EQ(most, a.shown / a.size);
    } else {
      // With 640 pixels across 1036 the blocks are 1 or 2 wide; across 100 they are 0 or 1.
      EXPECT_EQ(most - least, 1);
    }
    // Only a picture smaller than its pixels leaves some out.
    EXPECT_EQ(least == 0, a.shown < a.size);
  }
}

// For (36, 400) in 1111 x 777, x is in the left bar and clamps to 0, while y is 400.5 * 200 / 777
// = 103.09, so 103. In 800 x 800 the picture is 800 x 600 from y 100 to 699, so 99 clamps to the
// first row and 700 to the last.
TEST(Layout, PositionsInAFilledWindowGoBackToTheirPixelsAndTheBarsClamp) {
  struct Case {
    int wx, wy, w, h, px, py;
  };
  // 1111 x 777: the picture is 1036 x 777 at x 37; a pixel is about 1.6
  // window pixels wide and 3.9 high.
  const Case kCases[] = {
      {37, 0, 1111, 777, 0, 0},        {38, 3, 1111, 777, 0, 0},
      {39, 4, 1111, 777, 1, 1},        {1072, 776, 1111, 777, 639, 199},
      {36, 400, 1111, 777, 0, 103},    {0, 0, 1111, 777, 0, 0},
      {1073, 100, 1111, 777, 639, 25}, {1110, 776, 1111, 777, 639, 199},
      {555, 388, 1111, 777, 320, 100}, {-3, -3, 1111, 777, 0, 0},
      {400, 100, 800, 800, 320, 0},    {400, 99, 800, 800, 320, 0},
      {400, 700, 800, 800, 320, 199},  {799, 399, 800, 800, 639, 99},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.wx << "," << c.wy << " in " << c.w << "x" << c.h);
    int px = -1, py = -1;
    host::window_to_pixel(c.wx, c.wy, host::place(host::Fit::shape, c.w, c.h), px, py);
    EXPECT_EQ(px, c.px);
    EXPECT_EQ(py, c.py);
  }
  // Every shown pixel's first and last window position comes back to it.
  for (const auto& [w, h] : {std::pair{1111, 777}, {1920, 1080}, {643, 487}, {1280, 800}}) {
    SCOPED_TRACE(testing::Message() << w << "x" << h);
    // These windows all give pictures at least 640 wide and 200 high, so each pixel has a block of
    // its own. In a smaller one a block could be empty and x1 would fall before x0.
    const host::Placement p = host::place(host::Fit::shape, w, h);
    for (int x = 0; x < 640; ++x)
      for (int y : {0, 1, 99, 198, 199}) {
        const int x0 = p.x + host::first_offset(x, p.w, 640);
        const int x1 = p.x + host::first_offset(x + 1, p.w, 640) - 1;
        const int y0 = p.y + host::first_offset(y, p.h, 200);
        const int y1 = p.y + host::first_offset(y + 1, p.h, 200) - 1;
        // Two opposite corners of the block are enough, because the two axes are mapped
        // independently.
        for (const auto& [wx, wy] : {std::pair{x0, y0}, {x1, y1}}) {
          int px = -1, py = -1;
          host::window_to_pixel(wx, wy, p, px, py);
          ASSERT_EQ(px, x) << wx << "," << wy;
          ASSERT_EQ(py, y) << wx << "," << wy;
        }
      }
  }
}

TEST(Layout, TheFirstWindowIsTheScaleOrFourByThreeOnTheScreen) {
  struct Case {
    int scale, usable_w, usable_h, w, h;
  };
  // A scale of 1 or more gives that multiple of 640 x 400 whatever the screen: 16 gives 10240 x
  // 6400 even on 800 x 600. A scale of 0 starts from 1280 x 960 and shrinks to the largest 4:3
  // size that fits, so 1000 x 610 gives 813 x 610, but not below 640 x 480. A usable size of 0 x 0
  // sets no limit.
  const Case kCases[] = {
      {2, 1400, 900, 1280, 800}, {1, 0, 0, 640, 400},       {16, 800, 600, 10240, 6400},
      {0, 0, 0, 1280, 960},      {0, 1400, 900, 1200, 900}, {0, 1920, 1050, 1280, 960},
      {0, 800, 600, 800, 600},   {0, 1000, 610, 813, 610},  {0, 500, 300, 640, 480},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.scale << " on " << c.usable_w << "x" << c.usable_h);
    const host::Size s = host::first_window_size(c.scale, c.usable_w, c.usable_h);
    EXPECT_EQ(s.w, c.w);
    EXPECT_EQ(s.h, c.h);
  }
  // Both limits follow from a width of 640: 400 is one whole multiple, and 480 is 640 * 3 / 4.
  EXPECT_EQ(host::least_window_size(host::Fit::whole).h, 400);
  EXPECT_EQ(host::least_window_size(host::Fit::shape).h, 480);
}

}  // namespace
