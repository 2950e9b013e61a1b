/*
 * Lets Autoplay drive a started app and checks the steps it takes, the outcome it reports and
 * whether it asks the runtime to exit. The shelf holds one book whose story cannot play, so the
 * runs here end stuck, after a quiet spell or at once. The app must be started first, since
 * Autoplay works on the running runtime.
 */
#include "app/Autoplay.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "AppStart.h"
#include "app/WordSelectionScene.h"
#include "platform/display/PaintedObject.h"
#include "platform/display/Text.h"
#include "platform/scene/SceneManager.h"

namespace {

using ::testing::ElementsAre;

// A resource tree with a book on the shelf but without its story: the book can be tapped, but the
// story scene has nothing to play, so nothing on screen ever moves the story on.
class AutoplayTest : public app::testing::AppStartTest {
 protected:
  AutoplayTest() {
    // Written before start(), so the registry is in place when the app launches.
    writeResource("story_registry.json", R"({"books": [{"name": "Lost", "image": "lost.png",
      "data": "story_lost_data", "color": {"r": 1, "g": 1, "b": 1}}]})");
  }
};

TEST_F(AutoplayTest, AStoryThatCannotGoOnIsReportedStuckAfterAMinuteOfStoryTime) {
  std::vector<std::string> hooked;
  platform::DeviceRuntime& rt = start();
  app::Autoplay autoplay(rt, {.onStep = [&](const std::string& step) { hooked.push_back(step); }});
  const double started = rt.now();
  // The limit is twice the expected minute, so an Autoplay that never gives up fails here and does
  // not hang the test.
  EXPECT_TRUE(rt.runUntil([&] { return rt.exitRequested(); }, 120000));
  EXPECT_EQ(autoplay.outcome(), app::Autoplay::Outcome::stuck);
  EXPECT_EQ(autoplay.exitCode(), 1);
  EXPECT_NEAR(rt.now() - started, 60000, 2000);
  EXPECT_THAT(autoplay.steps(), ElementsAre("tap-book"));
  EXPECT_EQ(hooked, autoplay.steps());
  EXPECT_TRUE(log.contains("autoplay: stuck: nothing has moved the story on for 60 s, since tap-book"));
}

// As the window draws a native alert: a shade that takes every touch, and the answers on it.
std::shared_ptr<platform::Group> drawRatingQuestion(platform::DeviceRuntime& rt) {
  auto alert = platform::newGroup();
  auto shade = platform::newRect(240, 160, 2000, 2000);
  shade->addTouchListener([](platform::TouchEvent&) { return true; });
  auto answer = platform::newRect(240, 200, 200, 40);
  // The alert owns the answer and the answer owns this listener, so a shared pointer here would
  // form a cycle and keep the alert alive for good.
  answer->addTouchListener([weak = std::weak_ptr(alert)](platform::TouchEvent& event) {
    if (event.phase == platform::TouchPhase::ended)
      if (auto shown = weak.lock()) shown->removeSelf();
    return true;
  });
  // The shade goes in first and so lies behind the answer, which can then be touched while the
  // shelf beneath stays covered.
  alert->insert(shade);
  alert->insert(answer);
  alert->insert(platform::newText({.text = "Not Now", .x = 240, .y = 200}));
  rt.stage().insert(alert);
  return alert;
}

TEST_F(AutoplayTest, ARatingQuestionOverTheShelfIsAnsweredBeforeTheBookIsTapped) {
  platform::DeviceRuntime& rt = start();
  const auto alert = drawRatingQuestion(rt);
  // A short wait lets the run get stuck in the unplayable story well within the 10000 ms limit.
  app::Autoplay autoplay(rt, {.stuckAfterMs = 3000});
  rt.runUntil([&] { return rt.exitRequested(); }, 10000);
  EXPECT_FALSE(alert->isOnStage());
  EXPECT_THAT(autoplay.steps(), ElementsAre("answer-rating-not-now", "tap-book"));
  EXPECT_TRUE(rt.scenes().isLoaded(WordSelectionScene::kName));
}

TEST_F(AutoplayTest, ABookThatIsNotOnTheShelfEndsTheRunAtOnce) {
  platform::DeviceRuntime& rt = start();
  app::Autoplay autoplay(rt, {.book = 2});
  EXPECT_TRUE(rt.runUntil([&] { return rt.exitRequested(); }, 5000));
  EXPECT_EQ(autoplay.outcome(), app::Autoplay::Outcome::stuck);
  EXPECT_THAT(autoplay.steps(), ::testing::IsEmpty());
  EXPECT_TRUE(log.contains("autoplay: stuck: no book 2 on a shelf of 1"));
}

TEST_F(AutoplayTest, WithoutExitWhenDoneTheRunGoesOnAndAnUnfinishedRunIsNoSuccess) {
  platform::DeviceRuntime& rt = start();
  app::Autoplay autoplay(rt, {.stuckAfterMs = 1000, .exitWhenDone = false});
  // Checked before any time has passed: a run with no outcome yet already counts as a failure.
  EXPECT_EQ(autoplay.exitCode(), 1);
  // Five times the stuck limit, so an exit request, had there been one, would have shown by now.
  rt.advance(5000);
  EXPECT_EQ(autoplay.outcome(), app::Autoplay::Outcome::stuck);
  EXPECT_FALSE(rt.exitRequested());
}

}  // namespace
