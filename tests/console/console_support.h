// SPDX-License-Identifier: MIT
// The shared set-up of the console tests: a freshly powered-on PC in the
// 640 x 200 mode, and ways to read the screen's text back.
#pragma once
#include <string>

namespace console_test {

void power_on();                       // mode 6, no mouse driver installed, normal view
void power_on_with_mouse();            // the same with a mouse driver, after m_init
void click(int button, int x, int y);  // a press and release at pixel (x, y)

// The decoded text of row, columns c1..c2; a cell that is no glyph reads '?'.
std::string text(int row, int c1, int c2);
bool row_blank(int row, int c1, int c2);

}  // namespace console_test
