// SPDX-License-Identifier: MIT
// DOS directory search and opening over a temporary directory: DOS wildcards,
// names matched without regard to case, names DOS could not hold left out,
// directories only when asked for; a big folder of every kind of name against
// a plain listing by the same rules.
#include "pc/dos.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "pc_support.h"

namespace {

namespace fs = std::filesystem;
using namespace pc::dos;

// Gives each test its own temporary folder, filled with names DOS can hold and names it cannot,
// and a transfer area, dta, that the searches write their results into. Tests call search() for a
// whole listing, or find_first and find_next directly when they need the fields of a single
// result.
class Dos : public pc_test::PcTest {
 protected:
  void SetUp() override {
    PcTest::SetUp();
    // mkdtemp overwrites the X's in place, so this has to be a writable array and not a pointer to
    // a literal.
    char tmpl[] = "/tmp/brindlex-dos-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
    // Only glider.kv, Blinker.KV, noext and x.kvx can turn up in a listing of the top folder. The
    // last entry also creates the directory sub, because write() makes missing parents.
    for (const char* name :
         {"glider.kv", "Blinker.KV", "noext", "x.kvx", "toolongname.kv", ".hidden.kv", "a.b.kv",
          "bad+name.kv", "sp ace.kv", "ext.kvxx", "dot.", "sub/inner.kv"})
      write(name, "12345");
    // Replaces the contents with five other bytes, so the size the tests expect stays 5.
    write("glider.kv", "!3 3\n");
    // A directory whose name fits *.kv, so a search that forgets to check the directory bit shows
    // it.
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
    // The last element tells how the search ended: "<end>" after the last match, "<error 2>" when
    // nothing matched, "<error 3>" when the directory is missing. Names are copied out because the
    // next find_next reuses dta.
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
  // A question mark also matches the blank that pads a short field, so KV fits "kv?" just as KVX
  // does.
  EXPECT_EQ(search(dir + "/*.kv?"), (Names{"BLINKER.KV", "GLIDER.KV", "X.KVX", "<end>"}));
  EXPECT_EQ(search(dir + "/*"), (Names{"NOEXT", "<end>"}));  // "*" is "*." : no extension
  EXPECT_EQ(search(dir + "/*.*"), (Names{"BLINKER.KV", "GLIDER.KV", "NOEXT", "X.KVX", "<end>"}));
  EXPECT_EQ(search(dir + "/gl*x.kv"), (Names{"GLIDER.KV", "<end>"}));  // * ends its field
  // One question mark allows a base of one character at most; x.kvx has such a base but the wrong
  // extension.
  EXPECT_EQ(search(dir + "/?.kv"), (Names{"<error 2>"}));
}

TEST_F(Dos, MatchesWithoutRegardToCase) {
  EXPECT_EQ(search(dir + "/GLIDER.KV"), (Names{"GLIDER.KV", "<end>"}));
  EXPECT_EQ(search(dir + "/blinker.kv"), (Names{"BLINKER.KV", "<end>"}));
}

TEST_F(Dos, NamesDosCouldNotHoldAreNotListed) {
  // Each name is asked for exactly, with the widest mask used here, so neither the pattern nor the
  // attributes can be what hides it.
  for (const char* name :
       {"toolongname.kv", ".hidden.kv", "a.b.kv", "bad+name.kv", "sp ace.kv", "ext.kvxx", "dot."})
    EXPECT_EQ(search(dir + "/" + name, 0x37), (Names{"<error 2>"})) << name;
}

TEST_F(Dos, DirectoriesOnlyWithTheDirectoryBit) {
  // The hidden bit alone does not bring in PATS.KV; 0x37 contains the directory bit and adds
  // directories to the files instead of replacing them.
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
  // The names are collected before anything is checked, because the current directory belongs to
  // the whole process and must be put back before TearDown deletes the folder.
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
  // Nothing ever writes to this pipe, so a plain blocking open for reading would hang the test.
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
  // The old file shrinks from 5 bytes to 3 under its old spelling, which shows that no second file
  // was made beside it.
  EXPECT_EQ(fs::file_size(dir + "/Blinker.KV"), 3u);
  EXPECT_FALSE(fs::exists(dir + "/BLINKER.kv"));

  f = open((dir + "/Fresh.kv").c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  EXPECT_TRUE(fs::exists(dir + "/Fresh.kv"));
}

TEST_F(Dos, ASearchReportsWhatItListedEvenWhenFilesGoMeanwhile) {
  ASSERT_EQ(find_first((dir + "/*.kv").c_str(), 0), 0);
  EXPECT_STREQ(dta.name, "BLINKER.KV");
  fs::remove(dir + "/Blinker.KV");
  fs::remove(dir + "/glider.kv");
  // The file is already gone, yet its name and size still come back: the listing is settled at
  // find_first, and only a new search sees the removal.
  ASSERT_EQ(find_next(), 0);
  EXPECT_STREQ(dta.name, "GLIDER.KV");
  EXPECT_EQ(dta.size, 5u);
  EXPECT_EQ(find_next(), kNoMoreFiles);
  EXPECT_EQ(search(dir + "/*.kv"), (Names{"<error 2>"}));
}

TEST_F(Dos, TwoSearchesEachKeepTheirOwnPlace) {
  Dta other;
  ASSERT_EQ(find_first((dir + "/*.kv").c_str(), 0), 0);
  set_dta(&other);
  ASSERT_EQ(find_first((dir + "/*.*").c_str(), 0), 0);
  ASSERT_EQ(find_next(), 0);
  EXPECT_STREQ(other.name, "GLIDER.KV");
  set_dta(&dta);
  // The place in a listing goes with the transfer area. Had the two searches shared one, this call
  // would go on from the second search and give NOEXT.
  ASSERT_EQ(find_next(), 0);
  EXPECT_STREQ(dta.name, "GLIDER.KV");
  EXPECT_EQ(find_next(), kNoMoreFiles);
}

// What a search reports of one entry.
using Seen = std::tuple<std::string, int, uint32_t>;

// The listing by the rules stated plainly: every entry whose name DOS could
// hold (a base of 1 to 8 allowed characters, then nothing or a dot and 1 to 3
// more) and matches the pattern field by field, a directory only with the
// directory bit, any other entry only when it is (or links to) a regular file;
// in upper-case name order, and of names equal but for case the first.
std::vector<Seen> plain_listing(const std::string& dir, const std::string& pattern, uint16_t mask) {
  // The lower bound also keeps out the zero byte, which strchr would otherwise find as the end of
  // its string. A dot is not refused here, which matters for extensions such as "b.c".
  auto allowed = [](char c) { return c > ' ' && c < 0x7F && !std::strchr("\"*+,/:;<=>?[\\]|", c); };
  auto upper = [](std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
  };
  // Splits at the first dot: "a.b.kv" gives the extension "b.kv", too long at four characters,
  // while "a.b.c" gives "b.c", which fits in three.
  auto halves = [](const std::string& s) {
    const size_t dot = s.find('.');
    return std::pair<std::string, std::string>(s.substr(0, dot),
                                               dot == std::string::npos ? "" : s.substr(dot + 1));
  };
  auto field_matches = [](std::string pat, const std::string& name, size_t width) {
    if (const size_t star = pat.find('*'); star != std::string::npos)
      pat = pat.substr(0, star) + std::string(width, '?');
    pat = (pat + std::string(width, ' ')).substr(0, width);
    const std::string n = (name + std::string(width, ' ')).substr(0, width);
    for (size_t i = 0; i < width; ++i)
      if (pat[i] != '?' && pat[i] != n[i]) return false;
    return true;
  };
  const auto [pbase, pext] = halves(upper(pattern));
  std::vector<std::tuple<std::string, std::string, Seen>> found;
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string real = e.path().filename().string();
    const auto [base, ext] = halves(upper(real));
    // An empty extension alone cannot tell "noext", which is allowed, from "dot.", which is not.
    const bool has_dot = real.find('.') != std::string::npos;
    if (base.empty() || base.size() > 8 || ext.size() > 3 || (has_dot && ext.empty()) ||
        !std::all_of(base.begin(), base.end(), allowed) ||
        !std::all_of(ext.begin(), ext.end(), allowed))
      continue;
    if (!field_matches(pbase, base, 8) || !field_matches(pext, ext, 3)) continue;
    std::error_code ec;
    // Follows links, so a link counts as what it points to; dangling links and pipes are neither
    // directory nor regular file and drop out below.
    const fs::file_status st = fs::status(e.path(), ec);
    if (fs::is_directory(st) && (mask & kAttrDirectory))
      found.emplace_back(upper(real), real, Seen{upper(real), kAttrDirectory, 0});
    else if (fs::is_regular_file(st))
      found.emplace_back(upper(real), real,
                         Seen{upper(real), kAttrArchive, fs::file_size(e.path())});
  }
  // Sorts by upper-case name, then by the real one, so of AB.KV and ab.kv the capitals come first
  // and the loop below keeps that entry. Directories the mask excludes were never added, so they
  // cannot displace a file of the same name.
  std::sort(found.begin(), found.end());
  std::vector<Seen> out;
  for (size_t i = 0; i < found.size(); ++i)
    if (i == 0 || std::get<0>(found[i]) != std::get<0>(found[i - 1]))
      out.push_back(std::get<2>(found[i]));
  return out;
}

// A folder of 500 entries of every kind: names DOS can hold and cannot, in
// mixed case and equal but for case, files of many sizes, directories, links
// to files, to directories and to nothing, and named pipes.
void fill_big_folder(const std::string& dir) {
  // The fixed seed repeats the same folder on each run with the same standard library, so a
  // failure can be reproduced.
  std::mt19937 random(20240);
  auto pick = [&](const std::string& from) {
    return from[std::uniform_int_distribution<size_t>(0, from.size() - 1)(random)];
  };
  auto number = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
  const std::string chars =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_!#$&@~";
  const std::string odd = "+ ,[;=.";
  const char* exts[] = {".kv", ".KV", ".Kv", ".kV", ".kvx", ".k", "", ".", ".txt", ".kvxx", ".b.c"};
  fs::create_directory(dir);
  // There is no step in the loop header because a name already taken is retried without being
  // counted. A twin made in the last round can bring the count to 501.
  for (int made = 0; made < 500;) {
    std::string base;
    // Bases run from 1 to 10 characters, so some are too long for DOS, and about one character in
    // 25 comes from the odd set, whose dot also moves the place where the name splits.
    for (int n = 1 + number(10); n > 0; --n) base += number(25) ? pick(chars) : pick(odd);
    std::string name = base + exts[number(static_cast<int>(std::size(exts)))];
    // symlink_status looks at the link itself, so a dangling link counts as taken; following it
    // would report the name as free.
    if (fs::exists(fs::symlink_status(dir + "/" + name))) continue;
    const std::string path = dir + "/" + name;
    switch (number(20)) {
      case 0:
        fs::create_directory(path);
        break;
      case 1:
        // Points back at the folder itself, giving an entry that is a directory only through its
        // link.
        fs::create_symlink(dir, path);
        break;
      case 2:
        fs::create_symlink(dir + "/nothing", path);
        break;
      case 3:
        mkfifo(path.c_str(), 0600);
        break;
      default:
        std::ofstream(path) << std::string(number(300), '*');
        break;
    }
    ++made;
    if (number(8) == 0) {  // the same name in another case, another size
      for (char& c : name) c = static_cast<char>(number(2) ? std::toupper(c) : std::tolower(c));
      // The random case may reproduce the first spelling, and surely does for a base and extension
      // without letters; the twin is then skipped, while the first entry is already counted.
      if (fs::exists(fs::symlink_status(dir + "/" + name))) continue;
      std::ofstream(dir + "/" + name) << std::string(number(300), '*');
      ++made;
    }
  }
  // The target is whichever entry the iterator yields first, in no defined order, so the link may
  // lead to any kind of entry; the test only needs both listings to agree on it.
  fs::create_symlink(dir + "/" + fs::directory_iterator(dir)->path().filename().string(),
                     dir + "/linked.kv");
}

TEST_F(Dos, ABigFolderIsListedByTheRulesWithSizesAndAttributes) {
  const std::string big = dir + "/big";
  fill_big_folder(big);
  auto searched = [&](const std::string& pattern, uint16_t mask) {
    std::vector<Seen> out;
    int r = find_first((big + "/" + pattern).c_str(), mask);
    for (; r == 0; r = find_next()) out.emplace_back(dta.name, dta.attr, dta.size);
    // An empty search must fail at once with file not found, and one that gave results must end
    // with no more files.
    EXPECT_EQ(r, out.empty() ? kFileNotFound : kNoMoreFiles);
    return out;
  };
  // Makes sure the comparison below has enough matches to mean something; two empty listings would
  // agree as well.
  EXPECT_GT(plain_listing(big, "*.kv", kAttrHidden).size(), 60u);
  for (const char* pattern : {"*.kv", "*.*", "*", "?1*.K?", "A*.KV", "*.B.C", "linked.kv"})
    for (uint16_t mask : {uint16_t{0}, kAttrHidden, uint16_t{0x37}}) {
      SCOPED_TRACE(std::string(pattern) + " mask " + std::to_string(mask));
      EXPECT_EQ(searched(pattern, mask), plain_listing(big, pattern, mask));
    }
}

}  // namespace
