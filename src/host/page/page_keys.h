// SPDX-License-Identifier: MIT
// The keys a web page reports (KeyboardEvent.code, the modifiers, and the
// character of .key) turned into firmware codes through the window's key map,
// apart from the browser so that they can be tested without one.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

#include "host/keymap.h"

namespace host::keys {

// The physical key a page's key code names; Key::None for the keys the
// firmware never reports (modifiers, F11, F12, the system's own keys).
Key key_of_page_code(std::string_view code);

// The firmware code of a key press as the window gives it: the Ctrl and Alt
// forms of a typing key from the key itself, its plain character from text
// (what the browser says the key typed); nothing for a key the firmware
// would not report.
std::optional<uint16_t> page_key_code(std::string_view code, uint16_t mods, std::string_view text);

}  // namespace host::keys
