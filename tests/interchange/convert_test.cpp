// brindlex --convert between RLE and plaintext: the formats chosen by the
// names, the statuses, and that a refusal or a failing disk leaves no file
// behind and an existing OUT as it was.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "interchange/interchange.h"

namespace fs = std::filesystem;

namespace {

class Convert : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("convert-" + std::to_string(getpid()));
    fs::create_directories(dir_);
    old_ = fs::current_path();
    fs::current_path(dir_);
  }
  void TearDown() override {
    fs::current_path(old_);
    fs::remove_all(dir_);
  }
  static void put(const std::string& name, const std::string& text) {
    std::ofstream(name, std::ios::binary) << text;
  }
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
    std::sort(names.begin(), names.end());
    for (const auto& n : names) s += n + " ";
    return s;
  }
  fs::path dir_, old_;
};

const char* kGliderRle = "#N Glider\nx = 3, y = 3, rule = B3/S23\nbo$2bo$3o!\n";

TEST_F(Convert, ChoosesTheFormatsByTheExtensionsWithoutRegardToCase) {
  put("Glider.RLE", kGliderRle);
  ASSERT_EQ(interchange::convert("Glider.RLE", "glider.Cells"), 0);
  EXPECT_EQ(get("glider.Cells"), "!Name: Glider\n.O.\n..O\nOOO\n");
  ASSERT_EQ(interchange::convert("glider.Cells", "back.rle"), 0);
  EXPECT_EQ(get("back.rle"), "x = 3, y = 3, rule = B3/S23\nbo$2bo$3o!\n");
  EXPECT_EQ(listing(), "Glider.RLE back.rle glider.Cells ");
}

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
    EXPECT_EQ(get("life.cells"), "!old\nOO\nOO\n");
    EXPECT_EQ(listing(), "bad.rle life.cells ");
  }
}

TEST_F(Convert, ReplacesAnExistingOutWhole) {
  put("glider.rle", kGliderRle);
  put("out.cells", std::string(5000, '.') + "\n");
  ASSERT_EQ(interchange::convert("glider.rle", "out.cells"), 0);
  EXPECT_EQ(get("out.cells"), "!Name: glider\n.O.\n..O\nOOO\n");
  EXPECT_EQ(listing(), "glider.rle out.cells ");
}

TEST_F(Convert, AFullDiskGivesStatus4AndLeavesNoFile) {
  // The widest pattern written as plaintext needs about 57 KB; the child may
  // write 4 KB.
  std::string rle = "x = 287, y = 198\n";
  for (int r = 0; r < 198; ++r) rle += "287o$\n";
  put("big.rle", rle + "!\n");
  put("big.cells", "!old\n");
  const pid_t pid = fork();
  if (pid == 0) {
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{4096, 4096};
    setrlimit(RLIMIT_FSIZE, &limit);
    _exit(interchange::convert("big.rle", "big.cells"));
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 4);
  EXPECT_EQ(get("big.cells"), "!old\n");
  EXPECT_EQ(listing(), "big.cells big.rle ");
}

}  // namespace
