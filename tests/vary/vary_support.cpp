// SPDX-License-Identifier: MIT
// The patient host and the command-level set-up of the Vary tests.
#include "vary_support.h"

#include <algorithm>
#include <memory>
#include <sstream>

#include "console/console.h"
#include "console/message.h"
#include "files/files_support.h"
#include "life/cells.h"
#include "life/life.h"
#include "pc/bios.h"
#include "pc/cga.h"
#include "pc/clock.h"
#include "pc/keys.h"
#include "pc/mouse.h"
#include "shell/shell.h"
#include "views/magnifier.h"

namespace vary_test {

using namespace brindlex;

// Runs the queued steps from the front, but only while the program has no key or press still to
// take. Waits for input that no step will give, and events left untaken, count towards the stall;
// a poll that gets to run steps clears the count, even if its step is still waiting.
void PatientHost::poll() {
  ++polls;
  const bool busy = pc::bios::queued_keys() > 0 || pc::mouse::press_pending();
  if (busy || steps_.empty()) {
    // An event the program never takes, or a wait for input nobody gives.
    if (++blocked_polls_ > pc::kStallPolls) {
      blocked_polls_ = 0;
      throw pc::Stall("the program waited for input that never came, or never took an event");
    }
    return;
  }
  while (!steps_.empty()) {
    const size_t keys = pc::bios::queued_keys();
    const bool press = pc::mouse::press_pending();
    // An unfinished step stays at the front and is asked again at the next poll.
    if (!steps_.front()()) break;
    steps_.pop_front();
    // A changed key queue or press state means the step gave an event, so the next step waits
    // until the program has taken it.
    if (static_cast<size_t>(pc::bios::queued_keys()) != keys || pc::mouse::press_pending() != press)
      break;
  }
  blocked_polls_ = 0;
}

void PatientHost::reset() {
  VirtualHost::reset();
  steps_.clear();
  blocked_polls_ = 0;
}

void PatientHost::step(std::function<bool()> s) { steps_.push_back(std::move(s)); }

void PatientHost::key(uint16_t code) {
  step([code] {
    pc::bios::push_key(code);
    return true;
  });
}

void PatientHost::keys(std::initializer_list<uint16_t> codes) {
  for (uint16_t c : codes) key(c);
}

void PatientHost::type(const std::string& text) {
  // Through uint8_t first, since a signed char above 127 would sign-extend: byte 0xE9 would become
  // 0xFFE9.
  for (char c : text) key(static_cast<uint16_t>(static_cast<uint8_t>(c)));
  key(pc::key::Enter);
}

void PatientHost::click(int button, int x, int y) {
  step([button, x, y] {
    pc::mouse::host_move(x, y);
    pc::mouse::host_button(button, true);
    pc::mouse::host_button(button, false);
    return true;
  });
}

void PatientHost::gens(int n) {
  auto target = std::make_shared<int64_t>(-1);
  step([n, target] {
    // The target is fixed when the step first runs, not when it is queued: at 10 generations with
    // n = 3 it is done at 13.
    if (*target < 0) *target = static_cast<int64_t>(generations) + n;
    return static_cast<int64_t>(generations) >= *target;
  });
}

void PatientHost::pause(int n) {
  auto left = std::make_shared<int>(n);
  // With n = 5 five polls find the step unfinished, and the sixth goes straight on to the next
  // step.
  step([left] { return (*left)-- <= 0; });
}

void PatientHost::when(std::function<bool()> pred, std::function<void()> f) {
  auto polls = std::make_shared<int>(0);
  step([pred, f, polls] {
    if (!pred()) {
      if (++*polls < pc::kStallPolls) return false;
      // The failure is recorded but f still runs, so the rest of the script is played.
      ADD_FAILURE() << "the awaited state never came";
    }
    f();
    return true;
  });
}

void PatientHost::check(std::function<void()> f) {
  step([f] {
    f();
    return true;
  });
}

void PatientHost::cursor_to(int row, int col) {
  step([row, col] {
    // Measured afresh for each key, rows before columns: 12 rows down picks Pad2, 9 picks Down.
    // Returning false after the push keeps the step in front until the cursor has arrived.
    const int dr = row - curs_row, dc = col - curs_col;
    uint16_t k = 0;
    if (dr <= -10)
      k = pc::key::Pad8;
    else if (dr >= 10)
      k = pc::key::Pad2;
    else if (dr < 0)
      k = pc::key::Up;
    else if (dr > 0)
      k = pc::key::Down;
    else if (dc <= -10)
      k = pc::key::Pad4;
    else if (dc >= 10)
      k = pc::key::Pad6;
    else if (dc < 0)
      k = pc::key::Left;
    else if (dc > 0)
      k = pc::key::Right;
    if (k == 0) return true;
    pc::bios::push_key(k);
    return false;
  });
}

void VaryTest::SetUp() {
  ShellTest::SetUp();
  h.reset();
  host::install(&h);
}

// Only queues steps; the cursor moves once the program polls.
void VaryTest::mark(int r1, int c1, int r2, int c2) {
  h.cursor_to(r1, c1);
  h.key(pc::key::Insert);
  h.cursor_to(r2, c2);
  h.key(pc::key::Insert);
}

void VaryTest::start(int top, int left, int bottom, int right, int rb, int cb, int re, int ce) {
  h.key('v');
  mark(top, left, bottom, right);
  mark(rb, cb, re, ce);
}

void VaryTest::put(const Cells& cells) {
  mch();
  // Cells are only set, so successive calls add up.
  for (auto [r, c] : cells) putlife(r, c, 1);
  mcs();
}

Cells with_moved(const Cells& u, const Cells& pattern, int dy, int dx) {
  Cells v = u;
  for (auto [r, c] : pattern) {
    const int rr = r + dy, cc = c + dx;
    // Moved by (-1, -1), a cell at (0, 1) falls outside and is dropped.
    if (rr >= 0 && rr < liferows && cc >= 0 && cc < lifecols) v.emplace_back(rr, cc);
  }
  std::sort(v.begin(), v.end());
  // unique drops only neighbouring duplicates, hence the sort first.
  v.erase(std::unique(v.begin(), v.end()), v.end());
  return v;
}

PatternFile read_pattern(const std::string& name) {
  PatternFile p;
  const std::string text = files_test::slurp(name);
  size_t at = 0;
  for (int line = 0; at < text.size(); ++line) {
    size_t end = text.find("\r\n", at);
    if (end == std::string::npos) end = text.size();
    const std::string row = text.substr(at, end - at);
    // Past an unterminated last line this exceeds the size and ends the loop.
    at = end + 2;
    if (line == 0) {
      p.header = row;
      continue;
    }
    for (size_t c = 0; c < row.size(); ++c)
      if (row[c] == '*') p.cells.emplace_back(line - 1, static_cast<int>(c));
    ++p.rows;
  }
  return p;
}

}  // namespace vary_test
