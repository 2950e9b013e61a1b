#include <gtest/gtest.h>

#include "AppStart.h"
#include "CMN/BuildSettings.h"
#include "CMN/MarketingMessageDecorator.h"
#include "app/StorySelectorScene.h"
#include "app/WordSelectionScene.h"
#include "platform/async/RealTimePump.h"
#include "platform/net/Network.h"
#include "support/StandIn.h"

namespace {

using CMN::MarketingMessageDecorator;

// Cold starts of the app whose remote server is the stand-in, which has a message to show.
class ParentsCornerNewsTest : public app::testing::AppStartTest {
 protected:
  ParentsCornerNewsTest() {
    CMN::overrideServerAddresses(standIn.services());
    platform::files::writeText(files.file("overlaymessage.json"),
                               R"({"success": true, "messageID": 3, "message": "A new story is coming!"})");
  }
  ~ParentsCornerNewsTest() override { CMN::overrideServerAddresses({}); }

  std::size_t messageRequests() const {
    std::size_t count = 0;
    for (const auto& r : standIn.requests("remote")) count += r["path"] == "/overlaymessage";
    return count;
  }
  // Looked up through the scene on each call, because a scene change builds a new box; don't keep
  // the reference across one.
  const std::shared_ptr<MarketingMessageDecorator>& box() {
    return dynamic_cast<StorySelectorScene&>(*runtime->scenes().scene(StorySelectorScene::kName))
        .parentsCorner()
        .marketingMessage();
  }
  // Long past the request's delay; true once the box shows.
  bool boxShows() {
    runtime->advance(MarketingMessageDecorator::kRequestDelayMs);
    return platform::testing::pumpUntil(*runtime, [&] { return box()->isShowing(); });
  }

  cmn::testing::TempFolder files;
  support::StandIn standIn{{.filesDir = files.path()}};
};

TEST_F(ParentsCornerNewsTest, TheFirstThreeUsesAskNothingAndFromTheFourthEveryVisitToTheShelfAsks) {
  for (int use = 1; use <= 3; ++use) {
    start();
    // A late request would escape this check, but not the total of 1 after the fourth use.
    runtime->advance(2 * MarketingMessageDecorator::kRequestDelayMs);
    EXPECT_FALSE(box()->isShowing()) << "use " << use;
  }
  start();
  ASSERT_TRUE(boxShows());
  EXPECT_EQ(messageRequests(), 1u) << "no request was on its way from an earlier use";

  // Back from a story, the shelf is built afresh and asks again; the message was never closed.
  platform::composer::gotoScene(WordSelectionScene::kName, {});
  runtime->advance(1000);
  platform::composer::gotoScene(StorySelectorScene::kName, {});
  runtime->advance(100);
  ASSERT_TRUE(boxShows());
  EXPECT_EQ(messageRequests(), 2u);
}

TEST_F(ParentsCornerNewsTest, WithTheDebugSwitchTheFirstUseAsksAndOfflineNoUseAsksAnything) {
  build.kDebugMarketingMessage = true;
  start();
  ASSERT_TRUE(boxShows());

  // With the debug switch off the use count matters again: one start plus four makes this the
  // fifth use, beyond the three silent ones.
  build.kDebugMarketingMessage = false;
  build.kIsLoggingDebug = true;
  startTimes(4);
  platform::network::configure({.offline = true});
  runtime->advance(MarketingMessageDecorator::kRequestDelayMs);
  EXPECT_TRUE(platform::testing::pumpUntil(
      *runtime, [&] { return log.contains("MarketingMessage - Error, possibly offline."); }));
  EXPECT_FALSE(box()->isShowing());
  EXPECT_EQ(messageRequests(), 1u);
}

}  // namespace
