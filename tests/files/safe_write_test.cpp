// SPDX-License-Identifier: MIT
// The writer that never destroys the file it replaces: a good write renames
// its temporary file over the old one; a file-size limit, a file that cannot
// be created or an abort leave the old file byte for byte and no litter.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "files/files.h"
#include "files_support.h"
#include "pc/keys.h"
#include "pc/virtual_host.h"

namespace {

using namespace brindlex;
using files_test::entries;
using files_test::exists;
using files_test::FilesTest;
using files_test::slurp;
using files_test::spit;

using Names = std::vector<std::string>;

using files_test::FileSizeLimit;

const std::string kOld = "@ 0, 0 - 0, 0\r\n*\r\n";

TEST_F(FilesTest, ACommittedWriteReplacesTheOldFile) {
  spit("glider.kv", kOld);
  FILE* f = safe_create("glider.kv");
  ASSERT_NE(f, nullptr);
  std::fputs("new text\r\n", f);
  EXPECT_EQ(slurp("glider.kv"), kOld);  // untouched until the commit
  EXPECT_EQ(safe_commit(f), 0);
  EXPECT_EQ(slurp("glider.kv"), "new text\r\n");
  EXPECT_EQ(entries(), Names{"glider.kv"});
}

TEST_F(FilesTest, ANewFileGetsTheUsualModeAndAReplacedOneKeepsItsOwn) {
  mode_t mask = umask(022);
  FILE* f = safe_create("new.kv");
  ASSERT_EQ(safe_commit(f), 0);
  struct stat st;
  ASSERT_EQ(stat("new.kv", &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);

  chmod("new.kv", 0640);
  f = safe_create("new.kv");
  ASSERT_EQ(safe_commit(f), 0);
  ASSERT_EQ(stat("new.kv", &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  umask(mask);
}

TEST_F(FilesTest, TheFileReplacedIsTheOneWhoseNameDiffersOnlyInCase) {
  spit("GLIDER.KV", kOld);
  FILE* f = safe_create("glider.kv");
  std::fputs("new\r\n", f);
  ASSERT_EQ(safe_commit(f), 0);
  EXPECT_EQ(entries(), Names{"GLIDER.KV"});
  EXPECT_EQ(slurp("GLIDER.KV"), "new\r\n");
}

TEST_F(FilesTest, AWritePastTheFileSizeLimitFailsAndKeepsTheOldFile) {
  spit("brindlex.sav", kOld);
  for (int i = 0; i < 3000; ++i) putlife(i % 198, (i * 7) % 199, 1);
  {
    FileSizeLimit limit(4096);
    FILE* f = safe_create("brindlex.sav");
    ASSERT_NE(f, nullptr);
    write_rgn(f, 0, 0, liferows - 1, lifecols - 1);
    EXPECT_EQ(safe_commit(f), -1);
  }
  EXPECT_EQ(slurp("brindlex.sav"), kOld);
  EXPECT_EQ(entries(), Names{"brindlex.sav"});
}

TEST_F(FilesTest, AFileThatCannotBeCreatedIsAFailureWithoutLitter) {
  EXPECT_EQ(safe_create("no/such/dir/x.kv"), nullptr);
  mkdir("sub", 0755);
  spit("sub/x.kv", kOld);
  // A directory standing where the file would go: the rename fails.
  mkdir("sub/d.kv", 0755);
  FILE* f = safe_create("sub/d.kv");
  ASSERT_NE(f, nullptr);
  std::fputs("text", f);
  EXPECT_EQ(safe_commit(f), -1);
  EXPECT_TRUE(std::filesystem::is_directory("sub/d.kv"));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("sub"), {}), 2);
}

TEST_F(FilesTest, AnAbortedWriteLeavesEverythingAsItWas) {
  spit("glider.kv", kOld);
  FILE* f = safe_create("glider.kv");
  std::fputs("half", f);
  safe_abort(f);
  EXPECT_EQ(slurp("glider.kv"), kOld);
  EXPECT_EQ(entries(), Names{"glider.kv"});
}

// A directory this process may not write into: read-only, and for root (who
// writes anywhere) one that belongs to root, entered by an unprivileged child.
TEST_F(FilesTest, ADirectoryThatCannotBeWrittenIsAFailureNotACancel) {
  mkdir("ro", 0755);
  spit("ro/glider.kv", kOld);
  chmod("ro", 0555);
  chmod(".", 0755);
  std::fflush(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(10);
    if (chdir("ro") != 0) _exit(11);
    if (safe_create("glider.kv") != nullptr) _exit(12);
    putlife(100, 100, 1);
    files_test::feed(q, {'g', 'l', 'i', 'd', 'e', 'r', pc::key::Enter, 'y', pc::key::Enter,
                         pc::key::Insert, pc::key::Insert});
    do_write();
    _exit(message_line().rfind("Write FAILED ", 0) == 0 ? 0 : 13);
  }
  int status = -1;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  chmod("ro", 0755);
  EXPECT_EQ(slurp("ro/glider.kv"), kOld);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("ro"), {}), 1);
}

// What a run killed in the middle of a write leaves: a temporary file that no
// one removes but a later start, once it is old enough not to be another
// instance's write in progress.
TEST_F(FilesTest, OldTemporariesOfKilledWritesAreRemovedAndYoungOnesKept) {
  // The link's own time, not its target's.
  const auto aged = [](const char* name, int seconds) {
    const timespec t[2] = {{time(nullptr) - seconds, 0}, {time(nullptr) - seconds, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, name, t, AT_SYMLINK_NOFOLLOW), 0) << name;
  };
  for (const char* name : {".brindlex-aB3xY9", ".brindlex-young1", ".brindlex-short",
                           ".brindlex-aB3xY9z", ".brindlex-a-b_c!", "brindlex-aB3xY9"})
    spit(name, "@ 0, 0");
  std::filesystem::create_directory(".brindlex-dir000");
  std::filesystem::create_symlink("brindlex-aB3xY9", ".brindlex-link00");
  for (const char* name :
       {".brindlex-aB3xY9", ".brindlex-short", ".brindlex-aB3xY9z", ".brindlex-a-b_c!",
        "brindlex-aB3xY9", ".brindlex-dir000", ".brindlex-link00"})
    aged(name, 2 * 3600);
  aged(".brindlex-young1", 1800);

  EXPECT_EQ(remove_stale_temporaries(), 1);
  EXPECT_EQ(entries(),
            (Names{".brindlex-a-b_c!", ".brindlex-aB3xY9z", ".brindlex-dir000", ".brindlex-link00",
                   ".brindlex-short", ".brindlex-young1", "brindlex-aB3xY9"}));
}

TEST(SafeWrite, TheProgramRemovesOldTemporariesWhenItStarts) {
  files_test::Scratch dir;
  spit(".brindlex-Q1w2E3", "@ 0, 0");
  std::filesystem::last_write_time(
      ".brindlex-Q1w2E3", std::filesystem::file_time_type::clock::now() - std::chrono::hours(2));
  ASSERT_EQ(files_test::run_program("typeahead Del\n"), 0);
  EXPECT_FALSE(exists(".brindlex-Q1w2E3"));
}

// A front end that keeps files elsewhere (the page's browser storage) is
// told of each file alone, by its path; when it could not keep it the write
// has failed, as on a full disk.
TEST_F(FilesTest, AFileTheFrontEndCouldNotKeepIsAFailedWrite) {
  struct Keeper : host::VirtualHost {
    bool files_written(const char* path) override {
      told.push_back(path);
      return keeps;
    }
    bool keeps = true;
    std::vector<std::string> told;
  } keeper;
  host::install(&keeper);
  FILE* f = safe_create("kept.kv");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(safe_commit(f), 0);
  keeper.keeps = false;
  f = safe_create("lost.kv");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(safe_commit(f), -1);
  host::install(nullptr);
  EXPECT_EQ(keeper.told, (Names{"kept.kv", "lost.kv"}));
}

}  // namespace
