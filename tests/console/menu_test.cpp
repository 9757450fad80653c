// SPDX-License-Identifier: MIT
// Menus: the command menu's layout in the three views, the waiting for a
// choice by key or click with the shortcut flag, and lettered list menus.
#include "console/menu.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "console/console.h"
#include "console_support.h"
#include "pc/bios.h"
#include "pc/cga.h"
#include "pc/keys.h"
#include "pc/mouse.h"
#include "pc/virtual_host.h"
#include "views/magnifier.h"

using namespace brindlex;
using namespace console_test;

namespace {

constexpr uint16_t kEsc = pc::key::Esc, kBs = pc::key::Backspace;

// A key code has the scan code in its high byte and the character in its low byte: key('s') is
// 1073h. One scan code serves for every character here, and the inner cast keeps a negative char
// from spreading ones into the high byte.
uint16_t key(char c) { return static_cast<uint16_t>(0x1000 | static_cast<uint8_t>(c)); }

const char* const kCommands[] = {"Go",   "Step",  "Zoom", "Undo",  "Area", "Paste",
                                 "Read", "Write", "Xtra", "Trace", "Help", "Quit"};

// A fixed table as the program holds one: layout fields 0, terminator key 20h.
std::vector<menu_entry> command_menu() {
  std::vector<menu_entry> tbl;
  // Setting bit 20h turns the initial into lower case, so Go gets the key g: 47h | 20h = 67h.
  for (const char* label : kCommands)
    tbl.push_back({static_cast<uint16_t>(label[0] | 0x20), label, 0, 0, 0});
  tbl.push_back({0x20, "", 0, 0, 0});
  return tbl;
}

struct Place {
  int row, col;  // text row and column
};

struct ViewCase {
  const char* name;
  int16_t zoom, wide;
  Place title;
  const char* title_text;
  std::vector<Place> entries;
};

void PrintTo(const ViewCase& v, std::ostream* os) { *os << v.name; }

class CommandMenu : public ::testing::TestWithParam<ViewCase> {};

TEST_P(CommandMenu, IsLaidOutForTheView) {
  power_on_with_mouse();
  const ViewCase& v = GetParam();
  zoom_on = v.zoom;
  wide_on = v.wide;
  std::vector<menu_entry> tbl = command_menu();
  menu_do(tbl.data(), "Command:", "CMD:");
  EXPECT_EQ(text(v.title.row, v.title.col, v.title.col + std::strlen(v.title_text) - 1),
            v.title_text);
  ASSERT_EQ(v.entries.size(), 12u);
  for (size_t i = 0; i < 12; ++i) {
    SCOPED_TRACE(kCommands[i]);
    const int len = static_cast<int>(std::strlen(kCommands[i]));
    // The table holds pixels and Place holds cells of 8 x 8: Go in the normal view is at row 152,
    // column 408 and is 16 wide.
    EXPECT_EQ(tbl[i].row, v.entries[i].row * 8);
    EXPECT_EQ(tbl[i].col, v.entries[i].col * 8);
    EXPECT_EQ(tbl[i].width, len * 8);
    EXPECT_EQ(text(v.entries[i].row, v.entries[i].col, v.entries[i].col + len - 1), kCommands[i]);
    // The entry's bottom right pixel still belongs to it: for Go in the normal view that is row
    // 159, column 423.
    EXPECT_EQ(menu_range(tbl.data(), tbl[i].row + 7, tbl[i].col + tbl[i].width - 1), &tbl[i]);
  }
  EXPECT_EQ(tbl[12].width, 0);
  EXPECT_EQ(pc::mouse::level(), 0);
}

// The normal menu runs down its columns, four rows each. A column starts two blanks after the
// longest label of the one before: Step ends at 54, so the next is 57; Paste ends at 61, so the
// next is 64.
std::vector<Place> normal_places() {
  std::vector<Place> p;
  for (int col : {51, 57, 64})
    for (int row = 19; row < 23; ++row) p.push_back({row, col});
  return p;
}

std::vector<Place> wide_places() {
  std::vector<Place> p;
  for (int row = 4; row < 16; ++row) p.push_back({row, 72});
  return p;
}

// The zoomed menu is a single row with one blank between labels: Go at 7, Step at 7 + 2 + 1 = 10,
// Zoom at 15, and so on to Quit at 63.
std::vector<Place> zoomed_places() {
  std::vector<Place> p;
  int col = 7;
  for (const char* label : kCommands) {
    p.push_back({0, col});
    col += static_cast<int>(std::strlen(label)) + 1;
  }
  return p;
}

// Zoom takes precedence over wide: both zoomed cases expect the same places. The case names become
// part of the test names, so they may hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Views, CommandMenu,
    ::testing::Values(
        ViewCase{"Normal", 0, 0, {17, 51}, "Command:                    ", normal_places()},
        ViewCase{"Wide", 0, 1, {2, 72}, "CMD:    ", wide_places()},
        ViewCase{"Zoomed", 1, 0, {0, 1}, "CMD:  ", zoomed_places()},
        ViewCase{"ZoomedWide", 1, 1, {0, 1}, "CMD:  ", zoomed_places()}),
    [](const ::testing::TestParamInfo<ViewCase>& info) { return info.param.name; });

// Run-time tables: labels in static storage, ended by a null label.
std::vector<menu_entry> list_of(int n) {
  // The entries point into these strings, so they must outlive the call. The next call clears them
  // and leaves the labels of an earlier table dangling; use one list at a time.
  static std::vector<std::string> names;
  names.clear();
  for (int i = 0; i < n; ++i) names.push_back("file" + std::to_string(i) + ".kv");
  std::vector<menu_entry> tbl;
  // Labels are taken only once names is complete: a push_back that reallocates moves the strings,
  // and short ones usually hold their characters inside the object.
  for (const std::string& s : names) tbl.push_back({0, s.c_str(), 0, 0, 0});
  tbl.push_back({0, nullptr, 0, 0, 0});
  return tbl;
}

TEST(MenuPut, ALabelThatDoesNotFitEndsTheLayout) {
  power_on();
  menu_entry tbl[] = {{'a', "Absolute", 0, 0, 0},
                      {'r', "Relative!", 0, 0, 0},
                      {'x', "X", 0, 0, 0},
                      {0x20, "", 0, 0, 0}};
  menu_put(tbl, 4, 72, 20, 8);
  // Absolute fits the 8 columns exactly, 8 * 8 = 64 pixels; Relative! needs 9 and stops the
  // layout. X would fit but is not placed either, and menu_range finds nothing where it would have
  // stood.
  EXPECT_EQ(tbl[0].width, 64);
  EXPECT_EQ(tbl[1].width, 0);
  EXPECT_EQ(text(4, 72, 79), "Absolute");
  EXPECT_TRUE(row_blank(5, 72, 79));
  EXPECT_TRUE(row_blank(6, 72, 79));
  EXPECT_EQ(menu_range(tbl, 6 * 8, 72 * 8), nullptr);
}

TEST(MenuPut, ATableOfOnlyTheTerminatorDrawsNothing) {
  power_on();
  menu_entry tbl[] = {{0x20, "", 0, 0, 0}};
  menu_put(tbl, 19, 51, 4, 28);
  for (int i = 0; i < pc::kVramSize; ++i) ASSERT_EQ(pc::vram()[i], 0) << i;
  EXPECT_EQ(menu_range(tbl, 0, 0), nullptr);
  EXPECT_EQ(menu_range(tbl, 19 * 8, 51 * 8), nullptr);
  menu_entry list[] = {{0, nullptr, 0, 0, 0}};
  lmenu_put(list, 0, 0, 25, 80);
  for (int i = 0; i < pc::kVramSize; ++i) ASSERT_EQ(pc::vram()[i], 0) << i;
  EXPECT_EQ(menu_range(list, 0, 0), nullptr);
}

TEST(MenuPut, AWindowWithoutRowsLaysOutNothing) {
  power_on();
  std::vector<menu_entry> tbl = command_menu();
  menu_put(tbl.data(), 19, 51, 0, 28);
  EXPECT_EQ(tbl[0].width, 0);
  std::vector<menu_entry> list = list_of(3);
  lmenu_put(list.data(), 0, 0, 0, 80);
  EXPECT_EQ(list[0].width, 0);
  for (int i = 0; i < pc::kVramSize; ++i) ASSERT_EQ(pc::vram()[i], 0) << i;
}

TEST(MenuGet, WithShortcutTakesTheFirstEntryWithoutDrawing) {
  power_on();
  std::vector<menu_entry> tbl = command_menu();
  shortcut = 1;
  // The result is the entry's key as the table holds it, with no scan code, whereas a key press
  // returns its full code. The flag is cleared in the same call, so it serves one menu only.
  EXPECT_EQ(menu_get(tbl.data(), "Command:"), 'g');
  EXPECT_EQ(shortcut, 0);
  for (int i = 0; i < pc::kVramSize; ++i) ASSERT_EQ(pc::vram()[i], 0) << i;
}

struct KeyCase {
  uint16_t key;
  uint16_t shortcut;
};

void PrintTo(const KeyCase& k, std::ostream* os) { *os << std::hex << k.key; }

class MenuGetKey : public ::testing::TestWithParam<KeyCase> {};

// Any key ends the choice with its full code; an upper-case letter asks the
// next menu to take its first entry.
TEST_P(MenuGetKey, ReturnsTheFullCode) {
  power_on();
  std::vector<menu_entry> tbl = command_menu();
  menu_do(tbl.data(), "Command:", "CMD:");
  pc::bios::push_key(GetParam().key);
  EXPECT_EQ(menu_get(tbl.data(), ""), GetParam().key);
  EXPECT_EQ(shortcut, GetParam().shortcut);
}

// A and Z are the ends of the range that sets the shortcut, and [ is the code just after Z. The
// key k belongs to no command and 4800h has no character, yet both end the choice.
INSTANTIATE_TEST_SUITE_P(Keys, MenuGetKey,
                         ::testing::Values(KeyCase{key('s'), 0}, KeyCase{key('S'), 1},
                                           KeyCase{key('A'), 1}, KeyCase{key('Z'), 1},
                                           KeyCase{key('['), 0}, KeyCase{kEsc, 0},
                                           KeyCase{0x4800, 0}, KeyCase{key('k'), 0}));

TEST(MenuGet, AnEmptyTitleLeavesTheScreenAlone) {
  power_on();
  std::vector<menu_entry> tbl = command_menu();
  pc::bios::push_key(key('q'));
  EXPECT_EQ(menu_get(tbl.data(), ""), key('q'));
  for (int i = 0; i < pc::kVramSize; ++i) ASSERT_EQ(pc::vram()[i], 0) << i;
}

TEST(MenuGet, DrawsItsTitleAndEntries) {
  power_on();
  std::vector<menu_entry> tbl = command_menu();
  pc::bios::push_key(kEsc);
  EXPECT_EQ(menu_get(tbl.data(), "Quit:"), kEsc);
  EXPECT_EQ(text(17, 51, 55), "Quit:");
  EXPECT_EQ(text(19, 51, 52), "Go");
}

struct ClickCase {
  int button;
  uint16_t shortcut_after;
};

void PrintTo(const ClickCase& c, std::ostream* os) { *os << "button " << c.button; }

class MenuGetClick : public ::testing::TestWithParam<ClickCase> {};

// A right click sets the shortcut and a left click leaves it clear; the click
// before it lands outside every entry and is ignored.
TEST_P(MenuGetClick, ReturnsTheEntryUnderThePointer) {
  power_on_with_mouse();
  host::QueueHost user;
  host::install(&user);
  std::vector<menu_entry> tbl = command_menu();
  menu_do(tbl.data(), "Command:", "CMD:");
  // Go covers x 408 to 423 and this click is at 428, in the gap before the next column at 456.
  user.click(GetParam().button, 51 * 8 + 20, 19 * 8 + 3);  // beside "Go"
  user.click(GetParam().button, 57 * 8 + 4, 21 * 8 + 7);   // "Read"
  EXPECT_EQ(menu_get(tbl.data(), ""), 'r');
  EXPECT_EQ(shortcut, GetParam().shortcut_after);
  // The ignored click counts too: its press is used up although it chose nothing.
  EXPECT_EQ(pc::mouse::presses_taken(), 2u);
  // user is a local, so the host must let go of it before the test returns.
  host::install(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Buttons, MenuGetClick,
                         ::testing::Values(ClickCase{1, 1}, ClickCase{0, 0}));

TEST(MenuGet, AClickOutsideEveryEntryIsIgnoredUntilAKey) {
  power_on_with_mouse();
  host::QueueHost user;
  host::install(&user);
  std::vector<menu_entry> tbl = command_menu();
  user.click(0, 10, 10);
  user.key(kEsc);
  EXPECT_EQ(menu_get(tbl.data(), "Command:"), kEsc);
  EXPECT_EQ(pc::mouse::presses_taken(), 1u);
  host::install(nullptr);
}

TEST(LmenuPut, TwentySixEntriesUseOneLetterCodes) {
  power_on();
  std::vector<menu_entry> tbl = list_of(26);
  lmenu_put(tbl.data(), 0, 0, 25, 80);
  for (int i = 0; i < 26; ++i) {
    SCOPED_TRACE(i);
    // Entry 25 gets the letter z, key 207Ah, and stands alone in the second column. That column
    // starts at 15: four characters of code, nine of file10.kv and two blanks.
    const int row = i % 25, col = i < 25 ? 0 : 15;
    EXPECT_EQ(tbl[i].key, 0x2000 + 'a' + i);
    EXPECT_EQ(tbl[i].row, row * 8);
    EXPECT_EQ(tbl[i].col, col * 8);
    EXPECT_EQ(tbl[i].width, static_cast<int>(std::strlen(tbl[i].label) + 4) * 8);
    const std::string shown = std::string(" ") + char('a' + i) + ". " + tbl[i].label;
    EXPECT_EQ(text(row, col, col + shown.size() - 1), shown);
  }
  EXPECT_EQ(tbl[26].width, 0);
}

TEST(LmenuPut, TwentySevenEntriesUseTwoLetterCodesPerColumn) {
  power_on();
  std::vector<menu_entry> tbl = list_of(27);
  lmenu_put(tbl.data(), 0, 0, 30, 80);  // 26 rows a column at most
  for (int i = 0; i < 27; ++i) {
    SCOPED_TRACE(i);
    // The first letter names the column and the second the row, so a column holds at most 26
    // entries though the window has 30 rows. Entry 26 opens the second column as ba, key 6261h.
    const int k = i / 26, row = i % 26;
    EXPECT_EQ(tbl[i].key, ('a' + k) * 256 + 'a' + row);
    EXPECT_EQ(tbl[i].row, row * 8);
  }
  EXPECT_EQ(tbl[26].col, 15 * 8);  // "aa. file10.kv" is 13 wide, then 2 blanks
  EXPECT_EQ(text(0, 0, 12), "aa. file0.kv ");
  EXPECT_EQ(text(0, 15, 27), "ba. file26.kv");
}

struct ChoiceCase {
  const char* name;
  int entries;
  std::vector<uint16_t> keys;
  int chosen;  // index of the entry, -1 for null
};

void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.name; }

class LmenuGet : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(LmenuGet, ChoosesByLetterCode) {
  power_on();
  std::vector<menu_entry> tbl = list_of(GetParam().entries);
  lmenu_put(tbl.data(), 0, 0, 25, 80);
  for (uint16_t k : GetParam().keys) pc::bios::push_key(k);
  const char* label = lmenu_get(tbl.data());
  if (GetParam().chosen < 0)
    EXPECT_EQ(label, nullptr);
  else
    EXPECT_EQ(label, tbl[GetParam().chosen].label);
}

// Thirty entries in 25 rows give the codes aa to ay and ba to be. B then d is 25 + 3 = 28; bz
// names a row beyond the last entry and must yield null, not an index past the table. A one-letter
// menu passes over keys that are no letter, but an unused letter ends the choice with null.
INSTANTIATE_TEST_SUITE_P(
    Keys, LmenuGet,
    ::testing::Values(
        ChoiceCase{"OneLetter", 26, {key('c')}, 2},
        ChoiceCase{"OneLetterUpperCase", 26, {key('Z')}, 25},
        ChoiceCase{"OneLetterSkipsOtherKeys", 26, {key('1'), 0x4800, key(' '), key('b')}, 1},
        ChoiceCase{"OneLetterUnknown", 3, {key('q')}, -1},
        ChoiceCase{"OneLetterEsc", 26, {kEsc}, -1},
        ChoiceCase{"TwoLetters", 30, {key('a'), key('c')}, 2},
        ChoiceCase{"TwoLettersSecondColumn", 30, {key('B'), key('d')}, 28},
        ChoiceCase{"BackspaceForgetsTheFirstLetter", 30, {key('a'), kBs, key('b'), key('a')}, 25},
        ChoiceCase{"EscAfterTheFirstLetter", 30, {key('a'), kEsc}, -1},
        ChoiceCase{"TwoLettersUnknown", 30, {key('c'), key('a')}, -1},
        ChoiceCase{"TwoLettersPastTheLastRow", 30, {key('b'), key('z')}, -1}),
    [](const ::testing::TestParamInfo<ChoiceCase>& info) { return info.param.name; });

TEST(LmenuGet, AClickChoosesTheEntryUnderIt) {
  power_on_with_mouse();
  host::QueueHost user;
  host::install(&user);
  std::vector<menu_entry> tbl = list_of(5);
  lmenu_put(tbl.data(), 2, 10, 10, 60);
  user.click(0, 300, 2 * 8);         // right of every entry: ignored
  // Text row 5 is three below the list's first row, 2, hence entry 3; x 81 lies within its code.
  // The right button chooses here as well.
  user.click(1, 10 * 8 + 1, 5 * 8);  // the fourth entry's code
  EXPECT_EQ(lmenu_get(tbl.data()), tbl[3].label);
  EXPECT_EQ(pc::mouse::presses_taken(), 2u);
  host::install(nullptr);
}

}  // namespace
