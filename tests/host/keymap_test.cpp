// SPDX-License-Identifier: MIT
// The key map of the window and the key names of input scripts: what the
// firmware delivers for each key, with Shift, Ctrl, Alt and Num Lock, and for
// the text other keyboard layouts produce.
#include "host/keymap.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace host::keys;

struct Case {
  Key key;
  uint16_t mods;
  const char* text;
  std::optional<uint16_t> code;
};

constexpr std::nullopt_t kNone = std::nullopt;

const Case kCases[] = {
    // Typing keys take their character from the text, their scan code from the key.
    {Key::A, 0, "a", 0x1E61},
    {Key::A, kShift, "A", 0x1E41},
    {Key::Num8, kShift, "*", 0x092A},
    {Key::Slash, 0, "/", 0x352F},
    {Key::Space, 0, " ", 0x3920},
    {Key::Grave, kShift, "~", 0x297E},
    {Key::Num1, kNumLock, "1", 0x0231},
    // Other layouts type what their keys show: the German Z sits where the US Y is.
    {Key::Y, 0, "z", 0x157A},
    {Key::Num7, kShift, "/", 0x082F},
    // Text from an input method, with no key: the US key of the character.
    {Key::None, 0, "q", 0x1071},
    {Key::None, 0, "\xC3\xA9", kNone},  // é has no glyph in the character set
    {Key::A, 0, "", kNone},             // a typing key waits for its text
    // Ctrl and Alt forms come from the key, whatever the text.
    {Key::C, kCtrl, "", 0x2E03},
    {Key::Z, kCtrl | kShift, "", 0x2C1A},
    {Key::LeftBracket, kCtrl, "", 0x1A1B},
    {Key::X, kAlt, "", 0x2D00},
    {Key::Num1, kAlt, "", 0x7800},
    // Editing keys.
    {Key::Enter, 0, "", 0x1C0D},
    {Key::KpEnter, 0, "", 0x1C0D},
    {Key::Esc, 0, "", 0x011B},
    {Key::Esc, kShift, "", 0x011B},
    {Key::Backspace, 0, "", 0x0E08},
    {Key::Tab, 0, "", 0x0F09},
    {Key::Tab, kShift, "", 0x0F00},
    {Key::Insert, 0, "", 0x5200},
    {Key::Delete, 0, "", 0x5300},
    {Key::Insert, kShift, "", 0x5200},
    // Grey cursor keys, and with Ctrl.
    {Key::Up, 0, "", 0x4800},
    {Key::Down, 0, "", 0x5000},
    {Key::Left, 0, "", 0x4B00},
    {Key::Right, 0, "", 0x4D00},
    {Key::Home, 0, "", 0x4700},
    {Key::End, 0, "", 0x4F00},
    {Key::PageUp, 0, "", 0x4900},
    {Key::PageDown, 0, "", 0x5100},
    {Key::Home, kCtrl, "", 0x7700},
    {Key::End, kCtrl, "", 0x7500},
    {Key::PageUp, kCtrl, "", 0x8400},
    {Key::PageDown, kCtrl, "", 0x7600},
    {Key::Left, kCtrl, "", 0x7300},
    {Key::Right, kCtrl, "", 0x7400},
    {Key::Up, kCtrl, "", 0x4800},
    // Shift makes the cursor keys the keypad's digits.
    {Key::Left, kShift, "", 0x4B34},
    {Key::Right, kShift, "", 0x4D36},
    {Key::Up, kShift, "", 0x4838},
    {Key::Down, kShift, "", 0x5032},
    {Key::Home, kShift, "", 0x4737},
    {Key::End, kShift, "", 0x4F31},
    {Key::PageUp, kShift, "", 0x4939},
    {Key::PageDown, kShift, "", 0x5133},
    // The keypad: digits with Num Lock (its text is not used), cursor keys without.
    {Key::Kp1, kNumLock, "1", 0x4F31},
    {Key::Kp2, kNumLock, "", 0x5032},
    {Key::Kp3, kNumLock, "", 0x5133},
    {Key::Kp4, kNumLock, "", 0x4B34},
    {Key::Kp5, kNumLock, "", 0x4C35},
    {Key::Kp6, kNumLock, "", 0x4D36},
    {Key::Kp7, kNumLock, "", 0x4737},
    {Key::Kp8, kNumLock, "", 0x4838},
    {Key::Kp9, kNumLock, "", 0x4939},
    {Key::Kp0, kNumLock, "", 0x5230},
    {Key::Kp4, 0, "", 0x4B00},
    {Key::Kp8, 0, "", 0x4800},
    {Key::Kp7, 0, "", 0x4700},
    {Key::Kp0, 0, "", 0x5200},
    {Key::KpPeriod, 0, "", 0x5300},
    {Key::Kp5, 0, "", kNone},
    {Key::Kp4, kNumLock | kShift, "", 0x4B00},
    {Key::Kp6, kShift, "", 0x4D36},
    {Key::Kp7, kCtrl, "", 0x7700},
    {Key::Kp9, kCtrl | kNumLock, "", 0x8400},
    {Key::KpPlus, 0, "", 0x4E2B},
    {Key::KpMinus, 0, "", 0x4A2D},
    {Key::KpMultiply, 0, "", 0x372A},
    {Key::F1, 0, "", 0x3B00},
    {Key::F10, kShift, "", 0x5D00},
    {Key::None, 0, "", kNone},
};

TEST(KeyMap, EveryKeyGivesTheFirmwareCode) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message()
                 << "key " << int(c.key) << " mods " << c.mods << " text \"" << c.text << "\"");
    EXPECT_EQ(firmware_code({c.key, c.mods, c.text}), c.code);
  }
}

TEST(KeyMap, EveryPrintableCharacterHasAUsKeyThatTypesIt) {
  for (int ch = 0x20; ch <= 0x7E; ++ch) {
    SCOPED_TRACE(ch);
    auto code = printable_code(char(ch));
    ASSERT_TRUE(code.has_value());
    EXPECT_EQ(*code & 0xFF, ch);
    EXPECT_NE(*code >> 8, 0);
  }
  EXPECT_FALSE(printable_code('\t'));
  EXPECT_FALSE(printable_code('\x7F'));
}

struct Name {
  const char* name;
  std::optional<uint16_t> code;
};

const Name kNames[] = {
    {"a", 0x1E61},          {"A", 0x1E41},        {"*", 0x092A},
    {"1", 0x0231},          {"?", 0x353F},        {"Enter", 0x1C0D},
    {"enter", 0x1C0D},      {"Esc", 0x011B},      {"Backspace", 0x0E08},
    {"Tab", 0x0F09},        {"Space", 0x3920},    {"Ins", 0x5200},
    {"Del", 0x5300},        {"Home", 0x4700},     {"End", 0x4F00},
    {"PgUp", 0x4900},       {"PgDn", 0x5100},     {"Up", 0x4800},
    {"Down", 0x5000},       {"Left", 0x4B00},     {"Right", 0x4D00},
    {"Kp1", 0x4F31},        {"Kp2", 0x5032},      {"Kp3", 0x5133},
    {"Kp4", 0x4B34},        {"Kp5", 0x4C35},      {"Kp6", 0x4D36},
    {"Kp7", 0x4737},        {"Kp8", 0x4838},      {"Kp9", 0x4939},
    {"CtrlHome", 0x7700},   {"CtrlEnd", 0x7500},  {"CtrlPgUp", 0x8400},
    {"CtrlPgDn", 0x7600},   {"CtrlLeft", 0x7300}, {"0x1C0D", 0x1C0D},
    {"0x2e03", 0x2E03},     {"0x1", 0x0001},      {"Enterr", std::nullopt},
    {"Kp0", std::nullopt},  {"0x", std::nullopt}, {"0x12345", std::nullopt},
    {"0xZZ", std::nullopt}, {"\t", std::nullopt}, {"", std::nullopt},
};

TEST(KeyNames, ScriptNamesGiveTheirCodes) {
  for (const Name& n : kNames) {
    SCOPED_TRACE(n.name);
    EXPECT_EQ(code_by_name(n.name), n.code);
  }
}

}  // namespace
