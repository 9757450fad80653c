// SPDX-License-Identifier: MIT
// The mouse driver: pointer position and buttons as the front end reports
// them, press counters per button, the show/hide level and the pointer shape.
#include "pc/mouse.h"

#include <algorithm>
#include <array>

#include "pc/clock.h"
#include "pc/host.h"

namespace pc::mouse {
namespace {

// The driver's own pointer until the program sets one: a white arrow, its
// screen mask the complement of its cursor mask.
constexpr uint16_t kArrowRows[16] = {0x8000, 0xC000, 0xE000, 0xF000, 0xF800, 0xFC00,
                                     0xFE00, 0xFF00, 0xF800, 0xD800, 0x8C00, 0x0C00,
                                     0x0600, 0x0600, 0x0300, 0x0000};

// Fills words 0-15 with the screen mask and 16-31 with the cursor mask; row 0, 0x8000, gives
// 0x7FFF and 0x8000.
constexpr std::array<uint16_t, 32> default_arrow() {
  std::array<uint16_t, 32> shape{};
  for (int row = 0; row < 16; ++row) {
    shape[row] = static_cast<uint16_t>(~kArrowRows[row]);
    shape[16 + row] = kArrowRows[row];
  }
  return shape;
}

// Where a resident driver would sit: any nonzero vector says "installed".
constexpr uint16_t kVectorOffset = 0x0103, kVectorSegment = 0x0C7A;

struct Button {
  bool down = false;
  uint16_t presses = 0;
  int x = 0, y = 0;  // of the last press
};

bool g_installed = true;
int g_level = -1;
int g_x = 320, g_y = 100;
Button g_buttons[2];
std::array<uint16_t, 32> g_shape = default_arrow();
int g_hot_x = 0, g_hot_y = 0;
// These totals outlive reset(); only reset_all() clears them.
uint64_t g_presses_taken = 0, g_press_checks = 0;
uint64_t g_pointer_reads = 0, g_pointer_reads_started = 0;

void default_shape() {
  g_shape = default_arrow();
  g_hot_x = g_hot_y = 0;
}

}  // namespace

uint16_t vector_offset() { return g_installed ? kVectorOffset : 0; }
uint16_t vector_segment() { return g_installed ? kVectorSegment : 0; }

// Leaves each button's down state alone, so a button held across the reset counts as a new press
// only after it has been released.
uint16_t reset() {
  service();
  if (!g_installed) return 0;
  g_level = -1;
  g_x = 320;
  g_y = 100;
  for (Button& b : g_buttons) {
    b.presses = 0;
    b.x = b.y = 0;
  }
  default_shape();
  return 0xFFFF;
}

void show() {
  service();
  // Stops at 0, so surplus shows are not saved up, while hides add up: two hides from 0 give -2
  // and need two shows.
  if (g_installed && g_level < 0) ++g_level;
}

void hide() {
  service();
  if (g_installed) --g_level;
}

void status(uint16_t& bx, uint16_t& cx, uint16_t& dx) {
  service();
  // Counted before the poll and matched by g_pointer_reads at the end, so an action run inside the
  // poll can see that a read is under way. Without a driver the second count is not reached.
  ++g_pointer_reads_started;
  host::current().poll();
  if (!g_installed) {
    bx = cx = dx = 0;
    return;
  }
  // Bit 0 is the left button and bit 1 the right, so both held give 3.
  bx = (g_buttons[0].down ? 1 : 0) | (g_buttons[1].down ? 2 : 0);
  cx = static_cast<uint16_t>(g_x);
  dx = static_cast<uint16_t>(g_y);
  ++g_pointer_reads;
}

void press_info(uint16_t button, uint16_t& bx, uint16_t& cx, uint16_t& dx) {
  service();
  ++g_press_checks;
  // Polling before the counter is read lets a press delivered by this very poll be reported in the
  // same call.
  host::current().poll();
  if (!g_installed || button > 1) {
    bx = cx = dx = 0;
    return;
  }
  Button& b = g_buttons[button];
  bx = b.presses;
  cx = static_cast<uint16_t>(b.x);
  dx = static_cast<uint16_t>(b.y);
  // Adds one per call that hands out a nonzero count, not one per press: three presses collected
  // together add 1. Clearing the count afterwards also ends press_pending() for this button.
  if (b.presses != 0) ++g_presses_taken;
  b.presses = 0;
}

void set_shape(uint16_t hot_x, uint16_t hot_y, const uint16_t shape[32]) {
  service();
  if (!g_installed) return;
  std::copy(shape, shape + 32, g_shape.begin());
  // The words are read as signed, so 0xFFFF becomes a hot spot of -1.
  g_hot_x = static_cast<int16_t>(hot_x);
  g_hot_y = static_cast<int16_t>(hot_y);
}

int level() { return g_level; }
bool visible() { return g_installed && g_level == 0; }
const uint16_t* shape() { return g_shape.data(); }
int hot_x() { return g_hot_x; }
int hot_y() { return g_hot_y; }
int x() { return g_x; }
int y() { return g_y; }
uint64_t presses_taken() { return g_presses_taken; }
uint64_t press_checks() { return g_press_checks; }
uint64_t pointer_reads() { return g_pointer_reads; }
uint64_t pointer_reads_started() { return g_pointer_reads_started; }
bool installed() { return g_installed; }

// The virtual host's stall guard treats a true result as input still to be collected and restarts
// its count.
bool press_pending() {
  return g_installed && (g_buttons[0].presses != 0 || g_buttons[1].presses != 0);
}

void install(bool present) { g_installed = present; }

void host_move(int x, int y) {
  g_x = std::clamp(x, 0, 639);
  g_y = std::clamp(y, 0, 199);
}

void host_button(int button, bool down) {
  if (button < 0 || button > 1) return;
  Button& b = g_buttons[button];
  // Only a change from up to down counts; a repeated down report neither adds a press nor moves
  // its recorded position. That position is the pointer's at this moment, so a front end must
  // report the move before the button.
  if (down && !b.down) {
    ++b.presses;
    b.x = g_x;
    b.y = g_y;
  }
  b.down = down;
}

// Goes further than reset(): it also puts the driver back, releases both buttons and zeroes the
// totals.
void reset_all() {
  g_installed = true;
  g_level = -1;
  g_x = 320;
  g_y = 100;
  for (Button& b : g_buttons) b = Button{};
  default_shape();
  g_presses_taken = g_press_checks = 0;
  g_pointer_reads = g_pointer_reads_started = 0;
}

}  // namespace pc::mouse
