// SPDX-License-Identifier: MIT
#include "files_support.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>

#include "host/script/probe.h"
#include "host/script/script.h"
#include "life/heap.h"
#include "pc/bios.h"
#include "pc/cga.h"
#include "pc/clock.h"
#include "pc/host.h"
#include "pc/mouse.h"
#include "shell/shell.h"

namespace files_test {
namespace fs = std::filesystem;

// mkdtemp replaces the Xs in the buffer it is given, so the name is copied to dir_ after the call.
// Without a directory of its own a test would write into the caller's, hence the abort.
Scratch::Scratch() {
  previous_ = fs::current_path().string();
  std::string tmpl = (fs::temp_directory_path() / "brindlex-files-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) std::abort();
  dir_ = tmpl;
  fs::current_path(dir_);
}

// The error_code overloads keep a failed clean-up from throwing out of the destructor. The owner's
// permissions are put back because a test may have taken them from the directory, and removal
// needs them.
Scratch::~Scratch() {
  std::error_code ec;
  fs::current_path(previous_, ec);
  fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(dir_, ec);
}

std::string slurp(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  if (!in) return "<none>";
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void spit(const std::string& name, const std::string& bytes) {
  std::ofstream(name, std::ios::binary) << bytes;
}

// The link itself is looked at, so a symbolic link whose target is gone still counts as existing.
bool exists(const std::string& name) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(name, ec));
}

std::vector<std::string> entries() {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(".")) names.push_back(e.path().filename().string());
  // A directory is listed in no particular order, so tests can compare names only once they are
  // sorted.
  std::sort(names.begin(), names.end());
  return names;
}

namespace {

// Gives up after as many polls as the stall guard allows, so that a state that
// never comes fails the test instead of hanging it.
void when_within(host::QueueHost& q, std::function<bool()> ready, std::function<void()> action,
                 int polls_left) {
  // The functions are captured by value because the action runs after this call has returned; the
  // host is held by reference and must outlive it.
  q.then([&q, ready, action, polls_left] {
    if (ready())
      action();
    else if (polls_left > 0)
      when_within(q, ready, action, polls_left - 1);
  });
}

}  // namespace

void when(host::QueueHost& q, std::function<bool()> ready, std::function<void()> action) {
  when_within(q, std::move(ready), std::move(action), pc::kStallPolls);
}

FileSizeLimit::FileSizeLimit(unsigned long bytes) {
  rlimit lim;
  getrlimit(RLIMIT_FSIZE, &lim);
  saved_ = lim.rlim_cur;
  // The hard limit stays as it was, so the destructor can raise the soft one again without
  // privileges.
  lim.rlim_cur = bytes;
  setrlimit(RLIMIT_FSIZE, &lim);
}

FileSizeLimit::~FileSizeLimit() {
  rlimit lim;
  getrlimit(RLIMIT_FSIZE, &lim);
  lim.rlim_cur = saved_;
  setrlimit(RLIMIT_FSIZE, &lim);
}

namespace {

struct Feeder {
  host::QueueHost* q;
  std::vector<uint16_t> keys;
  size_t next = 0;
  int waited = 0;  // polls since the last key went in; a key never read ends the feed
};

// At most one key goes in per poll. The step queues itself again while keys remain, and the shared
// pointer keeps the feeder alive in between.
void feed_step(const std::shared_ptr<Feeder>& f) {
  if (pc::bios::queued_keys() == 0 && f->next < f->keys.size()) {
    pc::bios::push_key(f->keys[f->next++]);
    f->waited = 0;
  }
  if (f->next < f->keys.size() && ++f->waited < pc::kStallPolls) f->q->then([f] { feed_step(f); });
}

}  // namespace

void feed(host::QueueHost& q, std::vector<uint16_t> keys) {
  auto f = std::make_shared<Feeder>(Feeder{&q, std::move(keys)});
  q.then([f] { feed_step(f); });
}

std::string kv_file(const std::string& header, const std::vector<std::string>& rows) {
  std::string out = header + "\r\n";
  for (const std::string& r : rows) out += r + "\r\n";
  return out;
}

}  // namespace files_test
