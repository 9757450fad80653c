// SPDX-License-Identifier: MIT
// What the window hands the command level from the desktop (a dropped file,
// the clipboard's text, a wish for the cut buffer as text): queued by the
// front end, carried out by the main loop between commands.
#pragma once
#include <string>
#include <utility>

namespace brindlex {

// True while the main loop waits between commands; only then are requests
// taken.
bool at_command_level();
// Why a request is not taken now, for standard error: the start-up title,
// or a command under way.
const char* desktop_busy_reason();

enum class DesktopAct {
  PlaceFile,  // text: the path of a file to place centred (place_pattern_file)
  TakeText,   // text: RLE or plaintext for the cut buffer (text_to_cut)
  GiveText,   // the cut buffer as RLE, handed to the clipboard writer
  TextUnread,  // text: why the clipboard's text could not be had (clipboard_unread)
};
struct DesktopRequest {
  DesktopRequest(DesktopAct a, std::string t = {}, std::string n = {})
      : act(a), text(std::move(t)), name(std::move(n)) {}
  DesktopAct act;
  std::string text;
  std::string name;  // PlaceFile: what messages call the file; empty: its path
};

// Queues the request for the main loop; false (nothing queued) when the
// program is inside a command.
bool desktop_queue(DesktopRequest request);
// Carries out and forgets every queued request, in order.
void desktop_requests();

// Where GiveText's RLE goes: installed by the front end that has a clipboard;
// true when the text was taken.
using ClipboardWriter = bool (*)(const std::string& text);
void set_clipboard_writer(ClipboardWriter writer);

// Told of every request carried out, and whether it did what it asked: a
// front end that shows refusals of its own (the page, under the picture)
// clears them on the next success.
using DesktopDone = void (*)(DesktopAct act, bool done);
void set_desktop_done(DesktopDone done);

void reset_desktop();  // no request waiting, no clipboard writer, no one told

}  // namespace brindlex
