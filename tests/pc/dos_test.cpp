// SPDX-License-Identifier: MIT
// DOS directory search and opening over a temporary directory: DOS wildcards,
// names matched without regard to case, names DOS could not hold left out,
// directories only when asked for.
#include "pc/dos.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "pc_support.h"

namespace {

namespace fs = std::filesystem;
using namespace pc::dos;

class Dos : public pc_test::PcTest {
 protected:
  void SetUp() override {
    PcTest::SetUp();
    char tmpl[] = "/tmp/brindlex-dos-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
    for (const char* name :
         {"glider.kv", "Blinker.KV", "noext", "x.kvx", "toolongname.kv", ".hidden.kv", "a.b.kv",
          "bad+name.kv", "sp ace.kv", "ext.kvxx", "dot.", "sub/inner.kv"})
      write(name, "12345");
    write("glider.kv", "!3 3\n");
    fs::create_directory(dir + "/pats.kv");
    set_dta(&dta);
  }
  void TearDown() override {
    fs::remove_all(dir);
    PcTest::TearDown();
  }

  void write(const std::string& name, const std::string& text) {
    fs::create_directories(fs::path(dir + "/" + name).parent_path());
    std::ofstream(dir + "/" + name) << text;
  }

  // Every name a search reports, then its final result.
  std::vector<std::string> search(const std::string& path, uint16_t attr = 0) {
    std::vector<std::string> names;
    int r = find_first(path.c_str(), attr);
    while (r == 0) {
      names.push_back(dta.name);
      r = find_next();
    }
    names.push_back(r == kNoMoreFiles ? "<end>" : "<error " + std::to_string(r) + ">");
    return names;
  }

  std::string dir;
  Dta dta;
};

using Names = std::vector<std::string>;

TEST_F(Dos, ListsMatchingDosNamesInUpperCase) {
  EXPECT_EQ(search(dir + "/*.kv"), (Names{"BLINKER.KV", "GLIDER.KV", "<end>"}));
}

TEST_F(Dos, WildcardsFollowDosRules) {
  EXPECT_EQ(search(dir + "/g?ider.*"), (Names{"GLIDER.KV", "<end>"}));
  EXPECT_EQ(search(dir + "/*.kv?"), (Names{"BLINKER.KV", "GLIDER.KV", "X.KVX", "<end>"}));
  EXPECT_EQ(search(dir + "/*"), (Names{"NOEXT", "<end>"}));  // "*" is "*." : no extension
  EXPECT_EQ(search(dir + "/*.*"), (Names{"BLINKER.KV", "GLIDER.KV", "NOEXT", "X.KVX", "<end>"}));
  EXPECT_EQ(search(dir + "/gl*x.kv"), (Names{"GLIDER.KV", "<end>"}));  // * ends its field
  EXPECT_EQ(search(dir + "/?.kv"), (Names{"<error 2>"}));
}

TEST_F(Dos, MatchesWithoutRegardToCase) {
  EXPECT_EQ(search(dir + "/GLIDER.KV"), (Names{"GLIDER.KV", "<end>"}));
  EXPECT_EQ(search(dir + "/blinker.kv"), (Names{"BLINKER.KV", "<end>"}));
}

TEST_F(Dos, NamesDosCouldNotHoldAreNotListed) {
  for (const char* name :
       {"toolongname.kv", ".hidden.kv", "a.b.kv", "bad+name.kv", "sp ace.kv", "ext.kvxx", "dot."})
    EXPECT_EQ(search(dir + "/" + name, 0x37), (Names{"<error 2>"})) << name;
}

TEST_F(Dos, DirectoriesOnlyWithTheDirectoryBit) {
  EXPECT_EQ(search(dir + "/*.kv", kAttrHidden), (Names{"BLINKER.KV", "GLIDER.KV", "<end>"}));
  EXPECT_EQ(search(dir + "/*.kv", 0x37), (Names{"BLINKER.KV", "GLIDER.KV", "PATS.KV", "<end>"}));
  ASSERT_EQ(find_first((dir + "/pats.kv").c_str(), 0x37), 0);
  EXPECT_EQ(dta.attr, kAttrDirectory);
  EXPECT_EQ(search(dir + "/SUB", 0x37), (Names{"SUB", "<end>"}));
}

TEST_F(Dos, ReportsSizeAndAttributeOfAFile) {
  ASSERT_EQ(find_first((dir + "/glider.kv").c_str(), 0), 0);
  EXPECT_EQ(dta.size, 5u);
  EXPECT_EQ(dta.attr, kAttrArchive);
}

TEST_F(Dos, TheDirectoryPartMayUseEitherSlashAndAMissingOneIsNoPath) {
  EXPECT_EQ(search(dir + "/sub/*.KV"), (Names{"INNER.KV", "<end>"}));
  EXPECT_EQ(search(dir + "\\sub\\inner.kv"), (Names{"INNER.KV", "<end>"}));
  EXPECT_EQ(search(dir + "/nowhere/*.kv"), (Names{"<error 3>"}));
}

TEST_F(Dos, ANameWithoutDirectoryIsLookedForInTheCurrentDirectory) {
  fs::path here = fs::current_path();
  fs::current_path(dir);
  Names names = search("*.KV");
  fs::current_path(here);
  EXPECT_EQ(names, (Names{"BLINKER.KV", "GLIDER.KV", "<end>"}));
}

TEST_F(Dos, OpenFindsAFileWhateverTheCaseOfItsName) {
  FILE* f = open((dir + "/GLIDER.KV").c_str(), "r");
  ASSERT_NE(f, nullptr);
  char line[16] = {};
  ASSERT_NE(std::fgets(line, sizeof line, f), nullptr);
  std::fclose(f);
  EXPECT_STREQ(line, "!3 3\n");
  EXPECT_EQ(open((dir + "/missing.kv").c_str(), "r"), nullptr);
}

TEST_F(Dos, ReadingOpensOnlyARegularFileAndNeverWaitsOnAFifo) {
  ASSERT_EQ(mkfifo((dir + "/fifo.kv").c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", dir + "/zero.kv");
  fs::create_symlink(dir + "/missing", dir + "/dangling.kv");
  fs::create_symlink(dir + "/glider.kv", dir + "/link.kv");
  for (const char* name : {"fifo.kv", "zero.kv", "dangling.kv", "pats.kv"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(open((dir + "/" + name).c_str(), "r"), nullptr);
    EXPECT_EQ(open((dir + "/" + name).c_str(), "rb"), nullptr);
  }
  // A link to a regular file is that file.
  FILE* f = open((dir + "/LINK.KV").c_str(), "r");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(std::fgetc(f), '!');
  std::fclose(f);
}

TEST_F(Dos, WritingReusesAnExistingNameOrCreatesTheNameAsGiven) {
  FILE* f = open((dir + "/BLINKER.kv").c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fputs("new", f);
  std::fclose(f);
  EXPECT_EQ(fs::file_size(dir + "/Blinker.KV"), 3u);
  EXPECT_FALSE(fs::exists(dir + "/BLINKER.kv"));

  f = open((dir + "/Fresh.kv").c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  EXPECT_TRUE(fs::exists(dir + "/Fresh.kv"));
}

}  // namespace
