/*
 * Drives sprites with the test runtime's clock and checks the frames they show and the events they
 * send. The fixture's sprite() attaches a listener that records events in seen, while framesEvery
 * advances the clock in steps and samples the frame. A playing sprite listens to app frames, so
 * several tests compare the runtime's listener count before and after to show that ending, pausing
 * or dropping it lets go. Sprite frame numbers are positions in the current sequence, not in the
 * sheet.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/display/Sprite.h"
#include "support/ResourceFolder.h"

using namespace platform;
using support::ResourceFolder;

namespace {

struct Seen {
  std::string phase;
  double time;
  int frame;
};

// Four frames 1 to 4 units wide in one sheet; the second sheet has two frames.
struct SpriteFixture : ::testing::Test {
  // Declared first and so destroyed last: the runtime inside it outlives the sheets.
  ResourceFolder res;
  std::shared_ptr<const ImageSheet> sheet, other;
  std::vector<Seen> seen;

  void SetUp() override {
    res.writePng("walk.png", 16, 4);
    res.writePng("jump.png", 8, 8);
    // The widths differ on purpose, so that a sprite's width tells which sheet frame is shown.
    sheet = newImageSheet("walk.png", Directory::resource,
                          {{{0, 0, 1, 4}, {1, 0, 2, 4}, {3, 0, 3, 4}, {6, 0, 4, 4}}, 16, 4});
    other = newImageSheet("jump.png", Directory::resource, {{{0, 0, 8, 4}, {0, 4, 5, 4}}, 8, 8});
    // A fatal failure in SetUp keeps the test body from running with a null sheet.
    ASSERT_TRUE(sheet && other);
  }

  std::shared_ptr<Sprite> sprite(const std::vector<SpriteSequence>& sequences) {
    // Null for sequences that cannot be played, so tests assert on the result first.
    auto s = newSprite(sheet, sequences);
    if (s)
      s->addSpriteListener([this](const SpriteEvent& e) {
        // The frame is read while the event is being sent, so it is the one showing at that
        // moment.
        seen.push_back({e.phase, res.rt.now(), e.target->frame()});
      });
    return s;
  }

  // The frame shown after each step of `stepMs`, starting with the one shown now.
  std::vector<int> framesEvery(Sprite& s, double stepMs, int steps) {
    // The result has steps + 1 entries, as the frame before the first step is included.
    std::vector<int> frames = {s.frame()};
    for (int i = 0; i < steps; ++i) {
      res.rt.advance(stepMs);
      frames.push_back(s.frame());
    }
    return frames;
  }

  std::vector<std::string> phases() const {
    std::vector<std::string> out;
    for (const auto& s : seen) out.push_back(s.phase);
    return out;
  }
};

using Phases = std::vector<std::string>;

TEST_F(SpriteFixture, FiniteSequenceShowsEachFrameForItsShareOfTheTimeThenEnds) {
  const auto s = sprite({{.name = "walk", .start = 1, .count = 4, .time = 400, .loopCount = 1}});
  ASSERT_TRUE(s);
  const int listenersBefore = res.rt.enterFrameListenerCount();
  s->play();
  // 400 ms over 4 frames is 100 ms each, so steps of 50 ms see each frame twice before the end;
  // after that the last frame stays.
  EXPECT_EQ(framesEvery(*s, 50, 10), (std::vector<int>{1, 1, 2, 2, 3, 3, 4, 4, 4, 4, 4}));
  EXPECT_EQ(phases(), (Phases{"began", "next", "next", "next", "ended"}));
  EXPECT_NEAR(seen[1].time, 100, 1e-6);
  EXPECT_NEAR(seen[4].time, 400, 1e-6);
  EXPECT_EQ(seen[4].frame, 4);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(res.rt.enterFrameListenerCount(), listenersBefore);
  EXPECT_EQ(s->width(), 4);  // each frame at its own size
}

TEST_F(SpriteFixture, BounceGoesThereAndBackAsOneLoopAndEndsOnTheFirstFrame) {
  const auto s =
      sprite({{.name = "sway", .frames = {1, 2, 3}, .time = 300, .loopCount = 2, .loopDirection = "bounce"}});
  ASSERT_TRUE(s);
  s->play();
  // Three frames in 300 ms give 100 ms a frame. A loop shows 1, 2, 3, 2 and so lasts 400 ms, not
  // 300; two loops end at 800 ms, back on frame 1.
  EXPECT_EQ(framesEvery(*s, 100, 9), (std::vector<int>{1, 2, 3, 2, 1, 2, 3, 2, 1, 1}));
  EXPECT_EQ(phases(), (Phases{"began", "next", "next", "next", "loop", "next", "next", "next", "ended"}));
  EXPECT_NEAR(seen[4].time, 400, 1e-6);
  EXPECT_NEAR(seen[8].time, 800, 1e-6);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(SpriteFixture, EndlessSequenceLoopsAtTheRateOfItsTimeScale) {
  const auto s = sprite({{.name = "spin", .start = 1, .count = 2, .time = 200}});
  ASSERT_TRUE(s);
  s->timeScale = 2;
  s->play();
  res.rt.advance(1000);
  const auto all = phases();
  // At time scale 2 the 200 ms loop takes 100 ms, which makes ten loops in 1000 ms. Without a
  // loopCount the sprite goes on playing.
  EXPECT_EQ(std::count(all.begin(), all.end(), "loop"), 10);
  EXPECT_TRUE(s->isPlaying());
}

TEST_F(SpriteFixture, PauseHoldsTheFrameAndStopsListeningToFrames) {
  const auto s = sprite({{.name = "walk", .start = 1, .count = 4, .time = 400, .loopCount = 1}});
  ASSERT_TRUE(s);
  const int listenersBefore = res.rt.enterFrameListenerCount();
  s->play();
  res.rt.advance(150);
  s->pause();
  EXPECT_EQ(res.rt.enterFrameListenerCount(), listenersBefore);
  // Long enough to finish the whole sequence if paused time counted.
  res.rt.advance(500);
  EXPECT_EQ(s->frame(), 2);
  s->play();
  res.rt.advance(100);
  EXPECT_EQ(s->frame(), 3);
  // Resuming sends "began" a second time.
  EXPECT_EQ(phases(), (Phases{"began", "next", "began", "next"}));
}

TEST_F(SpriteFixture, SequencesSwitchSheetsAndStopAtTheirFirstFrame) {
  const auto s = sprite({{.name = "walk", .start = 1, .count = 4, .time = 400},
                         {.name = "jump", .frames = {2, 1}, .time = 100, .sheet = other}});
  ASSERT_TRUE(s);
  s->play();
  res.rt.advance(150);
  s->setSequence("jump");
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(s->sequence(), "jump");
  // Position 1 of "jump" is sheet frame 2, the one 5 units wide, which the width and source
  // rectangle below confirm.
  EXPECT_EQ(s->frame(), 1);
  EXPECT_EQ(s->file().path, res.path("jump.png"));
  EXPECT_EQ(s->width(), 5);
  EXPECT_EQ(s->sourceRect(), (PixelRect{0, 4, 5, 4}));

  LogCapture log;
  // An unknown name is logged and leaves the current sequence in place.
  s->setSequence("fly");
  EXPECT_EQ(s->sequence(), "jump");
  EXPECT_TRUE(log.contains("sprite has no sequence 'fly'"));

  s->setFrame(2);
  EXPECT_EQ(s->frame(), 2);
  EXPECT_EQ(s->width(), 8);
  // The sequence has two frames, so position 3 is ignored and frame 2 stays.
  s->setFrame(3);
  EXPECT_EQ(s->frame(), 2);
}

TEST_F(SpriteFixture, EndedListenerCanChainTheNextSequence) {
  const auto s = sprite({{.name = "walk", .start = 1, .count = 2, .time = 100, .loopCount = 1},
                         {.name = "jump", .frames = {1, 2}, .time = 100, .loopCount = 1, .sheet = other}});
  ASSERT_TRUE(s);
  // Runs after the recording listener that sprite() added, so "ended" is recorded before the
  // "began" of the next sequence. The sprite must have finished its own change of state before it
  // sends "ended", or it would undo what is started here.
  s->addSpriteListener([](const SpriteEvent& e) {
    if (e.phase == "ended" && e.target->sequence() == "walk") {
      e.target->setSequence("jump");
      e.target->play();
    }
  });
  s->play();
  res.rt.advance(400);
  EXPECT_EQ(phases(), (Phases{"began", "next", "ended", "began", "next", "ended"}));
  EXPECT_EQ(s->sequence(), "jump");
  EXPECT_EQ(s->frame(), 2);
}

TEST_F(SpriteFixture, DroppedSpriteStopsListeningToFrames) {
  const int listenersBefore = res.rt.enterFrameListenerCount();
  auto s = sprite({{.name = "spin", .start = 1, .count = 2, .time = 100}});
  ASSERT_TRUE(s);
  s->play();
  res.rt.advance(50);
  // The recording listener holds the fixture and not the sprite, so this was the last hold. The
  // advance below checks that frames still run without it.
  s.reset();
  EXPECT_EQ(res.rt.enterFrameListenerCount(), listenersBefore);
  res.rt.advance(200);
}

TEST_F(SpriteFixture, ListenerMayDropTheLastHoldOfThePlayingSprite) {
  auto s = sprite({{.name = "spin", .start = 1, .count = 2, .time = 100}});
  ASSERT_TRUE(s);
  // Captures s by reference: a copy would make the sprite hold itself. The reset happens while the
  // sprite is sending its event, so it has to stay alive until that call returns, and then send
  // nothing more.
  s->addSpriteListener([&s](const SpriteEvent& e) {
    if (e.phase == "next") s.reset();
  });
  s->play();
  res.rt.advance(300);
  EXPECT_EQ(s, nullptr);
  EXPECT_EQ(phases(), (Phases{"began", "next"}));
}

TEST_F(SpriteFixture, UnplayableSequencesGiveNullptr) {
  // The sheet has four frames, so start 3 with count 3 asks for frame 5, one too many.
  const struct {
    const char* what;
    SpriteSequence sequence;
  } cases[] = {
      {"frame beyond the sheet", {.name = "a", .start = 3, .count = 3}},
      {"frame 0", {.name = "a", .frames = {0, 1}}},
      {"no frames", {.name = "a", .count = 0}},
      {"unknown direction", {.name = "a", .loopDirection = "backward"}},
      {"negative loop count", {.name = "a", .loopCount = -1}},
  };
  for (const auto& c : cases) {
    LogCapture log;
    EXPECT_EQ(newSprite(sheet, {c.sequence}), nullptr) << c.what;
    EXPECT_TRUE(log.contains("sprite sequence 'a' is not playable")) << c.what;
  }
  LogCapture log;
  EXPECT_EQ(newSprite(sheet, {}), nullptr);
  EXPECT_EQ(newSprite(nullptr, {{.name = "a"}}), nullptr);
  // A sequence with its own sheet needs no default one.
  EXPECT_TRUE(newSprite(nullptr, {{.name = "a", .sheet = other}}));
}

TEST_F(SpriteFixture, SequenceWithoutTimeShowsAFrameEachAppFrame) {
  const auto s = sprite({{.name = "flick", .start = 1, .count = 4, .loopCount = 1}});
  ASSERT_TRUE(s);
  s->play();
  // Each step is one app frame, so the fourth step ends the sequence and frame 4 is sampled twice.
  EXPECT_EQ(framesEvery(*s, res.rt.frameInterval(), 4), (std::vector<int>{1, 2, 3, 4, 4}));
  EXPECT_EQ(phases().back(), "ended");
}

}  // namespace
