// SPDX-License-Identifier: MIT
// The window picture's own nearest-pixel scaling, used when the renderer would
// scale in software: a row of the picture is built once at its window width
// and copied to the window rows that repeat it, which costs a fraction of a
// renderer's per-pixel stretch.
#include "host/scaler.h"

#include <cstddef>
#include <cstring>

namespace host {

void Scaler::place(const Placement& p) {
  p_ = p;
  pixel_of_column_.resize(size_t(std::max(p.w, 0)));
  for (int c = 0; c < p.w; ++c) pixel_of_column_[c] = uint16_t(pixel_at(c, p.w, kScreenWidth));
  for (int x = 0; x <= kScreenWidth; ++x) column_[x] = first_offset(x, p.w, kScreenWidth);
  for (int y = 0; y <= kScreenHeight; ++y) row_[y] = first_offset(y, p.h, kScreenHeight);
}

Placement Scaler::shown(const Band& b) const {
  const int c0 = column_[b.x0], r0 = row_[b.y0];
  return {p_.x + c0, p_.y + r0, column_[b.x1] - c0, row_[b.y1] - r0};
}

void Scaler::draw_row(const uint8_t* row, int y, int x0, int x1, Pixels out, uint32_t lit,
                      uint32_t dark) const {
  const int r0 = row_[y], r1 = row_[y + 1], c0 = column_[x0], c1 = column_[x1];
  if (r0 == r1 || c0 == c1) return;
  uint32_t* first = out.at + std::ptrdiff_t(p_.y + r0) * out.pitch + p_.x;
  const uint16_t* pixel = pixel_of_column_.data();
  for (int c = c0; c < c1; ++c) first[c] = row[pixel[c]] ? lit : dark;
  for (int r = r0 + 1; r < r1; ++r)
    std::memcpy(out.at + std::ptrdiff_t(p_.y + r) * out.pitch + p_.x + c0, first + c0,
                size_t(c1 - c0) * sizeof(uint32_t));
}

void Scaler::draw(const Picture& pic, const Rows& rows, Pixels out, uint32_t lit,
                  uint32_t dark) const {
  for (int y = 0; y < kScreenHeight; ++y)
    if (rows[y]) draw_row(&pic[y * kScreenWidth], y, rows[y].x0, rows[y].x1, out, lit, dark);
}

void Scaler::draw_all(const Picture& pic, Pixels out, uint32_t lit, uint32_t dark) const {
  for (int y = 0; y < kScreenHeight; ++y)
    draw_row(&pic[y * kScreenWidth], y, 0, kScreenWidth, out, lit, dark);
}

}  // namespace host
