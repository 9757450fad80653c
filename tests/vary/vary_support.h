// SPDX-License-Identifier: MIT
// What the Vary tests share: a host that gives the program one event at a time,
// each when the one before has been taken (as a patient person types), with
// steps that wait for generations, move the cursor and look at the program
// between events; and the command level brought up as start-up leaves it.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "pc/virtual_host.h"
#include "shell/shell_fixture.h"

namespace vary_test {

using Cells = std::vector<std::pair<int, int>>;

class PatientHost : public host::VirtualHost {
 public:
  void poll() override;
  void reset();

  // A step returns true when it is done; a step that gives an event ends the
  // poll it runs in.
  void step(std::function<bool()> s);
  void key(uint16_t code);
  void keys(std::initializer_list<uint16_t> codes);
  void type(const std::string& text);    // one key each, then Enter
  void click(int button, int x, int y);  // a press and its release
  void gens(int n);                      // waits until n more generations were computed
  void check(std::function<void()> f);   // runs between two events
  // Lets n polls go by, so that a click after a stop reaches the menu's wait
  // and not the stop's own look for a press.
  void pause(int n);
  // Waits (at most a stall's worth of polls) until pred holds, then runs f.
  void when(std::function<bool()> pred, std::function<void()> f);
  void cursor_to(int row, int col);  // cursor keys until the cursor is there

  size_t pending() const { return steps_.size(); }

 private:
  std::deque<std::function<bool()>> steps_;
  int blocked_polls_ = 0;
};

// The command level as start-up leaves it, driven by the patient host.
class VaryTest : public brindlex::testing::ShellTest {
 public:
  void SetUp() override;

  // The keyboard's way of marking the rectangle from (r1, c1) to (r2, c2).
  void mark(int r1, int c1, int r2, int c2);
  // Xtra Vary, then the Region and the Range marked by keyboard.
  void start(int top, int left, int bottom, int right, int rb, int cb, int re, int ce);

  static void put(const Cells& cells);

  PatientHost h;
};

// The header line and the live cells of a whole-universe pattern file.
struct PatternFile {
  std::string header;
  int rows = 0;  // row lines after the header
  Cells cells;
};
PatternFile read_pattern(const std::string& name);

// The universe u with the pattern's cells moved by (dy, dx) added, clipped to
// the universe, in row order: a trial's start where u has nothing under the
// displaced rectangle.
Cells with_moved(const Cells& u, const Cells& pattern, int dy, int dx);

}  // namespace vary_test
