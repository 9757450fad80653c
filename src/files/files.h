// Pattern files: the text format (also the save file's) and Read and Write.
#pragma once
#include <cstdio>

namespace brindlex {

int read_spec(FILE* f, int* top, int* left, int* bottom, int* right, int allow_wide);
void read_rgn(FILE* f, int top, int left, int bottom, int right);
void write_rgn(FILE* f, int top, int left, int bottom, int right);
void do_read();
void do_write();

// Whether write_rgn writes real pattern files in this build.
bool save_file_supported();

}  // namespace brindlex
