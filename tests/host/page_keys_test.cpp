// SPDX-License-Identifier: MIT
// The page's keys: what the firmware delivers for each KeyboardEvent.code
// with its modifiers and text, the same codes the window gives for the same
// physical keys, and the keys the page leaves to the browser.
#include "host/page/page_keys.h"

#include <gtest/gtest.h>

#include <optional>

#include "pc/keys.h"

namespace {

using namespace host::keys;
namespace key = pc::key;

struct Case {
  const char* code;
  uint16_t mods;
  const char* text;
  std::optional<uint16_t> want;
};

constexpr std::nullopt_t kNone = std::nullopt;

const Case kCases[] = {
    // Letters and digits: the character from the text, the scan code from the key.
    {"KeyA", 0, "a", 0x1E61},
    {"KeyA", kShift, "A", 0x1E41},
    {"KeyZ", 0, "z", 0x2C7A},
    {"Digit1", 0, "1", 0x0231},
    {"Digit0", kShift, ")", 0x0B29},
    {"Space", 0, " ", 0x3920},
    {"Slash", kShift, "?", 0x353F},
    // A French keyboard types "a" on the key where the US Q is.
    {"KeyQ", 0, "a", 0x1061},
    {"KeyA", 0, "\xC3\xA9", kNone},  // no glyph for é
    // Ctrl and Alt forms from the key, whatever the text.
    {"KeyC", kCtrl, "c", 0x2E03},
    {"KeyX", kAlt, "x", 0x2D00},
    {"Digit2", kAlt, "2", 0x7900},
    // The editing and cursor keys.
    {"Enter", 0, "", key::Enter},
    {"NumpadEnter", 0, "", key::Enter},
    {"Escape", 0, "", key::Esc},
    {"Backspace", 0, "", key::Backspace},
    {"Insert", 0, "", key::Insert},
    {"Delete", 0, "", key::Delete},
    {"Home", 0, "", key::Home},
    {"End", 0, "", key::End},
    {"PageUp", 0, "", key::PgUp},
    {"PageDown", 0, "", key::PgDn},
    {"ArrowUp", 0, "", key::Up},
    {"ArrowDown", 0, "", key::Down},
    {"ArrowLeft", 0, "", key::Left},
    {"ArrowRight", 0, "", key::Right},
    // The Ctrl jumps.
    {"Home", kCtrl, "", key::CtrlHome},
    {"End", kCtrl, "", key::CtrlEnd},
    {"PageUp", kCtrl, "", key::CtrlPgUp},
    {"PageDown", kCtrl, "", key::CtrlPgDn},
    {"ArrowLeft", kCtrl, "", key::CtrlLeft},
    // The keypad: cursor keys without Num Lock, digits with it, Shift inverting;
    // its character never comes from the browser's text.
    {"Numpad6", 0, "6", key::Right},
    {"Numpad6", kNumLock, "6", key::Pad6},
    {"Numpad6", kNumLock | kShift, "", key::Right},
    {"Numpad1", kNumLock, "1", key::Pad1},
    {"Numpad7", kCtrl, "", key::CtrlHome},
    {"Numpad0", 0, "", key::Insert},
    {"NumpadDecimal", 0, "", key::Delete},
    {"NumpadAdd", 0, "+", 0x4E2B},
    // A laptop's Shift+arrows give the keypad's digits.
    {"ArrowDown", kShift, "", key::Pad2},
    {"ArrowRight", kShift, "", key::Pad6},
    // Function keys.
    {"F1", 0, "", 0x3B00},
    {"F10", 0, "", 0x4400},
    {"F1", kShift, "", 0x5400},
    // What the firmware never reports: the browser keeps it.
    {"F11", 0, "", kNone},
    {"F12", 0, "", kNone},
    {"ShiftLeft", kShift, "", kNone},
    {"MetaLeft", 0, "", kNone},
    {"KeyAB", 0, "a", kNone},
    {"", 0, "a", kNone},
};

TEST(PageKeys, CodesAsTheWindowGivesThem) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.code) + " mods " + std::to_string(c.mods) + " text \"" + c.text +
                 "\"");
    EXPECT_EQ(page_key_code(c.code, c.mods, c.text), c.want);
  }
}

// Every physical key the window knows has a page code naming it.
TEST(PageKeys, EveryKeyOfTheMapHasAPageCode) {
  const char* const codes[] = {"Digit0",
                               "Backquote",
                               "Minus",
                               "Equal",
                               "BracketLeft",
                               "BracketRight",
                               "Backslash",
                               "Semicolon",
                               "Quote",
                               "Comma",
                               "Period",
                               "Slash",
                               "Space",
                               "Enter",
                               "Escape",
                               "Backspace",
                               "Tab",
                               "Insert",
                               "Delete",
                               "Home",
                               "End",
                               "PageUp",
                               "PageDown",
                               "ArrowUp",
                               "ArrowDown",
                               "ArrowLeft",
                               "ArrowRight",
                               "Numpad0",
                               "NumpadDecimal",
                               "NumpadEnter",
                               "NumpadAdd",
                               "NumpadSubtract",
                               "NumpadMultiply",
                               "NumpadDivide",
                               "F1",
                               "F10"};
  for (const char* code : codes) EXPECT_NE(key_of_page_code(code), Key::None) << code;
  EXPECT_EQ(key_of_page_code("KeyM"), Key::M);
  EXPECT_EQ(key_of_page_code("Digit9"), Key::Num9);
  EXPECT_EQ(key_of_page_code("Numpad9"), Key::Kp9);
  EXPECT_EQ(key_of_page_code("F9"), Key::F9);
}

}  // namespace
