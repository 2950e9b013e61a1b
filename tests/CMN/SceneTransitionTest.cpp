/*
 * Follows a scene change from the request to the arrival: transitionToScene() notes the target,
 * goes to the loading scene, and the target is shown once simulated time moves on. The fixture
 * registers three Target scenes and starts in A. Target records showings and parameters in static
 * fields, while the log and the platform backends show the clean-up done on the way. The last test
 * covers cleanGroups() on its own.
 */
#include "CMN/KPUtil/SceneTransition.h"

#include <gtest/gtest.h>

#include "CMN/LoadingScene.h"
#include "KitTest.h"
#include "platform/audio/Audio.h"
#include "platform/audio/HeadlessAudioBackend.h"
#include "platform/display/PaintedObject.h"
#include "platform/native/Native.h"
#include "platform/scene/SceneManager.h"
#include "platform/system/ModuleRegistry.h"

namespace {

namespace KPUtil = CMN::KPUtil;
using ::testing::ElementsAre;

// A scene that notes what reached it.
struct Target : platform::Scene {
  // Static because the scene manager creates the scenes through a factory and destroys them again,
  // so a record kept in the object would go with it. The fixture must clear it for each test.
  static inline std::vector<std::string> shown;
  static inline int lastParam = 0;
  void show(const platform::SceneEvent& event) override {
    // A showing is reported in more than one phase; counting "did" alone notes it once.
    if (event.phase != "did") return;
    shown.push_back(sceneName());
    // The pointer form of any_cast gives null when the parameters hold no int, so a change without
    // parameters leaves lastParam as it was instead of throwing.
    if (const auto* p = std::any_cast<int>(&event.params)) lastParam = *p;
  }
};

class SceneTransitionTest : public cmn::testing::KitTest {
 protected:
  SceneTransitionTest() {
    Target::shown.clear();
    Target::lastParam = 0;
    for (const char* name : {"A", "B", "C"})
      rt.scenes().registerScene(name, [] { return std::make_unique<Target>(); });
    rt.scenes().gotoScene("A", {.effect = ""});
    // Cleared a second time, since going to A has just recorded a showing that the tests don't
    // want to see.
    Target::shown.clear();
  }
  const std::string& current() { return rt.scenes().currentSceneName(); }
  // The loading scene's shade: the only rectangle it draws.
  std::shared_ptr<platform::Rect> shade() {
    // Null when the loading scene isn't there, which callers must check before use.
    auto* loading = rt.scenes().scene(CMN::LoadingScene::kName);
    if (!loading) return nullptr;
    for (const auto& child : loading->view()->children())
      if (auto rect = std::dynamic_pointer_cast<platform::Rect>(child)) return rect;
    return nullptr;
  }
};

TEST_F(SceneTransitionTest, AChangeGoesThroughTheLoadingSceneAndASecondOneMeanwhileIsDropped) {
  KPUtil::transitionToScene("B", {.params = 7});
  EXPECT_TRUE(KPUtil::isTransitioningScene());
  // Dropped, not queued: the later check finds only B in `shown`, and C is reached only by a new
  // request after the handover.
  KPUtil::transitionToScene("C");
  EXPECT_TRUE(
      log.contains("DEBUG: KPUtil.transitionToScene: currently already in the midst of transitioning to C"));
  // The change takes two stages: 20 ms brings the loading scene, and 200 ms more are enough for B
  // to take over.
  rt.advance(20);
  EXPECT_EQ(current(), CMN::LoadingScene::kName);
  rt.advance(200);
  EXPECT_EQ(current(), "B");
  EXPECT_THAT(Target::shown, ElementsAre("B"));
  EXPECT_EQ(Target::lastParam, 7);
  EXPECT_FALSE(KPUtil::isTransitioningScene());
  EXPECT_FALSE(rt.scenes().isLoaded("A")) << "every scene but the current one goes";
  EXPECT_FALSE(rt.scenes().isLoaded(CMN::LoadingScene::kName));

  KPUtil::transitionToScene("C");
  rt.advance(300);
  EXPECT_EQ(current(), "C") << "a new change is accepted once the last one has handed over";
}

TEST_F(SceneTransitionTest, TheChangeStopsEverySoundAndUnloadsItsModulesLastFirst) {
  writeResource("one.json", "{}");
  writeResource("two.json", "{}");
  rt.modules().require("one");
  rt.modules().require("two");
  platform::audio().setVolume(0.3, 0);
  KPUtil::transitionToScene("B", {.modulesToUnload = {"one", "two"}});
  // Checked before any time passes, so the volume of channel 0 must be back at 1 as soon as the
  // change is asked for.
  EXPECT_EQ(platform::audio().getVolume(0), 1);
  rt.advance(300);
  EXPECT_FALSE(rt.modules().isLoaded("one"));
  EXPECT_FALSE(rt.modules().isLoaded("two"));
  // The modules were given as one, two, and the log must show two ahead of one.
  const auto two = std::find(log.lines().begin(), log.lines().end(),
                             "DEBUG: KPUtil.directorCallback(): unloading module: two");
  const auto one = std::find(log.lines().begin(), log.lines().end(),
                             "DEBUG: KPUtil.directorCallback(): unloading module: one");
  EXPECT_LT(two, one);
  // Needed besides the comparison: if the line for "one" were missing, its iterator would be end()
  // and "two" would still compare as less. A missing "two" already fails there.
  EXPECT_NE(one, log.lines().end());
}

TEST_F(SceneTransitionTest, TheLoadingSceneHasTwoLooksAndTakesEveryTouch) {
  struct Case {
    bool black, noSign;
    double alpha;
  };
  for (const Case& c : {Case{false, false, 0.1}, Case{true, true, 1}}) {
    // Each round goes to the scene that isn't current, A to B and then B to A, so both are real
    // changes.
    KPUtil::transitionToScene(current() == "A" ? "B" : "A",
                              {.isBlackBackground = c.black, .dontShowLoadingSign = c.noSign});
    ASSERT_TRUE(shade());
    EXPECT_EQ(shade()->alpha, c.alpha);
    EXPECT_EQ(shade()->width(), 570);
    EXPECT_EQ(rt.findByText("LOADING").empty(), c.noSign);
    EXPECT_EQ(platform::native().isActivityIndicatorOn(), !c.noSign);
    EXPECT_TRUE(shade()->hasTouchListener());
    // Finishes the change, which must also turn the activity indicator off and leave the next
    // round free to start.
    rt.advance(300);
    EXPECT_FALSE(platform::native().isActivityIndicatorOn());
  }
  EXPECT_TRUE(log.contains("DEBUG: LoadingScene.clean()"));
}

TEST_F(SceneTransitionTest, WithoutATargetTheChangeIsRefusedOrResetSoThatLaterOnesWork) {
  KPUtil::transitionToScene("");
  EXPECT_TRUE(log.contains("ERROR: KPUtil.transitionToScene: target Scene Name can't be empty"));
  EXPECT_FALSE(KPUtil::isTransitioningScene());
  // Called directly with no target pending. It must not leave the transition marked as running, or
  // the change to B below would be dropped.
  KPUtil::directorCallback();
  EXPECT_TRUE(log.contains("DEBUG: KPUtil.loadingSceneCallback: target Scene Name is empty"));
  KPUtil::transitionToScene("B");
  rt.advance(300);
  EXPECT_EQ(current(), "B");
}

// The tree is top with a leaf and inner, inner with innermost, and innermost with deepLeaf. The
// test holds its own pointers, so the inner groups can still be examined after they are taken out.
TEST_F(SceneTransitionTest, CleanGroupsEmptiesDepthFirstAndKeepsTheTopGroup) {
  auto top = platform::newGroup();
  auto inner = platform::newGroup();
  auto innermost = platform::newGroup();
  auto leaf = platform::newRect(0, 0, 1, 1);
  auto deepLeaf = platform::newRect(0, 0, 1, 1);
  rt.stage().insert(top);
  top->insert(leaf);
  top->insert(inner);
  inner->insert(innermost);
  innermost->insert(deepLeaf);
  KPUtil::cleanGroups(top);
  EXPECT_TRUE(top->isOnStage());
  EXPECT_EQ(top->numChildren(), 0);
  EXPECT_EQ(inner->numChildren(), 0) << "inner groups are emptied before they go";
  EXPECT_EQ(innermost->numChildren(), 0);
  EXPECT_EQ(inner->parent(), nullptr);
}

}  // namespace
