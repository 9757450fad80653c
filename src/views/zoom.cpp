// SPDX-License-Identifier: MIT
// The zoomed and the wide views. Zoom gives the whole screen to a 44 x 80
// magnifier and keeps the universe in lifeimage meanwhile; wide lets the
// universe grow over the right part of the screen to 287 columns. The zoom
// geometry of the window is in force whenever either is on.
#include "views/zoom.h"

#include <cstring>

#include "console/console.h"
#include "console/menu.h"
#include "console/message.h"
#include "life/cells.h"
#include "life/life.h"
#include "pc/cga.h"
#include "views/magnifier.h"

namespace brindlex {

namespace {

// Shifting the window by these keeps its centre: the 29 x 30 window and the
// 44 x 80 one then share it within half a cell.
constexpr int kShiftRows = 8, kShiftCols = 25;
constexpr int kZoomRows = 44, kZoomCols = 80;

// A window that reached beyond the normal universe is pulled back inside it.
void clamp_left() {
  if (lifeleft + magcols >= int(lifecols)) lifeleft = int16_t(lifecols - magcols);
}

}  // namespace

void clear_right_strip() { clrrgn(-1, 199, liferows + 2, 121); }

// At the bottom and right edges the window stops one row and one column short
// of the universe's last: movemag would let it reach them, norm2zoom does not.
void norm2zoom() {
  lifetop = int16_t(lifetop - kShiftRows);
  if (lifetop < 0)
    lifetop = 0;
  else if (lifetop + kZoomRows >= int(liferows))
    lifetop = int16_t(liferows - 45);
  lifeleft = int16_t(lifeleft - kShiftCols);
  if (lifeleft < 0)
    lifeleft = 0;
  else if (lifeleft + kZoomCols >= int(lifecols))
    lifeleft = int16_t(lifecols - 81);
  magtop = 3, magleft = 0, magcols = kZoomCols, magrows = kZoomRows;
}

void zoom2norm() {
  lifetop = int16_t(lifetop + kShiftRows);
  lifeleft = int16_t(lifeleft + kShiftCols);
  magtop = 0, magleft = 50, magcols = 30, magrows = 29;
}

void zoom(int on) {
  if ((on != 0) == (zoom_on != 0)) return;
  mch();
  uint8_t* image = lifeimage_base();
  if (on) {
    zoom_on = 1;
    if (!wide_on) norm2zoom();
    set_lifeseg(lifeimage);
    // The whole picture goes aside, magnifier, menu and text included, so
    // that zoom off brings back the screen as it was.
    std::memcpy(image, pc::vram(), pc::kVramSize);
    vid_cls();
  } else {
    zoom_on = 0;
    if (!wide_on) zoom2norm();
    cga_lifeseg();
    std::memcpy(pc::vram(), image, pc::kVramSize);
  }
  main_putmenu();
  initmag();
  mag();
  mcs();
}

void wide(int on) {
  if ((on != 0) == (wide_on != 0)) return;
  mch();
  if (on) {
    wide_on = 1;
    set_wide_geometry(1);
    // On the screen this erases the magnifier, the menu and the text, so the
    // new columns start empty; in the zoom image it erases their old picture.
    clear_right_strip();
    if (!zoom_on) {
      norm2zoom();
      main_putmenu();
    }
  } else {
    wide_on = 0;
    set_wide_geometry(0);
    clear_right_strip();  // every cell beyond the normal width is dropped
    if (zoom_on) {
      clamp_left();
      mag();
    } else {
      zoom2norm();
      clamp_left();
      initmag();
      mag();
      msg("%s", copyright_notice);
    }
  }
  mcs();
}

void set_wide_geometry(int on) {
  lifechrs = on ? 72 : 50;
  lifecols = on ? 287 : 199;
}

}  // namespace brindlex
