// SPDX-License-Identifier: MIT
// The Help command: the menu, the topic on a cleared screen with its closing
// line, the choice by key, by click and by shortcut, and the screen given back
// exactly as it was, in the normal, zoomed and wide views.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "help/help.h"
#include "help_support.h"
#include "life/life.h"
#include "pc/bios.h"
#include "pc/cga.h"
#include "pc/keys.h"
#include "pc/mouse.h"
#include "views/zoom.h"

namespace brindlex::testing {
namespace {

const std::string kBlank(80, ' ');

// Pads s with spaces to the full 80 columns, so a comparison also proves that nothing else stands
// on the row. s may hold at most 80 characters: a longer one makes 80 - s.size() wrap round to a
// huge unsigned count.
std::string row_text(const std::string& s) { return s + std::string(80 - s.size(), ' '); }

// Pixel inside the Help menu entry at text row `row`, column `col` (normal view).
int px(int col) { return col * 8 + 4; }
// A character cell is 8 x 8 pixels. Row 19 gives 19 * 8 + 3 = 155, inside that row's pixels 152 to
// 159.
int py(int row) { return row * 8 + 3; }

// A universe and a screen worth comparing: cells, a moved cursor, a message.
void busy_screen() {
  for (auto [r, c] : std::vector<std::pair<int, int>>{{90, 90}, {91, 92}, {150, 10}, {5, 190}}) {
    putlife(r, c, 1);
  }
  curs_row = 95;
  curs_col = 97;
  mag();
  msg("Some message");
}

// Line ends are mixed on purpose, CR LF in the first topic and a bare LF elsewhere; neither may
// show on the screen. The text before the first % belongs to no topic, and the empty line has to
// survive as a blank row.
const char* const kTwoTopics =
    "This line comes before the first header.\n"
    "%Introduction\r\n"
    "First line of the introduction.\r\n"
    "\r\n"
    "Third line.\r\n"
    "%Keys\n"
    "The keys.\n";

TEST_F(HelpTest, TheTopicIsShownOnAClearedScreenWithTheClosingLine) {
  write("brindlex.hlp", kTwoTopics);
  inithelp();
  const Screen s = help_with('i');
  EXPECT_EQ(s[0], row_text("First line of the introduction."));
  EXPECT_EQ(s[1], kBlank);
  EXPECT_EQ(s[2], row_text("Third line."));
  // Blank rows down to 23 show both that the old screen was cleared and that the next header,
  // %Keys, ended the topic.
  for (int r = 3; r < 24; ++r) EXPECT_EQ(s[r], kBlank) << "row " << r;
  // The closing line is 32 characters, centred: 24 + 32 + 24 = 80.
  EXPECT_EQ(s[24], std::string(24, ' ') + kClosing + std::string(24, ' '));
  EXPECT_EQ(help_with('k')[0], row_text("The keys."));
}

TEST_F(HelpTest, TheMenuListsTheTopicsWhereTheCommandMenuWas) {
  write("brindlex.hlp", kTwoTopics);
  inithelp();
  const Screen before = screen();
  const Screen s = menu_screen();
  // The menu takes the 29 columns from 51 to 79, so the padded title is cut to 29 before
  // comparing.
  EXPECT_EQ(s[17].substr(51), row_text("Help:").substr(0, 29));
  // Labels are cut to 8 characters, which makes Introduction "Introduc", with a space after it.
  EXPECT_EQ(s[19].substr(51, 9), "Introduc ");
  EXPECT_EQ(s[20].substr(51, 9), "Keys     ");
  // No third topic, so the row below the last entry has to be blank, with nothing of the command
  // menu left in it.
  EXPECT_EQ(s[21].substr(51), std::string(29, ' '));
  for (int r = 0; r < 17; ++r) EXPECT_EQ(s[r], before[r]) << "row " << r;
}

TEST_F(HelpTest, UpperCaseHShowsTheFirstTopicAtOnce) {
  write("brindlex.hlp", kTwoTopics);
  inithelp();
  shortcut = 1;  // as the main loop sets it for H or the right button
  // No key is given here, so the topic can only come from shortcut, which the call has to set back
  // to 0.
  const Screen s = help_with(0);
  EXPECT_EQ(s[0], row_text("First line of the introduction."));
  EXPECT_EQ(shortcut, 0);
}

TEST_F(HelpTest, TheRightButtonOnHelpShowsTheFirstTopic) {
  write("brindlex.hlp", kTwoTopics);
  inithelp();
  // The command menu's Help entry: third column, third row.
  menu_entry* e = nullptr;
  // An empty label ends main_menu. Should no entry have the key h, e stays null and the assertion
  // stops the test before e is used.
  for (menu_entry* m = main_menu; m->label[0]; ++m)
    if (m->key == 'h') e = m;
  ASSERT_NE(e, nullptr);
  shortcut = 1;
  // The topic is shown and taken away again inside main_domenu(), so the screen must be caught
  // while that runs and read afterwards through seen().
  start_watch();
  // The row goes first here and the column second, the other way round from q.click(). The 3 and 4
  // put the point inside the entry, as in py() and px().
  main_domenu(1, e->row + 3, e->col + 4);
  stop_watch();
  EXPECT_EQ(seen()[0], row_text("First line of the introduction."));
}

TEST_F(HelpTest, TheTenthTopicEndsAtTheEleventhHeader) {
  std::string text;
  // Twelve topics, a to l: j is the tenth and k the eleventh. The header of k still has to end the
  // text of j although k itself cannot be chosen.
  for (char c = 'a'; c <= 'l'; ++c) text += std::string("%") + c + "topic\ntext of " + c + "\n";
  write("brindlex.hlp", text);
  inithelp();
  const Screen s = help_with('j');
  EXPECT_EQ(s[0], row_text("text of j"));
  EXPECT_EQ(s[1], kBlank);
  // When no topic was shown the rows come back as empty strings, not as 80 spaces, so an empty row
  // 24 means that no closing line appeared.
  EXPECT_TRUE(help_with('k')[24].empty()) << "an eleventh topic was shown";
}

TEST_F(HelpTest, LongLinesArePrintedInPiecesAndAPieceBeginningWithPercentEndsTheTopic) {
  // Lines are read 99 characters at a time. The 150 a's make pieces of 99 and 51; the 99 b's fill
  // one piece exactly, so the next begins with the % in the middle of the line and counts as a
  // header.
  write("brindlex.hlp", "%Long\n" + std::string(150, 'a') + "\n" + std::string(99, 'b') +
                            "%cut here\nnever shown\n");
  inithelp();
  const Screen s = help_with('l');
  // 99 and 51 characters run on, as the one line they were: 80 on row 0, 70 wrapped.
  EXPECT_EQ(s[0], std::string(80, 'a'));
  EXPECT_EQ(s[1], row_text(std::string(70, 'a')));
  // The 99 b's wrap in the same way: 80 on this row and 19 on the next.
  EXPECT_EQ(s[2], std::string(80, 'b'));
  EXPECT_EQ(s[3], row_text(std::string(19, 'b')));
  for (int r = 4; r < 24; ++r) EXPECT_EQ(s[r], kBlank) << "row " << r;
  // The piece is a header of its own for the index too.
  EXPECT_STREQ(help_menu[1].label, "cut here");
}

TEST_F(HelpTest, OfTwoTopicsWithOneFirstLetterOnlyTheFirstIsShownByKeyOrClick) {
  write("brindlex.hlp", "%Cells\ncells text\n%Cursor\ncursor text\n");
  inithelp();
  EXPECT_EQ(help_with('c')[0], row_text("cells text"));
  EXPECT_EQ(help_with('C')[0], row_text("cells text"));
  shortcut = 0;  // the main loop's next pass clears what C set
  // Row 20 is the entry Cursor, yet clicking it shows Cells: a click finds its topic by first
  // letter, just as a key does.
  for (int row : {19, 20}) {
    q.click(0, px(52), py(row));
    EXPECT_EQ(help_with(0)[0], row_text("cells text")) << "click on row " << row;
  }
}

struct NoTopic {
  const char* what;
  const char* file;
  std::vector<uint16_t> keys;  // answers at the Help menu
};

TEST_F(HelpTest, KeysThatChooseNoTopicCloseTheMenuAndChangeNothing) {
  // q is the menu's own way out, so a topic called quiet cannot be reached with it. A bare % ends
  // the list of topics, which is why t does not find Three.
  const NoTopic cases[] = {
      {"q and Esc", kTwoTopics, {'q', 'Q', pc::key::Esc, 'x', pc::key::Enter, pc::key::Left}},
      {"a topic beginning with q", "%quiet\nnever\n%Zoom\nz\n", {'q', 'Q'}},
      {"topics after a bare %", "%One\n1\n%\n2\n%Three\n3\n", {'t', ' '}},
      {"no headers at all", "just text\n", {'j', ' '}},
      {"an empty file", "", {' '}},
  };
  for (const NoTopic& c : cases) {
    write("brindlex.hlp", c.file);
    inithelp();
    busy_screen();
    const auto before = vram_copy();
    for (uint16_t k : c.keys) {
      // An upper-case answer can leave shortcut set, and the next Help would then show the first
      // topic without asking.
      shortcut = 0;
      EXPECT_TRUE(help_with(k)[24].empty()) << c.what << ": a topic for " << k;
      EXPECT_EQ(vram_copy(), before) << c.what << ": screen after " << k;
      // The answer must be used up; a key left in the queue would reach whoever reads the keyboard
      // next.
      EXPECT_EQ(pc::bios::queued_keys(), 0) << c.what;
    }
    EXPECT_EQ(q.beeps, 0u) << c.what;
  }
}

TEST_F(HelpTest, ClickingATopicBeginningWithQClosesTheMenu) {
  write("brindlex.hlp", "%quiet\nnever\n%Zoom\nzoom text\n");
  inithelp();
  const auto before = vram_copy();
  // Row 19 is the entry quiet, and the click does what the key q would do. The second click, on
  // row 20, shows that the topic after it can still be chosen.
  q.click(0, px(52), py(19));
  EXPECT_TRUE(help_with(0)[24].empty());
  EXPECT_EQ(vram_copy(), before);
  q.click(0, px(52), py(20));
  EXPECT_EQ(help_with(0)[0], row_text("zoom text"));
}

TEST_F(HelpTest, APressClosesTheTopicAndIsUsedUp) {
  write("brindlex.hlp", kTwoTopics);
  inithelp();
  const auto before = vram_copy();
  // The key chooses the topic and the mouse press then closes it, so the press is the only input
  // that could be left over for the checks below.
  q.key('i');
  close_with_click = true;
  const Screen s = help_with(0);
  EXPECT_EQ(s[0], row_text("First line of the introduction."));
  EXPECT_EQ(vram_copy(), before);
  EXPECT_FALSE(pc::mouse::press_pending());
  EXPECT_EQ(m_btn_rdy(), 0);
  EXPECT_EQ(pc::mouse::level(), 0);
}

TEST_F(HelpTest, ALongTopicScrollsItsFirstLinesAway) {
  std::string text = "%Long\n";
  for (int i = 1; i <= 30; ++i) text += "line " + std::to_string(i) + "\n";
  write("brindlex.hlp", text);
  inithelp();
  busy_screen();
  const auto before = vram_copy();
  const Screen s = help_with('l');
  EXPECT_EQ(s[0], row_text("line 7"));
  EXPECT_EQ(s[23], row_text("line 30"));
  EXPECT_EQ(s[24].substr(24, 32), kClosing);
  EXPECT_EQ(vram_copy(), before);
}

TEST_F(HelpTest, ControlCharactersArePrintedAsTheTeletypeDoes) {
  write("brindlex.hlp", "%Bell\nring\a here\nab\bc\n");
  inithelp();
  const Screen s = help_with('b');
  // The bell sounds but takes no column, and the backspace steps back over the b so that c
  // replaces it.
  EXPECT_EQ(s[0], row_text("ring here"));
  EXPECT_EQ(s[1], row_text("ac"));
  EXPECT_EQ(q.beeps, 1u);
}

// After the topic the screen is byte for byte what it was: universe,
// magnifier, position line, command menu and message line; while zoomed the
// universe in lifeimage is untouched too.
struct View {
  const char* what;
  void (*set_up)();
};

// GoogleTest finds this by its name and prints the view's label when a test fails, in place of the
// bytes of the struct.
void PrintTo(const View& v, std::ostream* os) { *os << v.what; }

class Views : public HelpTest, public ::testing::WithParamInterface<View> {};

TEST_P(Views, TheScreenComesBackExactly) {
  write("brindlex.hlp", kTwoTopics);
  inithelp();
  busy_screen();
  GetParam().set_up();
  // Taken after set_up(), since what has to come back is the screen of the chosen view, not the
  // normal one.
  const auto screen_before = vram_copy();
  const std::vector<uint8_t> image_before(lifeimage_base(), lifeimage_base() + pc::kVramSize);
  const uint8_t* seg = lifeseg;
  // The casts give all three elements one type, which a braced list in a range-for needs. i and k
  // show a topic; Esc only opens and closes the menu.
  for (uint16_t k : {uint16_t('i'), uint16_t('k'), uint16_t(pc::key::Esc)}) {
    const Screen shown = help_with(k);
    if (k != pc::key::Esc) {
      EXPECT_EQ(shown[24].substr(24, 32), kClosing) << k;
    }
    EXPECT_EQ(vram_copy(), screen_before) << "after " << k;
    EXPECT_EQ(lifeseg, seg);
    EXPECT_EQ(pc::mouse::level(), 0);
    if (zoom_on) {
      EXPECT_EQ(std::vector<uint8_t>(lifeimage_base(), lifeimage_base() + pc::kVramSize),
                image_before)
          << "the zoomed universe changed";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(All, Views,
                         ::testing::Values(View{"normal", [] {}}, View{"zoomed", [] { zoom(1); }},
                                           View{"wide",
                                                [] {
                                                  wide(1);
                                                  putlife(20, 250, 1);
                                                  main_putmenu();
                                                }},
                                           View{"wide_and_zoomed",
                                                [] {
                                                  wide(1);
                                                  putlife(20, 250, 1);
                                                  zoom(1);
                                                }}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(HelpTest, TheZoomedViewShowsTheMenuOnTheTopRow) {
  write("brindlex.hlp", kTwoTopics);
  inithelp();
  zoom(1);
  const Screen s = menu_screen();
  // Introduc fills columns 8 to 15 and Keys begins at 17, after one space.
  EXPECT_EQ(s[0].substr(0, 24), " Help:  Introduc Keys   ");
  EXPECT_EQ(help_with('k')[0], row_text("The keys."));
}

TEST_F(HelpTest, TheWideViewShowsTheMenuInTheRightStrip) {
  write("brindlex.hlp", kTwoTopics);
  inithelp();
  wide(1);
  const Screen s = menu_screen();
  // The strip is 8 columns wide, 72 to 79, so a label cut to 8 characters fills it with no space
  // after it.
  EXPECT_EQ(s[2].substr(72), "Help:   ");
  EXPECT_EQ(s[4].substr(72), "Introduc");
  EXPECT_EQ(s[5].substr(72), "Keys    ");
  EXPECT_EQ(s[6].substr(72), "        ");
  EXPECT_EQ(help_with('i')[0], row_text("First line of the introduction."));
}

}  // namespace
}  // namespace brindlex::testing
