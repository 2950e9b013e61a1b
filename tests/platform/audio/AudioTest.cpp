/*
 * Plays short silent sounds on the headless audio backend, where a sound's length and a fade run
 * on the virtual clock, so ends can be checked to the millisecond without real waiting. Each test
 * creates a DeviceRuntime before it loads a sound, because the fixture writes its WAV into the
 * current runtime's temporary folder. Control then goes from play, through advance, to three
 * places that can be read: the channel's state, the completions collected by a callback, and the
 * backend's own records. Completions arrive on a later turn of the loop, so a test has to advance
 * before it expects one.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/audio/HeadlessAudioBackend.h"
#include "platform/audio/WavFixture.h"
#include "platform/core/DeviceRuntime.h"
#include "platform/core/Log.h"
#include "platform/system/FileSystem.h"

using namespace platform;
using platform::testing::loadSilentSound;

namespace {

// The callback from options() holds a pointer to this object, so it must stay where it is and be
// alive whenever the clock is advanced with one of its plays outstanding.
struct Completions {
  std::vector<AudioCompletion> seen;
  PlayOptions options(int loops = 0) {
    return {.loops = loops, .onComplete = [this](const AudioCompletion& e) { seen.push_back(e); }};
  }
};

// Gives the first end recorded on the channel, so it suits tests in which a channel ends just
// once; a channel taken again would still report its earlier play. No record means the sound is
// still going, which callers compare with nullopt.
std::optional<double> endTime(int channel) {
  for (const auto& r : headlessAudio()->records(AudioRecord::Kind::end)) {
    if (r.channel == channel) return r.time;
  }
  return std::nullopt;
}

TEST(Audio, SoundEndsByItselfWhenItsFileEndsAndAStopCompletesOnALaterTurn) {
  DeviceRuntime rt;
  const auto voice = loadSilentSound("voice.wav", 437);
  const auto click = loadSilentSound("click.wav", 1000);
  Completions done;
  const int voiceChannel = audio().play(voice, done.options());
  const int clickChannel = audio().play(click, done.options());
  EXPECT_TRUE(audio().isChannelPlaying(clickChannel));

  EXPECT_EQ(audio().stop(clickChannel), 1);
  EXPECT_FALSE(audio().isChannelPlaying(clickChannel));
  EXPECT_TRUE(done.seen.empty()) << "never inside stop";
  // One frame is enough to deliver the completion of the stop; completed is false because the
  // sound was cut short.
  rt.advance(rt.frameInterval());
  ASSERT_EQ(done.seen.size(), 1u);
  EXPECT_FALSE(done.seen[0].completed);
  EXPECT_EQ(done.seen[0].channel, clickChannel);
  EXPECT_EQ(done.seen[0].handle, click);

  // The frame above has already moved the clock, so it is subtracted: this lands on 436, one
  // millisecond before the voice ends. The next advance(1) reaches 437 exactly.
  rt.advance(437 - rt.now() - 1);
  EXPECT_TRUE(audio().isChannelPlaying(voiceChannel));
  rt.advance(1);
  ASSERT_EQ(done.seen.size(), 2u);
  EXPECT_TRUE(done.seen[1].completed);
  EXPECT_EQ(done.seen[1].channel, voiceChannel);
  EXPECT_EQ(endTime(voiceChannel), 437);
  EXPECT_EQ(audio().playingChannelCount(), 0);
}

// An owner that restarts its effect and clears its channel only on its own play's completion.
struct Effect {
  SoundHandle sound;
  int channel = 0;
  std::uint64_t playId = 0;
  void restart() {
    if (audio().isChannelPlaying(channel)) audio().stop(channel);
    // A stopped play's completion arrives after the next play has begun, often on the same channel
    // number, so the channel cannot tell the two apart. The member playId is read when the
    // callback runs, so it holds the newest play's id and an older completion fails the
    // comparison.
    channel = audio().play(sound, {.onComplete = [this](const AudioCompletion& e) {
                             if (e.playId == playId) channel = 0;
                           }});
    // Must follow play, which chooses the channel. Without it the new play's own completion would
    // not match and channel would never go back to 0.
    playId = audio().playId(channel);
  }
};

TEST(Audio, StaleCompletionOfARestartedEffectCannotClearTheNewPlay) {
  DeviceRuntime rt;
  Effect effect{loadSilentSound("tap.wav", 200)};
  effect.restart();
  const int first = effect.channel;
  rt.advance(50);
  effect.restart();
  EXPECT_EQ(effect.channel, first) << "the freed channel is taken again";
  // Delivers the completion of the first play, which was stopped at 50 ms. It must leave the
  // channel number alone.
  rt.advance(rt.frameInterval());
  EXPECT_EQ(effect.channel, first);
  EXPECT_TRUE(audio().isChannelPlaying(effect.channel));
  // The second play began at 50 and lasts 200 ms, so it ends at 250; the clock is now past that,
  // and its own completion clears the channel.
  rt.advance(200);
  EXPECT_EQ(effect.channel, 0);
}

// Volume belongs to the channel, not to the sound on it: 0.25 is still there after the 100 ms
// sound has ended and when the next play takes the same channel.
TEST(Audio, ChannelVolumeOutlivesItsSoundAndChannelZeroSetsAll) {
  DeviceRuntime rt;
  const auto music = loadSilentSound("music.wav", 100);
  const int channel = audio().play(music);
  audio().setVolume(0.25, channel);
  rt.advance(200);
  EXPECT_FALSE(audio().isChannelActive(channel));
  EXPECT_EQ(audio().getVolume(channel), 0.25);
  EXPECT_EQ(audio().play(music), channel);
  EXPECT_EQ(audio().getVolume(channel), 0.25);

  // Channel 0 addresses all channels at once, while real channels count from 1.
  audio().setVolume(1, 0);
  for (int n = 1; n <= Audio::kChannelCount; ++n) EXPECT_EQ(audio().getVolume(n), 1) << n;
  audio().setVolume(7, channel);
  EXPECT_EQ(audio().getVolume(channel), 1) << "volumes stay within 0 and 1";
}

// The sound loops without end, so the fade is the one thing that can finish it, and its completion
// therefore reports completed as false.
TEST(Audio, FadeOutEndsWithTheChannelStoppedAndItsVolumeAtZero) {
  DeviceRuntime rt;
  Completions done;
  const int channel = audio().play(loadSilentSound("loop.wav", 300), done.options(-1));
  audio().fadeOut(channel, 200);
  rt.advance(100);
  // Halfway through a 200 ms fade from 1 to 0 the volume should be near 0.5; the wide range leaves
  // room for the steps between frames.
  EXPECT_GT(audio().getVolume(channel), 0.3);
  EXPECT_LT(audio().getVolume(channel), 0.7);
  EXPECT_TRUE(audio().isChannelPlaying(channel));
  rt.advance(100 + rt.frameInterval());
  EXPECT_FALSE(audio().isChannelActive(channel));
  EXPECT_EQ(audio().getVolume(channel), 0);
  ASSERT_EQ(done.seen.size(), 1u);
  EXPECT_FALSE(done.seen[0].completed);

  // A fade also works on a channel with nothing playing, and brings back the volume that fadeOut
  // left at 0.
  audio().fade(channel, 1, 200);
  rt.advance(250);
  EXPECT_EQ(audio().getVolume(channel), 1);
}

// The sound lasts 120 ms, so loops = 2 gives three passes and an end at 360. Only -1 means
// endless; another negative number such as -5 plays once, like 0.
TEST(Audio, LoopsNPlaysTheSoundNPlusOneTimesByTheVirtualClock) {
  struct Case {
    int loops;
    std::optional<double> endsAt;
  };
  for (const Case c : {Case{0, 120}, Case{2, 360}, Case{-1, std::nullopt}, Case{-5, 120}}) {
    // A new runtime for each case starts the virtual clock again, so the expected end times count
    // from zero.
    DeviceRuntime rt;
    Completions done;
    const int channel = audio().play(loadSilentSound("beat.wav", 120), done.options(c.loops));
    rt.advance(5000);
    EXPECT_EQ(endTime(channel), c.endsAt) << c.loops;
    EXPECT_EQ(audio().isChannelPlaying(channel), !c.endsAt) << c.loops;
    EXPECT_EQ(done.seen.size(), c.endsAt ? 1u : 0u) << c.loops;
  }
}

// 50 ms are played before the pause and 150 remain. The pause lasts 1000 ms, so the end moves from
// 200 to 1050 + 150 = 1200.
TEST(Audio, PauseHoldsTheNaturalEndUntilResume) {
  DeviceRuntime rt;
  const int channel = audio().play(loadSilentSound("story.wav", 200));
  rt.advance(50);
  audio().pause(channel);
  EXPECT_FALSE(audio().isChannelPlaying(channel));
  // A paused channel is active but not playing: it keeps its place and is not free for another
  // sound.
  EXPECT_TRUE(audio().isChannelActive(channel));
  rt.advance(1000);
  EXPECT_TRUE(audio().isChannelActive(channel));
  audio().resume(channel);
  rt.advance(200);
  ASSERT_TRUE(endTime(channel));
  EXPECT_NEAR(*endTime(channel), 1200, 1e-6);
}

TEST(Audio, DisposedSoundNeitherPlaysNorHearsOfItsCompletion) {
  DeviceRuntime rt;
  const auto sound = loadSilentSound("word.wav", 300);
  EXPECT_EQ(audio().loadedSoundCount(), 1);
  Completions done;
  const int channel = audio().play(sound, done.options());
  // The stop leaves a completion waiting for the next turn, and disposing of the sound before that
  // turn drops it. The second dispose changes nothing.
  audio().stop(channel);
  audio().dispose(sound);
  audio().dispose(sound);
  rt.advance(500);
  EXPECT_TRUE(done.seen.empty());
  EXPECT_EQ(audio().loadedSoundCount(), 0);
  LogCapture log;
  // A play that cannot start returns 0, which is no channel's number, and writes one log line.
  EXPECT_EQ(audio().play(sound), 0);
  EXPECT_EQ(log.lines().size(), 1u);

  const auto playing = loadSilentSound("playing.wav", 300);
  audio().play(playing, done.options());
  // Disposing of a sound in mid-play silences its channel at once, again with no completion.
  audio().dispose(playing);
  EXPECT_EQ(audio().playingChannelCount(), 0);
  rt.advance(500);
  EXPECT_TRUE(done.seen.empty());
}

// The line says what is wrong: a file that is not there, or one that is there and cannot be decoded.
TEST(Audio, SoundsThatCannotBeLoadedGiveNoHandleAndALogLineThatSaysWhy) {
  DeviceRuntime rt;
  const auto folder = rt.files().pathForFile("", Directory::temporary);
  files::writeText(files::join(*folder, "noise.wav"), "not a sound");
  files::writeBytes(files::join(*folder, "corrupt.mp3"), std::vector<std::uint8_t>(4096, 0x5A));
  files::writeText(files::join(*folder, "notes.txt"), "");
  files::makeFolders(files::join(*folder, "folder.mp3"));
  struct Case {
    const char* name;
    const char* says;
  };
  // A folder with a sound's name counts as no file. notes.txt exists and noext does not, yet both
  // get the same message, so the extension is judged before the file is looked for.
  for (const Case& c :
       {Case{"missing.wav", "no such file: \"missing.wav\""},
        Case{"folder.mp3", "no such file: \"folder.mp3\""},
        Case{"noise.wav", "cannot decode \"noise.wav\", which is there"},
        Case{"corrupt.mp3", "cannot decode \"corrupt.mp3\", which is there"},
        Case{"notes.txt", "not an mp3, wav or ogg file"}, Case{"noext", "not an mp3, wav or ogg file"}}) {
    // Made anew for each name so that the count of one line covers that load alone.
    LogCapture log;
    EXPECT_FALSE(audio().loadStream(c.name, Directory::temporary)) << c.name;
    EXPECT_EQ(log.lines().size(), 1u) << c.name;
    EXPECT_TRUE(log.contains(c.says)) << c.name;
    EXPECT_FALSE(log.contains("does not exist")) << c.name;
  }
  EXPECT_EQ(audio().loadedSoundCount(), 0);
}

// Channels are handed out in order from 1. When all are taken, play returns 0 and does not steal
// one, and stop(0) returns how many it stopped.
TEST(Audio, ThirtyTwoChannelsAndThenNone) {
  DeviceRuntime rt;
  const auto sound = loadSilentSound("many.wav", 100);
  for (int n = 1; n <= Audio::kChannelCount; ++n) EXPECT_EQ(audio().play(sound), n);
  LogCapture log;
  EXPECT_EQ(audio().play(sound), 0);
  EXPECT_EQ(audio().stop(0), Audio::kChannelCount);
  EXPECT_EQ(audio().playingChannelCount(), 0);
}

TEST(Audio, BadChannelNumbersAreLoggedAndIgnored) {
  DeviceRuntime rt;
  LogCapture log;
  EXPECT_EQ(audio().stop(33), 0);
  audio().setVolume(0.5, -1);
  // Counted before the two queries below, so the two lines come from stop and setVolume.
  EXPECT_EQ(log.lines().size(), 2u);
  EXPECT_FALSE(audio().isChannelPlaying(-1));
  EXPECT_EQ(audio().getVolume(0), 1);
}

}  // namespace

namespace {

int recordsOf(AudioRecord::Kind kind, int channel) {
  int n = 0;
  for (const auto& r : headlessAudio()->records(kind)) n += r.channel == channel;
  return n;
}

// Suspension pauses what is playing and remembers that it did so. Resume wakes those channels
// only, and leaves alone the one that the app paused itself.
TEST(AudioWhileSuspended, NoChannelPlaysAndEachCarriesOnAfterResume) {
  DeviceRuntime rt;
  const auto music = loadSilentSound("music.wav", 1000);
  const auto voice = loadSilentSound("voice.wav", 300);
  Completions done;
  const int playing = audio().play(music, done.options());
  const int pausedByApp = audio().play(voice, done.options());
  audio().pause(pausedByApp);
  rt.advance(400);

  rt.systemEvent("applicationSuspend");
  EXPECT_EQ(recordsOf(AudioRecord::Kind::pause, playing), 1);
  const int startedMeanwhile = audio().play(voice, done.options());
  EXPECT_EQ(recordsOf(AudioRecord::Kind::pause, startedMeanwhile), 1)
      << "a sound started while suspended is held";
  // The clock stands still while suspended, so these ten seconds use up none of any sound's
  // length.
  rt.advance(10000);
  EXPECT_TRUE(done.seen.empty());

  rt.systemEvent("applicationResume");
  EXPECT_EQ(recordsOf(AudioRecord::Kind::resume, playing), 1);
  EXPECT_EQ(recordsOf(AudioRecord::Kind::resume, startedMeanwhile), 1);
  EXPECT_EQ(recordsOf(AudioRecord::Kind::resume, pausedByApp), 0)
      << "the app's own pause outlasts the suspension";
  // The voice started during the suspension had played nothing, so its whole 300 ms run now. The
  // music had used 400 of its 1000 ms and needs another 300 after this.
  rt.advance(300);
  ASSERT_EQ(done.seen.size(), 1u);
  EXPECT_EQ(done.seen[0].channel, startedMeanwhile);
  rt.advance(300);
  ASSERT_EQ(done.seen.size(), 2u);
  EXPECT_EQ(done.seen[1].channel, playing) << "the music had 600 ms left";
}

}  // namespace
