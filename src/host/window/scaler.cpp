// SPDX-License-Identifier: MIT
// The window picture's own nearest-pixel scaling, used when the renderer would
// scale in software: a row of the picture is built once at its window width
// and copied to the window rows that repeat it, which costs a fraction of a
// renderer's per-pixel stretch.
#include "host/window/scaler.h"

#include <bit>
#include <cstddef>
#include <cstring>

namespace host {

namespace {

// The eight bytes (0 or 1) of eight pixels as one byte, the first pixel in bit 0.
inline unsigned eight_bits(const uint8_t* pixels) {
  uint64_t v;
  std::memcpy(&v, pixels, 8);
  if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap64(v);
  return unsigned(((v & 0x0101010101010101u) * 0x0102040810204080u) >> 56);
}

}  // namespace

void Scaler::place(const Placement& p, uint32_t lit, uint32_t dark) {
  p_ = p;
  lit_ = lit;
  dark_ = dark;
  pixel_of_column_.resize(size_t(std::max(p.w, 0)));
  for (int c = 0; c < p.w; ++c) pixel_of_column_[c] = uint16_t(pixel_at(c, p.w, kScreenWidth));
  for (int x = 0; x <= kScreenWidth; ++x) column_[x] = first_offset(x, p.w, kScreenWidth);
  for (int y = 0; y <= kScreenHeight; ++y) row_[y] = first_offset(y, p.h, kScreenHeight);
  const int k = p.w / kScreenWidth;
  k_ = k > 0 && p.w == k * kScreenWidth && p.h == 2 * k * kScreenHeight ? k : 0;
  eight_.clear();
  if (k_) {
    eight_.resize(size_t(256) * 8 * k_);
    for (unsigned bits = 0; bits < 256; ++bits)
      for (int i = 0; i < 8 * k_; ++i)
        eight_[bits * 8 * k_ + i] = (bits >> (i / k_)) & 1 ? lit_ : dark_;
  }
}

Placement Scaler::shown(const Band& b) const {
  const int c0 = column_[b.x0], r0 = row_[b.y0];
  return {p_.x + c0, p_.y + r0, column_[b.x1] - c0, row_[b.y1] - r0};
}

// At a whole multiple: eight pixels at a time from the table, the ragged ends
// pixel by pixel. line is the window row's first pixel of the picture.
void Scaler::build_whole(const uint8_t* row, int x0, int x1, uint32_t* line) const {
  const int k = k_;
  auto one = [&](int x) {
    const uint32_t v = row[x] ? lit_ : dark_;
    for (int i = 0; i < k; ++i) line[k * x + i] = v;
  };
  int x = x0;
  for (; x < x1 && x % 8; ++x) one(x);
  for (; x + 8 <= x1; x += 8)
    std::memcpy(line + k * x, &eight_[eight_bits(row + x) * 8 * k], sizeof(uint32_t) * 8 * k);
  for (; x < x1; ++x) one(x);
}

void Scaler::draw_row(const uint8_t* row, int y, int x0, int x1, Pixels out) const {
  const int r0 = row_[y], r1 = row_[y + 1], c0 = column_[x0], c1 = column_[x1];
  if (r0 == r1 || c0 == c1) return;
  uint32_t* first = out.at + std::ptrdiff_t(p_.y + r0) * out.pitch + p_.x;
  if (k_) {
    build_whole(row, x0, x1, first);
  } else {
    // Picked from a table in locals: a branch would be mispredicted on a
    // random picture, and the stores could overwrite members.
    const uint16_t* pixel = pixel_of_column_.data();
    const uint32_t colours[2] = {dark_, lit_};
    for (int c = c0; c < c1; ++c) first[c] = colours[row[pixel[c]] != 0];
  }
  for (int r = r0 + 1; r < r1; ++r)
    std::memcpy(out.at + std::ptrdiff_t(p_.y + r) * out.pitch + p_.x + c0, first + c0,
                size_t(c1 - c0) * sizeof(uint32_t));
}

void Scaler::draw(const Picture& pic, const Rows& rows, Pixels out) const {
  for (int y = 0; y < kScreenHeight; ++y)
    if (rows[y]) draw_row(&pic[y * kScreenWidth], y, rows[y].x0, rows[y].x1, out);
}

void Scaler::draw_all(const Picture& pic, Pixels out) const {
  for (int y = 0; y < kScreenHeight; ++y) draw_row(&pic[y * kScreenWidth], y, 0, kScreenWidth, out);
}

}  // namespace host
