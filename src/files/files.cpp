// Pattern files. Until the format is built no file is read or written: a save
// file is never found and Write and Read do nothing.
#include "files/files.h"

namespace brindlex {

int read_spec(FILE* f, int*, int*, int*, int*, int) {
  if (f) fclose(f);
  return -1;
}
void read_rgn(FILE*, int, int, int, int) {}
void write_rgn(FILE*, int, int, int, int) {}
void do_read() {}
void do_write() {}
bool save_file_supported() { return false; }

}  // namespace brindlex
