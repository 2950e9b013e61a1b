/*
 * Drives the Android back key through the headless runtime and checks which handler it reaches.
 * Scenes and overlays register callbacks on one stack; a press normally takes the top entry off
 * and runs it, and on an empty stack it ends the app. The opening scene, the kid lock and a
 * running scene change each alter that path. The callbacks only append their names to `ran`, so a
 * test can check both which ones ran and in what order.
 */
#include "CMN/KPUtil/BackKey.h"

#include <gtest/gtest.h>

#include "CMN/KPUtil/Resume.h"
#include "CMN/KPUtil/SceneTransition.h"
#include "KitTest.h"
#include "platform/native/HeadlessNativeBackend.h"
#include "platform/native/Native.h"
#include "platform/scene/SceneManager.h"

namespace {

namespace KPUtil = CMN::KPUtil;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class BackKeyTest : public cmn::testing::KitTest {
 protected:
  BackKeyTest() {
    // Must come before the enabling call, which has no effect while this flag is false.
    CMN::globals().kIsOnAndroid = true;
    KPUtil::enableBackBtnHandling(true);
  }
  std::function<void()> note(const std::string& name) {
    return [this, name] { ran.push_back(name); };
  }
  void scene(const int& owner, const std::string& name, bool opening = false) {
    KPUtil::setSceneBackBtnFxn(&owner, note(name), {.isOpeningScene = opening, .name = name});
  }
  void overlay(const int& owner, const std::string& name) {
    KPUtil::addOverlayBackBtnFxn(&owner, note(name), {.name = name});
  }
  // A full press: the down phase is passed over and the up phase does the work, so the result is
  // that of the up phase.
  bool pressBack() {
    const bool down = rt.key("back", "down");
    EXPECT_FALSE(down) << "the key going down is left to the platform";
    return rt.key("back", "up");
  }
  // The ints serve only as distinct addresses that identify owners; their values are never read.
  int home = 0, menu = 0, web = 0, message = 0;
  std::vector<std::string> ran;
};

TEST_F(BackKeyTest, BackClosesOverlaysTopFirstThenRunsTheScenesEntryThenEndsTheApp) {
  scene(home, "scene");
  overlay(menu, "menu");
  overlay(web, "web");
  EXPECT_TRUE(pressBack());
  EXPECT_TRUE(pressBack());
  EXPECT_TRUE(pressBack());
  EXPECT_THAT(ran, ElementsAre("web", "menu", "scene"));
  EXPECT_FALSE(rt.exitRequested());
  // The three presses before this emptied the stack, so the fourth one finds nothing to run and
  // asks for the exit.
  EXPECT_TRUE(pressBack());
  EXPECT_TRUE(rt.exitRequested());
}

TEST_F(BackKeyTest, AnOverlayHasOneEntryAndRegisteringItAgainMovesItToTheTop) {
  scene(home, "scene");
  overlay(menu, "menu");
  overlay(menu, "menu");
  EXPECT_THAT(KPUtil::backBtnStackNames(), ElementsAre("scene", "menu"));
  overlay(web, "web");
  // The menu already sits below web here; registering it again lifts it above web and doesn't add
  // a second entry.
  overlay(menu, "menu");
  EXPECT_THAT(KPUtil::backBtnStackNames(), ElementsAre("scene", "web", "menu"));
  KPUtil::removeBackBtnFxn(&menu, {.name = "menu"});
  EXPECT_THAT(KPUtil::backBtnStackNames(), ElementsAre("scene", "web"));
  EXPECT_TRUE(log.contains("DEBUG: kpUtil.removeBackBtnFxn() menu id " + KPUtil::ownerIdentity(&menu)));
}

TEST_F(BackKeyTest, EachSceneStartsFromAStackHoldingOnlyItsOwnEntry) {
  scene(home, "selector");
  overlay(menu, "menu");
  scene(web, "story");
  EXPECT_THAT(KPUtil::backBtnStackNames(), ElementsAre("story"));
  // A null owner clears the stack and puts nothing in its place.
  KPUtil::setSceneBackBtnFxn(nullptr, {});
  EXPECT_THAT(KPUtil::backBtnStackNames(), IsEmpty());
}

TEST_F(BackKeyTest, OnTheOpeningSceneBackEndsTheAppWithoutRunningItsEntry) {
  scene(home, "selector", true);
  EXPECT_TRUE(pressBack());
  EXPECT_TRUE(rt.exitRequested());
  EXPECT_THAT(ran, IsEmpty());
}

TEST_F(BackKeyTest, WithTheKidLockBackNeverLeavesAScene) {
  KPUtil::setIsKidLockMode(true);
  EXPECT_TRUE(log.contains("DEBUG: kpUtil.setIsKidLockMode() to true from false"));
  scene(home, "story");
  overlay(menu, "menu");
  // The press is reported as taken, but not even the overlay's callback runs under the lock.
  EXPECT_TRUE(pressBack());
  // Setting the scene again drops the overlay, so the next press meets the scene's own entry
  // alone.
  scene(home, "story");
  EXPECT_TRUE(pressBack());
  EXPECT_THAT(ran, IsEmpty());
  EXPECT_EQ(platform::native().openAlertCount(), 0);
  EXPECT_FALSE(rt.exitRequested());
}

TEST_F(BackKeyTest, WithTheKidLockTheOpeningSceneAsksBeforeEndingTheApp) {
  KPUtil::setIsKidLockMode(true);
  scene(home, "selector", true);
  auto* device = platform::headlessNative();
  // Buttons count from 1, so 2 is Cancel. Cancel must come first: once OK has asked for the exit,
  // a later check for no exit could not pass. It also shows that the question returns on the next
  // press.
  for (const int button : {2, 1}) {
    EXPECT_TRUE(pressBack());
    const auto alert = device->openAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title, "Kid Lock");
    EXPECT_EQ(alert->message, "Are you sure you want to exit the app? (You can change Kid Lock in Options)");
    EXPECT_THAT(alert->buttons, ElementsAre("OK", "Cancel"));
    device->clickAlert(alert->handle, button);
    EXPECT_EQ(rt.exitRequested(), button == 1) << "button " << button;
  }
}

TEST_F(BackKeyTest, OtherKeysAndPhasesAreTakenOrLeftAsTheKeyTableSays) {
  scene(home, "scene");
  overlay(menu, "menu");
  EXPECT_TRUE(rt.key("menu", "down"));
  EXPECT_TRUE(rt.key("search", "up"));
  EXPECT_FALSE(rt.key("a", "up"));
  EXPECT_TRUE(log.contains("DEBUG: kpUtil.onKeyCapturedEvent() keyName: a, phase: up"));
  EXPECT_THAT(ran, IsEmpty());
}

TEST_F(BackKeyTest, BackDuringAGuardedChangeOfSceneIsSwallowed) {
  struct Plain : platform::Scene {};
  rt.scenes().registerScene("Target", [] { return std::make_unique<Plain>(); });
  scene(home, "scene");
  overlay(menu, "menu");
  KPUtil::transitionToScene("Target");
  // Unlike in pressBack(), the down phase is taken as well while the change of scene runs.
  EXPECT_TRUE(rt.key("back", "down"));
  EXPECT_TRUE(rt.key("back", "up"));
  EXPECT_TRUE(
      log.contains("DEBUG: Swallowing Back Key Capture: Currently in the middle of a scene transition"));
  EXPECT_THAT(ran, IsEmpty());
}

TEST_F(BackKeyTest, WithoutKeyHandlingTheBackKeyIsThePlatforms) {
  scene(home, "scene");
  KPUtil::enableBackBtnHandling(false);
  EXPECT_FALSE(rt.key("back", "up"));
  // The second way to switch it off: handling is enabled, but the platform flag says this is not
  // Android.
  CMN::globals().kIsOnAndroid = false;
  KPUtil::enableBackBtnHandling(true);
  EXPECT_FALSE(rt.key("back", "up"));
  EXPECT_THAT(ran, IsEmpty());
}

}  // namespace
