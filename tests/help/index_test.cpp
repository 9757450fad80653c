// SPDX-License-Identifier: MIT
// The help file's index: topic names and keys, the ten-topic limit, pieces of
// 99 characters, the bare "%", the DOS text rules (CR dropped, 1Ah ends the
// file), and broken, empty and huge files.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "help/help.h"
#include "help_support.h"
#include "pc/mouse.h"

namespace brindlex::testing {
namespace {

// Feeds help texts to the indexer and the line reader and checks the shared tables help_menu and
// help_offsets that indexing fills. The table-driven cases go through an in-memory stream with
// index_text, then read the menu back with menu_topics. Lines are also checked straight from
// help_gets, without the index. The last two tests write a real file, run inithelp and open topics
// through the viewer. Since the tables are global, each test has to index its own text before it
// reads them.
struct Topic {
  std::string name;
  uint16_t key;
};

// The topics the menu offers: the entries before the terminator.
std::vector<Topic> menu_topics() {
  std::vector<Topic> v;
  // Stops at a null label as well as an empty one. A bare "%" leaves an empty label too, so the
  // entries indexed after it are not collected.
  for (const menu_entry& e : help_menu) {
    if (!e.label || !e.label[0]) break;
    v.push_back({e.label, e.key});
  }
  return v;
}

// fmemopen may refuse a length of zero, so the empty text gets an empty temporary file instead.
// The const_cast is harmless because the stream is opened for reading only. The tables stay filled
// after the stream is closed.
int index_text(const std::string& text) {
  FILE* f =
      text.empty() ? std::tmpfile() : fmemopen(const_cast<char*>(text.data()), text.size(), "r");
  int n = index_help(f);
  std::fclose(f);
  return n;
}

// headers(2) gives "%T0\ntext 0\n%T1\ntext 1\n".
std::string headers(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += "%T" + std::to_string(i) + "\ntext " + std::to_string(i) + "\n";
  return s;
}

// The two expectations differ when a bare "%" is present: "%One", "%", "%Three" counts 3 headers
// but offers only "One".
struct IndexCase {
  const char* what;
  std::string file;
  int indexed;                // headers indexed
  std::vector<Topic> topics;  // what the menu offers
};

// Found by GoogleTest through the argument's namespace; failures then print the case's name rather
// than its raw bytes.
void PrintTo(const IndexCase& c, std::ostream* os) { *os << c.what; }

class IndexCases : public HelpTest, public ::testing::WithParamInterface<IndexCase> {};

TEST_P(IndexCases, NamesKeysAndTheMenu) {
  const IndexCase& c = GetParam();
  // Must run before menu_topics, which reads the tables this call fills.
  EXPECT_EQ(index_text(c.file), c.indexed);
  std::vector<Topic> got = menu_topics();
  // Fatal on a mismatch, because the loop below uses one index for both vectors.
  ASSERT_EQ(got.size(), c.topics.size());
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].name, c.topics[i].name) << "topic " << i;
    EXPECT_EQ(got[i].key, c.topics[i].key) << "topic " << i;
  }
  // Whatever the file, the entry after the last indexed one ends the table.
  const menu_entry& end = help_menu[c.indexed];
  // With ten topics this reads help_menu[10], so the table needs room for an entry beyond the
  // tenth.
  EXPECT_TRUE(end.label && end.label[0] == '\0');
}

// Every key is 't', the lower-case first letter of T0 to T9. Twelve headers give this same list,
// so T10 and T11 must be dropped.
std::vector<Topic> ten_topics() {
  std::vector<Topic> v;
  for (int i = 0; i < 10; ++i) v.push_back({"T" + std::to_string(i), 't'});
  return v;
}

// After 99 x's the first piece is full, so "%Tail" starts a new piece and counts as a header;
// after 98 the "%" is still the 99th character of the first piece. The NUL case passes its length,
// 7, because the string would otherwise end at the NUL.
INSTANTIATE_TEST_SUITE_P(
    Files, IndexCases,
    ::testing::Values(
        IndexCase{"long name cut to eight", "%Introduction\nWelcome\n", 1, {{"Introduc", 'i'}}},
        IndexCase{"upper case key lowered", "%Keys\n%MOUSE\n", 2, {{"Keys", 'k'}, {"MOUSE", 'm'}}},
        IndexCase{"lines before the first header", "preface\n% x\nbody\n", 1, {{" x", ' '}}},
        IndexCase{"name ends at its line end", "%Go\r\nrun\r\n", 1, {{"Go", 'g'}}},
        IndexCase{"header is the last line, no line end", "text\n%Last", 1, {{"Last", 'l'}}},
        IndexCase{"twelve headers give ten topics", headers(12), 10, ten_topics()},
        IndexCase{"exactly ten", headers(10), 10, ten_topics()},
        IndexCase{"bare % ends the menu", "%One\n1\n%\n2\n%Three\n3\n", 3, {{"One", 'o'}}},
        IndexCase{"bare % first: nothing to choose", "%\n%Two\n", 2, {}},
        IndexCase{"same first letter: both listed",
                  "%Cells\n%Cursor\n",
                  2,
                  {{"Cells", 'c'}, {"Cursor", 'c'}}},
        IndexCase{"q topic is listed", "%quit\n%Zoom\n", 2, {{"quit", 'q'}, {"Zoom", 'z'}}},
        IndexCase{"a piece after 99 characters that begins with %",
                  std::string(99, 'x') + "%Tail\n",
                  1,
                  {{"Tail", 't'}}},
        IndexCase{
            "percent after 98 characters is no header", std::string(98, 'x') + "%No\n", 0, {}},
        IndexCase{"1Ah ends the file", "%Before\nx\n\x1a%After\n", 1, {{"Before", 'b'}}},
        IndexCase{"empty file", "", 0, {}},
        IndexCase{"no line end anywhere", std::string(5000, 'a'), 0, {}},
        IndexCase{"NUL in a name ends it", std::string("%Ab\0cd\n", 7), 1, {{"Ab", 'a'}}}),
    [](const auto& info) {
      // Test names can't hold spaces or punctuation, so "exactly ten" becomes "exactly_ten". The
      // results must stay distinct. The cast keeps negative char values away from isalnum.
      std::string n;
      for (char ch : std::string(info.param.what)) n += isalnum(uint8_t(ch)) ? ch : '_';
      return n;
    });

TEST_F(HelpTest, OffsetsPointJustAfterEachHeaderLine) {
  const std::string text = "pre\r\n%A\r\nfirst\r\n%Bee\nsecond\n";
  index_text(text);
  // Offsets are positions in the file, so dropped carriage returns still count: "pre\r\n" is 5
  // bytes and "%A\r\n" 4, which puts "first" at 9 and "second" at 21.
  EXPECT_EQ(help_offsets[0], long(text.find("first")));
  EXPECT_EQ(help_offsets[1], long(text.find("second")));
}

struct Piece {
  const char* what;
  std::string file;
  std::vector<std::string> lines;
};

// Lines as the viewer and the index read them.
TEST_F(HelpTest, LinesArePiecesOf99WithCarriageReturnsDroppedAnd1AhEndingTheFile) {
  // The 1Ah literal is split before "abc" because those letters are hex digits and would be read
  // as part of the escape.
  const std::vector<Piece> cases = {
      {"150 characters",
       std::string(150, 'a') + "\n",
       {std::string(99, 'a'), std::string(51, 'a') + "\n"}},
      {"99 and the line end", std::string(99, 'b') + "\n", {std::string(99, 'b'), "\n"}},
      {"carriage returns anywhere", "a\rb\r\n\r\rc\n", {"ab\n", "c\n"}},
      {"carriage returns do not count in a piece",
       std::string(99, 'c') + "\r\rd\n",
       {std::string(99, 'c'), "d\n"}},
      {"1Ah ends the file for every later read", "one\ntw\x1ao\nthree\n", {"one\n", "tw"}},
      {"1Ah at the start",
       "\x1a"
       "abc\n",
       {}},
      {"no line end at the end", "x\ny", {"x\n", "y"}},
  };
  for (const Piece& c : cases) {
    FILE* f = fmemopen(const_cast<char*>(c.file.data()), c.file.size(), "r");
    std::vector<std::string> got;
    char buf[kHelpLine];
    while (help_gets(buf, sizeof buf, f)) got.emplace_back(buf);
    // One more read after the end must fail too; otherwise "three" could turn up behind the 1Ah.
    EXPECT_EQ(help_gets(buf, sizeof buf, f), nullptr) << c.what;
    std::fclose(f);
    EXPECT_EQ(got, c.lines) << c.what;
  }
}

TEST_F(HelpTest, AHugeFileIsIndexedToTheEndAndItsTopicsFound) {
  // Megabytes without a line end, then a header: the pieces take it in stride.
  std::string text(6 << 20, 'z');
  text += "\n%Found\nhere\n";
  write("brindlex.hlp", text);
  inithelp();
  ASSERT_EQ(menu_topics().size(), 1u);
  // "here\n" is 5 bytes, so the topic's text starts 5 before the end.
  EXPECT_EQ(help_offsets[0], long(text.size() - 5));
  EXPECT_EQ(help_with('f')[0].substr(0, 4), "here");
}

TEST_F(HelpTest, RandomBytesIndexWithoutHarmAndTheScreenComesBack) {
  std::string junk;
  // A fixed seed gives the same bytes on every run. The unsigned arithmetic wraps by definition,
  // and the shift takes higher bits, since the low ones of such a generator repeat quickly.
  uint32_t x = 12345;
  for (int i = 0; i < 200000; ++i) {
    x = x * 1103515245 + 12345;
    junk += char(x >> 16);
  }
  // Headers among the junk, one of them with control characters in its name.
  junk =
      "%\x01\x07\x08"
      "bin\n" +
      junk + "\n%Zz\n" + junk;
  write("brindlex.hlp", junk);
  inithelp();
  // Taken after inithelp, which writes its own message to the screen.
  const auto before = vram_copy();
  // Key 1 is the first character of the first header's name. Whether or not a key opens a topic,
  // the screen must come back unchanged.
  for (uint16_t k : {uint16_t(1), uint16_t('z'), uint16_t(' ')}) {
    help_with(k);
    EXPECT_EQ(vram_copy(), before) << "after key " << k;
  }
  EXPECT_EQ(pc::mouse::level(), 0);
}

}  // namespace
}  // namespace brindlex::testing
