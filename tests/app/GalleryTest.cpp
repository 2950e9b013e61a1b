/*
 * Drives the demo gallery, mostly inside the test process: the fixture launches the app on the
 * real resources, presses buttons by tapping where they lie, and reads the result from the scene
 * manager, the displayed texts and the back key stack. Time moves only when a test advances the
 * runtime, so each press is followed by a wait. The last test runs the app's own binary instead
 * and checks the pictures and the output it leaves behind.
 */
#include "app/GalleryScene.h"

#include <gtest/gtest.h>

#include "AppRun.h"
#include "CMN/KPUtil/BackKey.h"
#include "CMN/KPUtil/SceneTransition.h"
#include "CMN/KitTest.h"
#include "CMN/LoadingScene.h"
#include "QuietServices.h"
#include "app/GalleryTransitionPage.h"
#include "app/Startup.h"
#include "platform/display/Text.h"
#include "platform/native/HeadlessNativeBackend.h"
#include "platform/native/WebView.h"
#include "platform/scene/SceneManager.h"
#include "support/TestRuntime.h"

#ifndef MORGLET_RESOURCES_DIR
#error "MORGLET_RESOURCES_DIR names the resource tree of the build"
#endif

namespace {

using app::GalleryScene;

// The app started with --gallery, as main starts it, on the real resource tree.
class GalleryTest : public ::testing::Test {
 protected:
  // Each test calls this first, since gallery() needs the scene that the launch and the following
  // 100 ms bring up.
  void start(bool backKey) {
    rt.files().setRoot(platform::Directory::resource, MORGLET_RESOURCES_DIR);
    app::Startup::launch(rt, app::Startup::thisBuild(), app::testing::quietServices(),
                         {.gallery = true, .backKeyHandling = backKey});
    rt.advance(100);
  }
  // The globals are shared by the whole process, so they are reset for the next test.
  ~GalleryTest() override { CMN::globals() = {}; }

  // Valid only while the gallery scene is loaded: the cast result is dereferenced without a check.
  GalleryScene& gallery() { return *dynamic_cast<GalleryScene*>(rt.scenes().scene(GalleryScene::kName)); }
  void press(const platform::DisplayObject& button) {
    // The button's own origin, converted to content coordinates, is the point tapped; this works
    // however deeply the button is nested.
    const platform::Point at = button.localToContent(0, 0);
    rt.tap(at.x, at.y);
    rt.advance(500);
  }
  // Sends a full key press and returns whether the release was handled; the answer to the down
  // phase is ignored.
  bool pressBack() {
    rt.key("back", "down");
    const bool taken = rt.key("back", "up");
    rt.advance(100);
    return taken;
  }
  int pageOf(const std::string& title) {
    for (int i = 0; i < gallery().pageCount(); ++i) {
      if (gallery().page(i).title == title) return i;
    }
    // An unknown title gives -1, which must not reach the button index: cast to size_t it becomes
    // a huge number.
    return -1;
  }

  support::TestRuntime rt;
};

TEST_F(GalleryTest, TheGalleryOpensInPlaceOfTheStoryWithAButtonPerPageAndHomeOnEachPage) {
  start(false);
  EXPECT_EQ(rt.scenes().currentSceneName(), GalleryScene::kName);
  ASSERT_EQ(gallery().pageButtons().size(), app::galleryPages().size());
  for (int i = 0; i < gallery().pageCount(); ++i) {
    press(*gallery().pageButtons()[static_cast<std::size_t>(i)]);
    EXPECT_EQ(gallery().openPageIndex(), i) << gallery().page(i).title;
    ASSERT_TRUE(gallery().homeButton());
    // Going home before the next round matters, because the page buttons are pressed from the
    // gallery's menu.
    press(*gallery().homeButton());
    EXPECT_EQ(gallery().openPageIndex(), std::nullopt) << gallery().page(i).title;
  }
}

TEST_F(GalleryTest, WithBackKeyHandlingBackClosesThePageThenEndsTheApp) {
  start(true);
  press(*gallery().pageButtons().back());
  EXPECT_TRUE(pressBack());
  EXPECT_EQ(gallery().openPageIndex(), std::nullopt);
  EXPECT_FALSE(rt.exitRequested());
  // With no page open any more, the second press is still taken, but now it asks the app to exit.
  EXPECT_TRUE(pressBack());
  EXPECT_TRUE(rt.exitRequested());
}

TEST_F(GalleryTest, WithoutBackKeyHandlingTheBackKeyDoesNothing) {
  start(false);
  press(*gallery().pageButtons().back());
  EXPECT_FALSE(pressBack());
  EXPECT_TRUE(gallery().openPageIndex());
  EXPECT_FALSE(rt.exitRequested());
}

TEST_F(GalleryTest, TheSceneChangePageLeavesThroughTheLoadingSceneAndComesBackToItself) {
  start(false);
  const int page = pageOf(app::GalleryTransitionPage::kTitle);
  ASSERT_GE(page, 0);
  const platform::Point at = gallery().pageButtons()[static_cast<std::size_t>(page)]->localToContent(0, 0);
  // Tapped directly instead of through press(), whose 500 ms wait could run past the loading scene
  // before the check below looks for it.
  rt.tap(at.x, at.y);
  ASSERT_TRUE(rt.runUntil([&] { return rt.scenes().currentSceneName() == CMN::LoadingScene::kName; }, 1000));
  EXPECT_FALSE(rt.findByText("LOADING").empty());
  // Both conditions are awaited: the kit's transition and the scene manager's change must each be
  // over before the current scene is checked.
  ASSERT_TRUE(
      rt.runUntil([&] { return !CMN::KPUtil::isTransitioningScene() && !rt.scenes().isChanging(); }, 1000));
  EXPECT_EQ(rt.scenes().currentSceneName(), GalleryScene::kName);
  EXPECT_EQ(gallery().openPageIndex(), page);
  EXPECT_FALSE(rt.scenes().isLoaded(CMN::LoadingScene::kName))
      << "the loading scene removes itself once hidden";
  EXPECT_FALSE(rt.findByText("Back through CMN.LoadingScene (black, LOADING), changes so far: 1").empty());
}

TEST_F(GalleryTest, TheGatePagePassesAHeldGateAndTheWebViewPageOpensTheLocalPage) {
  start(false);
  press(*gallery().pageButtons()[static_cast<std::size_t>(pageOf("Parental gate"))]);
  ASSERT_EQ(rt.findByText("hold").size(), 1u);
  const platform::Point hold = rt.findByText("hold")[0]->localToContent(0, 0);
  rt.touch(platform::TouchPhase::began, hold.x, hold.y);
  // The touch stays down for 2600 ms of runtime time before it ends, long enough for the hold gate
  // to count it as passed.
  rt.advance(2600);
  rt.touch(platform::TouchPhase::ended, hold.x, hold.y);
  EXPECT_EQ(rt.findByText("Passed: hold (1 in all)").size(), 1u);
  press(*gallery().homeButton());

  press(*gallery().pageButtons()[static_cast<std::size_t>(pageOf("Web view"))]);
  ASSERT_EQ(rt.findByText("Open the web page").size(), 1u);
  press(*rt.findByText("Open the web page")[0]);
  const auto views = platform::headlessNative()->webViews();
  ASSERT_EQ(views.size(), 1u);
  const std::string url = views[0]->url();
  // Dropping the seven characters of the file scheme turns the address into a path that can be
  // looked up on disk.
  EXPECT_TRUE(platform::files::exists(url.substr(std::string("file://").size()))) << url;
  rt.tap(25, 25);  // the overlay's back button, above the gallery's Home
  rt.advance(100);
  EXPECT_TRUE(views[0]->isRemoved());
  EXPECT_EQ(gallery().openPageIndex(), pageOf("Web view"));
}

TEST_F(GalleryTest, OnTheBackKeyPageEscapeClosesItsOverlaysTopFirstThenThePage) {
  start(true);
  press(*gallery().pageButtons()[static_cast<std::size_t>(pageOf("Back key"))]);
  // The search finds the label's text object; its parent is what gets pressed. front() is used
  // because the label may be found more than once.
  press(*rt.findByText("Open an overlay").front()->parent());
  press(*rt.findByText("Open an overlay").front()->parent());
  const auto stack = CMN::KPUtil::backBtnStackNames();
  // The two overlays lie on top of two entries that were there before them. Three back presses
  // then remove overlay 2, overlay 1 and the page, and the app keeps running.
  ASSERT_EQ(stack.size(), 4u);
  EXPECT_EQ(stack.back(), "overlay 2");
  EXPECT_TRUE(pressBack());
  EXPECT_EQ(CMN::KPUtil::backBtnStackNames().back(), "overlay 1");
  EXPECT_TRUE(pressBack());
  EXPECT_TRUE(pressBack());
  EXPECT_FALSE(gallery().openPageIndex());
  EXPECT_FALSE(rt.exitRequested());
}

TEST_F(GalleryTest, TheSystemEventsPageSwitchesTheKitsListenerOnWhileItIsOpen) {
  start(false);
  press(*gallery().pageButtons()[static_cast<std::size_t>(pageOf("System events"))]);
  rt.systemEvent("applicationSuspend");
  rt.systemEvent("applicationResume");
  rt.advance(100);
  // The page's text holds more than this phrase, so the search goes through the display objects
  // for a text containing it instead of matching a whole text.
  EXPECT_FALSE(rt.findAll([](const platform::DisplayObject& d) {
                   const auto* text = dynamic_cast<const platform::Text*>(&d);
                   return text && text->text().find("Resume list runs: 1") != std::string::npos;
                 }).empty());
  press(*gallery().homeButton());
  EXPECT_FALSE(gallery().openPageIndex());
}

TEST(GalleryRun, AHeadlessRunVisitsEveryPageWritesAPictureOfEachAndEnds) {
  cmn::testing::TempFolder shots;
  const auto run = app::testing::runApp("--headless --gallery --screenshots '" + shots.path() + "'");
  ASSERT_EQ(run.status, 0) << run.output;
  const auto pictures = platform::files::list(shots.path());
  const auto pages = app::galleryPages();
  for (std::size_t i = 0; i < pages.size(); ++i) {
    char label[32];
    std::snprintf(label, sizeof label, "%02zu-", i + 1);
    // The page number must follow a three-character prefix: for the first page the name has to
    // contain "-01-" starting at index 3. Numbers count from 1, while i counts from 0.
    const bool found = std::ranges::any_of(
        pictures, [&](const std::string& name) { return name.find(std::string("-") + label) == 3; });
    EXPECT_TRUE(found) << pages[i].title;
  }
  EXPECT_NE(run.output.find("gallery: visited " + std::to_string(pages.size()) + " pages"), std::string::npos)
      << run.output;
}

}  // namespace
