/*
 * Checks how a mixer adds several voices of 16-bit samples into one buffer, and what it reports
 * for each. The tests start sounds on numbered voices, pull a few frames at a time through mixOnce
 * and compare both the samples and the reports. A voice carries its position from one call to the
 * next, so the order of the calls matters within a test.
 */
#include "platform/sdl/ChannelMixer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using platform::sdl::ChannelMixer;
using platform::sdl::Samples;

namespace {

struct Report {
  int voice = 0;
  int frames = 0;
  bool ended = false;
  bool operator==(const Report&) const = default;
};

struct Mix {
  std::vector<std::int16_t> out;
  std::vector<Report> reports;
};

Mix mixOnce(ChannelMixer& mixer, std::size_t frames) {
  // Filled with 7 rather than 0, so frames the mixer leaves unwritten show up where silence is
  // expected.
  Mix mix{std::vector<std::int16_t>(frames, 7), {}};
  mixer.mix(mix.out, [&](int voice, int n, bool ended) { mix.reports.push_back({voice, n, ended}); });
  return mix;
}

TEST(ChannelMixer, VoicesAddAtTheirGainsAndTheSumIsClipped) {
  ChannelMixer mixer(3);
  const Samples loud{30000, -30000, 1000, 0};
  const Samples soft{4000, -4000, 1000, 0};
  mixer.play(0, loud, 0);
  mixer.play(2, soft, 0);
  mixer.setGain(2, 0.5f);
  const Mix mix = mixOnce(mixer, 6);
  // The first frame is 30000 + 4000 * 0.5 = 32000; the last two are silence after both sounds ran
  // out.
  EXPECT_EQ(mix.out, (std::vector<std::int16_t>{32000, -32000, 1500, 0, 0, 0}));
  // Frames counts what the voice gave, 4 of the 6 asked for; voice 1 was idle and has no report.
  EXPECT_EQ(mix.reports, (std::vector<Report>{{0, 4, true}, {2, 4, true}}));

  const Samples louder{30000, -30000};
  mixer.play(0, louder, 0);
  mixer.play(1, louder, 0);
  // The sums are 60000 and -60000, which must stop at the 16-bit limits instead of wrapping round.
  EXPECT_EQ(mixOnce(mixer, 2).out, (std::vector<std::int16_t>{32767, -32768}));
}

// A sound plays loops + 1 times across buffer edges, for ever at -1, and an empty one ends at once.
TEST(ChannelMixer, LoopsWrapAcrossBuffersAndEndAfterTheirCount) {
  ChannelMixer mixer(3);
  const Samples three{1, 2, 3};
  const Samples empty;
  mixer.play(0, three, 2);
  mixer.play(1, three, -1);
  mixer.play(2, empty, -1);
  Mix first = mixOnce(mixer, 5);
  EXPECT_EQ(first.out, (std::vector<std::int16_t>{2, 4, 6, 2, 4}));
  EXPECT_EQ(first.reports, (std::vector<Report>{{0, 5, false}, {1, 5, false}, {2, 0, true}}));
  Mix second = mixOnce(mixer, 5);
  // Voice 0 has 3 * 3 = 9 samples and gave 5 before, so it adds 3, 1, 2, 3 here and the last frame
  // is voice 1 alone.
  EXPECT_EQ(second.out, (std::vector<std::int16_t>{6, 2, 4, 6, 1}));
  EXPECT_EQ(second.reports, (std::vector<Report>{{0, 4, true}, {1, 5, false}}));
  EXPECT_EQ(mixer.sound(0), nullptr);
  // The mixer hands back the caller's own object, so samples must outlive their play.
  EXPECT_EQ(mixer.sound(1), &three);
}

// A paused voice adds nothing and keeps its place; a stop frees the voice but keeps its gain.
TEST(ChannelMixer, PauseKeepsThePlaceAndStopKeepsTheGain) {
  ChannelMixer mixer(1);
  const Samples ramp{10, 20, 30, 40};
  mixer.setGain(0, 0.5f);
  mixer.play(0, ramp, 0);
  EXPECT_EQ(mixOnce(mixer, 2).out, (std::vector<std::int16_t>{5, 10}));
  mixer.setPaused(0, true);
  const Mix paused = mixOnce(mixer, 2);
  EXPECT_EQ(paused.out, (std::vector<std::int16_t>{0, 0}));
  EXPECT_TRUE(paused.reports.empty());
  mixer.setPaused(0, false);
  // Goes on at the third sample: 30 and 40 at half gain.
  EXPECT_EQ(mixOnce(mixer, 2).out, (std::vector<std::int16_t>{15, 20}));

  mixer.play(0, ramp, 0);
  mixer.stop(0);
  EXPECT_EQ(mixer.sound(0), nullptr);
  EXPECT_TRUE(mixOnce(mixer, 1).reports.empty());
  mixer.play(0, ramp, 0);
  // Starts from the first sample again, 10 * 0.5 = 5, with the gain set before the first play.
  EXPECT_EQ(mixOnce(mixer, 1).out, (std::vector<std::int16_t>{5}));
}

}  // namespace
