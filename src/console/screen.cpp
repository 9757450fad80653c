// SPDX-License-Identifier: MIT
// Which views are on (the zoomed magnifier, the wide universe), and the
// console's state as a new start has it.
#include "console/screen.h"

#include "console/console.h"
#include "console/menu.h"

namespace brindlex {

int16_t zoom_on = 0, wide_on = 0;

void reset_console() {
  zoom_on = wide_on = 0;
  shortcut = 0;
  m_off = 1;
  m_have_btn = m_btn_no = m_btn_row = m_btn_col = 0;
}

}  // namespace brindlex
