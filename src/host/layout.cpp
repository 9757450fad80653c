// SPDX-License-Identifier: MIT
// The window's picture placement, kept apart from SDL so that the scaling and
// the pointer's way back through it can be tested.
#include "host/layout.h"

#include <algorithm>
#include <cstdint>

#include "host/dump.h"

namespace host {

Placement place_picture(int window_w, int window_h) {
  const int k = std::max(1, std::min(window_w / kScreenWidth, window_h / (2 * kScreenHeight)));
  return {(window_w - kScreenWidth * k) / 2, (window_h - 2 * kScreenHeight * k) / 2,
          kScreenWidth * k, 2 * kScreenHeight * k};
}

void window_to_pixel(int wx, int wy, int window_w, int window_h, int& px, int& py) {
  const Placement p = place_picture(window_w, window_h);
  // Floor division, so that the border left of and above the picture clamps to 0.
  auto scaled = [](int64_t offset, int64_t size, int64_t span) {
    const int64_t v = offset * span;
    return v >= 0 ? v / size : -((-v + size - 1) / size);
  };
  px = int(std::clamp<int64_t>(scaled(wx - p.x, p.w, kScreenWidth), 0, kScreenWidth - 1));
  py = int(std::clamp<int64_t>(scaled(wy - p.y, p.h, kScreenHeight), 0, kScreenHeight - 1));
}

}  // namespace host
