// SPDX-License-Identifier: MIT
// gif_check FILE.gif [PICTURE.png ...]: reads a recording back with giflib
// for the window scenario, says what it holds, and with pictures given checks
// that its last frame is one of them. Exit status 1 with the reason when not.
#include <png.h>

#include <cstdio>
#include <string>
#include <vector>

#include "gif_support.h"

namespace {

bool same_as_png(const host::Picture& pic, const char* path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path)) return false;
  image.format = PNG_FORMAT_GRAY;
  if (image.width != host::kScreenWidth || image.height != host::kScreenHeight) {
    png_image_free(&image);
    return false;
  }
  std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return false;
  for (size_t i = 0; i < pixels.size(); ++i)
    if ((pic[i] ? 255 : 0) != pixels[i]) return false;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: gif_check FILE.gif [PICTURE.png ...]\n");
    return 2;
  }
  const DecodedGif gif = decode_gif(argv[1]);
  if (!gif.error.empty()) {
    std::printf("%s: %s\n", argv[1], gif.error.c_str());
    return 1;
  }
  if (gif.frames.empty()) {
    std::printf("%s: no frame\n", argv[1]);
    return 1;
  }
  std::printf("%s: %zu frames, %d x %d, %zu colours, %d hundredths of a second\n", argv[1],
              gif.frames.size(), gif.width, gif.height, gif.colours.size(), gif.delay_sum());
  if (argc == 2) return 0;
  for (int i = 2; i < argc; ++i)
    if (same_as_png(gif.frames.back(), argv[i])) return 0;
  std::printf("%s: the last frame is none of the pictures given\n", argv[1]);
  return 1;
}
