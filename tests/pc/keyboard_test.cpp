// SPDX-License-Identifier: MIT
// The keyboard firmware's type-ahead buffer: its 15 keys, the beep of the
// sixteenth, the test that leaves a key in place, and the wait for a key.
#include "pc/bios.h"
#include "pc/keys.h"
#include "pc/speaker.h"
#include "pc_support.h"

namespace {

using pc_test::PcTest;
using namespace pc::bios;

using Keyboard = PcTest;

TEST_F(Keyboard, HoldsFifteenKeysAndBeepsOnTheSixteenth) {
  for (int i = 0; i < kKeyCapacity; ++i) EXPECT_TRUE(push_key(0x1E61 + i));
  EXPECT_EQ(pc::beeps(), 0u);
  EXPECT_FALSE(push_key(pc::key::Esc));
  EXPECT_EQ(pc::beeps(), 1u);
  EXPECT_EQ(queued_keys(), kKeyCapacity);
  for (int i = 0; i < kKeyCapacity; ++i) EXPECT_EQ(read_key(), 0x1E61 + i);
  EXPECT_EQ(queued_keys(), 0);
  EXPECT_EQ(keys_taken(), static_cast<uint64_t>(kKeyCapacity));
}

TEST_F(Keyboard, KeyReadyLeavesTheKeyInTheQueue) {
  uint16_t code = 0;
  EXPECT_FALSE(key_ready(code));
  push_key(pc::key::Enter);
  push_key(pc::key::Esc);
  for (int i = 0; i < 3; ++i) {
    code = 0;
    EXPECT_TRUE(key_ready(code));
    EXPECT_EQ(code, pc::key::Enter);
  }
  EXPECT_EQ(keys_taken(), 0u);
  EXPECT_EQ(read_key(), pc::key::Enter);
  EXPECT_TRUE(key_ready(code));
  EXPECT_EQ(code, pc::key::Esc);
  EXPECT_EQ(read_key(), pc::key::Esc);
  EXPECT_FALSE(key_ready(code));
  EXPECT_EQ(keys_taken(), 2u);
}

TEST_F(Keyboard, TheQueueWrapsAroundItsBuffer) {
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < 10; ++i) push_key(static_cast<uint16_t>(round * 100 + i));
    for (int i = 0; i < 10; ++i) ASSERT_EQ(read_key(), round * 100 + i);
  }
}

TEST_F(Keyboard, ReadKeyIdlesUntilAKeyComes) {
  queue.pause(40);
  queue.key(0x5200);
  EXPECT_EQ(read_key(), 0x5200);
  EXPECT_EQ(queue.polls, 41u);
  EXPECT_EQ(queue.now, 40 * 1000u);  // one idle millisecond a poll that brought nothing
}

TEST_F(Keyboard, TheCallWhosePollDeliversAKeySeesIt) {
  queue.key(0x3062);
  uint16_t code = 0;
  EXPECT_TRUE(key_ready(code));
  EXPECT_EQ(code, 0x3062);
}

}  // namespace
