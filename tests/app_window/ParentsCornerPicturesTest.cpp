/*
 * Walks the parents' corner through message, closed message, gate and feedback menu, and checks a
 * few pixels of the picture drawn at each step. The same test runs twice, and its parameter
 * decides whether the stage is drawn by a window or by an offscreen canvas. Positions come from
 * the live display objects in content coordinates, and the helper `at` turns them into pixels of a
 * picture. Touches and clock steps move the app on between pictures, so each picture has to be
 * taken before the next action.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>

#include "CMN/BuildSettings.h"
#include "CMN/KPUtil/TableFile.h"
#include "CMN/MarketingMessageDecorator.h"
#include "app/AppStart.h"
#include "app/ParentGate.h"
#include "app/Startup.h"
#include "app/StorySelectorScene.h"
#include "platform/async/RealTimePump.h"
#include "platform/display/DisplayMetrics.h"
#include "platform/sdl/SdlWindow.h"
#include "support/StandIn.h"

namespace {

using Pixels = platform::sdl::SdlRenderer::Pixels;

// Channels from 0 to 255, held as int so that they can be added and subtracted freely.
struct Rgb {
  int r, g, b;
};

// The story selector on its fourth use, its remote server the stand-in, drawn at each step of the
// parents' corner: headless into an offscreen canvas, or in a real window. Each picture is saved
// beside the test as corner-<run>-<step>.png and checked where the step shows.
class ParentsCornerPicturesTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    platform::files::writeText(
        files.file("overlaymessage.json"),
        R"({"success": true, "messageID": 5, "message": "Three new stories are coming soon!"})");
    CMN::overrideServerAddresses(standIn.services());
    rt.files().setRoot(platform::Directory::resource, MORGLET_RESOURCES_DIR);
    rt.setScreenSize(960, 640);
    std::string error;
    // Exactly one of window and canvas gets set, and picture picks its renderer by testing window.
    if (GetParam()) {
      window = platform::sdl::SdlWindow::open(rt, {.width = 960, .height = 640}, error);
      ASSERT_TRUE(window) << error;
    } else {
      canvas = std::make_unique<platform::sdl::OffscreenCanvas>(rt.display());
      ASSERT_TRUE(canvas->ok());
    }
    // Three stored uses make this launch the fourth. The resource root and the server addresses
    // are already set by now, as the launch works with them.
    CMN::KPUtil::saveTableIntoFile(CMN::KPUtil::Table{{"AppUseCount", "3"}}, "app_states.txt");
    app::Startup::launch(rt, app::Startup::thisBuild(), requests.services());
    rt.advance(100);
  }
  void TearDown() override {
    CMN::overrideServerAddresses({});
    CMN::globals() = {};
  }

  // Draws the stage now and keeps the picture.
  Pixels picture(const std::string& step) {
    // Advancing the clock does not give the test a picture, so the stage is drawn here first; the
    // saved file and the returned pixels both come from that draw.
    auto& renderer = window ? window->renderer() : canvas->renderer();
    renderer.draw(rt.stage());
    renderer.saveScreenshot("corner-" + std::string(GetParam() ? "window" : "headless") + "-" + step +
                            ".png");
    return renderer.readPixels();
  }
  Rgb at(const Pixels& p, double contentX, double contentY) {
    const auto& d = rt.display();
    // Shifts by the screen's origin, then scales, and drops the fraction. With an origin of -80
    // and a scale of 2, content x 10 becomes pixel (10 + 80) * 2 = 180.
    const std::uint32_t px = p.at(static_cast<int>((contentX - d.screenOriginX()) * d.scale()),
                                  static_cast<int>((contentY - d.screenOriginY()) * d.scale()));
    // The low three bytes are red, green and blue, and the top byte is masked away: 0xFFFFCC33
    // gives 255, 204, 51.
    return {static_cast<int>(px >> 16 & 0xff), static_cast<int>(px >> 8 & 0xff), static_cast<int>(px & 0xff)};
  }
  // Adds up the distances of the three channels, from 0 for equal colours to 765 for black against
  // white. The limit of 30 used below is passed by, say, 11 steps in each channel.
  static int difference(Rgb a, Rgb b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
  }

  StorySelectorScene& selector() {
    return dynamic_cast<StorySelectorScene&>(*rt.scenes().scene(StorySelectorScene::kName));
  }

  // The order matters: standIn takes its folder from files while it is being built, and window and
  // canvas are destroyed before rt.
  cmn::testing::TempFolder files;
  support::StandIn standIn{{.filesDir = files.path()}};
  support::TestRuntime rt;
  app::testing::Requests requests;
  std::unique_ptr<platform::sdl::SdlWindow> window;
  std::unique_ptr<platform::sdl::OffscreenCanvas> canvas;
};

TEST_P(ParentsCornerPicturesTest, TheButtonTheGateTheFeedbackMenuAndTheMessageEachShowWhereTheyShould) {
  const auto& corner = selector().parentsCorner();
  const auto& box = corner.marketingMessage();
  // The message comes from a server, so its arrival is waited for rather than assumed after a
  // fixed time. Each look also moves the app's clock on by 50 ms.
  ASSERT_TRUE(platform::testing::pumpUntil(rt, [&] {
    rt.advance(50);
    return box->isShowing();
  }));
  // Lets the slide finish, with 100 ms to spare, so the pixels are read with the box at rest.
  rt.advance(CMN::MarketingMessageDecorator::kSlideMs + 100);
  const Pixels message = picture("1-message");
  const auto boxCentre = box->shade()->localToContent(0, 0);
  // Taken well to the side of the centre and kept, to be compared with the same point once the
  // message is closed.
  const Rgb corner0 = at(message, boxCentre.x - 230, boxCentre.y + 150);
  const Rgb boxBackground = at(message, boxCentre.x, boxCentre.y + 50);
  EXPECT_GT(boxBackground.r + boxBackground.g, 300) << "the light box over the dark shade";

  const auto close = box->closeButton()->localToContent(0, 0);
  rt.tap(close.x, close.y);
  rt.advance(CMN::MarketingMessageDecorator::kSlideMs + 100);
  const Pixels shelf = picture("2-button");
  EXPECT_GT(difference(at(shelf, boxCentre.x - 230, boxCentre.y + 150), corner0), 30) << "the shade has gone";
  const auto button = corner.parentsButton()->child(0)->contentBounds();
  const Rgb face = at(shelf, button.xMin + 4, (button.yMin + button.yMax) / 2);
  EXPECT_GT(face.r, 180);
  EXPECT_GT(face.g, 150);
  EXPECT_LT(face.b, 140) << "the yellow face in the top-left corner";

  // The finger goes down and is not lifted, so the challenge can be looked at while the touch
  // lasts.
  rt.touch(platform::TouchPhase::began, (button.xMin + button.xMax) / 2, (button.yMin + button.yMax) / 2);
  rt.advance(300);
  ASSERT_TRUE(corner.parentsButton()->challenge());
  const auto challenge = corner.parentsButton()->challenge()->contentBounds();
  const Pixels gate = picture("3-gate");
  const double cx = (challenge.xMin + challenge.xMax) / 2, cy = (challenge.yMin + challenge.yMax) / 2;
  // Comparing with the same point on the earlier shelf picture shows that the challenge is really
  // drawn there, not just created.
  EXPECT_GT(difference(at(gate, cx, cy), at(shelf, cx, cy)), 30) << "the challenge beside the button";
  // Cancelling ends the touch without a normal release, and the second that follows lets the
  // button settle before the gate is passed from the start.
  rt.touch(platform::TouchPhase::cancelled, (button.xMin + button.xMax) / 2, (button.yMin + button.yMax) / 2);
  rt.advance(1000);

  app::testing::passParentGate(rt, *corner.parentsButton());
  ASSERT_TRUE(corner.menu());
  const Pixels menu = picture("4-feedback-menu");
  const auto email = corner.menu()->emailButton()->contentBounds();
  // Read 6 units inside the left edge at half height. Green must lead both red and blue by more
  // than 30, so a white or grey pixel fails.
  const Rgb green = at(menu, email.xMin + 6, (email.yMin + email.yMax) / 2);
  EXPECT_GT(green.g, green.r + 30) << "the green Email Us button";
  EXPECT_GT(green.g, green.b + 30);
}

// The parameter also goes into the picture names, so the two runs do not overwrite each other's
// files.
INSTANTIATE_TEST_SUITE_P(Runs, ParentsCornerPicturesTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Window" : "Headless"; });

}  // namespace
