// SPDX-License-Identifier: MIT
// Where the 640 x 200 picture sits in a window of any size, and the nearest-pixel
// maps between window positions and the driver's pixels: either the largest
// whole multiple of 640 x 400 (every pixel row shown twice) or, to fill the
// window, the largest 4:3 rectangle (as a CGA monitor showed the picture), both
// centred in a black border.
#pragma once

namespace host {

struct Placement {
  int x, y, w, h;  // in window pixels
};

enum class Fit {
  whole,  // the largest whole multiple of 640 x 400 that fits
  shape,  // the largest 4:3 rectangle that fits, at any size
};

// The largest whole multiple; at least 640 x 400, so that a smaller window
// cuts it (x or y below 0).
Placement place_picture(int window_w, int window_h);
// The largest 4:3 rectangle inside the window; may be smaller than 640 x 200.
Placement place_four_by_three(int window_w, int window_h);
Placement place(Fit fit, int window_w, int window_h);

// The nearest-pixel map of one axis, `size` picture pixels shown across
// `shown` window pixels: each window pixel shows the picture pixel under its
// centre. A GPU's nearest-pixel sampling picks the same.
// The picture pixel at offset from the picture's edge; offsets outside it go
// to the nearest edge pixel.
int pixel_at(int offset, int shown, int size);
// The first offset that shows pixel (or shows a later one); `shown` for
// pixel == size, so that pixel p is shown on [first_offset(p), first_offset(p+1)),
// which is empty for a pixel a picture smaller than its size leaves out.
int first_offset(int pixel, int shown, int size);

struct Size {
  int w, h;
};

// The window a run opens: 640 x 400 times scale, or for scale 0 (filling the
// window) 4:3 and as large as 1280 x 960 where the screen's usable area
// (0 x 0 when unknown) has room, never below the least size.
Size first_window_size(int scale, int usable_w, int usable_h);
// The least window that still shows every pixel of the picture.
Size least_window_size(Fit fit);

// A window position to the pixel under it, x 0-639, y 0-199; positions in the
// border go to the nearest edge pixel.
void window_to_pixel(int wx, int wy, const Placement& p, int& px, int& py);
void window_to_pixel(int wx, int wy, int window_w, int window_h, int& px, int& py);

}  // namespace host
