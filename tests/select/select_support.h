// SPDX-License-Identifier: MIT
// What the selection tests share: pictures of the whole display memory, the
// universe cells and magnified cells in which two pictures differ, the shapes
// of outlines and highlights they should differ by, and the pixels that a
// press on a universe cell or a magnified cell uses.
#pragma once
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "shell/shell_fixture.h"

namespace brindlex::testing {

using Picture = std::vector<uint8_t>;
using CellSet = std::set<std::pair<int, int>>;

Picture picture();

// Universe cells whose pixel in the universe picture differs from `before`.
CellSet inverted_cells(const Picture& before);

// The border cells of the rectangle spanned by two corners, in any order.
CellSet border(int r1, int c1, int r2, int c2);

// Window cells (universe coordinates) whose magnified dot differs from what
// their cell in the universe picture `before` (and the cursor mark) should
// show; every such difference must be exactly the highlight, or the cell is
// reported in `wrong`. `before` must be free of marks in the universe picture.
CellSet highlighted_cells(const Picture& before, CellSet* wrong = nullptr);

// Cells of the rectangle spanned by two corners that lie inside the window.
CellSet in_window(int r1, int c1, int r2, int c2);

// The crosshair through (row, col): its row and column, the crossing cell
// inverted twice and so not at all.
CellSet crosshair(int row, int col);

// Pixel of a universe cell in the universe picture.
inline int life_x(int col) { return 2 * col + 1; }
inline int life_y(int row) { return row + 1; }

// The arrow keys that walk the cursor from one cell to another.
std::vector<uint16_t> walk(int r1, int c1, int r2, int c2);

bool pointer_is(const uint16_t* shape);

// The zoomed view as far as the selections see it: the magnifier over the
// whole screen, drawn for a window at (77, 60), and no universe picture.
void show_zoomed();
// The wide view without zoom: the wide universe on a cleared screen, a
// zoom-sized window at (77, 103) and no magnifier.
void show_wide();

}  // namespace brindlex::testing
