// SPDX-License-Identifier: MIT
// The window's picture placement, kept apart from SDL so that the scaling and
// the pointer's way back through it can be tested.
#include "host/window/layout.h"

#include <algorithm>
#include <cstdint>

#include "host/picture.h"

namespace host {

Placement place_picture(int window_w, int window_h) {
  const int k = std::max(1, std::min(window_w / kScreenWidth, window_h / (2 * kScreenHeight)));
  return {(window_w - kScreenWidth * k) / 2, (window_h - 2 * kScreenHeight * k) / 2,
          kScreenWidth * k, 2 * kScreenHeight * k};
}

Placement place_four_by_three(int window_w, int window_h) {
  const int64_t w = std::max(0, window_w), h = std::max(0, window_h);
  // Rounded to the nearest pixel, which never passes the window's own side.
  const int64_t pw = w * 3 <= h * 4 ? w : (h * 8 + 3) / 6;
  const int64_t ph = w * 3 <= h * 4 ? (w * 6 + 4) / 8 : h;
  return {int((w - pw) / 2), int((h - ph) / 2), int(pw), int(ph)};
}

Placement place(Fit fit, int window_w, int window_h) {
  return fit == Fit::shape ? place_four_by_three(window_w, window_h)
                           : place_picture(window_w, window_h);
}

int pixel_at(int offset, int shown, int size) {
  if (shown <= 0 || offset < 0) return 0;
  if (offset >= shown) return size - 1;
  return int((2 * int64_t(offset) + 1) * size / (2 * int64_t(shown)));
}

int first_offset(int pixel, int shown, int size) {
  if (pixel <= 0) return 0;
  if (pixel >= size) return std::max(shown, 0);
  // The least offset o with (2o + 1) * size >= 2 * shown * pixel.
  const int64_t need = 2 * int64_t(shown) * pixel - size;
  return int(std::max<int64_t>(0, (need + 2 * size - 1) / (2 * size)));
}

Size first_window_size(int scale, int usable_w, int usable_h) {
  if (scale > 0) return {kScreenWidth * scale, 2 * kScreenHeight * scale};
  const Size least = least_window_size(Fit::shape);
  int w = 2 * least.w, h = 2 * least.h;
  if (usable_w > 0 && usable_h > 0) {
    const Placement p = place_four_by_three(std::min(w, usable_w), std::min(h, usable_h));
    w = p.w;
    h = p.h;
  }
  return {std::max(w, least.w), std::max(h, least.h)};
}

Size least_window_size(Fit fit) {
  return fit == Fit::shape ? Size{kScreenWidth, kScreenWidth * 3 / 4}
                           : Size{kScreenWidth, 2 * kScreenHeight};
}

void window_to_pixel(int wx, int wy, const Placement& p, int& px, int& py) {
  px = pixel_at(wx - p.x, p.w, kScreenWidth);
  py = pixel_at(wy - p.y, p.h, kScreenHeight);
}

void window_to_pixel(int wx, int wy, int window_w, int window_h, int& px, int& py) {
  window_to_pixel(wx, wy, place_picture(window_w, window_h), px, py);
}

}  // namespace host
