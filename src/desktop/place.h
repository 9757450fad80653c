// SPDX-License-Identifier: MIT
// Patterns from outside the program: a pattern file placed centred in the
// universe as Read Absolute places a converted file, text in the community's
// formats taken into the cut buffer, and the cut buffer given back as RLE.
#pragma once
#include <string>
#include <string_view>

#include "interchange/interchange.h"

namespace brindlex {

// A .rle, .cells or .kv file (or any format interchange::format_of names),
// placed at the command level: the undo point first, then the pattern centred
// as `brindlex --convert PATH x.kv` and Read Absolute of x.kv would put it
// (a pattern wider than the normal universe switches the wide view on). A
// file that cannot be placed changes nothing: its reason goes to the message
// line between two beeps and in full to standard error, where the file is
// called shown_as when given (the name a visitor chose for a copy the page
// made). True when placed.
bool place_pattern_file(const std::string& path, const std::string& shown_as = {});

// RLE or plaintext taken into the cut buffer, its rectangle centred as a
// placed file's would be, so that Paste Absolute puts it there and Paste
// Relative on a chosen cell; "Clipboard W x H" on the message line. Text that
// holds no pattern changes nothing and says why, between two beeps.
bool text_to_cut(std::string_view text);
// The most text_to_cut takes: a front end reading a clipboard needs no more
// than one byte beyond it to have the text refused as too long.
constexpr size_t kMaxClipboardBytes = size_t(16) << 20;
// A clipboard that holds text which could not be read: said as such, never
// as an empty clipboard.
void clipboard_unread(const std::string& why);

// The cut buffer as RLE, with a #C line naming the program; false (and the
// message line says so, between two beeps) when the cut buffer is empty or
// holds no live cell.
bool cut_to_text(std::string& rle);

// The pieces, for the commands and their tests.
interchange::Pattern cut_pattern();  // the cut buffer's rectangle, 0 x 0 when empty
// The first line of the message a reader gave, as at most 28 characters.
std::string short_reason(const std::string& error);

}  // namespace brindlex
