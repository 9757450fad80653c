// SPDX-License-Identifier: MIT
// Pattern-file names: the completion of a typed name, the names refused so
// that nothing is made outside the current directory, the overwrite question,
// and the directory search with its lower-cased results.
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "files/files.h"
#include "files_support.h"
#include "pc/keys.h"

namespace {

using namespace brindlex;
using files_test::entries;
using files_test::FilesTest;
using files_test::slurp;
using files_test::spit;
using Names = std::vector<std::string>;

// Follows a typed name on its way to a file: wrt_name completes or refuses it in place, wrt_ask
// asks before an existing entry is replaced, and wrt_open does both and returns a stream that
// safe_commit finishes. The search with nff and nfn is checked against real files in a scratch
// directory. Answers to the question are queued before the call that asks it.
TEST(Names, ATypedNameIsCutToEightAndGetsTheExtension) {
  struct Case {
    const char* typed;
    const char* completed;
  };
  const Case cases[] = {
      {"glider.txt", "glider.kv"},    {"abcdefghij", "abcdefgh.kv"},
      {"abcdefgh.kv", "abcdefgh.kv"}, {"a.b.c", "a.kv"},
      {"Glider", "Glider.kv"},        {"x", "x.kv"},
      {"12345678.", "12345678.kv"},   {"a-b_c~!@", "a-b_c~!@.kv"},
      {"abcdefgh/x", "abcdefgh.kv"},
  };
  for (const Case& c : cases) {
    char name[14] = {};
    // At most 13 characters go into the zeroed 14 bytes, so the name is always terminated. In
    // "abcdefgh/x" the cut after eight characters removes the slash, so that name is accepted.
    std::strncpy(name, c.typed, 13);
    EXPECT_EQ(wrt_name(name), 0) << c.typed;
    EXPECT_STREQ(name, c.completed);
  }
}

TEST(Names, NamesThatCouldLeaveTheDirectoryOrThatDosForbidsAreRefused) {
  for (const char* typed :
       {"",    ".",   ".kv", "..",  "../x", "a/b", "a\\b", "c:x", "a*", "a?b", "a b",  " x",
        "\"q", "a+b", "a,b", "a;b", "a<b",  "a=b", "a>b",  "[x",  "x]", "a|b", "/etc", "\x7f"}) {
    char name[14] = {};
    std::strncpy(name, typed, 8);
    EXPECT_EQ(wrt_name(name), -1) << '"' << typed << '"';
  }
}

// Slash, backslash and colon all count as separators, whichever comes last. A path that ends in
// one gives an empty string, not a null pointer.
TEST(Names, NameptrFindsTheNamePartAfterTheLastSeparator) {
  struct Case {
    const char* path;
    const char* name;
  };
  const Case cases[] = {
      {"glider.kv", "glider.kv"}, {"a/b/c.kv", "c.kv"},  {"a\\b\\c.kv", "c.kv"},
      {"a\\b/c.kv", "c.kv"},      {"a/b\\c.kv", "c.kv"}, {"c:x.kv", "x.kv"},
      {"c:\\x\\y.kv", "y.kv"},    {"dir/", ""},          {"", ""},
  };
  for (const Case& c : cases) EXPECT_STREQ(nameptr(c.path), c.name) << c.path;
}

TEST(Names, StrlowerLowersInPlace) {
  // '@' and '[' are the ASCII neighbours of 'A' and 'Z' and must stay as they are.
  char s[] = "GLIDER.KV 1-Z@[";
  EXPECT_EQ(strlower(s), s);
  EXPECT_STREQ(s, "glider.kv 1-z@[");
}

TEST_F(FilesTest, TheSearchGivesLowerCasedNamesOfPatternFilesOnly) {
  for (const char* n :
       {"GLIDER.KV", "b.kv", "c.Kv", ".hidden.kv", "toolongname.kv", "a+b.kv", "x.txt", "kv"})
    spit(n, "");
  // A directory with a matching name must not be found. Of the files, those with a leading dot, a
  // base name over eight characters or a '+' are left out as well.
  mkdir("dir.kv", 0755);
  Names found;
  for (char* n = nff("*.kv"); n; n = nfn()) found.push_back(n);
  EXPECT_EQ(found, (Names{"b.kv", "c.kv", "glider.kv"}));

  mkdir("sub", 0755);
  spit("sub/INNER.KV", "");
  ASSERT_NE(nff("sub/*.kv"), nullptr);
  // A second nff starts the search afresh, so the same file comes first again and nfn then has
  // nothing left.
  EXPECT_STREQ(nff("sub/*.kv"), "sub/inner.kv");
  EXPECT_EQ(nfn(), nullptr);
  EXPECT_EQ(nff("none/*.kv"), nullptr);
}

TEST_F(FilesTest, TheOverwriteQuestionComesForEveryDirectoryEntry) {
  struct Case {
    std::vector<uint16_t> keys;  // the answer; none: no question is expected
    int result;
  };
  spit("old.kv", "x");
  // A name that cannot be opened for reading still exists.
  symlink("nowhere", "link.kv");
  const struct {
    const char* name;
    Case c;
  } cases[] = {
      {"old.kv", {{pc::key::Enter}, 0}},
      {"old.kv", {{'y', pc::key::Enter}, 0}},
      {"old.kv", {{'Y', 'e', 's', pc::key::Enter}, 0}},
      {"old.kv", {{'n', pc::key::Enter}, -1}},
      {"old.kv", {{pc::key::Esc}, -1}},
      {"old.kv", {{pc::key::Backspace, pc::key::Enter}, -1}},
      {"OLD.KV", {{pc::key::Esc}, -1}},
      {"link.kv", {{pc::key::Esc}, -1}},
      {"new.kv", {{}, 0}},
  };
  for (const auto& [name, c] : cases) {
    SCOPED_TRACE(name);
    bool asked = false;
    // This action is queued ahead of the keys, so it sees the question before it is answered.
    q.then([&] { asked = message_line().rfind("File exists, Overwrite? [y]", 0) == 0; });
    for (uint16_t k : c.keys) q.key(k);
    EXPECT_EQ(wrt_ask(name), c.result);
    EXPECT_EQ(asked, !c.keys.empty());
    // For new.kv nothing polls, so the action is still queued. It refers to the local variable
    // asked and has to be dropped before the next round.
    q.reset();
  }
  EXPECT_EQ(slurp("old.kv"), "x");
}

TEST_F(FilesTest, WrtOpenSaysWhetherItRefusedOrFailed) {
  // Starts at -1 so that the 0 for a refused name is seen to be written by wrt_open.
  int failed = -1;
  char refused[14] = "a/b";
  EXPECT_EQ(wrt_open(refused, &failed), nullptr);
  EXPECT_EQ(failed, 0);

  mkdir("gone.kv", 0755);  // a directory in the way: the question, then a failed commit
  char name[14] = "gone.txt";
  q.key('y');
  q.key(pc::key::Enter);
  FILE* f = wrt_open(name, &failed);
  // Opening succeeds even with a directory of that name in the way; the failure comes only at the
  // commit. The listing at the end shows that it leaves no extra file behind.
  ASSERT_NE(f, nullptr);
  EXPECT_STREQ(name, "gone.kv");
  EXPECT_EQ(safe_commit(f), -1);

  char good[14] = "fine";
  f = wrt_open(good, &failed);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(safe_commit(f), 0);
  EXPECT_EQ(entries(), (Names{"fine.kv", "gone.kv"}));
}

}  // namespace
