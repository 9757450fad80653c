// SPDX-License-Identifier: MIT
// The files written from the display: the script's `screen` dump and the
// window's F12 picture (the same PNG, pixel for pixel), the decoded text,
// plain dump files, and the free names pictures and recordings are given.
#pragma once
#include <string>

#include "host/picture.h"

namespace host {

// The display as a 640 x 200 PNG, lit pixels white; false with a reason.
bool write_screen_png(const std::string& path, std::string& error);

// 25 lines of 80 characters and a newline each: every text cell decoded
// against the character set, '?' for a cell that shows no glyph.
std::string screen_text();

// Writes contents to path; false with a reason.
bool write_file(const std::string& path, const std::string& contents, std::string& error);

// The window's F12 picture: the same PNG as write_screen_png, under the
// first name brindlex-000.png to brindlex-999.png in dir that no directory
// entry has (a link, even a dangling one, a directory or a FIFO takes it).
// The picture is written whole beside it first and then given the name
// without replacing anything, so nothing already there is touched. True with
// the name written; false with the reason, having left nothing behind.
bool save_picture(const std::string& dir, std::string& name_or_error);

// What save_picture and the window's recording share: the temporary file is
// brindlex::create_temporary's (files/files.h).
// Gives the finished file temp in dir the first name brindlex-000.EXTENSION
// to brindlex-999.EXTENSION that no directory entry has, replacing nothing:
// true with that name; false with the reason, temp removed.
bool give_free_name(const std::string& dir, const std::string& temp, const char* extension,
                    std::string& name_or_error);
// Whether one of those names is free now; false with the reason give_free_name
// would give.
bool free_name_left(const std::string& dir, const char* extension, std::string& error);

}  // namespace host
