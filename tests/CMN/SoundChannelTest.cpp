/*
 * Checks that a SoundChannel acts only on the play it started last, even though the mixer hands
 * freed channels to other owners. Short and long silent sounds are played on a simulated clock,
 * and the state of the channels is read from the audio system.
 */
#include "CMN/SoundChannel.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/audio/WavFixture.h"
#include "platform/core/DeviceRuntime.h"

namespace {

using platform::audio;
using platform::AudioCompletion;
using platform::testing::loadSilentSound;

// A channel freed by the end of a sound goes to the next play, whoever makes it.
TEST(SoundChannel, StopLeavesAChannelThatAnotherOwnerReusedAlone) {
  platform::DeviceRuntime rt;
  CMN::SoundChannel mine, theirs;
  ASSERT_TRUE(mine.play(loadSilentSound("short.wav", 100)));
  const int channel = mine.channel();
  // 200 ms outlasts the 100 ms sound, so its channel is free and the next play gets the same
  // number.
  rt.advance(200);
  ASSERT_TRUE(theirs.play(loadSilentSound("long.wav", 1000)));
  ASSERT_EQ(theirs.channel(), channel);

  EXPECT_FALSE(mine.isPlaying());
  // Forgets the stale number, which becomes -1, without stopping the other owner's sound on that
  // channel.
  mine.stop();
  EXPECT_EQ(mine.channel(), -1);
  EXPECT_TRUE(theirs.isPlaying());
  EXPECT_TRUE(audio().isChannelActive(channel));
}

TEST(SoundChannel, PlayStopsTheEarlierPlayPlayAlongsideLetsItRunAndOnlyTheLatestIsMine) {
  platform::DeviceRuntime rt;
  const auto sound = loadSilentSound("long.wav", 1000);
  std::vector<AudioCompletion> seen;
  const auto record = [&](const AudioCompletion& c) { seen.push_back(c); };

  CMN::SoundChannel replaced;
  ASSERT_TRUE(replaced.play(sound, 0, record));
  ASSERT_TRUE(replaced.play(sound, 0, record));
  // The completion of the stopped play is looked for after one frame has passed.
  rt.advance(rt.frameInterval());
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_FALSE(seen[0].completed) << "the earlier play was stopped";
  EXPECT_FALSE(replaced.isMine(seen[0]));

  CMN::SoundChannel overlapping;
  ASSERT_TRUE(overlapping.playAlongside(sound));
  const int earlier = overlapping.channel();
  ASSERT_TRUE(overlapping.playAlongside(sound));
  EXPECT_NE(overlapping.channel(), earlier);
  overlapping.stop();
  EXPECT_TRUE(audio().isChannelActive(earlier)) << "no longer the owner's to stop";

  // An empty sound can't play: the result is false, and the earlier channel number is given up as
  // well.
  EXPECT_FALSE(replaced.play({}));
  EXPECT_EQ(replaced.channel(), -1) << "nothing could play";
  EXPECT_FALSE(replaced.isPlaying());
}

}  // namespace
