// SPDX-License-Identifier: MIT
// The help file the build ships, share/brindlex.hlp: it keeps the format's
// limits (ten topics, 24 lines of 79 printable characters each, names of up
// to eight characters with distinct first letters and none beginning with q),
// names every command and option, and every topic shows on one screen.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "help/help.h"
#include "help_support.h"
#include "host/options.h"
#include "views/magnifier.h"

namespace brindlex::testing {
namespace {

// Checks the shipped help file in three ways. The first test reads its bytes and lines against the
// format's limits. The second looks up every menu label and usage option in the text. The third
// copies the text into the scratch directory, indexes it with inithelp and compares each topic's
// screen with the file. shipped_topics splits the text without using the indexer, so the expected
// topics are independent of the code under test.
std::string shipped_path() {
  const char* src = std::getenv("BRINDLEX_SOURCE_DIR");
  return std::string(src ? src : ".") + "/share/brindlex.hlp";
}

// Read in binary so that the byte check sees the file unchanged. A file that can't be opened gives
// an empty string.
std::string shipped_text() {
  std::ifstream in(shipped_path(), std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

struct ShippedTopic {
  std::string name;
  std::vector<std::string> lines;
};

// Lines before the first header are dropped, and names are kept at full length so that the limit
// check can see one that is too long. "%A\nx\n%B\n" gives A with the line "x" and B with none.
std::vector<ShippedTopic> shipped_topics(const std::string& text) {
  std::vector<ShippedTopic> topics;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line[0] == '%')
      topics.push_back({line.substr(1), {}});
    else if (!topics.empty())
      topics.back().lines.push_back(line);
  }
  return topics;
}

TEST(ShippedHelp, KeepsTheFormatsLimits) {
  const std::string text = shipped_text();
  // Fatal, because back() on an empty string is undefined.
  ASSERT_FALSE(text.empty()) << shipped_path();
  EXPECT_EQ(text.back(), '\n');
  for (size_t i = 0; i < text.size(); ++i) {
    // As unsigned, bytes from 0x80 up compare as large values and fail the range check, as do
    // tabs, carriage returns and 1Ah.
    const unsigned char c = text[i];
    EXPECT_TRUE(c == '\n' || (c >= 0x20 && c <= 0x7E)) << "byte " << int(c) << " at " << i;
  }
  std::istringstream in(text);
  int n = 0;
  for (std::string line; std::getline(in, line);) {
    ++n;
    EXPECT_LE(line.size(), 79u) << "line " << n << ": " << line;
  }

  const std::vector<ShippedTopic> topics = shipped_topics(text);
  EXPECT_GE(topics.size(), 1u);
  EXPECT_LE(topics.size(), size_t(kHelpTopics));
  std::set<char> keys;
  for (const ShippedTopic& t : topics) {
    EXPECT_GE(t.name.size(), 1u) << "a bare % ends the menu";
    EXPECT_LE(t.name.size(), size_t(kHelpName)) << t.name;
    EXPECT_LE(t.lines.size(), 24u) << t.name;
    // A bare "%" has failed the length check above and has no first letter to compare.
    if (t.name.empty()) continue;
    // Menu keys are lower case, so names starting with "K" and "k" would claim the same key.
    const char key = char(std::tolower(static_cast<unsigned char>(t.name[0])));
    EXPECT_NE(key, 'q') << t.name << ": q closes the Help menu";
    EXPECT_TRUE(keys.insert(key).second) << t.name << ": first letter taken already";
  }
}

bool word_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// `word` standing in `text` as a word of its own.
bool has_word(const std::string& text, const std::string& word) {
  // Goes on one character after a rejected hit: looking for "Save" in "Saved Save", the hit at 0
  // fails because "d" follows, and the one at 6 counts.
  for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
    const size_t end = at + word.size();
    if ((at == 0 || !word_char(text[at - 1])) && (end == text.size() || !word_char(text[end])))
      return true;
  }
  return false;
}

TEST(ShippedHelp, NamesEveryCommandAndOption) {
  const std::string text = shipped_text();
  for (menu_entry* table : {main_menu, area_menu, paste_menu, xtra_menu, quit_menu})
    for (menu_entry* e = table; e->label[0]; ++e) EXPECT_TRUE(has_word(text, e->label)) << e->label;
  // The menus of Read, Trace, Rotate and Vary.
  for (const char* label : {"Relative", "Absolute", "Toggle", "Back", "Forward", "Quit", "Left",
                            "Right", "Next", "Continue", "Save"})
    EXPECT_TRUE(has_word(text, label)) << label;
  // Every option the usage names.
  const std::string usage = host::usage();
  int options = 0;
  for (size_t at = usage.find("--"); at != std::string::npos; at = usage.find("--", at + 2)) {
    // The option runs over lower-case letters and hyphens, so "--abc=N" gives "--abc".
    size_t end = at + 2;
    while (end < usage.size() &&
           (std::islower(static_cast<unsigned char>(usage[end])) || usage[end] == '-'))
      ++end;
    const std::string option = usage.substr(at, end - at);
    EXPECT_NE(text.find(option), std::string::npos) << option;
    ++options;
    // The loop adds 2 before it searches again, so the next search starts exactly at end.
    at = end - 2;
  }
  // Without a minimum, a usage text with no options in it would pass unchecked.
  EXPECT_GE(options, 8);
  for (const char* file : {"brindlex.sav", ".kv", "brindlex.hlp", "PATH"})
    EXPECT_NE(text.find(file), std::string::npos) << file;
}

// Through the program itself: the index, the menu in every view, each topic
// line for line on one screen.
TEST_F(HelpTest, EveryTopicShowsWholeOnOneScreen) {
  const std::string text = shipped_text();
  write("brindlex.hlp", text);
  inithelp();
  const std::vector<ShippedTopic> topics = shipped_topics(text);
  ASSERT_FALSE(topics.empty());
  int offered = 0;
  while (offered < kHelpTopics && help_menu[offered].label[0]) ++offered;
  // The indexer and shipped_topics must agree on the number of topics.
  EXPECT_EQ(offered, int(topics.size()));

  // The unary plus turns each lambda into a plain function pointer; without it the three would
  // have different types and could not share one list.
  for (auto view : {+[] {}, +[] { zoom_on = 1; }, +[] { wide_on = 1; }}) {
    // Cleared each round so that zoom and wide are tried one at a time.
    zoom_on = wide_on = 0;
    view();
    menu_do(help_menu, "Help:", "Help:");
    for (int i = 0; i < offered; ++i)
      EXPECT_NE(help_menu[i].width, 0)
          << help_menu[i].label << " left out, zoom " << zoom_on << " wide " << wide_on;
  }
  zoom_on = wide_on = 0;
  main_putmenu();

  for (const ShippedTopic& t : topics) {
    // Works because the first letters are distinct; a shared one would make the choice ambiguous.
    const Screen s = help_with(static_cast<uint16_t>(std::tolower(uint8_t(t.name[0]))));
    for (size_t r = 0; r < t.lines.size(); ++r) {
      std::string want = t.lines[r];
      // The screen is read back as full rows of 80, so the shorter line is padded with blanks.
      // This also catches leftovers to the right of the text.
      want.resize(80, ' ');
      EXPECT_EQ(s[r], want) << t.name << " row " << r;
    }
    // The prompt takes 32 columns from column 24 of the last row, leaving rows 0 to 23 for the 24
    // lines of a topic.
    EXPECT_EQ(s[24].substr(24, 32), kClosing) << t.name;
  }
}

}  // namespace
}  // namespace brindlex::testing
