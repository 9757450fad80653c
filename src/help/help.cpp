// SPDX-License-Identifier: MIT
// The help file and its viewer. At start-up the file is looked for and
// indexed (topic names, the Help menu, where each topic's text begins); the
// Help command shows the menu and prints the chosen topic on a cleared screen.
// Help reopens the very file that was indexed: another brindlex.hlp found
// later, or the same file changed, would not match the positions noted.
#include "help/help.h"

#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "console/console.h"
#include "console/message.h"
#include "life/life.h"
#include "pc/cga.h"
#include "pc/dos.h"
#include "pc/keys.h"
#include "views/magnifier.h"

namespace brindlex {

char help_prompts[kHelpTopics][kHelpName + 1];
menu_entry help_menu[kHelpTopics + 1] = {{0x20, "", 0, 0, 0}};
long help_offsets[kHelpTopics];
char hlinbuf[kHelpLine];

namespace {

constexpr uint8_t kEndOfFile = 0x1A;
constexpr uint16_t kAllButLabels = 0x37;  // read-only, hidden, system, directory, archive
constexpr const char* kShareDir = "/../share/brindlex";
constexpr const char* kClosingLine = "[ Press any key to continue... ]";

char path_buffer[kHelpPath];
pc::dos::Dta nfs;
std::string program_dir;

// The file indexed at start-up, to be opened again by Help: its path and what
// tells that it is still the same file with the same contents.
struct FileId {
  dev_t dev = 0;
  ino_t ino = 0;
  off_t size = 0;
  timespec mtime = {};
};
std::string indexed_path;
FileId indexed_id;

bool identify(FILE* f, FileId& id) {
  struct stat st;
  if (fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  id = {st.st_dev, st.st_ino, st.st_size, st.st_mtim};
  return true;
}

bool same_file(const FileId& a, const FileId& b) {
  return a.dev == b.dev && a.ino == b.ino && a.size == b.size && a.mtime.tv_sec == b.mtime.tv_sec &&
         a.mtime.tv_nsec == b.mtime.tv_nsec;
}

// Puts dir, "/" (unless dir is empty) and name into the path buffer; false
// when they do not fit, and then nothing is written.
bool build_path(const char* dir, size_t dir_len, const char* name) {
  const size_t name_len = std::strlen(name);
  const size_t sep = dir_len ? 1 : 0;
  if (dir_len + sep + name_len + 1 > sizeof path_buffer) return false;
  std::memcpy(path_buffer, dir, dir_len);
  if (sep) path_buffer[dir_len] = '/';
  std::memcpy(path_buffer + dir_len + sep, name, name_len + 1);
  return true;
}

bool found_in(const char* dir, size_t dir_len, const char* name) {
  return build_path(dir, dir_len, name) && exist(path_buffer);
}

using pc::key::lower;

void clear_index() {
  std::memset(help_prompts, 0, sizeof help_prompts);
  std::memset(help_offsets, 0, sizeof help_offsets);
  for (menu_entry& e : help_menu) e = {0x20, "", 0, 0, 0};
  indexed_path.clear();
}

// Waits for a key or a press and uses it up.
void wait_any() {
  for (;;) {
    if (kb_scan_rdy()) {
      kb_rd_scan();
      return;
    }
    if (m_btn_rdy()) {
      int y, x;
      m_get_btn(&y, &x);
      return;
    }
    wait_idle();
  }
}

void show_topic(FILE* f, long offset) {
  mch();
  std::fseek(f, offset, SEEK_SET);
  vid_cls();
  vid_set_pos(0, 0);
  while (help_gets(hlinbuf, sizeof hlinbuf, f) && hlinbuf[0] != '%') vputs(hlinbuf);
  vid_set_pos(24, 24);
  vputs(kClosingLine);
  wait_any();
  mcs();
}

}  // namespace

void set_program_dir(const char* dir) { program_dir = dir ? dir : ""; }

int exist(const char* path) {
  pc::dos::set_dta(&nfs);
  return pc::dos::find_first(path, kAllButLabels) == 0 ? 1 : 0;
}

char* pfind(const char* name) {
  if (found_in("", 0, name)) return path_buffer;

  if (const char* path = std::getenv("PATH")) {
    // Directories are separated by ":"; an empty one is the current directory.
    for (const char* dir = path;;) {
      const char* end = std::strchr(dir, ':');
      const size_t len = end ? size_t(end - dir) : std::strlen(dir);
      if (found_in(dir, len, name)) return path_buffer;
      if (!end) break;
      dir = end + 1;
    }
  }

  if (!program_dir.empty()) {
    if (found_in(program_dir.c_str(), program_dir.size(), name)) return path_buffer;
    const std::string share = program_dir + kShareDir;
    if (found_in(share.c_str(), share.size(), name)) return path_buffer;
  }
  return nullptr;
}

FILE* pfopen(const char* name, const char* mode) {
  const char* path = pfind(name);
  if (!path) return nullptr;
  FILE* f = pc::dos::open(path, mode);
  // DOS cannot open a directory; here fopen can, so take only a regular file.
  FileId id;
  if (f && !identify(f, id)) {
    std::fclose(f);
    return nullptr;
  }
  return f;
}

char* help_gets(char* buf, int size, FILE* f) {
  int n = 0;
  while (n < size - 1) {
    const int c = std::getc(f);
    if (c == EOF) break;
    if (c == kEndOfFile) {
      std::ungetc(c, f);  // and it ends every later read too
      break;
    }
    if (c == '\r') continue;
    buf[n++] = static_cast<char>(c);
    if (c == '\n') break;
  }
  if (n == 0) return nullptr;
  buf[n] = '\0';
  return buf;
}

int index_help(FILE* f) {
  clear_index();
  int topics = 0;
  while (topics < kHelpTopics && help_gets(hlinbuf, sizeof hlinbuf, f)) {
    if (hlinbuf[0] != '%') continue;
    char* name = help_prompts[topics];
    int len = 0;
    while (len < kHelpName && hlinbuf[1 + len] != '\0' && hlinbuf[1 + len] != '\n') ++len;
    std::memcpy(name, hlinbuf + 1, len);
    name[len] = '\0';
    // An empty name makes this entry the terminator: the menu ends here.
    help_menu[topics] = {lower(static_cast<uint8_t>(name[0])), name, 0, 0, 0};
    help_offsets[topics] = std::ftell(f);
    ++topics;
  }
  help_menu[topics] = {0x20, "", 0, 0, 0};
  return topics;
}

void inithelp() {
  clear_index();
  FILE* f = pfopen(kHelpFile, "r");
  if (!f) return;
  msg("Reading help file...");
  index_help(f);
  if (identify(f, indexed_id)) indexed_path = path_buffer;
  std::fclose(f);
}

void dohelp() {
  if (indexed_path.empty()) return;
  FILE* f = pc::dos::open(indexed_path.c_str(), "r");
  if (!f) return;
  FileId id;
  if (!identify(f, id) || !same_file(id, indexed_id)) {
    std::fclose(f);
    return;
  }

  if (!zoom_on) {
    mch();
    std::memcpy(lifeimage_base(), pc::vram(), pc::kVramSize);
    mcs();
  }

  const uint8_t k = lower(menu_get(help_menu, "Help:") & 0xFF);
  if (k != 'q' && k != pc::key::EscChar) {
    for (int i = 0; i < kHelpTopics; ++i) {
      const menu_entry& e = help_menu[i];
      if (!e.label || !e.label[0]) break;
      if (e.key == k) {
        show_topic(f, help_offsets[i]);
        break;
      }
    }
  }

  mch();
  if (zoom_on) {
    vid_cls();
    initmag();
    mag();
    main_putmenu();
  } else {
    std::memcpy(pc::vram(), lifeimage_base(), pc::kVramSize);
  }
  mcs();
  std::fclose(f);
}

void reset_help() {
  clear_index();
  indexed_id = {};
  program_dir.clear();
}

}  // namespace brindlex
