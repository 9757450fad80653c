// Rendering of display memory into a plain picture, and the files the front
// ends write from it. One picture routine serves the window, the script's
// `screen` dump and the window's F12 picture, so they cannot disagree.
#include "host/dump.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "pc/cga.h"

namespace host {

void render_row(int y, uint8_t* out) {
  const uint8_t* row = pc::vram() + pc::row_offset(y);
  for (int b = 0; b < kScreenWidth / 8; ++b) {
    const uint8_t bits = row[b];
    for (int i = 7; i >= 0; --i) *out++ = (bits >> i) & 1;
  }
}

void render(Picture& out) {
  const uint8_t* vram = pc::vram();
  uint8_t* px = out.data();
  if (pc::graphics_mode()) {
    for (int y = 0; y < kScreenHeight; ++y) render_row(y, px + y * kScreenWidth);
    return;
  }
  out.fill(0);
  for (int r = 0; r < 25; ++r) {
    for (int c = 0; c < 80; ++c) {
      const uint8_t* g = pc::glyph(vram[(r * 80 + c) * 2]);
      for (int gy = 0; gy < 8; ++gy) {
        uint8_t* p = px + (r * 8 + gy) * kScreenWidth + c * 8;
        for (int gx = 0; gx < 8; ++gx) p[gx] = (g[gy] >> (7 - gx)) & 1;
      }
    }
  }
}

void overlay_pointer(Picture& pic, int mx, int my, const uint16_t* shape) {
  for (int r = 0; r < 16; ++r) {
    const int y = my + r;
    if (y < 0 || y >= kScreenHeight) continue;
    for (int c = 0; c < 16; ++c) {
      const int x = mx + c;
      if (x < 0 || x >= kScreenWidth) continue;
      const int keep = (shape[r] >> (15 - c)) & 1, flip = (shape[16 + r] >> (15 - c)) & 1;
      uint8_t& p = pic[y * kScreenWidth + x];
      p = uint8_t((p & keep) ^ flip);
    }
  }
}

namespace {

struct FileCloser {
  void operator()(FILE* f) const { std::fclose(f); }
};

}  // namespace

bool write_screen_png(const std::string& path, std::string& error) {
  Picture pic;
  render(pic);
  std::unique_ptr<FILE, FileCloser> f(std::fopen(path.c_str(), "wb"));
  if (!f) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    error = "cannot write " + path + ": out of memory";
    return false;
  }
  std::vector<uint8_t> row(kScreenWidth);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    error = "cannot write " + path;
    return false;
  }
  png_init_io(png, f.get());
  png_set_IHDR(png, info, kScreenWidth, kScreenHeight, 8, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) row[x] = pic[y * kScreenWidth + x] ? 255 : 0;
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  if (std::fflush(f.get()) != 0 || std::ferror(f.get())) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

std::string screen_text() {
  std::string out;
  out.reserve(25 * 81);
  const uint8_t* vram = pc::vram();
  for (int r = 0; r < 25; ++r) {
    for (int c = 0; c < 80; ++c) {
      int ch;
      if (pc::graphics_mode()) {
        ch = pc::decode_cell(r, c);
      } else {
        const uint8_t b = vram[(r * 80 + c) * 2];
        ch = b == 0 ? ' ' : pc::has_glyph(b) ? b : -1;
      }
      out += ch < 0 ? '?' : char(ch);
    }
    out += '\n';
  }
  return out;
}

bool write_file(const std::string& path, const std::string& contents, std::string& error) {
  std::unique_ptr<FILE, FileCloser> f(std::fopen(path.c_str(), "wb"));
  if (!f || std::fwrite(contents.data(), 1, contents.size(), f.get()) != contents.size() ||
      std::fflush(f.get()) != 0) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

std::string next_picture_name(const std::string& dir) {
  char name[32];
  for (int n = 0; n < 1000; ++n) {
    std::snprintf(name, sizeof name, "brindlex-%03d.png", n);
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::path(dir) / name, ec)) return name;
  }
  return "brindlex-999.png";
}

}  // namespace host
