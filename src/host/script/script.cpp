// SPDX-License-Identifier: MIT
// The input script played: the delivery of one event at a time as the
// program asks for input, the waits for generations and frames, the dumps,
// and the virtual clock of a headless run.
#include "host/script/script.h"

#include <cstdio>
#include <cstdlib>

#include "host/dump.h"
#include "host/script/probe.h"
#include "interchange/text_lines.h"
#include "pc/bios.h"
#include "pc/clock.h"
#include "pc/mouse.h"

namespace host {
namespace {

using Kind = ScriptLine::Kind;

}  // namespace

bool keyboard_called() { return pc::bios::keyboard_calls() > 0; }

ScriptHost::ScriptHost(std::vector<ScriptLine> lines, std::string name, ExitFn exit_fn, Host* base)
    : lines_(std::move(lines)), name_(std::move(name)), exit_fn_(std::move(exit_fn)), base_(base) {
  if (!exit_fn_) exit_fn_ = [](int status) { std::exit(status); };
}

void ScriptHost::present() {
  if (base_) base_->present();
  std::string error;
  if (recording_ && !recording_->add_display(now_us(), error))
    fail(*recording_line_, "cannot write " + recording_line_->file + ": " + error);
}
void ScriptHost::beep() {
  if (base_) base_->beep();
}
uint64_t ScriptHost::now_us() { return base_ ? base_->now_us() : clock_.now; }
void ScriptHost::idle(uint64_t within_us) {
  if (base_) return base_->idle(within_us);
  clock_.advance_idle();
}
void ScriptHost::wait_frame() {
  if (base_) return base_->wait_frame();
  clock_.advance_to_next_frame();
}
void ScriptHost::wait_until(uint64_t us) {
  if (base_) return base_->wait_until(us);
  clock_.advance_to(us);
}

void ScriptHost::finish(int status) {
  // A run that ends while it records finishes the file.
  std::string error;
  if (recording_ && recording_->active() && !recording_->finish(now_us(), error))
    return fail(*recording_line_, "cannot write " + recording_line_->file + ": " + error);
  finished_ = true;
  exit_fn_(status);
}

void ScriptHost::fail(const ScriptLine& line, const std::string& reason) {
  message_ = "brindlex: " + line_in_script(name_, line) + ": " + reason;
  std::fprintf(stderr, "%s\n", interchange::shown(message_).c_str());
  std::fflush(stderr);
  finish(3);
}

// Whether the last event has been taken or the last wait has run out. A poll
// that finds it still pending counts towards the stall limit.
bool ScriptHost::wait_over(bool count_poll) {
  uint64_t now = 0;
  switch (wait_) {
    case Wait::None:
      return true;
    case Wait::Keys:
      now = pc::bios::keys_taken();
      break;
    case Wait::Press:
      now = pc::mouse::presses_taken();
      break;
    case Wait::Gens:
      now = probe().generations();
      break;
    case Wait::Frames:
      now = pc::frames();
      break;
    case Wait::Pointer:
      now = pc::mouse::pointer_reads();
      break;
    case Wait::ClickMove:
      now = pc::mouse::pointer_reads();
      if (pc::mouse::press_checks() >= press_checks_target_) now = target_;
      break;
  }
  if (now >= target_) {
    wait_ = Wait::None;
    stall_polls_ = 0;
    return true;
  }
  if (!count_poll) return false;
  // Generations and frames stall only when they stop coming.
  if ((wait_ == Wait::Gens || wait_ == Wait::Frames) && now != last_seen_) {
    last_seen_ = now;
    stall_polls_ = 0;
    return false;
  }
  if (++stall_polls_ < pc::kStallPolls) return false;
  if (wait_ == Wait::Pointer || wait_ == Wait::ClickMove) {
    // The program is not looking at the pointer (a menu, a question): the
    // move happened all the same.
    wait_ = Wait::None;
    stall_polls_ = 0;
    return true;
  }
  static constexpr const char* kWhat[] = {"", "the program did not read the key",
                                          "the program did not take the button press",
                                          "no generation was computed", "no frame passed"};
  fail(*waiting_line_,
       std::string(kWhat[int(wait_)]) + " in " + std::to_string(pc::kStallPolls) + " input calls");
  return false;
}

void ScriptHost::deliver_key(const ScriptLine& line) {
  waiting_line_ = &line;
  wait_ = Wait::Keys;
  if (pc::bios::queued_keys() >= pc::bios::kKeyCapacity) {
    // No room: wait for the program to read one, then try again.
    target_ = pc::bios::keys_taken() + 1;
    return;
  }
  target_ = pc::bios::keys_taken() + uint64_t(pc::bios::queued_keys()) + 1;
  pc::bios::push_key(line.keys[step_]);
  if (++step_ == line.keys.size()) {
    step_ = 0;
    ++next_;
  }
}

// A move or a release is taken by the first read of the pointer that begins
// after it: the read whose own poll delivered it may be one that looks only
// at the buttons (a stroke asks for the buttons, then for the position).
void ScriptHost::wait_for_pointer(const ScriptLine& line) {
  waiting_line_ = &line;
  wait_ = Wait::Pointer;
  target_ = pc::mouse::pointer_reads_started() + 1;
  stall_polls_ = 0;
}

// A click's move is taken by the next read of the pointer, as a move line's
// is; a program that only looks for presses (a menu) has seen it after a few
// such looks, so the click goes on then rather than at the stall limit.
void ScriptHost::wait_for_click_move(const ScriptLine& line) {
  wait_for_pointer(line);
  wait_ = Wait::ClickMove;
  press_checks_target_ = pc::mouse::press_checks() + kPressChecksForAMove;
}

// The temporary file goes beside the recording's own, so that naming it
// at the end is a rename within one directory.
void ScriptHost::start_recording(const ScriptLine& line) {
  const size_t slash = line.file.rfind('/');
  const std::string dir = slash == std::string::npos ? "."
                          : slash == 0               ? "/"
                                                     : line.file.substr(0, slash);
  if (!recording_) recording_ = std::make_unique<Recording>();
  recording_line_ = &line;
  std::string error;
  if (!recording_->start(dir, line.file, now_us(), error))
    fail(line, "cannot write " + line.file + ": " + error);
}

bool ScriptHost::run_line(const ScriptLine& line) {
  std::string error;
  switch (line.kind) {
    case Kind::Key:
    case Kind::Type:
      deliver_key(line);
      return true;
    case Kind::Typeahead: {
      const uint64_t before = pc::bios::keys_taken() + uint64_t(pc::bios::queued_keys());
      uint64_t pushed = 0;
      for (uint16_t k : line.keys) pushed += pc::bios::push_key(k) ? 1 : 0;
      waiting_line_ = &line;
      wait_ = Wait::Keys;
      target_ = before + pushed;
      ++next_;
      return true;
    }
    case Kind::Move:
      pc::mouse::host_move(line.x, line.y);
      wait_for_pointer(line);
      ++next_;
      return true;
    case Kind::Down:
    case Kind::Click:
      if (line.kind == Kind::Click && click_phase_ == ClickPhase::Start && line.x >= 0) {
        // The pointer goes there first, as a hand's does, so a dialogue that
        // follows the pointer has seen it there when the press comes.
        pc::mouse::host_move(line.x, line.y);
        wait_for_click_move(line);
        click_phase_ = ClickPhase::Moved;
        return true;
      }
      if (line.kind == Kind::Click && click_phase_ == ClickPhase::Pressed) {
        // The release is taken as an up line's is: otherwise a stroke that
        // has not yet looked at the buttons would see the next line's press
        // as the same button still held.
        pc::mouse::host_button(line.button, false);
        wait_for_pointer(line);
        click_phase_ = ClickPhase::Start;
        ++next_;
        return true;
      }
      waiting_line_ = &line;
      wait_ = Wait::Press;
      target_ = pc::mouse::presses_taken() + 1;
      pc::mouse::host_button(line.button, true);
      if (line.kind == Kind::Click)
        click_phase_ = ClickPhase::Pressed;
      else
        ++next_;
      return true;
    case Kind::Up:
      pc::mouse::host_button(line.button, false);
      wait_for_pointer(line);
      ++next_;
      return true;
    case Kind::Gens:
    case Kind::Frames:
      if (line.kind == Kind::Gens && !probe().generations) {
        fail(line, "the program counts no generations");
        return true;
      }
      waiting_line_ = &line;
      wait_ = line.kind == Kind::Gens ? Wait::Gens : Wait::Frames;
      last_seen_ = line.kind == Kind::Gens ? probe().generations() : pc::frames();
      target_ = last_seen_ + line.count;
      stall_polls_ = 0;
      ++next_;
      return false;
    case Kind::Screen:
      if (!write_screen_png(line.file, error)) fail(line, error);
      break;
    case Kind::Text:
      if (!write_file(line.file, screen_text(), error)) fail(line, error);
      break;
    case Kind::Cells:
    case Kind::State: {
      const auto& source = line.kind == Kind::Cells ? probe().cells : probe().state_json;
      if (!source) {
        fail(line, "the program gives no such dump");
        return true;
      }
      std::string contents = source();
      if (contents.empty() || contents.back() != '\n') contents += '\n';
      if (!write_file(line.file, contents, error)) fail(line, error);
      break;
    }
    case Kind::Record:
      start_recording(line);
      break;
    case Kind::RecordEnd:
      if (!recording_->finish(now_us(), error))
        fail(line, "cannot write " + recording_line_->file + ": " + error);
      break;
    case Kind::End:
      finish(0);
      return true;
  }
  ++next_;
  return finished_;
}

void ScriptHost::poll() {
  if (base_) base_->poll();
  if (finished_) return;
  if (ready_) {
    if (!ready_()) return;
    ready_ = nullptr;
  }
  if (!wait_over(true)) return;
  if (next_ >= lines_.size()) return finish(0);
  while (next_ < lines_.size() && !finished_) {
    if (run_line(lines_[next_])) return;
    if (!wait_over(false)) return;
  }
}

}  // namespace host
