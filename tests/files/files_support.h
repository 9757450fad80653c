// SPDX-License-Identifier: MIT
// What the pattern-file tests share: a scratch directory that is the current
// directory while a test runs, whole files as byte strings, and the program
// itself started in a child process under an input script.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "program_support.h"
#include "shell/shell_fixture.h"

namespace files_test {

// A fresh directory, made current for the test and removed afterwards.
class Scratch {
 public:
  Scratch();
  ~Scratch();
  const std::string& path() const { return dir_; }

 private:
  std::string dir_, previous_;
};

std::string slurp(const std::string& name);  // the file's bytes; "<none>" if it cannot be read
void spit(const std::string& name, const std::string& bytes);
bool exists(const std::string& name);
std::vector<std::string> entries();  // the current directory's names, sorted

// The whole program in a child process under an input script.
using test_support::run_program;

// A pattern file written by hand: header, then the rows' lines with CR LF.
std::string kv_file(const std::string& header, const std::vector<std::string>& rows);

// Queues an action that runs at the first poll at which ready() holds; it
// must be the last action queued.
void when(host::QueueHost& q, std::function<bool()> ready, std::function<void()> action);

// Lowers the soft file-size limit (RLIMIT_FSIZE) for the object's lifetime.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(unsigned long bytes);
  ~FileSizeLimit();

 private:
  unsigned long saved_;
};

// Types keys one at a time, each when the firmware's buffer is empty, so that
// none is lost however often the program polls; it must be the last action.
void feed(host::QueueHost& q, std::vector<uint16_t> keys);

// The command level with a scratch directory.
class FilesTest : public brindlex::testing::ShellTest {
 protected:
  Scratch scratch;
};

}  // namespace files_test
