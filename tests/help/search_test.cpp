// SPDX-License-Identifier: MIT
// The search for the help file: the current directory, PATH split at ":",
// the executable's folder and ../share/brindlex/ beside it; names without
// regard to case, a directory that counts as found but cannot be opened, and
// a PATH directory too long for the path buffer.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "help/help.h"
#include "help_support.h"

namespace brindlex::testing {
namespace {

namespace fs = std::filesystem;

// "@" in a case stands for the scratch directory.
std::string at(const std::string& s, const std::string& dir) {
  // The scratch directory's name is known only once SetUp has run, while the case table is built
  // earlier; hence the placeholder. With /tmp/x as the directory, "@/d1:@/d2" becomes
  // "/tmp/x/d1:/tmp/x/d2".
  std::string out;
  for (char c : s) out += c == '@' ? dir : std::string(1, c);
  return out;
}

// In files, a trailing "/" makes a directory, a "fifo:" prefix makes a named pipe, and anything
// else a plain file. A found path without "@" is relative, as a hit in the current directory is
// returned.
struct SearchCase {
  const char* what;
  std::vector<std::string> files;  // help files to make (relative), "dir/" for a directory
  const char* path;                // PATH, or null for unset
  const char* program_dir;         // or null
  const char* found;               // what pfind gives, or null
};

// Makes failures print the case's name instead of the bytes of the struct.
void PrintTo(const SearchCase& c, std::ostream* os) { *os << c.what; }

class SearchCases : public HelpTest, public ::testing::WithParamInterface<SearchCase> {};

TEST_P(SearchCases, FirstExistingPathWins) {
  const SearchCase& c = GetParam();
  // Every entry is made below the scratch directory, which is also the current directory, so a
  // bare "brindlex.hlp" lands in the first place searched.
  for (const std::string& f : c.files) {
    if (f.back() == '/')
      mkdir(f);
    else if (f.rfind("fifo:", 0) == 0)
      ASSERT_EQ(mkfifo((dir + "/" + f.substr(5)).c_str(), 0600), 0);
    else
      write(f, "%Topic\n" + f + "\n");
  }
  // SetUp has already unset PATH, so a null path needs no action here. An empty string is a case
  // of its own: PATH exists but names nothing.
  if (c.path) setenv("PATH", at(c.path, dir).c_str(), 1);
  // The temporary string lives until the end of the statement, so the pointer is valid for the
  // whole call.
  set_program_dir(c.program_dir ? at(c.program_dir, dir).c_str() : nullptr);
  const char* got = pfind("brindlex.hlp");
  if (!c.found) {
    // The message is evaluated only when the check fails, and then got is not null.
    EXPECT_EQ(got, nullptr) << got;
    return;
  }
  ASSERT_NE(got, nullptr);
  // Compares the spelling of the path and not just which file was hit: BrindLex.HLP on disk is
  // still reported as "brindlex.hlp", and "bin/../share" is not shortened.
  EXPECT_EQ(std::string(got), at(c.found, dir));
}

// Most cases put the file in two places and expect the earlier one, which pins the order: current
// directory, PATH from left to right, the executable's folder, then share. The share case also
// makes "bin/", because "bin/.." resolves only if bin exists. In the empty-entries case, an empty
// entry joined with "/" would point at the root directory.
INSTANTIATE_TEST_SUITE_P(
    Places, SearchCases,
    ::testing::Values(
        SearchCase{"current directory", {"brindlex.hlp"}, nullptr, nullptr, "brindlex.hlp"},
        SearchCase{"nowhere", {"d1/other.hlp"}, "@/d1", "@/d1", nullptr},
        SearchCase{"second PATH directory",
                   {"d2/brindlex.hlp"},
                   "@/d1:@/d2",
                   nullptr,
                   "@/d2/brindlex.hlp"},
        SearchCase{
            "PATH of one directory", {"d1/brindlex.hlp"}, "@/d1", nullptr, "@/d1/brindlex.hlp"},
        SearchCase{"current directory before PATH",
                   {"brindlex.hlp", "d1/brindlex.hlp"},
                   "@/d1",
                   nullptr,
                   "brindlex.hlp"},
        SearchCase{"first PATH directory before the second",
                   {"d1/brindlex.hlp", "d2/brindlex.hlp"},
                   "@/d2:@/d1",
                   nullptr,
                   "@/d2/brindlex.hlp"},
        SearchCase{"empty entries are no root",
                   {"d2/brindlex.hlp"},
                   "::@/d2:",
                   nullptr,
                   "@/d2/brindlex.hlp"},
        SearchCase{"PATH set but empty", {}, "", nullptr, nullptr},
        SearchCase{"name in any case", {"d1/BrindLex.HLP"}, "@/d1", nullptr, "@/d1/brindlex.hlp"},
        SearchCase{"missing and plain-file PATH entries",
                   {"d3/brindlex.hlp", "afile"},
                   "@/nothere:@/afile:@/d3",
                   nullptr,
                   "@/d3/brindlex.hlp"},
        SearchCase{"the executable's folder after PATH",
                   {"bin/brindlex.hlp", "d1/brindlex.hlp"},
                   "@/d1",
                   "@/bin",
                   "@/d1/brindlex.hlp"},
        SearchCase{
            "the executable's folder", {"bin/brindlex.hlp"}, "@/d1", "@/bin", "@/bin/brindlex.hlp"},
        SearchCase{"share beside the executable",
                   {"share/brindlex/brindlex.hlp", "bin/"},
                   nullptr,
                   "@/bin",
                   "@/bin/../share/brindlex/brindlex.hlp"},
        SearchCase{"executable's folder before share",
                   {"share/brindlex/brindlex.hlp", "bin/brindlex.hlp"},
                   nullptr,
                   "@/bin",
                   "@/bin/brindlex.hlp"},
        SearchCase{"a directory of that name counts",
                   {"brindlex.hlp/", "d1/brindlex.hlp"},
                   "@/d1",
                   nullptr,
                   "brindlex.hlp"},
        SearchCase{"a pipe of that name does not",
                   {"fifo:brindlex.hlp", "d1/brindlex.hlp"},
                   "@/d1",
                   nullptr,
                   "@/d1/brindlex.hlp"}),
    [](const auto& info) {
      // Spaces, hyphens and apostrophes turn into "_", so two case names must differ in more than
      // punctuation.
      std::string n;
      for (char ch : std::string(info.param.what)) n += isalnum(uint8_t(ch)) ? ch : '_';
      return n;
    });

// A directory of exactly `len` characters (the scratch directory and padding).
std::string dir_of_length(const std::string& base, size_t len) {
  // Expects base plus its "/" to be shorter than len; otherwise the loop does not run and the
  // result is too long.
  std::string d = base + "/";
  while (d.size() < len) {
    const size_t left = len - d.size();
    // Keeps each component below the usual 255-byte limit for a file name. With 251 left, taking
    // 250 would leave room for just the "/", so it takes 200, adds "/" and finishes with 50.
    const size_t part = left <= 250 ? left : 200;  // never a lone "/" at the end
    d += std::string(part, 'p');
    if (d.size() < len) d += "/";
  }
  fs::create_directories(d);
  return d;
}

TEST_F(HelpTest, APathDirectoryTooLongForTheBufferIsSkipped) {
  // "dir/brindlex.hlp" and its zero fill the 256-byte buffer at a directory of 242.
  const size_t fits = kHelpPath - 1 - 1 - std::string("brindlex.hlp").size();
  // 242 characters, the "/", the 12 of the name and the zero make exactly 256.
  const std::string just = dir_of_length(dir + "/a", fits);
  // One character more needs 257 bytes and must be skipped.
  const std::string over = dir_of_length(dir + "/b", fits + 1);
  // Far past the buffer, yet with the file name added still under Linux's path limit of 4096, so
  // the file can really be created.
  const std::string far = dir_of_length(dir + "/c", 4000);
  // write takes a path relative to the scratch directory, so that prefix and its "/" are cut off.
  // Each directory holds a real help file, which leaves length as the only reason to pass one
  // over.
  for (const std::string& d : {just, over, far})
    write(d.substr(dir.size() + 1) + "/brindlex.hlp", "%X\n");
  write("last/brindlex.hlp", "%X\n");

  // The two oversized directories come first, so the search has to go on past them rather than
  // stop or try a shortened path.
  setenv("PATH", (over + ":" + far + ":" + just).c_str(), 1);
  const char* got = pfind("brindlex.hlp");
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(std::string(got), just + "/brindlex.hlp");
  EXPECT_EQ(std::string(got).size(), size_t(kHelpPath - 1));

  // Now a short directory follows the oversized ones, showing that a skipped entry leaves nothing
  // behind in the next path.
  setenv("PATH", (over + ":" + far + ":" + dir + "/last").c_str(), 1);
  got = pfind("brindlex.hlp");
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(std::string(got), dir + "/last/brindlex.hlp");

  // The same rule for the executable's folder.
  unsetenv("PATH");
  set_program_dir(far.c_str());
  // The file does exist in that folder, so null here comes from the length alone.
  EXPECT_EQ(pfind("brindlex.hlp"), nullptr);
}

TEST_F(HelpTest, ADirectoryNamedLikeTheHelpFileFoundFirstGivesNoHelp) {
  mkdir("brindlex.hlp");
  write("d1/brindlex.hlp", "%Topic\ntext\n");
  setenv("PATH", (dir + "/d1").c_str(), 1);
  // The directory counts as existing, so the search ends at it; pfopen then fails instead of going
  // on to the real file in d1.
  EXPECT_EQ(exist("brindlex.hlp"), 1);
  EXPECT_EQ(pfopen("brindlex.hlp", "r"), nullptr);
  inithelp();
  EXPECT_EQ(help_menu[0].label[0], '\0');
  const auto before = vram_copy();
  // This key would choose the topic in d1's file. It has to be still queued afterwards, which
  // shows that Help returned without reading a key.
  q.key('t');
  dohelp();
  EXPECT_EQ(vram_copy(), before);
  EXPECT_EQ(q.pending(), 1u) << "Help waited for a key";
}

TEST_F(HelpTest, AFifoOrADeviceNamedLikeTheHelpFileIsNeverWaitedOn) {
  // Opening a pipe without a writer would block, and /dev/zero never reaches an end, so a mistake
  // here shows up as a test that hangs.
  for (const char* kind : {"fifo", "device"}) {
    SCOPED_TRACE(kind);
    // mkfifo and symlink fail if the name is taken, so the pipe of the first round must go before
    // the second. For a link, only the link itself is removed.
    std::remove("brindlex.hlp");
    if (std::string(kind) == "fifo")
      ASSERT_EQ(mkfifo("brindlex.hlp", 0600), 0);
    else
      ASSERT_EQ(symlink("/dev/zero", "brindlex.hlp"), 0);
    // Leaves the current directory as the only place with an entry of that name.
    setenv("PATH", "", 1);
    EXPECT_EQ(pfopen("brindlex.hlp", "r"), nullptr);
    inithelp();
    EXPECT_EQ(help_menu[0].label[0], '\0');
  }
}

TEST_F(HelpTest, WithoutAHelpFileStartUpSaysNothingAndHelpDoesNothing) {
  // The first directory is never made and the second is the scratch directory, which holds no help
  // file, so both kinds of miss are covered.
  setenv("PATH", (dir + "/empty:" + dir).c_str(), 1);
  const auto before = vram_copy();
  inithelp();
  EXPECT_EQ(vram_copy(), before) << "a message at start-up";
  EXPECT_EQ(help_menu[0].label[0], '\0');
  // Even with shortcut set, Help must return before it takes the key, draws or beeps.
  shortcut = 1;
  q.key('h');
  dohelp();
  EXPECT_EQ(vram_copy(), before);
  EXPECT_EQ(q.pending(), 1u);
  EXPECT_EQ(q.beeps, 0u);
}

TEST_F(HelpTest, StartUpSaysItReadsTheHelpFile) {
  write("brindlex.hlp", "%Topic\ntext\n");
  inithelp();
  // The trailing blanks are part of the comparison. The message is still on the line after
  // inithelp has returned.
  EXPECT_EQ(message_line(), "Reading help file...        ");
}

// Help opens the file it indexed again; a file put in the current directory
// later is not taken for it, and a file changed or gone gives no help.
TEST_F(HelpTest, HelpShowsTheFileIndexedAtStartUpOrNothing) {
  const std::string original = "%Alpha\nfrom the file found along PATH\n";
  // after_start is a plain function pointer, so its lambdas capture nothing and get the fixture
  // and the indexed path as arguments.
  struct Case {
    const char* what;
    void (*after_start)(HelpTest&, const std::string& indexed);
    const char* row0;  // null: Help does nothing
  };
  // The replaced file is rewritten in place under the same path, so finding a file there is not
  // enough for Help to show it.
  const Case cases[] = {
      {"another file in the current directory",
       [](HelpTest& t, const std::string&) { t.write("brindlex.hlp", "%Alpha\nwrong file\n"); },
       "from the file found along PATH"},
      {"the file removed", [](HelpTest&, const std::string& p) { fs::remove(p); }, nullptr},
      {"the file replaced",
       [](HelpTest& t, const std::string&) { t.write("d1/brindlex.hlp", "%Alpha\nnew text\n"); },
       nullptr},
      {"the file renamed away",
       [](HelpTest& t, const std::string& p) { fs::rename(p, t.dir + "/d1/old.hlp"); }, nullptr},
  };
  for (const Case& c : cases) {
    // Clears what the previous round left. A brindlex.hlp remaining in the current directory would
    // be found before PATH and indexed in place of the one in d1.
    fs::remove_all(dir + "/d1");
    fs::remove(dir + "/brindlex.hlp");
    const std::string indexed = write("d1/brindlex.hlp", original);
    setenv("PATH", (dir + "/d1").c_str(), 1);
    inithelp();
    ASSERT_STREQ(help_menu[0].label, "Alpha") << c.what;
    // The change has to fall between indexing and opening Help, since that gap is what is tested.
    c.after_start(*this, indexed);
    // Taken after inithelp, whose message would otherwise count as a difference.
    const auto before = vram_copy();
    // When no topic comes up this is 25 empty strings, which is why an empty last row below means
    // that nothing was shown.
    const Screen seen = help_with('a');
    EXPECT_EQ(vram_copy(), before) << c.what;
    if (c.row0)
      EXPECT_EQ(seen[0].substr(0, std::string(c.row0).size()), c.row0) << c.what;
    else
      EXPECT_TRUE(seen[24].empty()) << c.what << ": a topic was shown";
  }
}

}  // namespace
}  // namespace brindlex::testing
