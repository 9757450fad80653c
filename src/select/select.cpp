// SPDX-License-Identifier: MIT
// Region and point selection: the dialogues that ask the user for a rectangle
// or a cell, with the cursor keys and Ins or with the mouse in the universe
// picture or the magnifier. Both poll and never wait, so the blink goes on.
#include "select/select.h"

#include <cstdint>

#include "console/console.h"
#include "console/message.h"
#include "pc/keys.h"
#include "select/region.h"
#include "views/cursor.h"
#include "views/magnifier.h"

namespace brindlex {
namespace {

using pc::key::Delete, pc::key::Insert;

constexpr int kLeft = 0, kRight = 1;

bool is_esc(uint16_t key) { return (key & 0xFF) == pc::key::EscChar; }

// Where a mouse position falls: in the magnifier (tried first), in the
// universe picture, or in neither.
enum class Area { None, Universe, Magnifier };

Area cell_at(int y, int x, int* row, int* col) {
  if (mag_cell_at(y, x, row, col)) return Area::Magnifier;
  if (life_cell_at(y, x, row, col)) return Area::Universe;
  return Area::None;
}

// After the window moved from (top, left): the highlight's anchor is kept at
// its universe cell, and the highlight is drawn anew for the new window (the
// redraw erased it), the moving corner staying at its universe cell too.
void rebuild_highlight(int old_top, int old_left) {
  mr_top = int16_t(mr_top + old_top - lifetop);
  mr_left = int16_t(mr_left + old_left - lifeleft);
  mr_atop = mr_clamp_row(mr_top);
  mr_aleft = mr_clamp_col(mr_left);
  mr_vis = 0;
  mrgn(mr_bottom + old_top, mr_right + old_left);
}

// Centres the window on a universe cell with the marks taken off the universe
// picture around the redraw, and the highlight carried over to the new window.
void centre_keeping_region(int row, int col) {
  const int old_top = lifetop, old_left = lifeleft;
  inv_junk();
  movemag(row - magrows / 2, col - magcols / 2);
  inv_junk();
  if (mr_on) rebuild_highlight(old_top, old_left);
}

}  // namespace

void inv_junk() {
  xhair_inv();
  lr_inv_vis();
}

int get_rgn(int* top, int* left, int* bottom, int* right, const char* name, int order) {
  // How the beginning was set; a mouse origin also names the area whose
  // presses go on with the dialogue.
  enum Origin { kNone, kUniverse, kMagnifier, kKeyboard };
  Origin origin = kNone;
  int begun = 0;
  int end_row = 0, end_col = 0;
  int follow_pointer = m_off ? 0 : 1;

  auto ask_beginning = [name] { msg("%s - Beginning?", name); };
  auto ask_end = [name] { msg("%s - End?", name); };
  auto in_origin = [&](Area area) {
    return (origin == kUniverse && area == Area::Universe) ||
           (origin == kMagnifier && area == Area::Magnifier);
  };
  auto finish = [&] {
    xhair_off();
    region_off();
    if (order && *top > end_row) {
      *bottom = *top;
      *top = end_row;
    } else {
      *bottom = end_row;
    }
    if (order && *left > end_col) {
      *right = *left;
      *left = end_col;
    } else {
      *right = end_col;
    }
    msg("");
    return 0;
  };
  auto begin_at = [&](int row, int col) {
    *top = end_row = row;
    *left = end_col = col;
    region_on(row, col);
    begun = 1;
    ask_end();
  };

  m_qarrow();
  ask_beginning();
  for (;;) {
    if (kb_scan_rdy()) {
      const uint16_t key = kb_rd_scan();
      follow_pointer = 0;
      if (is_esc(key)) {
        xhair_off();
        region_off();
        m_arrow();
        msg("");
        return -1;
      }
      if (key == Insert) {
        if (begun && origin == kKeyboard) return finish();
        region_off();
        xhair_off();
        m_arrow();
        origin = kKeyboard;
        begin_at(curs_row, curs_col);
      } else if (key == Delete) {
        if (begun && origin == kKeyboard) {
          begun = 0;
          ask_beginning();
        } else if (origin == kKeyboard) {
          xhair_off();
          begun = 1;
          ask_end();
          end_row = curs_row;
          end_col = curs_col;
          region(end_row, end_col);
        }
      } else {
        const int old_top = lifetop, old_left = lifeleft;
        if (kb_moves(key, inv_junk) && mr_on) rebuild_highlight(old_top, old_left);
        if (begun && origin == kKeyboard) {
          end_row = curs_row;
          end_col = curs_col;
          region(end_row, end_col);
        } else if (!begun) {
          xhair(curs_row, curs_col);
        }
      }
    }

    if (m_btn_rdy()) {
      int y = 0, x = 0, row = 0, col = 0;
      const int button = m_get_btn(&y, &x);
      follow_pointer = 1;
      const Area area = cell_at(y, x, &row, &col);
      if (button == kLeft && begun) {
        if (in_origin(area)) {
          m_arrow();
          return finish();
        }
      } else if (button == kLeft) {
        origin = kNone;
        xhair_off();
        region_off();
        if (area != Area::None) {
          origin = area == Area::Magnifier ? kMagnifier : kUniverse;
          begin_at(row, col);
          m_xarrow();
        }
      } else if (button == kRight && begun) {
        if (origin == kUniverse || origin == kMagnifier) {
          begun = 0;
          ask_beginning();
          m_qarrow();
        }
      } else if (button == kRight) {
        if (in_origin(area)) {
          xhair_off();
          begun = 1;
          ask_end();
          m_xarrow();
        } else if (origin == kMagnifier && area == Area::Universe) {
          centre_keeping_region(row, col);
        }
      }
    }

    do_common();

    if (!begun && follow_pointer) {
      int y = 0, x = 0, row = 0, col = 0;
      m_pos(&y, &x);
      if (cell_at(y, x, &row, &col) != Area::None) xhair(row, col);
    }
    if (begun && (origin == kUniverse || origin == kMagnifier)) {
      int y = 0, x = 0, row = 0, col = 0;
      m_pos(&y, &x);
      if (in_origin(cell_at(y, x, &row, &col))) {
        end_row = row;
        end_col = col;
        region(end_row, end_col);
      }
    }
  }
}

int get_point(int* row, int* col, const char* name) {
  m_qarrow();
  msg("%s - Location?", name);
  for (;;) {
    if (kb_scan_rdy()) {
      const uint16_t key = kb_rd_scan();
      if (is_esc(key)) {
        m_arrow();
        msg("");
        return -1;
      }
      if (key == Insert) {
        *row = curs_row;
        *col = curs_col;
        m_arrow();
        msg("");
        return 0;
      }
      if (key != Delete) kb_moves(key, nullptr);
    }

    if (m_btn_rdy()) {
      int y = 0, x = 0, r = 0, c = 0;
      const int button = m_get_btn(&y, &x);
      const Area area = cell_at(y, x, &r, &c);
      if (button == kLeft && area != Area::None) {
        *row = r;
        *col = c;
        msg("");
        m_arrow();
        return 0;
      }
      if (button == kRight && area == Area::Universe) movemag(r - magrows / 2, c - magcols / 2);
    }

    do_common();
  }
}

}  // namespace brindlex
