// SPDX-License-Identifier: MIT
// What the view tests share: a powered-on PC in the 640 x 200 mode with the
// universe on the screen, the three geometries, and direct access to cells and
// to the lines of magnified cells.
#pragma once
#include <cstdint>
#include <string>

namespace views_test {

void power_on();  // fresh PC, mode 6, universe in display memory, normal view

void use_normal();     // 50 / 199, the normal magnifier
void use_zoomed();     // zoom on over the normal-width universe
void use_wide();       // wide without zoom: zoom-sized window, nothing shown
void use_wide_zoom();  // wide and zoom

// A universe cell in an image with the screen's layout, without touching the
// change flags.
void set_cell(uint8_t* image, int row, int col, bool live);
bool cell(const uint8_t* image, int row, int col);
void set_flag(int row, uint8_t value);  // change flag of universe row `row`

// Line 0-3 of the magnified cell at magnifier row mrow, column mcol.
uint8_t& mag_line(int mrow, int mcol, int line);

// The text shown in text row `row` from column `col`, `n` cells, decoded.
std::string screen_text(int row, int col, int n);

}  // namespace views_test
