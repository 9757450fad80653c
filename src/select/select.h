// Region and point selection dialogues.
#pragma once

namespace brindlex {

int get_rgn(int* top, int* left, int* bottom, int* right, const char* name, int order);
int get_point(int* row, int* col, const char* name);

}  // namespace brindlex
