/*
 * Drives the parents' corner of the story selector on a launched app, from the gate through the
 * feedback menu to the mail window, and checks its clean-up on scene changes. A test finds the
 * corner through the current scene, passes the gate with the gesture its kind calls for, and reads
 * the effects from the headless native backend: events, mails and alerts. The clock is advanced
 * between steps so that closing menus and scene changes are done before the next check.
 */
#include "app/ParentsCorner.h"

#include <gtest/gtest.h>

#include "CMN/GlobalConfig.h"
#include "app/ParentGate.h"
#include "app/QuietServices.h"
#include "app/Startup.h"
#include "app/StoryData.h"
#include "app/StoryParams.h"
#include "app/StorySelectorScene.h"
#include "app/WordSelectionScene.h"
#include "platform/core/Log.h"
#include "platform/native/HeadlessNativeBackend.h"
#include "support/TestRuntime.h"

#ifndef MORGLET_RESOURCES_DIR
#error "MORGLET_RESOURCES_DIR names the resource tree of the build"
#endif

namespace {

// The app started as main starts it, on the real resource tree, with the back key handled.
class ParentsCornerTest : public ::testing::Test {
 protected:
  ParentsCornerTest() {
    // The root comes before the launch, which already opens the shelf from these resources.
    rt.files().setRoot(platform::Directory::resource, MORGLET_RESOURCES_DIR);
    app::Startup::launch(rt, app::Startup::thisBuild(), app::testing::quietServices(),
                         {.backKeyHandling = true});
    // Set after the launch, because start-up fills in this flag itself and would overwrite an
    // earlier value.
    CMN::globals().kLogFlurry = true;
    rt.advance(100);
  }
  // The configuration is global, so it is reset here to keep the flag from reaching the next test.
  ~ParentsCornerTest() override { CMN::globals() = {}; }

  // Needs the selector to be the loaded scene. While a story has replaced it, scene() gives null,
  // so neither this nor corner() or button() may be called.
  StorySelectorScene& selector() {
    return dynamic_cast<StorySelectorScene&>(*rt.scenes().scene(StorySelectorScene::kName));
  }
  const app::ParentsCorner& corner() { return selector().parentsCorner(); }
  CMN::ParentCheckButtonDecorator& button() { return *corner().parentsButton(); }
  // Centre of the whole decorator. passParentGate aims at its first child instead, since a message
  // beside the button can widen these bounds.
  platform::Point buttonCentre() {
    const auto box = button().contentBounds();
    return {(box.xMin + box.xMax) / 2, (box.yMin + box.yMax) / 2};
  }

  void passGate() { app::testing::passParentGate(rt, button()); }
  void tapCentreOf(platform::DisplayObject& object) {
    const auto box = object.contentBounds();
    rt.tap((box.xMin + box.xMax) / 2, (box.yMin + box.yMax) / 2);
  }
  int events(const std::string& name) {
    return static_cast<int>(std::ranges::count(native().analyticsEvents(), name));
  }
  platform::HeadlessNativeBackend& native() { return *platform::headlessNative(); }

  // Declared before the runtime, so that it captures the launch and outlives the runtime's
  // shutdown.
  platform::LogCapture log;
  support::TestRuntime rt;
};

TEST_F(ParentsCornerTest, TheFeedbackButtonSitsInTheTopLeftCornerAndAPlainTouchOpensNothing) {
  const auto box = button().contentBounds();
  EXPECT_NEAR(box.xMin, 5, 0.5);
  EXPECT_NEAR(box.yMin, 5, 0.5);
  ASSERT_EQ(rt.findByText("feedback >").size(), 1u);
  EXPECT_TRUE(support::isShown(*rt.findByText("feedback >").front()));

  // One tap falls short of each gesture passParentGate makes: a hold of 2600 ms, three taps, or a
  // drag over 40 units.
  rt.tap(buttonCentre().x, buttonCentre().y);
  rt.advance(1000);
  EXPECT_FALSE(corner().menu()) << "a child's tap does not pass the gate";
  EXPECT_EQ(events("Show FeedbackMenu"), 0);
}

TEST_F(ParentsCornerTest, PassingTheGateOpensTheFeedbackMenuWhoseButtonOpensTheMailWindow) {
  passGate();
  ASSERT_TRUE(corner().menu());
  EXPECT_EQ(events("Show FeedbackMenu"), 1);
  EXPECT_EQ(selector().view()->children().back(), corner().menu()) << "the menu is on top";
  EXPECT_EQ(rt.findByText("Email Us").size(), 1u);

  tapCentreOf(*corner().menu()->emailButton());
  rt.advance(500);
  ASSERT_EQ(native().mails().size(), 1u);
  EXPECT_EQ(native().mails()[0].subject, "Morglet Dazer Feedback");
  EXPECT_EQ(native().mails()[0].body, "");
  EXPECT_FALSE(native().mails()[0].to.empty());
  EXPECT_EQ(events("Feedback - open email popup"), 1);
  EXPECT_TRUE(corner().menu()) << "the menu stays open";
}

TEST_F(ParentsCornerTest, WithoutAMailProgramAnAlertSaysSo) {
  native().setMailAvailable(false);
  passGate();
  ASSERT_TRUE(corner().menu());
  tapCentreOf(*corner().menu()->emailButton());
  rt.advance(500);
  ASSERT_TRUE(native().openAlert());
  EXPECT_EQ(native().openAlert()->message, "No email program could be opened on this device.");
  EXPECT_TRUE(log.contains("no mail window could be opened"));
}

TEST_F(ParentsCornerTest, TheCloseButtonAndTheBackKeyEachCloseTheMenuAndTheBackKeyThenLeavesTheAppAlone) {
  passGate();
  ASSERT_TRUE(corner().menu());
  tapCentreOf(*corner().menu()->closeButton());
  rt.advance(1000);
  EXPECT_FALSE(corner().menu());

  passGate();
  ASSERT_TRUE(corner().menu());
  rt.key("back", "down");
  // A true result for the release, with no exit requested, shows that the key was spent on closing
  // the menu.
  EXPECT_TRUE(rt.key("back", "up"));
  rt.advance(1000);
  EXPECT_FALSE(corner().menu());
  EXPECT_FALSE(rt.exitRequested());
  EXPECT_EQ(rt.findByText("Email Us").size(), 0u);
}

// Each visit to the shelf builds its own corner, and the one before goes with its scene.
TEST_F(ParentsCornerTest, EveryEntryToTheSelectorBuildsTheCornerAfreshAndCleansTheOldOneWithItsMenu) {
  passGate();
  // These are copies of the pointers, not references into the corner, which goes with its scene;
  // the old button and menu can still be asked afterwards whether they were cleaned.
  const auto oldButton = corner().parentsButton();
  const auto oldMenu = corner().menu();
  ASSERT_TRUE(oldMenu);
  // The menu's shade covers the shelf, so the story opens as a book's tap would open it.
  platform::composer::gotoScene(
      WordSelectionScene::kName,
      {.params =
           app::StoryParams{.sceneData = app::loadStoryData("story_howtosleep_data"), .sceneNumber = 1}});
  rt.advance(1000);
  ASSERT_FALSE(rt.scenes().scene(StorySelectorScene::kName));
  EXPECT_TRUE(oldButton->isCleaned());
  EXPECT_TRUE(oldMenu->isCleaned());
  EXPECT_EQ(rt.findByText("feedback >").size(), 0u);

  dynamic_cast<WordSelectionScene&>(*rt.scenes().scene(WordSelectionScene::kName)).onHomeBtnRelease();
  rt.advance(1000);
  // The old button is still held here, so a new one cannot have taken its address and the
  // inequality proves a fresh object.
  EXPECT_NE(corner().parentsButton(), oldButton);
  EXPECT_FALSE(corner().menu());
  EXPECT_EQ(rt.findByText("feedback >").size(), 1u);
  passGate();
  EXPECT_TRUE(corner().menu());
}

}  // namespace
