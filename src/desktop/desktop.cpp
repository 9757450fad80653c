// SPDX-License-Identifier: MIT
// The desktop's requests, kept until the main loop is between commands, so
// that every change they make is a command of its own: it never lands in the
// middle of another command's dialogue, and Undo takes it back.
#include "desktop/desktop.h"

#include <deque>
#include <utility>

#include "console/message.h"
#include "desktop/place.h"
#include "shell/commands.h"

namespace brindlex {
namespace {

std::deque<DesktopRequest> queued;
ClipboardWriter clipboard_writer = nullptr;
DesktopDone done_told = nullptr;

bool give_text() {
  std::string rle;
  if (!cut_to_text(rle)) return false;
  if (!clipboard_writer || !clipboard_writer(rle)) {
    msg("\a"
        "Clipboard FAILED"
        "\a");
    return false;
  }
  const interchange::Pattern box = interchange::bounding_box(cut_pattern());
  msg("Copied %d x %d", box.cols, box.rows);
  return true;
}

bool carry_out(const DesktopRequest& r) {
  switch (r.act) {
    case DesktopAct::PlaceFile:
      return place_pattern_file(r.text, r.name);
    case DesktopAct::TakeText:
      return text_to_cut(r.text);
    case DesktopAct::GiveText:
      return give_text();
    case DesktopAct::TextUnread:
      clipboard_unread(r.text);
      return false;
  }
  return false;
}

}  // namespace

bool at_command_level() { return command_depth == 0; }

const char* desktop_busy_reason() {
  return main_loop_running ? "a command is under way" : "the start-up title is still showing";
}

bool desktop_queue(DesktopRequest request) {
  if (!at_command_level()) return false;
  queued.push_back(std::move(request));
  return true;
}

void desktop_requests() {
  while (!queued.empty()) {
    const DesktopRequest r = std::move(queued.front());
    queued.pop_front();
    // A request is a command: a drop that arrives while it runs is refused.
    ++command_depth;
    const bool done = carry_out(r);
    --command_depth;
    if (done_told) done_told(r.act, done);
  }
}

void set_clipboard_writer(ClipboardWriter writer) { clipboard_writer = writer; }

void set_desktop_done(DesktopDone done) { done_told = done; }

void reset_desktop() {
  queued.clear();
  clipboard_writer = nullptr;
  done_told = nullptr;
}

}  // namespace brindlex
