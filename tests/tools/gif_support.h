// SPDX-License-Identifier: MIT
// A recording read back with giflib's own reader: its screen, its colours,
// its delays, and every frame drawn over the ones before it as a viewer
// draws it, as the 640 x 200 picture it was made from.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "host/picture.h"

struct DecodedGif {
  std::string error;  // empty when the file read back and held together
  int width = 0, height = 0;
  std::vector<std::vector<int>> colours;  // r, g, b of each colour of the screen's map
  std::vector<int> delays;                // each frame's, in 1/100 s
  std::vector<host::Picture> frames;      // what the screen shows after each frame
  int delay_sum() const;
};

// Decodes path with DGifSlurp. Each frame must lie on the screen, use the
// screen's colours, and draw every pixel row twice.
DecodedGif decode_gif(const std::string& path);

// A PNG read back as grey pixels, its size in w and h; empty when it cannot
// be read.
std::vector<uint8_t> read_png(const std::string& path, int& w, int& h);

// The files in dir whose names begin with a dot: temporaries left behind.
std::vector<std::string> dot_files(const std::string& dir);
