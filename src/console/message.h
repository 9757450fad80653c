// SPDX-License-Identifier: MIT
// The message line (text row 24, columns 51-78) and its one-line editor.
#pragma once

namespace brindlex {

constexpr int kMsgRow = 24, kMsgCol = 51, kMsgWidth = 28;
constexpr int kAnswerSize = 52;

extern const char* const copyright_notice;  // the message line's notice at start-up

void msg(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void msg_cancel();  // "Cancel" between two beeps, after any command given up
char* msggets(const char* prompt, const char* def);
int congets(char* buf, int max, const char* def);

}  // namespace brindlex
