#include <gtest/gtest.h>

#include "SkeletonFixtures.h"
#include "platform/core/Log.h"
#include "platform/skeleton/AnimationState.h"

using namespace platform::skeleton;
using skeleton_fixtures::kArm;

namespace {

// Steps are powers of two, so times add up exactly.
constexpr double kStep = 0.125;

struct Played {
  std::shared_ptr<const SkeletonData> data = skeleton_fixtures::read(kArm);
  std::shared_ptr<AnimationStateData> mixes = std::make_shared<AnimationStateData>(data);
  std::shared_ptr<AnimationState> state = AnimationState::create(mixes);
  std::shared_ptr<Skeleton> skeleton = std::make_shared<Skeleton>(data);
  std::vector<std::string> notices;

  Played() {
    auto note = [this](const char* what) {
      return [this, what](const Notice& n) {
        std::string line = std::string(what) + " " + n.animationName();
        if (n.event)
          line +=
              " " + n.event->name() + " " + std::to_string(n.event->intValue) + " " + n.event->stringValue;
        if (n.trackIndex != 0) line += " on " + std::to_string(n.trackIndex);
        notices.push_back(line);
      };
    };
    state->listeners = {note("start"), note("end"), note("complete"), note("event")};
  }

  // One display frame, as a clip runs it; stops once the state is gone.
  void frames(int count, double step = kStep) {
    for (int i = 0; i < count && state; ++i) {
      state->update(step);
      if (!state) return;
      state->apply(*skeleton);
    }
  }
};

TEST(SkeletonAnimationState, PlayThenLoopingIdleGivesNoticesInOrderAndNeverEndsIdle) {
  Played p;
  p.state->setAnimation(0, "play", false);
  p.state->addAnimation(0, "idle", true, 0);
  EXPECT_EQ(p.notices, (std::vector<std::string>{"start play"}));
  p.state->update(0);
  p.state->apply(*p.skeleton);
  p.frames(8 + 16);  // play lasts 1 s, then idle (0.5 s) runs 2 s
  EXPECT_EQ(p.notices,
            (std::vector<std::string>{"start play", "complete play", "end play", "start idle",  //
                                      "event idle blink 7 eyes", "complete idle", "event idle blink 7 eyes",
                                      "complete idle", "event idle blink 7 eyes", "complete idle",
                                      "event idle blink 7 eyes", "complete idle"}));
  EXPECT_EQ(p.state->getCurrent(0)->animationName(), "idle");
}

TEST(SkeletonAnimationState, QueuedEntryStartsAtItsDelayOrWhenTheOneBeforeEnds) {
  Played p;
  p.state->setAnimation(0, "idle", true);
  p.state->addAnimation(0, "play", false, 0.75);  // a delay counts from the start of idle, mid-loop
  p.state->addAnimation(0, "hands", false, 0);    // no delay: when play (1 s) ends
  p.frames(6);
  EXPECT_EQ(p.state->getCurrent(0)->animationName(), "idle");
  p.frames(1);
  EXPECT_EQ(p.state->getCurrent(0)->animationName(), "play");
  EXPECT_EQ(p.state->getCurrent(0)->trackTime, 7 * kStep - 0.75);
  p.frames(8);
  EXPECT_EQ(p.state->getCurrent(0)->animationName(), "hands");
  p.frames(8);  // hands reaches its end with nothing queued: it ends and the track is empty
  p.frames(1);
  EXPECT_EQ(p.state->getCurrent(0), nullptr);
  EXPECT_EQ(p.notices.back(), "end hands");
}

TEST(SkeletonAnimationState, SettingReplacesTheCurrentEntryAndDropsTheQueue) {
  Played p;
  p.state->setAnimation(0, "idle", true);
  p.state->addAnimation(0, "play", false, 0);
  p.state->setAnimation(0, "hands", false);
  p.frames(8);
  EXPECT_EQ(p.notices, (std::vector<std::string>{"start idle", "end idle", "start hands", "complete hands"}));
}

TEST(SkeletonAnimationState, TracksApplyOverEachOtherAndClearOneOrAll) {
  Played p;
  p.state->setAnimation(0, "play", false);
  p.state->setAnimation(1, "idle", true);
  p.frames(3);  // idle, 0.5 s long, is not back at its start
  const Bone& lower = *p.skeleton->findBone("lower");
  EXPECT_GT(lower.scaleX, 1);                              // from idle on track 1
  EXPECT_GT(p.skeleton->findBone("upper")->rotation, 90);  // from play on track 0
  p.state->clearTrack(1);
  EXPECT_EQ(p.notices.back(), "end idle on 1");
  EXPECT_EQ(p.state->getCurrent(1), nullptr);
  EXPECT_NE(p.state->getCurrent(0), nullptr);
  p.state->clearTracks();
  EXPECT_EQ(p.notices.back(), "end play");
  EXPECT_EQ(p.state->getCurrent(0), nullptr);
}

TEST(SkeletonAnimationState, UnknownAnimationLogsAndGivesNone) {
  Played p;
  platform::LogCapture log;
  EXPECT_EQ(p.state->setAnimation(0, "dance", false), nullptr);
  EXPECT_EQ(p.state->addAnimation(0, "dance", false, 0), nullptr);
  EXPECT_TRUE(log.contains("AnimationState: no animation named \"dance\""));
  EXPECT_TRUE(p.notices.empty());
}

TEST(SkeletonAnimationState, CrossFadeMovesFromTheOldPoseToTheNewOverTheMixTime) {
  Played p;
  ASSERT_TRUE(p.mixes->setMix("play", "hands", 0.5));
  EXPECT_FALSE(p.mixes->setMix("play", "dance", 1));
  p.state->setAnimation(0, "play", false);
  p.frames(8);  // upper turned to 90 + 90
  Bone& upper = *p.skeleton->findBone("upper");
  EXPECT_NEAR(upper.rotation, 180, 1e-9);
  p.state->setAnimation(0, "hands", false);  // hands keys no bone: upper goes back to setup (90)
  p.frames(2);
  EXPECT_GT(upper.rotation, 90 + 1e-6);
  EXPECT_LT(upper.rotation, 180 - 1e-6);
  p.frames(2);
  EXPECT_NEAR(upper.rotation, 90, 1e-9);
}

// A listener may end the clip that owns the state and the skeleton while the state is working.
TEST(SkeletonAnimationState, ListenerMayDestroyTheSkeletonAndTheStateMidUpdate) {
  for (const bool clearFirst : {true, false}) {
    for (const char* destroyOn : {"end", "complete"}) {  // raised in update, raised in apply
      SCOPED_TRACE(std::string(destroyOn) + (clearFirst ? " after clearing listeners" : ""));
      Played p;
      std::vector<std::string> heard;
      auto destroy = [&](const char* what) {
        return [&p, &heard, what, destroyOn, clearFirst](const Notice& n) {
          heard.push_back(std::string(what) + " " + n.animationName());
          if (std::string(what) != destroyOn) return;
          if (clearFirst) p.state->clearListeners();
          p.skeleton.reset();
          p.state.reset();
        };
      };
      p.state->listeners = {destroy("start"), destroy("end"), destroy("complete"), nullptr};
      p.state->setAnimation(0, "play", false);
      p.state->addAnimation(0, "idle", true, 0);
      std::weak_ptr<AnimationState> watch = p.state;
      p.frames(20);
      EXPECT_EQ(p.state, nullptr);
      EXPECT_TRUE(watch.expired());
      // Notices raised with the fatal one still arrive unless the owner cleared the listeners.
      const bool startIdleHeard = std::find(heard.begin(), heard.end(), "start idle") != heard.end();
      EXPECT_EQ(startIdleHeard, std::string(destroyOn) == "end" && !clearFirst);
    }
  }
}

}  // namespace
