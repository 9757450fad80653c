// SPDX-License-Identifier: MIT
// Reading a recording back through giflib and drawing its frames in order,
// each over the last (the recordings never dispose of a frame).
#include "tools/gif_support.h"

#include <gif_lib.h>
#include <png.h>

#include <filesystem>
#include <numeric>

// In hundredths of a second, like the delays themselves; 0 when there are none.
int DecodedGif::delay_sum() const { return std::accumulate(delays.begin(), delays.end(), 0); }

namespace {

// Draws one frame over screen; false with the reason when it breaks the rules.
bool draw(const SavedImage& image, std::vector<uint8_t>& screen, int width, int height,
          std::string& error) {
  const GifImageDesc& d = image.ImageDesc;
  // Has to come before the copy below, which writes to screen without any further bounds check.
  if (d.Left < 0 || d.Top < 0 || d.Left + d.Width > width || d.Top + d.Height > height)
    return error = "a frame outside the screen", false;
  // The screen holds bare colour indexes, which mean the same thing in every frame only while all
  // of them use the screen's map.
  if (d.ColorMap) return error = "a frame with colours of its own", false;
  if (d.Interlace) return error = "an interlaced frame", false;
  // Every pixel is copied, with no test for a transparent one, since decode_gif turns away frames
  // that have a transparent colour before calling this.
  for (int y = 0; y < d.Height; ++y)
    for (int x = 0; x < d.Width; ++x)
      screen[size_t(d.Top + y) * width + d.Left + x] = image.RasterBits[size_t(y) * d.Width + x];
  return true;
}

// The 640 x 400 screen as the 640 x 200 picture it doubles.
bool halve(const std::vector<uint8_t>& screen, host::Picture& pic, std::string& error) {
  // Picture row y comes from screen rows 2y and 2y + 1, so row 199 reads rows 398 and 399. The
  // caller must pass a full 640 x 400 screen.
  for (int y = 0; y < host::kScreenHeight; ++y) {
    const uint8_t* a = &screen[size_t(2 * y) * host::kScreenWidth];
    const uint8_t* b = a + host::kScreenWidth;
    if (!std::equal(a, a + host::kScreenWidth, b))
      return error = "pixel rows " + std::to_string(2 * y) + " and " + std::to_string(2 * y + 1) +
                     " differ",
             false;
    std::copy(a, a + host::kScreenWidth, &pic[size_t(y) * host::kScreenWidth]);
  }
  return true;
}

}  // namespace

DecodedGif decode_gif(const std::string& path) {
  DecodedGif out;
  int code = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &code);
  if (!gif) return out.error = std::string("cannot open: ") + GifErrorString(code), out;
  if (DGifSlurp(gif) != GIF_OK) {
    // The reason is read from gif before the close, which frees it.
    out.error = std::string("cannot decode: ") + GifErrorString(gif->Error);
    DGifCloseFile(gif, &code);
    return out;
  }
  out.width = gif->SWidth;
  out.height = gif->SHeight;
  if (gif->SColorMap)
    for (int i = 0; i < gif->SColorMap->ColorCount; ++i) {
      const GifColorType& c = gif->SColorMap->Colors[i];
      out.colours.push_back({c.Red, c.Green, c.Blue});
    }
  // A wrong size does not return here: the error keeps the loop below from starting, and the file
  // is still closed at the end.
  if (out.width != host::kScreenWidth || out.height != 2 * host::kScreenHeight)
    out.error = "the screen is " + std::to_string(out.width) + " x " + std::to_string(out.height);
  std::vector<uint8_t> screen(size_t(out.width) * out.height, 0);
  for (int i = 0; i < gif->ImageCount && out.error.empty(); ++i) {
    GraphicsControlBlock gcb{};
    if (DGifSavedExtensionToGCB(gif, i, &gcb) != GIF_OK) {
      out.error = "frame " + std::to_string(i) + " has no delay";
      break;
    }
    if (gcb.DisposalMode != DISPOSE_DO_NOT || gcb.TransparentColor != NO_TRANSPARENT_COLOR)
      out.error = "frame " + std::to_string(i) + " is not drawn whole over the last";
    // Stored before the error is looked at, so after a failure delays can be one longer than
    // frames.
    out.delays.push_back(gcb.DelayTime);
    if (!out.error.empty() || !draw(gif->SavedImages[i], screen, out.width, out.height, out.error))
      break;
    // Added first and filled in place, so if halve fails an incomplete picture stays at the end;
    // check error before using frames.
    out.frames.emplace_back();
    if (!halve(screen, out.frames.back(), out.error)) break;
  }
  DGifCloseFile(gif, &code);
  return out;
}

std::vector<uint8_t> read_png(const std::string& path, int& w, int& h) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  std::vector<uint8_t> pixels;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return pixels;
  image.format = PNG_FORMAT_GRAY;
  w = int(image.width);
  h = int(image.height);
  // The size depends on the format set above: grey takes one byte a pixel, so w * h bytes.
  pixels.resize(PNG_IMAGE_SIZE(image));
  // On failure here w and h are already set, so only the empty result tells the caller.
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) pixels.clear();
  return pixels;
}

// The names come in no particular order, and a directory that cannot be opened throws. The
// iterator itself skips "." and "..".
std::vector<std::string> dot_files(const std::string& dir) {
  std::vector<std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    if (e.path().filename().string()[0] == '.') out.push_back(e.path().filename().string());
  return out;
}
