// SPDX-License-Identifier: MIT
// Writing a file so that a failure destroys nothing: the text goes to a
// temporary file beside it, which is flushed, checked and only then renamed
// over the old file. A full disk or a file-size limit leaves the old file as
// it was and the temporary file removed; a temporary file that a killed run
// left behind is removed at a later start once it is old.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "files/files.h"
#include "pc/dos.h"
#include "pc/host.h"

namespace brindlex {
namespace {

struct Pending {
  FILE* f = nullptr;
  std::string temp, target;
};

// One write runs at a time; the few slots are for safety, not for use.
Pending pending[4];

Pending* slot_of(FILE* f) {
  for (Pending& p : pending)
    if (f && p.f == f) return &p;
  return nullptr;
}

// The mode a new file gets from open(2): 0666 less the umask; a replaced
// file keeps its own.
mode_t new_file_mode(const std::string& target) {
  struct stat st;
  if (stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return st.st_mode & 07777;
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

constexpr char kTempPrefix[] = ".brindlex-";
constexpr size_t kTempNameLength = sizeof kTempPrefix - 1 + 6;  // mkstemp's six characters

// A name mkstemp made from kTempPrefix: the prefix, then six letters or digits.
bool is_temporary_name(const char* name) {
  if (std::strlen(name) != kTempNameLength ||
      std::strncmp(name, kTempPrefix, sizeof kTempPrefix - 1) != 0)
    return false;
  for (const char* p = name + sizeof kTempPrefix - 1; *p; ++p)
    if (!std::isalnum(static_cast<unsigned char>(*p))) return false;
  return true;
}

// A new file under a dot name in dir ("" or ending in '/'), opened as
// mkstemp opens it (O_EXCL: nobody else's file), then given mode, since
// mkstemp makes it private.
int open_temporary(const std::string& dir, mode_t mode, std::string& temp) {
  temp = dir + kTempPrefix + "XXXXXX";
  const int fd = mkstemp(temp.data());
  if (fd >= 0) fchmod(fd, mode);
  return fd;
}

void drop(Pending& p) {
  p.f = nullptr;
  p.temp.clear();
  p.target.clear();
}

}  // namespace

FILE* safe_create(const char* name) {
  // Past a file-size limit the write must fail and be reported, not end the
  // program with the universe unsaved.
  std::signal(SIGXFSZ, SIG_IGN);

  Pending* p = nullptr;
  for (Pending& s : pending)
    if (!s.f) p = &s;
  if (!p) return nullptr;

  std::string target = pc::dos::host_path(name);
  size_t slash = target.rfind('/');
  std::string dir = slash == std::string::npos ? "" : target.substr(0, slash + 1);
  // A dot name: the directory search never lists it, so Read cannot offer it.
  std::string temp;
  const int fd = open_temporary(dir, new_file_mode(target), temp);
  if (fd < 0) return nullptr;
  FILE* f = fdopen(fd, "w");
  if (!f) {
    close(fd);
    unlink(temp.c_str());
    return nullptr;
  }
  p->f = f;
  p->temp = temp;
  p->target = target;
  return f;
}

int create_temporary(const std::string& dir, std::string& temp) {
  const mode_t mask = umask(0);
  umask(mask);
  return open_temporary(dir + "/", 0666 & ~mask, temp);
}

int safe_commit(FILE* f) {
  Pending* p = slot_of(f);
  if (!p) {
    if (f) std::fclose(f);
    return -1;
  }
  bool ok = std::fflush(f) == 0 && !std::ferror(f);
  ok = fsync(fileno(f)) == 0 && ok;
  ok = std::fclose(f) == 0 && ok;
  const bool renamed = ok && std::rename(p->temp.c_str(), p->target.c_str()) == 0;
  if (!renamed) unlink(p->temp.c_str());
  // Written here but not kept where the front end keeps files is as lost as
  // a write to a full disk.
  ok = renamed && host::current().files_written(p->target.c_str());
  drop(*p);
  return ok ? 0 : -1;
}

void safe_abort(FILE* f) {
  Pending* p = slot_of(f);
  if (!p) {
    if (f) std::fclose(f);
    return;
  }
  std::fclose(f);
  unlink(p->temp.c_str());
  drop(*p);
}

int remove_stale_temporaries(const char* dir, long max_age_seconds) {
  DIR* d = opendir(dir);
  if (!d) return 0;
  const time_t now = std::time(nullptr);
  int removed = 0;
  while (const dirent* e = readdir(d)) {
    if (!is_temporary_name(e->d_name)) continue;
    struct stat st;
    // Only a regular file this writer could have left, never what a link names.
    if (fstatat(dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
      continue;
    if (now - st.st_mtime <= max_age_seconds) continue;
    if (unlinkat(dirfd(d), e->d_name, 0) == 0) ++removed;
  }
  closedir(d);
  return removed;
}

}  // namespace brindlex
