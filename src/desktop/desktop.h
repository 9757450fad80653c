// SPDX-License-Identifier: MIT
// What the window hands the command level from the desktop (a dropped file,
// the clipboard's text, a wish for the cut buffer as text): queued by the
// front end, carried out by the main loop between commands.
#pragma once
#include <string>

namespace brindlex {

// True while the main loop waits between commands; only then are requests
// taken.
bool at_command_level();

enum class DesktopAct {
  PlaceFile,  // text: the path of a file to place centred (place_pattern_file)
  TakeText,   // text: RLE or plaintext for the cut buffer (text_to_cut)
  GiveText,   // the cut buffer as RLE, handed to the clipboard writer
};
struct DesktopRequest {
  DesktopAct act;
  std::string text;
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

void reset_desktop();  // no request waiting, no clipboard writer

}  // namespace brindlex
