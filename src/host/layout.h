// SPDX-License-Identifier: MIT
// Where the 640 x 200 picture sits in a window of any size: the largest whole
// multiple of 640 x 400 (every pixel row shown twice) that fits, centred in a
// black border, and the way back from a window position to the driver's pixels.
#pragma once

namespace host {

struct Placement {
  int x, y, w, h;  // in window pixels
};

Placement place_picture(int window_w, int window_h);

// A window position to the pixel under it, x 0-639, y 0-199; positions in the
// border go to the nearest edge pixel.
void window_to_pixel(int wx, int wy, int window_w, int window_h, int& px, int& py);

}  // namespace host
