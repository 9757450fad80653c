// SPDX-License-Identifier: MIT
// The headless front end: an input script that types and clicks as a patient
// person would, one event each time the program is ready for it, a virtual
// clock so nothing ever sleeps, and the dumps that scenario tests check. The
// script's lines and their parser are in script_parse.h.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/record.h"
#include "host/script/script_parse.h"
#include "pc/virtual_host.h"

namespace host {

// Whether the program has asked the keyboard anything yet: a script starts at
// the first keyboard call (at start-up, the test for a waiting key after the
// title is drawn), not at the mouse set-up's press queries before it.
bool keyboard_called();

// Runs a parsed script from poll(), which the emulated PC calls from its input
// calls. The line after an event runs only once the program has taken that
// event: a key when the program has read it, every key of a typeahead line
// when all of them have been read, a press when the driver has handed out its
// count, a move or a release when the program has next read the pointer's
// position and buttons (a click's release goes with its press). Ends the run
// through exit_fn: 0 at `end` or at the first input call after the last line,
// 3 (after a message on stderr) when the script stalls or a dump cannot be
// written. A move the program does not look at stalls nothing: after the
// stall limit of input calls the script goes on, as a hand moves whether the
// program looks or not.
class ScriptHost : public Host {
 public:
  using ExitFn = std::function<void(int status)>;

  // Without a base the clock is virtual and present/beep do nothing; with one
  // (a window driven by a script) time, presenting and sound are the base's.
  ScriptHost(std::vector<ScriptLine> lines, std::string name, ExitFn exit_fn = nullptr,
             Host* base = nullptr);

  void present() override;
  void poll() override;
  uint64_t now_us() override;
  void idle(uint64_t within_us = 0) override;
  void wait_frame() override;
  void wait_until(uint64_t us) override;
  void beep() override;

  const std::string& message() const { return message_; }  // the last error reported

  // The script's first line waits for the first input call at which ready()
  // holds; the program's first keyboard call comes after its start-up screen
  // is drawn, while the mouse driver's set-up asks for input before that.
  void start_when(std::function<bool()> ready) { ready_ = std::move(ready); }

 private:
  enum class Wait { None, Keys, Press, Gens, Frames, Pointer, ClickMove };
  bool wait_over(bool count_poll);
  bool run_line(const ScriptLine& line);  // true: the poll has delivered an event
  void deliver_key(const ScriptLine& line);
  void wait_for_pointer(const ScriptLine& line);
  void wait_for_click_move(const ScriptLine& line);
  static constexpr uint64_t kPressChecksForAMove = 3;
  void fail(const ScriptLine& line, const std::string& reason);
  void finish(int status);
  void start_recording(const ScriptLine& line);

  std::vector<ScriptLine> lines_;
  std::string name_;
  ExitFn exit_fn_;
  Host* base_;
  size_t next_ = 0;  // the line to run next
  size_t step_ = 0;  // the next key of a key line
  // Where a click line stands: a click with a position moves first, then
  // presses, then releases, each waiting until the program has taken it.
  enum class ClickPhase { Start, Moved, Pressed };
  ClickPhase click_phase_ = ClickPhase::Start;
  Wait wait_ = Wait::None;
  uint64_t target_ = 0, last_seen_ = 0;
  uint64_t press_checks_target_ = 0;  // a click's move: enough looks for presses alone
  const ScriptLine* waiting_line_ = nullptr;
  int stall_polls_ = 0;
  bool finished_ = false;
  std::function<bool()> ready_;
  VirtualClock clock_;  // the time of a run without a window
  std::string message_;
  // A `record` line's recording, from its line to `record end` or the end
  // of the run.
  std::unique_ptr<Recording> recording_;
  const ScriptLine* recording_line_ = nullptr;
};

}  // namespace host
