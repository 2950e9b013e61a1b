#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

#include "platform/async/RealTimePump.h"
#include "platform/audio/Audio.h"
#include "platform/audio/SoundLength.h"
#include "platform/audio/WavFixture.h"
#include "platform/core/DeviceRuntime.h"
#include "platform/core/Log.h"
#include "platform/sdl/MixerAudioBackend.h"
#include "platform/system/FileSystem.h"

using namespace platform;
using platform::testing::loadSilentSound;
using platform::testing::runFramesUntil;
using platform::testing::wavBytes;

namespace {

struct Mixer {
  DeviceRuntime rt;
  bool ok = false;
  sdl::MixerAudioBackend* backend = nullptr;
  Mixer() {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto mixer = std::make_unique<sdl::MixerAudioBackend>(rt);
    ok = mixer->ok();
    backend = mixer.get();
    if (ok) installAudioBackend(std::move(mixer));
  }
};

TEST(MixerAudio, NaturalEndsAndStopsCompleteOnTheLoopWithTheirFlag) {
  Mixer m;
  if (!m.ok) GTEST_SKIP() << "no SDL audio";
  std::vector<AudioCompletion> seen;
  auto record = [&](const AudioCompletion& e) { seen.push_back(e); };
  const auto start = std::chrono::steady_clock::now();
  const int ends = audio().play(loadSilentSound("short.wav", 150), {.onComplete = record});
  const int stopped = audio().play(loadSilentSound("long.wav", 4000), {.onComplete = record});
  ASSERT_GT(ends, 0);
  ASSERT_NE(ends, stopped);
  ASSERT_TRUE(runFramesUntil(m.rt, [&] { return !seen.empty(); }));
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  EXPECT_TRUE(seen[0].completed);
  EXPECT_EQ(seen[0].channel, ends);
  EXPECT_GE(ms, 140);
  audio().stop(stopped);
  EXPECT_FALSE(audio().isChannelPlaying(stopped));
  ASSERT_TRUE(runFramesUntil(m.rt, [&] { return seen.size() == 2; }));
  EXPECT_FALSE(seen[1].completed);
  EXPECT_EQ(seen[1].channel, stopped);
}

TEST(MixerAudio, LoopsPlayTheirCountAndVolumesStayWithTheChannel) {
  Mixer m;
  if (!m.ok) GTEST_SKIP() << "no SDL audio";
  int done = 0;
  const auto start = std::chrono::steady_clock::now();
  const int channel = audio().play(loadSilentSound("beat.wav", 100),
                                   {.loops = 2, .onComplete = [&](const AudioCompletion&) { ++done; }});
  audio().setVolume(0.25, channel);
  ASSERT_TRUE(runFramesUntil(m.rt, [&] { return done == 1; }));
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  EXPECT_GT(ms, 240);  // three plays of 100 ms, not two (the mixer works in chunks of about 23 ms)
  EXPECT_DOUBLE_EQ(audio().getVolume(channel), 0.25);
}

// What the mixer has handed to the device is counted from each play's own start, once for every
// sample, so that a play's position can be told from it.
TEST(MixerAudio, MixedAudioCountsEachPlayFromItsStart) {
  Mixer m;
  if (!m.ok) GTEST_SKIP() << "no SDL audio";
  int ends = 0;
  const auto countEnd = [&](const AudioCompletion&) { ++ends; };
  const int first = audio().play(loadSilentSound("long.wav", 400), {.onComplete = countEnd});
  ASSERT_TRUE(runFramesUntil(m.rt, [&] { return ends == 1; }));
  const auto once = m.backend->mixed(first);
  EXPECT_NEAR(once.ms, 400, 1);
  EXPECT_LE(once.startedAt, once.at);

  const int again = audio().play(loadSilentSound("short.wav", 150), {.onComplete = countEnd});
  ASSERT_EQ(again, first);
  ASSERT_TRUE(runFramesUntil(m.rt, [&] { return ends == 2; }));
  const auto twice = m.backend->mixed(again);
  EXPECT_NEAR(twice.ms, 150, 1);
  EXPECT_GT(twice.startedAt, once.at);
}

// tone.mp3 is 0.3 s of a sine at the narration's 22.05 kHz (made with sox and lame): the mixer runs
// at another rate, and the whole sound, to its last sample, is mixed at its own length.
TEST(MixerAudio, AnMp3AtAnotherRateIsMixedToItsWholeLength) {
  Mixer m;
  if (!m.ok) GTEST_SKIP() << "no SDL audio";
  m.rt.files().setRoot(Directory::resource, MIXER_FIXTURES_DIR);
  std::string whyNot;
  const auto length = soundLengthMs(std::string(MIXER_FIXTURES_DIR) + "/tone.mp3", whyNot);
  ASSERT_TRUE(length) << whyNot;
  bool ended = false;
  const int channel = audio().play(audio().loadSound("tone.mp3"),
                                   {.onComplete = [&](const AudioCompletion&) { ended = true; }});
  ASSERT_GT(channel, 0);
  ASSERT_TRUE(runFramesUntil(m.rt, [&] { return ended; }));
  // The length an mp3's header gives is off by a few samples from what decodes; a lost tail is 23 ms.
  EXPECT_NEAR(m.backend->mixed(channel).ms, *length, 3);
}

// A downloaded story's sound can say anything in its header; more channels than SDL converts is
// refused with the reason.
TEST(MixerAudio, ASoundOfMoreChannelsThanTheConverterTakesIsRefused) {
  Mixer m;
  if (!m.ok) GTEST_SKIP() << "no SDL audio";
  LogCapture log;
  auto bytes = wavBytes(90);
  const auto put16 = [&](std::size_t at, std::uint32_t v) {
    bytes[at] = static_cast<std::uint8_t>(v);
    bytes[at + 1] = static_cast<std::uint8_t>(v >> 8);
  };
  constexpr std::uint32_t kChannels = 9, kBlock = kChannels * 2, kByteRate = 8000 * kBlock;
  put16(22, kChannels);
  put16(28, kByteRate & 0xffff);
  put16(30, kByteRate >> 16);
  put16(32, kBlock);
  ASSERT_TRUE(files::writeBytes(*m.rt.files().pathForFile("nine.wav", Directory::temporary), bytes));
  EXPECT_FALSE(audio().loadSound("nine.wav", Directory::temporary));
  EXPECT_TRUE(log.contains("cannot decode \"nine.wav\", which is there: 9 channels"));
}

// What a listener has heard of a play grows and never runs ahead of what was mixed.
TEST(MixerAudio, HeardPositionFollowsTheMixedSamples) {
  Mixer m;
  if (!m.ok) GTEST_SKIP() << "no SDL audio";
  const int channel = audio().play(loadSilentSound("long.wav", 400));
  ASSERT_TRUE(runFramesUntil(m.rt, [&] { return m.backend->heardMs(channel) > 0; }));
  const double heard = *m.backend->heardMs(channel);
  EXPECT_LE(heard, m.backend->mixed(channel).ms);
  ASSERT_TRUE(runFramesUntil(m.rt, [&] { return *m.backend->heardMs(channel) > heard; }));
}

// A stream decodes away from the loop: a play asked for at once starts once it is ready, one stopped
// meanwhile never sounds, and a file that opens but cannot be decoded ends its play at once with
// the reason logged.
TEST(MixerAudio, StreamsPlayOnceDecodedAndABrokenOneEndsAtOnce) {
  Mixer m;
  if (!m.ok) GTEST_SKIP() << "no SDL audio";
  LogCapture log;
  const auto stream = [](const std::string& name, const std::vector<std::uint8_t>& bytes) {
    EXPECT_TRUE(
        files::writeBytes(*Runtime::current().files().pathForFile(name, Directory::temporary), bytes));
    return audio().loadStream(name, Directory::temporary);
  };
  std::vector<AudioCompletion> seen;
  auto record = [&](const AudioCompletion& e) { seen.push_back(e); };
  const auto start = std::chrono::steady_clock::now();
  const int music = audio().play(stream("music.wav", wavBytes(200)), {.onComplete = record});
  const int stopped = audio().play(stream("long.wav", wavBytes(20000)), {.onComplete = record});
  ASSERT_GT(music, 0);
  ASSERT_GT(stopped, 0);
  EXPECT_TRUE(audio().isChannelPlaying(music));
  audio().stop(stopped);
  ASSERT_TRUE(runFramesUntil(m.rt, [&] { return seen.size() == 2; }));
  EXPECT_EQ(seen[0].channel, stopped);
  EXPECT_FALSE(seen[0].completed);
  EXPECT_EQ(seen[1].channel, music);
  EXPECT_TRUE(seen[1].completed);
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  // The dummy driver's pace drifts by a few per cent from the wall clock on a busy machine, so the
  // 200 ms sound may end a little early by it; what matters is that it played, not decoded to an end.
  EXPECT_GE(ms, 180);

  const std::vector<std::uint8_t> notSound{'I', 'D', '3', 0,   0,   0,   'n', 'o', 't',
                                           ' ', 'a', ' ', 's', 'o', 'u', 'n', 'd'};
  const int broken = audio().play(stream("broken.mp3", notSound), {.onComplete = record});
  ASSERT_GT(broken, 0);
  ASSERT_TRUE(runFramesUntil(m.rt, [&] { return seen.size() == 3; }));
  EXPECT_EQ(seen[2].channel, broken);
  EXPECT_TRUE(log.contains("audio: cannot decode"));
}

}  // namespace
