// SPDX-License-Identifier: MIT
// The window picture's own scaling against a plain per-pixel reference (each
// window pixel the picture pixel under its centre) on random pictures, whole
// and in changed rows, at whole multiples, 4:3 fits and tiny windows.
#include "host/window/scaler.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

constexpr uint32_t kLit = 0x00FFFFFF, kDark = 0xFF000000, kUntouched = 0x12345678;

struct Window {
  int w, h, pitch;
  std::vector<uint32_t> px;
  Window(int w_, int h_) : w(w_), h(h_), pitch(w_ + 3), px(size_t(pitch) * h_, kUntouched) {}
  host::Pixels pixels() { return {px.data(), pitch}; }
  uint32_t at(int x, int y) const { return px[size_t(y) * pitch + x]; }
};

host::Picture random_picture(std::mt19937& rng) {
  host::Picture pic{};
  for (uint8_t& p : pic) p = uint8_t(rng() & 1);
  return pic;
}

// What the window must show: the placement in nearest pixels, the rest as it was.
void expect_shows(const Window& win, const host::Placement& p, const host::Picture& pic) {
  for (int y = 0; y < win.h; ++y)
    for (int x = 0; x < win.w; ++x) {
      const bool inside = x >= p.x && x < p.x + p.w && y >= p.y && y < p.y + p.h;
      uint32_t want = kUntouched;
      if (inside) {
        const int sx = int((x - p.x + 0.5) * host::kScreenWidth / p.w);
        const int sy = int((y - p.y + 0.5) * host::kScreenHeight / p.h);
        want = pic[sy * host::kScreenWidth + sx] ? kLit : kDark;
      }
      ASSERT_EQ(win.at(x, y), want) << "window pixel " << x << "," << y;
    }
}

struct Case {
  host::Fit fit;
  int w, h;
};
const Case kCases[] = {
    {host::Fit::whole, 640, 400},   {host::Fit::whole, 1280, 800}, {host::Fit::whole, 1400, 900},
    {host::Fit::whole, 1920, 1200}, {host::Fit::shape, 1111, 777}, {host::Fit::shape, 1920, 1080},
    {host::Fit::shape, 643, 1001},  {host::Fit::shape, 641, 481},  {host::Fit::shape, 100, 75},
    {host::Fit::shape, 7, 5},       {host::Fit::shape, 1, 1},
};

TEST(Scaler, TheWholePictureIsEveryWindowPixelsNearestPixel) {
  std::mt19937 rng(7);
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    const host::Picture pic = random_picture(rng);
    Window win(c.w, c.h);
    host::Scaler s;
    s.place(host::place(c.fit, c.w, c.h), kLit, kDark);
    s.draw_all(pic, win.pixels());
    expect_shows(win, s.placement(), pic);
  }
}

// Random spans of random rows change; drawing only those (and sending only
// the bands' window rectangles) leaves the window showing the new picture.
TEST(Scaler, ChangedRowsBringTheWindowUpToDateWithinTheirBands) {
  std::mt19937 rng(11);
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    host::Picture pic = random_picture(rng);
    Window win(c.w, c.h);
    host::Scaler s;
    s.place(host::place(c.fit, c.w, c.h), kLit, kDark);
    s.draw_all(pic, win.pixels());
    for (int round = 0; round < 4; ++round) {
      host::Rows rows{};
      const int changes = round == 3 ? host::kScreenHeight : 1 + int(rng() % 40);
      for (int i = 0; i < changes; ++i) {
        const int y = round == 3 ? i : int(rng() % host::kScreenHeight);
        // The ragged ends: the first and last pixel, single pixels, whole rows.
        int x0 = int(rng() % host::kScreenWidth), x1 = x0 + 1 + int(rng() % 64);
        if (i % 5 == 0) x0 = 0;
        if (i % 7 == 0) x1 = host::kScreenWidth;
        x1 = std::min(x1, host::kScreenWidth);
        for (int x = x0; x < x1; ++x) pic[y * host::kScreenWidth + x] ^= uint8_t(rng() & 1);
        rows[y].add(x0, x1);
      }
      const Window before = win;
      s.draw(pic, rows, win.pixels());
      expect_shows(win, s.placement(), pic);
      std::vector<host::Placement> sent;
      s.for_each_changed(rows, [&](const host::Placement& r) { sent.push_back(r); });
      for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
          if (win.at(x, y) == before.at(x, y)) continue;
          bool in_band = false;
          for (const host::Placement& r : sent)
            in_band |= x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
          ASSERT_TRUE(in_band) << "window pixel " << x << "," << y << " changed outside the bands";
        }
    }
  }
}

}  // namespace
