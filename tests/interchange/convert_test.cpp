// SPDX-License-Identifier: MIT
// brindlex --convert between RLE, plaintext and Life 1.05 and 1.06: the
// formats chosen by the names, the statuses, and that a refusal or a failing disk leaves no file
// behind and an existing OUT as it was.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "interchange/interchange.h"

namespace fs = std::filesystem;

namespace {

// Runs interchange::convert inside the test process on small files in a scratch directory and
// checks what it leaves there. A test writes its input with put(), converts by relative name, then
// compares the status, the bytes read back by get(), the names given by listing() and often the
// text on stderr. Status 0 stands for success, 2 for a name the converter does not accept, 4 for a
// file that cannot be read, understood or written. The tests share the process's current directory
// and its stderr, so they must run one after another within a process.
class Convert : public ::testing::Test {
 protected:
  // The process id keeps test processes that run side by side apart. Tests within one process
  // reuse the same path, which works because TearDown removes it each time. The old directory is
  // noted before the change, since afterwards current_path() would give the scratch one.
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("convert-" + std::to_string(getpid()));
    fs::create_directories(dir_);
    old_ = fs::current_path();
    fs::current_path(dir_);
  }
  // Steps out of the directory before deleting it, so that the process is not left with a current
  // directory that no longer exists, which would make the next SetUp's current_path() fail.
  void TearDown() override {
    fs::current_path(old_);
    fs::remove_all(dir_);
  }
  // Binary mode and a std::string keep CR LF, Ctrl-Z and NUL bytes as given. The stream is a
  // temporary, closed at the end of the statement, so the file is complete before the next call
  // converts it. An existing file is replaced.
  static void put(const std::string& name, const std::string& text) {
    std::ofstream(name, std::ios::binary) << text;
  }
  // A missing file reads as an empty string. Comparing with text proves that the file is there;
  // that a file is absent must be shown with listing() or fs::exists.
  static std::string get(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // The names in the directory, so that a test sees every file left behind.
  static std::string listing() {
    std::string s;
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(".")) names.push_back(e.path().filename());
    // The directory iterator gives no fixed order. The sort is by byte, so capitals come first, as
    // in "Glider.RLE back.rle glider.Cells ". Each name is followed by a blank, which is why
    // expected lists end in one and an empty directory gives "".
    std::sort(names.begin(), names.end());
    for (const auto& n : names) s += n + " ";
    return s;
  }
  fs::path dir_, old_;
};

// In RLE, b is a dead cell, o a live one, $ ends a row and a number repeats what follows: bo is
// ".O" and the row's missing end is dead, 2bo is "..O", 3o is "OOO".
const char* kGliderRle = "#N Glider\nx = 3, y = 3, rule = B3/S23\nbo$2bo$3o!\n";

TEST_F(Convert, ChoosesTheFormatsByTheExtensionsWithoutRegardToCase) {
  put("Glider.RLE", kGliderRle);
  ASSERT_EQ(interchange::convert("Glider.RLE", "glider.Cells"), 0);
  EXPECT_EQ(get("glider.Cells"), "!Name: Glider\n.O.\n..O\nOOO\n");
  // The name does not make the return trip: the plaintext has a name line, but the RLE written
  // from it starts at its x = header.
  ASSERT_EQ(interchange::convert("glider.Cells", "back.rle"), 0);
  EXPECT_EQ(get("back.rle"), "x = 3, y = 3, rule = B3/S23\nbo$2bo$3o!\n");
  EXPECT_EQ(listing(), "Glider.RLE back.rle glider.Cells ");
}

// The names are judged before the files: glider.txt does not exist, yet its status is 2 and not 4.
// A good name with no file behind it, or an OUT in a directory that does not exist, gives 4.
TEST_F(Convert, RefusesBadNamesWithStatus2AndUnreadableFilesWith4) {
  put("glider.rle", kGliderRle);
  put("old.cells", "O\n");
  struct Case {
    const char* in;
    const char* out;
    int status;
  };
  const Case cases[] = {
      {"glider.txt", "x.cells", 2},
      {"glider.rle", "x.txt", 2},
      {"glider.rle", "x", 2},
      {"glider", "x.cells", 2},
      {"missing.rle", "x.cells", 4},
      {".", "x.cells", 2},
      {"glider.rle", "no/such/dir/x.cells", 4},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(interchange::convert(c.in, c.out), c.status) << c.in << " " << c.out;
    // Checked after each case, so that a stray x.cells or a temporary file is blamed on the pair
    // of names that left it.
    EXPECT_EQ(listing(), "glider.rle old.cells ") << c.in << " " << c.out;
  }
  // A directory named like a pattern file cannot be read.
  fs::create_directory("dir.rle");
  EXPECT_EQ(interchange::convert("dir.rle", "x.cells"), 4);
  fs::remove("dir.rle");
  // Nor can an OUT that is a directory be replaced.
  fs::create_directory("out.cells");
  EXPECT_EQ(interchange::convert("glider.rle", "out.cells"), 4);
  EXPECT_TRUE(fs::is_directory("out.cells"));
  // fs::remove deletes a directory only when it is empty and throws otherwise, so this also shows
  // that nothing was written inside out.cells.
  fs::remove("out.cells");
  EXPECT_EQ(listing(), "glider.rle old.cells ");
}

TEST_F(Convert, ARefusedPatternLeavesNoFileAndTheOldOutUntouched) {
  put("life.cells", "!old\nOO\nOO\n");
  const char* bad[] = {
      "x = 3, y = 3, rule = B36/S23\nbo$2bo$3o!\n",  // another rule
      "x = 3, y = 3\nbo$2bC$3o!\n",                  // a third state
      "x = 300, y = 3\nbo$2bo$3o!\n",                // wider than the wide universe
      "x = 3, y = 3\n200$o!\n",                      // taller than the universe
  };
  for (const char* text : bad) {
    put("bad.rle", text);
    EXPECT_EQ(interchange::convert("bad.rle", "life.cells"), 4) << text;
    // The same old OUT serves all the cases, so it is compared after each one; a refusal that came
    // after OUT had been opened for writing would show here as an emptied file.
    EXPECT_EQ(get("life.cells"), "!old\nOO\nOO\n");
    EXPECT_EQ(listing(), "bad.rle life.cells ");
  }
}

TEST_F(Convert, ReplacesAnExistingOutWhole) {
  put("glider.rle", kGliderRle);
  // Much longer than the new contents, so writing over the start of the old file without cutting
  // it would leave a tail of dots.
  put("out.cells", std::string(5000, '.') + "\n");
  ASSERT_EQ(interchange::convert("glider.rle", "out.cells"), 0);
  // The name is that of the input file without its extension, glider, and not the Glider of the #N
  // line. In the test of the extensions the two happen to be spelled alike.
  EXPECT_EQ(get("out.cells"), "!Name: glider\n.O.\n..O\nOOO\n");
  EXPECT_EQ(listing(), "glider.rle out.cells ");
}

TEST_F(Convert, AFullDiskGivesStatus4AndLeavesNoFile) {
  // The widest pattern takes 57 KB as plaintext or a pattern file and 3 KB
  // as RLE; the child may write 1 KB.
  std::string rle = "x = 287, y = 198\n";
  // 198 rows of 287 live cells fill the wide universe: 56826 cells, so plaintext with a character
  // for each cell is far past the limit of 1024 bytes.
  for (int r = 0; r < 198; ++r) rle += "287o$\n";
  put("big.rle", rle + "!\n");
  for (const char* out : {"big.cells", "big.kv", "again.rle", "big.lif", "big.life"}) {
    put(out, "!old\n");
    // A child takes the limit, because a lowered hard limit cannot be raised again by an ordinary
    // process and would make later tests fail too.
    const pid_t pid = fork();
    if (pid == 0) {
      // Passing the file size limit raises SIGXFSZ, which kills the process by default. Ignored,
      // it lets the write fail with an error, which is how a full disk looks to the converter.
      signal(SIGXFSZ, SIG_IGN);
      rlimit limit{1024, 1024};
      setrlimit(RLIMIT_FSIZE, &limit);
      // _exit hands the status to the parent without running exit handlers or flushing the stdio
      // buffers copied by fork, which could print the parent's pending output twice.
      _exit(interchange::convert("big.rle", out));
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // False if a signal killed the child; its exit status would then mean nothing.
    ASSERT_TRUE(WIFEXITED(status)) << out;
    EXPECT_EQ(WEXITSTATUS(status), 4) << out;
    EXPECT_EQ(get(out), "!old\n") << out;
    fs::remove(out);
    EXPECT_EQ(listing(), "big.rle ") << out;
  }
}

TEST_F(Convert, EmptyAndHugeFiles) {
  put("empty.rle", "");
  put("empty.cells", "");
  put("empty.kv", "");
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(interchange::convert("empty.rle", "x.cells"), 4);
  EXPECT_EQ(interchange::convert("empty.kv", "x.cells"), 4);
  // The same empty.cells is refused here and accepted as RLE below: a .kv header must name the
  // corners of a rectangle, while RLE can say x = 0, y = 0.
  EXPECT_EQ(interchange::convert("empty.cells", "x.kv"), 4);
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("brindlex: empty.rle is empty"), std::string::npos) << said;
  EXPECT_NE(said.find("brindlex: empty.kv line 1: no pattern header"), std::string::npos);
  EXPECT_NE(said.find("empty.cells: the pattern has no cells"), std::string::npos);
  // An empty plaintext is an empty pattern, and so is its RLE.
  ASSERT_EQ(interchange::convert("empty.cells", "x.rle"), 0);
  EXPECT_EQ(get("x.rle"), "x = 0, y = 0, rule = B3/S23\n!\n");
  fs::remove("x.rle");
  // Far more than any pattern: refused without reading it all.
  {
    std::ofstream huge("huge.rle", std::ios::binary);
    huge << "x = 1, y = 1\n";
    const std::string block(1 << 20, ' ');
    // 17 blocks of 1 MiB and the header line pass the 16 MiB cap. The braces around the stream
    // close it, so the whole size is on disk before the conversion.
    for (int i = 0; i < 17; ++i) huge << block;
  }
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(interchange::convert("huge.rle", "x.cells"), 4);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "brindlex: huge.rle is larger than 16 MiB, the most a pattern file may be\n");
  EXPECT_EQ(listing(), "empty.cells empty.kv empty.rle huge.rle ");
}

// The line breaks within the pattern matter: the round trips compare the RLE written back with
// this text byte for byte, so it must be broken where the writer breaks its lines.
const char* kGunRle =
    "#N Gosper glider gun\nx = 36, y = 9, rule = B3/S23\n"
    "24bo$22bobo$12b2o6b2o12b2o$11bo3bo4b2o12b2o$2o8bo5bo3b2o$2o8bo3bob2o4b\n"
    "obo$10bo5bo7bo$11bo3bo$12b2o!\n";

// A pattern wider than the normal universe: 250 columns, a cell at each end
// of its first row and a block in its middle.
const char* kWideRle = "x = 250, y = 3, rule = B3/S23\no248bo$124b2o$124b2o!\n";

// Keeps the line end, so the CR LF of a .kv is compared too. Without a newline, npos + 1 wraps to
// 0 and the result is empty.
std::string first_line(const std::string& text) { return text.substr(0, text.find('\n') + 1); }

TEST_F(Convert, KvThroughRleAndBackIsByteIdentical) {
  for (const char* rle : {kGliderRle, kGunRle, kWideRle}) {
    put("p.rle", rle);
    ASSERT_EQ(interchange::convert("p.rle", "a.kv"), 0);
    ASSERT_EQ(interchange::convert("a.kv", "b.rle"), 0);
    ASSERT_EQ(interchange::convert("b.rle", "c.kv"), 0);
    // RLE and plaintext carry no position. The files agree because a.kv was itself centred, and
    // centring a box of the same size gives the same corners.
    EXPECT_EQ(get("a.kv"), get("c.kv")) << rle;
    // The RLE that comes back is the pattern's own, without its comment.
    const std::string body = std::string(rle).substr(std::string(rle).find("x = "));
    // Holds only for literals spelled as the writer spells them, with the rule in the header; a
    // new pattern added to the loop must be too.
    EXPECT_EQ(get("b.rle"), body);
    ASSERT_EQ(interchange::convert("a.kv", "d.cells"), 0);
    ASSERT_EQ(interchange::convert("d.cells", "e.kv"), 0);
    EXPECT_EQ(get("a.kv"), get("e.kv")) << rle;
  }
}

TEST_F(Convert, CentresANormalPatternInTheUniverseAndAWiderOneInTheWideUniverse) {
  struct Case {
    const char* rle;
    const char* header;
  };
  // The header gives first row, first column, last row, last column, both ends included. The gun
  // has 9 rows and 36 columns: (198 - 9) / 2 = 94 and (199 - 36) / 2 = 81, ending at 94 + 8 = 102
  // and 81 + 35 = 116. A width of 199 still fits the normal universe; 250 does not, so its column
  // is (287 - 250) / 2 = 18.
  const Case cases[] = {
      {kGliderRle, "@ 97, 98 - 99, 100\r\n"},  // (198 - 3) / 2, (199 - 3) / 2
      {kGunRle, "@ 94, 81 - 102, 116\r\n"},
      {"x = 199, y = 198\no197$198bo!\n", "@ 0, 0 - 197, 198\r\n"},
      {kWideRle, "! 97, 18 - 99, 267\r\n"},  // the save file's mark of the wide view
      {"x = 287, y = 1\n287o!\n", "! 98, 0 - 98, 286\r\n"},
      {"x = 4, y = 2\n!\n", "@ 98, 97 - 99, 100\r\n"},  // an empty box is still a box
  };
  for (const Case& c : cases) {
    put("p.rle", c.rle);
    ASSERT_EQ(interchange::convert("p.rle", "p.kv"), 0) << c.rle;
    EXPECT_EQ(first_line(get("p.kv")), c.header) << c.rle;
  }
}

TEST_F(Convert, ReadsAPatternFileAsReadDoes) {
  // No blanks in the header, CR LF or LF, trailing blanks, other characters
  // dead, a line longer than the rectangle cut, the file's end at a Ctrl-Z.
  put("w.kv", "@10,20-13,27\r\n *  .  *\r\nooo*\n**  **  ******\r\n\r\n\x1a**\r\n");
  // The header names 4 rows of 8 columns. The third line is cut after its eighth character, the
  // o's count as dead, and the fourth row is empty and is missing from the plaintext.
  ASSERT_EQ(interchange::convert("w.kv", "w.cells"), 0);
  EXPECT_EQ(get("w.cells"), "!Name: w\n.O.....O\n...O....\nOO..OO..\n");
  // A file of the wide view, as Quit's Save writes one.
  put("save.kv", "! 0, 280 - 0, 286\r\n      *\r\n");
  ASSERT_EQ(interchange::convert("save.kv", "save.rle"), 0);
  // The line's seventh character is column 286, the last of the wide universe. Only the box around
  // the live cells is kept, so a rectangle seven columns wide becomes a pattern of one cell.
  EXPECT_EQ(get("save.rle"), "x = 1, y = 1, rule = B3/S23\no!\n");
}

TEST_F(Convert, RefusesWhatIsNoPatternFileNamingTheLine) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"", "brindlex: bad.kv line 1: no pattern header"},
      {"# 10, 20 - 11, 27\r\n\r\n\r\n", "brindlex: bad.kv line 1: no pattern header"},
      {"@ 10, 20 - 11\r\n", "brindlex: bad.kv line 1: no pattern header"},
      {"@ 0, 0 - 198, 10\r\n", "brindlex: bad.kv line 1: no pattern header"},
      {"@ 0, 0 - 0, 199\r\n*\r\n", "brindlex: bad.kv line 1: no pattern header"},
      {"@ 0, 0 - 3, 3\r\n*\r\n*\r\n",
       "brindlex: bad.kv line 4: the file ends before row 2, the header names rows 0 to 3"},
      {"@ 5, 0 - 6, 0\r\n\x1a*\r\n*\r\n", "brindlex: bad.kv line 2: the file ends before row 5"},
  };
  put("old.rle", "x = 1, y = 1\no!\n");
  for (const Case& c : cases) {
    put("bad.kv", c.text);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(interchange::convert("bad.kv", "old.rle"), 4) << c.text;
    const std::string said = ::testing::internal::GetCapturedStderr();
    // Searching backwards from position 0 can match only at the start, so this is a prefix test
    // and the table may leave out a message's end.
    EXPECT_EQ(said.rfind(c.message, 0), 0u) << said;
    EXPECT_EQ(get("old.rle"), "x = 1, y = 1\no!\n");
    EXPECT_EQ(listing(), "bad.kv old.rle ");
  }
  // A pattern without a cell has no rectangle to name.
  put("none.rle", "x = 0, y = 0\n!\n");
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(interchange::convert("none.rle", "none.kv"), 4);
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("none.rle: the pattern has no cells"),
            std::string::npos);
  EXPECT_FALSE(fs::exists("none.kv"));
}

// What convert says on stderr, and its status.
std::pair<int, std::string> converted(const std::string& in, const std::string& out) {
  ::testing::internal::CaptureStderr();
  // GoogleTest allows one stderr capture at a time, so a caller must not have its own open around
  // this call.
  const int status = interchange::convert(in, out);
  return {status, ::testing::internal::GetCapturedStderr()};
}

TEST_F(Convert, MessagesNameTheRealPlaceAndShowTheWholeText) {
  using namespace std::string_literals;
  const std::string long_line(70000, '*');
  struct Case {
    const char* in;
    // A std::string, with the s suffix on literals that hold a NUL; through a const char* the text
    // would stop at the first one and the case would test a shorter file.
    std::string text;
    const char* message;  // all of stderr
  };
  // Twenty nines do not fit in 64 bits, so that run is reported as more than eighteen nines, while
  // 999999999 is repeated as written. The line named is the one where the count stands, not where
  // the row began.
  const Case cases[] = {
      // Run counts past the universe, said as written or as clearly more.
      {"run.rle", "x = 1, y = 1\n999999999o!\n",
       "run.rle line 2: a run of 999999999 cells: the wide universe holds 287 columns"},
      {"run.rle", "x = 1, y = 1\no$\n99999999999999999999o!\n",
       "run.rle line 3: a run of more than 999999999999999999 cells: the wide universe holds 287 "
       "columns"},
      {"run.rle", "x = 1, y = 1\no999999999b!\n",
       "run.rle line 2: a run of 999999999 cells: the wide universe holds 287 columns"},
      {"run.rle", "x = 1, y = 1\no\n999999999$o!\n",
       "run.rle line 3: a run of 999999999 rows: the universe holds 198 rows"},
      {"run.rle", "x = 1, y = 1\n199$!\n",
       "run.rle line 2: a run of 199 rows: the universe holds 198 rows"},
      {"wide.rle", "x = 99999999999, y = 1\no!\n",
       "wide.rle line 1: the pattern is 99999999999 columns wide; the wide universe holds 287"},
      // Text from the file shown whole: NULs, control bytes, a rule with commas.
      {"nul.rle", "x = 3, y = 1\nbo\0o!\n"s,
       "nul.rle line 2: the character \\0 belongs to no RLE item"},
      {"ctl.rle", "x = 3, y = 1\nbo\x01o!\n",
       "ctl.rle line 2: the character \\x01 belongs to no RLE item"},
      {"utf.rle", "x = 3, y = 1\nbo\xc3\xa9!\n",
       "utf.rle line 2: the character \\xC3 belongs to no RLE item"},
      {"torus.rle", "#C on a torus\nx = 3, y = 3, rule = B36/S23:T10,10\no!\n",
       "torus.rle line 2: the rule B36/S23:T10,10 is not Conway's Life (B3/S23)"},
      {"nul.rle", "x = 3, y = 3, rule = B3/\0S23\no!\n"s,
       "nul.rle line 1: the rule B3/\\0S23 is not Conway's Life (B3/S23)"},
      {"nul.rle", "x = 3, y = 3, \0size\no!\n"s,
       "nul.rle line 1: the header item \"\\0size\" has no \"=\""},
      {"tab.rle", "x = 3\t4, y = 1\no!\n", "tab.rle line 1: x = 3\\x094 is not a number of cells"},
      {"nul.cells", "!x\n.O\0O\n"s,
       "nul.cells line 2: column 3: \"\\0\" is neither a dead cell (.) nor a live one (O)"},
      // .kv lines past the bound, the header's and a row's.
      {"long.kv", long_line + "\r\n",
       "long.kv line 1: longer than 65536 characters, no pattern file has such a line"},
      {"long.kv", "@ 0, 0 - 2, 2\r\n*\r\n" + long_line + "\r\n*\r\n",
       "long.kv line 3: longer than 65536 characters, no pattern file has such a line"},
  };
  for (const Case& c : cases) {
    put(c.in, c.text);
    EXPECT_EQ(converted(c.in, "out.cells"), std::pair(4, "brindlex: "s + c.message + "\n"));
    // The input goes first, so the empty listing means that neither out.cells nor a temporary file
    // was left.
    fs::remove(c.in);
    EXPECT_EQ(listing(), "") << c.message;
  }
  // A row line of exactly the most a line may hold reads, cut to the rectangle.
  put("edge.kv", "@ 0, 0 - 1, 1\r\n" + std::string(65536, '*') + "\r\n *\r\n");
  // 65536 characters before the CR LF are still allowed, against the 70000 refused above. The
  // rectangle is 2 by 2, so the long row gives "OO", and the empty string shows that the cut is
  // made without a word on stderr.
  EXPECT_EQ(converted("edge.kv", "edge.cells"), std::pair(0, ""s));
  EXPECT_EQ(get("edge.cells"), "!Name: edge\nOO\n.O\n");
}

TEST_F(Convert, ReadsOnlyRegularFilesAndRefusesOthersAtOnce) {
  using namespace std::string_literals;
  // Endless inputs: each would hang a reader that tried them.
  fs::create_directory("dir.kv");
  // Opening a pipe that has no writer blocks the reader, so the kind of file has to be found out
  // before it is opened in the ordinary way.
  ASSERT_EQ(mkfifo("fifo.rle", 0600), 0);
  ASSERT_EQ(mkfifo("fifo.kv", 0600), 0);
  for (const char* name : {"zero.kv", "zero.rle", "zero.cells"})
    fs::create_symlink("/dev/zero", name);
  struct Case {
    const char* in;
    const char* message;
  };
  const Case cases[] = {
      {"zero.kv", "zero.kv is a link to a device, not a pattern file"},
      {"zero.rle", "zero.rle is a link to a device, not a pattern file"},
      {"zero.cells", "zero.cells is a link to a device, not a pattern file"},
      {"fifo.rle", "fifo.rle is a named pipe, not a pattern file"},
      {"fifo.kv", "fifo.kv is a named pipe, not a pattern file"},
      {"dir.kv", "dir.kv is a directory, not a pattern file"},
  };
  const std::string files = listing();
  for (const Case& c : cases) {
    EXPECT_EQ(converted(c.in, "out.rle"), std::pair(4, "brindlex: "s + c.message + "\n"));
    EXPECT_EQ(listing(), files);
  }
  // Sparse files of 1 TiB: RLE by its size, unread; a .kv by its first line.
  constexpr uintmax_t kTiB = uintmax_t(1) << 40;
  put("sparse.rle", "x = 1, y = 1\n");
  // Growing a file this way leaves a hole that reads as zeros and takes almost no disk space. The
  // file system of the temporary directory must allow files of this size, or resize_file throws.
  fs::resize_file("sparse.rle", kTiB);
  EXPECT_EQ(
      converted("sparse.rle", "out.kv"),
      std::pair(4,
                "brindlex: sparse.rle is larger than 16 MiB, the most a pattern file may be\n"s));
  put("sparse.kv", "");
  // Zeros with no newline make one line of 1 TiB, so the reader has to give up at the line limit
  // instead of looking for the line's end.
  fs::resize_file("sparse.kv", kTiB);
  EXPECT_EQ(converted("sparse.kv", "out.rle"),
            std::pair(4,
                      "brindlex: sparse.kv line 1: longer than 65536 characters, no pattern file "
                      "has such a line\n"s));
  EXPECT_FALSE(fs::exists("out.kv"));
  EXPECT_FALSE(fs::exists("out.rle"));
}

TEST(FormatOf, NamesTheFormatByTheExtensionWithoutRegardToCase) {
  using interchange::Format;
  // Only the last extension counts, and it must match whole: a.lifex and a.li are neither Lif nor
  // Life, a.lif.txt is a .txt, and .lif alone is a name without an extension.
  const std::pair<const char*, Format> cases[] = {
      {"a.kv", Format::Kv},     {"a.RLE", Format::Rle},    {"dir.x/a.cells", Format::Cells},
      {"a.lif", Format::Lif},   {"A.LIF", Format::Lif},    {"a.life", Format::Life},
      {"a.Life", Format::Life}, {"a.lifex", Format::None}, {".lif", Format::None},
      {"a.li", Format::None},   {"alife", Format::None},   {"a.lif.txt", Format::None},
  };
  for (const auto& [name, format] : cases) EXPECT_EQ(interchange::format_of(name), format) << name;
}

// The same glider in both versions. #P -1 -1 puts the block's top left cell at x = -1, y = -1, so
// the * in ".*" is x = 0, y = -1, the first pair of the 1.06 text, which lists x before y.
const char* kGlider105 = "#Life 1.05\n#D Glider\n#N\n#P -1 -1\n.*\n..*\n***\n";
const char* kGlider106 = "#Life 1.06\n0 -1\n1 0\n-1 1\n0 1\n1 1\n";

TEST_F(Convert, KvThroughLifeAndBackIsByteIdentical) {
  for (const char* rle : {kGliderRle, kGunRle, kWideRle}) {
    put("p.rle", rle);
    ASSERT_EQ(interchange::convert("p.rle", "a.kv"), 0);
    const std::string body = std::string(rle).substr(std::string(rle).find("x = "));
    // The extension picks the version written, .lif for 1.05 and .life in either case for 1.06, so
    // the loop takes the pattern through both.
    for (const char* life : {"b.lif", "b.LIFE"}) {
      ASSERT_EQ(interchange::convert("a.kv", life), 0) << life;
      ASSERT_EQ(interchange::convert(life, "c.kv"), 0) << life;
      EXPECT_EQ(get("a.kv"), get("c.kv")) << life << " " << rle;
      // RLE -> Life -> RLE gives the pattern's own RLE.
      ASSERT_EQ(interchange::convert("p.rle", life), 0) << life;
      ASSERT_EQ(interchange::convert(life, "d.rle"), 0) << life;
      EXPECT_EQ(get("d.rle"), body) << life;
    }
    EXPECT_EQ(first_line(get("b.lif")), "#Life 1.05\n");
    EXPECT_EQ(first_line(get("b.LIFE")), "#Life 1.06\n");
  }
  // Each version is read under either name: the header line says which it is.
  const std::pair<const char*, const char*> files[] = {
      {"g.lif", kGlider105}, {"g.life", kGlider105}, {"h.lif", kGlider106}, {"h.life", kGlider106}};
  for (const auto& [name, text] : files) {
    put(name, text);
    // The coordinates start at -1, yet the RLE is a plain 3 by 3 box: the place of the pattern is
    // dropped and only its shape is kept.
    ASSERT_EQ(interchange::convert(name, "g.rle"), 0) << name;
    EXPECT_EQ(get("g.rle"), "x = 3, y = 3, rule = B3/S23\nbo$2bo$3o!\n") << name;
  }
  EXPECT_EQ(listing(), "a.kv b.LIFE b.lif c.kv d.rle g.lif g.life g.rle h.lif h.life p.rle ");
}

TEST_F(Convert, ABoundedGridIsTakenWithANoteOnStderrAndStatus0) {
  using namespace std::string_literals;
  const char* note =
      " the rule's bounded grid :T72,48 is not kept; the cells are taken into the universe, which "
      "is bounded by a dead frame\n";
  const std::pair<const char*, std::string> files[] = {
      {"torus.rle", "#N Glider\n#C on a torus\nx = 3, y = 3, rule = B3/S23:T72,48\nbo$2bo$3o!\n"},
      {"torus.lif", "#Life 1.05\r\n#R B3/S23:T72,48\r\n#P 10 10\r\n.*\r\n..*\r\n***\r\n"},
      {"torus.life", "#Life 1.06\n#R 23/3:T72,48\n5 4\n6 5\n4 6\n5 6\n6 6\n"},
  };
  for (const auto& [name, text] : files) {
    put(name, text);
    const int line = std::string(name) == "torus.rle" ? 3 : 2;
    EXPECT_EQ(converted(name, "out.rle"),
              std::pair(0, "brindlex: "s + name + " line " + std::to_string(line) + ":" + note));
    EXPECT_EQ(get("out.rle"), "x = 3, y = 3, rule = B3/S23\nbo$2bo$3o!\n") << name;
  }
  // A bad suffix or another rule on a grid is refused, and nothing is written.
  put("out.rle", "!old\n");
  put("bad.life", "#Life 1.06\n#R B3/S23:T-1,5\n0 0\n");
  put("bad.rle", "x = 1, y = 1, rule = B36/S23:T72,48\no!\n");
  EXPECT_EQ(converted("bad.life", "out.rle"),
            std::pair(4,
                      "brindlex: bad.life line 2: the rule B3/S23:T-1,5 names no bounded grid "
                      "after its \":\" (such as :T72,48 or :P30,20)\n"s));
  EXPECT_EQ(converted("bad.rle", "out.rle"),
            std::pair(4,
                      "brindlex: bad.rle line 1: the rule B36/S23:T72,48 is not Conway's Life "
                      "(B3/S23)\n"s));
  // Checked once after both refusals: had either written its pattern, the old text would be gone.
  EXPECT_EQ(get("out.rle"), "!old\n");
}

TEST_F(Convert, LifeFilesEmptyHugeBinaryOrEndlessAreRefused) {
  using namespace std::string_literals;
  // A Life file of no bytes is refused because it lacks the header line, unlike an empty plaintext
  // file, which is an empty pattern.
  put("empty.lif", "");
  put("binary.life", "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0"s);
  put("long.life", "#Life 1.06\n" + std::string(70000, '1') + " 0\n");
  {
    std::ofstream huge("huge.life", std::ios::binary);
    huge << "#Life 1.06\n";
    const std::string block(1 << 20, '\n');
    for (int i = 0; i < 17; ++i) huge << block;
  }
  fs::create_symlink("/dev/zero", "zero.lif");
  constexpr uintmax_t kTiB = uintmax_t(1) << 40;
  put("sparse.life", "#Life 1.06\n");
  fs::resize_file("sparse.life", kTiB);
  const std::pair<const char*, const char*> cases[] = {
      {"empty.lif", "empty.lif is empty"},
      {"binary.life", "binary.life line 1: no header line \"#Life 1.05\" or \"#Life 1.06\""},
      {"long.life",
       "long.life line 2: longer than 65536 characters, no pattern file has such a line"},
      {"huge.life", "huge.life is larger than 16 MiB, the most a pattern file may be"},
      {"sparse.life", "sparse.life is larger than 16 MiB, the most a pattern file may be"},
      {"zero.lif", "zero.lif is a link to a device, not a pattern file"},
  };
  const std::string files = listing();
  for (const auto& [in, message] : cases) {
    EXPECT_EQ(converted(in, "out.kv"), std::pair(4, "brindlex: "s + message + "\n"));
    EXPECT_EQ(listing(), files);
  }
  // An empty pattern is written as the header alone, but has no rectangle for a .kv.
  put("none.life", "#Life 1.06\n");
  // The header alone is enough for a valid pattern without cells, so this succeeds; the step from
  // none.lif to a .kv then fails for want of a rectangle.
  EXPECT_EQ(converted("none.life", "none.lif"), std::pair(0, ""s));
  EXPECT_EQ(get("none.lif"), "#Life 1.05\n#N\n");
  EXPECT_EQ(converted("none.lif", "none.kv").first, 4);
  EXPECT_FALSE(fs::exists("none.kv"));
}

TEST_F(Convert, NamesTheFiveExtensionsForAnUnknownOne) {
  using namespace std::string_literals;
  put("g.lif", kGlider105);
  EXPECT_EQ(
      converted("g.lif", "g.lf"),
      std::pair(2, "brindlex: --convert: g.lf must end in .kv, .rle, .cells, .lif or .life\n"s));
  interchange::Pattern p;
  // Starts with old text to show that the reader clears the note even when it refuses the file.
  std::string error, note = "stale";
  // No g.kv exists here, and the error speaks of the extension: this reader turns the name down
  // before it looks for the file.
  EXPECT_FALSE(interchange::read_pattern_file("g.kv", p, error, &note));
  EXPECT_EQ(error, "g.kv is not an .rle, .cells, .lif or .life file");
  EXPECT_EQ(note, "");
  ASSERT_TRUE(interchange::read_pattern_file("g.lif", p, error, &note)) << error;
  EXPECT_EQ(std::pair(p.rows, p.cols), std::pair(3, 3));
}

}  // namespace
