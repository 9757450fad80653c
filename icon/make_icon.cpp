// SPDX-License-Identifier: MIT
// Draws the program's icon: a glider as the magnifier puts it into display
// memory (putdot's dots, white on black, every pixel row doubled as the screen
// shows it), written as 48 x 48 and 256 x 256 PNGs and an SVG.
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "pc/cga.h"
#include "views/magnifier.h"

namespace {

// The glider heading down and to the right, (row, column) in a 3 x 3 block.
constexpr int kGlider[5][2] = {{0, 1}, {1, 2}, {2, 0}, {2, 1}, {2, 2}};
constexpr int kCells = 3;
constexpr int kCellWidth = 8, kCellHeight = 4;  // a magnified cell in display pixels

// The lit pixels of the block, rows doubled: what a person sees of it.
struct Picture {
  int width = 0, height = 0;
  std::vector<bool> lit;
  bool at(int x, int y) const { return lit[y * width + x]; }
};

// The box around the lit pixels, which the icon frames.
struct Box {
  int left, top, width, height;
};

Picture draw_glider() {
  pc::set_video_mode(6);
  for (const auto& cell : kGlider) brindlex::putdot(cell[0], cell[1], 1);
  Picture p;
  p.width = kCells * kCellWidth;
  p.height = 2 * kCells * kCellHeight;
  p.lit.resize(p.width * p.height);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) p.lit[y * p.width + x] = pc::pixel(x, y / 2);
  return p;
}

Box lit_box(const Picture& p) {
  int left = p.width, top = p.height, right = -1, bottom = -1;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      if (p.at(x, y)) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
  return {left, top, right - left + 1, bottom - top + 1};
}

// Where the picture lands on a square icon of `size` pixels: a whole number of
// icon pixels a picture pixel, centred, clear of the tile's rounded corners.
struct Layout {
  int size, scale, x0, y0, radius;
};

Layout layout(const Box& box, int size) {
  const int margin = size / 24;
  const int scale = (size - 2 * margin) / std::max(box.width, box.height);
  return {size, scale, (size - scale * box.width) / 2 - scale * box.left,
          (size - scale * box.height) / 2 - scale * box.top, size / 8};
}

// How much of icon pixel (x, y) the black tile covers, 0-255: a square with
// rounded corners, sampled 4 x 4 within the pixel so the corners are smooth.
int tile_cover(const Layout& l, int x, int y) {
  int inside = 0;
  for (int sy = 0; sy < 4; ++sy)
    for (int sx = 0; sx < 4; ++sx) {
      const double px = x + (sx + 0.5) / 4, py = y + (sy + 0.5) / 4;
      const double cx = std::min(std::max(px, double(l.radius)), double(l.size - l.radius));
      const double cy = std::min(std::max(py, double(l.radius)), double(l.size - l.radius));
      const double dx = px - cx, dy = py - cy;
      if (dx * dx + dy * dy <= double(l.radius) * l.radius) ++inside;
    }
  return inside * 255 / 16;
}

std::vector<uint8_t> rgba(const Picture& p, const Layout& l) {
  std::vector<uint8_t> out(size_t(l.size) * l.size * 4);
  for (int y = 0; y < l.size; ++y)
    for (int x = 0; x < l.size; ++x) {
      uint8_t* px = &out[(size_t(y) * l.size + x) * 4];
      const int fx = x - l.x0, fy = y - l.y0;
      const bool lit = fx >= 0 && fy >= 0 && fx / l.scale < p.width && fy / l.scale < p.height &&
                       p.at(fx / l.scale, fy / l.scale);
      const uint8_t v = lit ? 255 : 0;
      px[0] = px[1] = px[2] = v;
      px[3] = uint8_t(tile_cover(l, x, y));
    }
  return out;
}

// One rectangle a run of lit pixels in a display row, which the picture
// shows as two rows.
std::string svg(const Picture& p, const Layout& l) {
  std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  const std::string n = std::to_string(l.size);
  s += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + n + "\" height=\"" + n +
       "\" viewBox=\"0 0 " + n + " " + n + "\" shape-rendering=\"crispEdges\">\n";
  s += "  <title>Brindlex</title>\n";
  s += "  <rect width=\"" + n + "\" height=\"" + n + "\" rx=\"" + std::to_string(l.radius) +
       "\" fill=\"#000\"/>\n";
  for (int y = 0; y < p.height; y += 2)
    for (int x = 0; x < p.width;) {
      if (!p.at(x, y)) {
        ++x;
        continue;
      }
      int end = x;
      while (end < p.width && p.at(end, y)) ++end;
      s += "  <rect x=\"" + std::to_string(l.x0 + x * l.scale) + "\" y=\"" +
           std::to_string(l.y0 + y * l.scale) + "\" width=\"" +
           std::to_string((end - x) * l.scale) + "\" height=\"" + std::to_string(2 * l.scale) +
           "\" fill=\"#fff\"/>\n";
      x = end;
    }
  s += "</svg>\n";
  return s;
}

// Each file is written beside its final name and renamed into place, so that a
// failed write leaves the last good icon or none, never half of one.
bool commit(const std::string& tmp, const std::string& path) {
  if (std::rename(tmp.c_str(), path.c_str()) == 0) return true;
  std::perror(path.c_str());
  std::remove(tmp.c_str());
  return false;
}

bool write_png(const std::string& path, const std::vector<uint8_t>& pixels, int size) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = image.height = png_uint_32(size);
  image.format = PNG_FORMAT_RGBA;
  const std::string tmp = path + ".tmp";
  if (!png_image_write_to_file(&image, tmp.c_str(), 0, pixels.data(), 0, nullptr)) {
    std::fprintf(stderr, "%s: %s\n", path.c_str(), image.message);
    std::remove(tmp.c_str());
    return false;
  }
  return commit(tmp, path);
}

bool write_text(const std::string& path, const std::string& text) {
  const std::string tmp = path + ".tmp";
  FILE* f = std::fopen(tmp.c_str(), "w");
  if (!f) {
    std::perror(tmp.c_str());
    return false;
  }
  const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  if (std::fclose(f) != 0 || !written) {
    std::fprintf(stderr, "%s: could not write\n", tmp.c_str());
    std::remove(tmp.c_str());
    return false;
  }
  return commit(tmp, path);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr,
                 "usage: %s DIR  (writes brindlex-48.png, brindlex-256.png, brindlex.svg)\n",
                 argv[0]);
    return 2;
  }
  const std::string dir = argv[1];
  const Picture glider = draw_glider();
  const Box box = lit_box(glider);
  bool ok = true;
  for (int size : {48, 256}) {
    const Layout l = layout(box, size);
    ok = write_png(dir + "/brindlex-" + std::to_string(size) + ".png", rgba(glider, l), size) && ok;
  }
  ok = write_text(dir + "/brindlex.svg", svg(glider, layout(box, 48))) && ok;
  return ok ? 0 : 1;
}
