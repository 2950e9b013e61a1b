/*
 * Checks a button that runs its callback only after a challenge is met: a long hold, three taps or
 * a swipe, chosen by parentCheckChoice 1, 2 or 3. Touches go in through the simulated runtime, and
 * results come back through the pass counter, the analytics events, the face's tints and scales,
 * and the message that challenge() returns. The fixture's counters outlive a single gate, so tests
 * that loop over cases reset those they compare. Time passes only when a test advances it, which
 * makes the limits exact.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CMN/DecoratorTest.h"
#include "CMN/ParentCheckButtonDecorator.h"
#include "platform/display/PaintedObject.h"
#include "platform/display/Text.h"
#include "platform/input/Input.h"

using platform::TouchPhase;

namespace {

constexpr double kX = 100, kY = 100;
const std::string kTouched = "ParentCheckButton - touched";
const std::string kFailed = "ParentCheckButton - parent check failed";
const std::string kPassed = "ParentCheckButton - parent check passed";

// A 60 x 40 face that records its tints.
class Face : public platform::Group, public CMN::Tintable {
 public:
  Face() { insert(platform::newRect(0, 0, 60, 40)); }
  void tint(bool pressed) override { tints.push_back(pressed); }
  std::vector<bool> tints;
};

class ParentCheckTest : public cmn::testing::DecoratorTest {
 protected:
  ParentCheckTest() {
    writePng("CMN/cmn_images/CMN_Btn_ParentCheckBg.png", 120, 24);
    // Logging is switched on and the client's logging function replaced, so event names land in
    // events instead of leaving the test.
    CMN::globals().kLogFlurry = true;
    CMN::globals().Analytics =
        CMN::AnalyticsClient{{}, [this](const std::string& e) { events.push_back(e); }};
  }

  // Replaces face, so later checks on it concern the newest gate. passes is not reset here.
  std::shared_ptr<CMN::ParentCheckButtonDecorator> makeGate(CMN::ParentCheckOptions options) {
    face = platform::make<Face>();
    face->x = kX;
    face->y = kY;
    auto gate = platform::make<CMN::ParentCheckButtonDecorator>();
    gate->decorate(
        face, [this] { ++passes; }, std::move(options));
    rt.stage().insert(gate);
    return gate;
  }
  // Takes 50 ms of simulated time, which callers must subtract when they space the starts of taps.
  void tap(double x = kX, double y = kY) {
    rt.touch(TouchPhase::began, x, y);
    rt.advance(50);
    rt.touch(TouchPhase::ended, x, y);
  }
  int count(const std::string& event) const {
    return static_cast<int>(std::count(events.begin(), events.end(), event));
  }
  // Needs a touch to have begun first, since the message from challenge() is dereferenced without
  // a check.
  std::string messageText(const CMN::ParentCheckButtonDecorator& gate) const {
    for (const auto& child : gate.challenge()->children()) {
      if (auto text = std::dynamic_pointer_cast<platform::Text>(child)) return text->text();
    }
    return "<no text>";
  }

  std::shared_ptr<Face> face;
  int passes = 0;
  std::vector<std::string> events;
};

TEST_F(ParentCheckTest, HoldPassesAfter2500MsWithTheFingerDownAndAnEarlyReleaseFails) {
  struct Case {
    double holdMs;
    int passes;
  };
  // The two cases enclose the limit: 2400 ms is too short, and 2500 passes while the finger is
  // still down. The release must then not report a failure as well, so each hold logs either one
  // pass or one failure.
  for (const Case c : {Case{2400, 0}, Case{2500, 1}}) {
    events.clear();
    passes = 0;
    auto gate = makeGate({.parentCheckChoice = 1});
    rt.touch(TouchPhase::began, kX, kY);
    rt.advance(c.holdMs);
    EXPECT_EQ(passes, c.passes) << c.holdMs << " ms, finger still down";
    rt.touch(TouchPhase::ended, kX, kY);
    rt.advance(5000);  // the cancelled timer never fires later
    EXPECT_EQ(passes, c.passes) << c.holdMs;
    EXPECT_EQ(count(kTouched), 1);
    EXPECT_EQ(count(kFailed), 1 - c.passes) << c.holdMs;
    EXPECT_EQ(count(kPassed), c.passes) << c.holdMs;
    EXPECT_EQ(face->xScale, 1) << "the button is back at its size after the release";
    // A pass brings the normal look back once more than a failure does, so a tint handler must
    // accept false twice in a row.
    const std::vector<bool> tints =
        c.passes ? std::vector<bool>{true, false, false} : std::vector<bool>{true, false};
    EXPECT_EQ(face->tints, tints) << c.holdMs;
    gate->clean();
  }
}

// A pass needs three starts inside 2500 ms. Gaps of 1200 put the third at 2400, in time; gaps of
// 1300 put it at 2600, too late. The window then slides instead of starting over: with taps at 0,
// 1300, 2600 and 3600, the last three span 2300 ms and pass.
TEST_F(ParentCheckTest, TapNeedsThreeTouchesWithinAWindowThatSlides) {
  struct Case {
    const char* name;
    std::vector<double> gapsMs;  // between the starts of successive taps
    int passesAfterLast;
  };
  const std::vector<Case> cases = {
      {"third begins 100 ms before the window closes", {1200, 1200}, 1},
      {"third begins 100 ms after it", {1300, 1300}, 0},
      {"a fourth within 2500 ms of the second", {1300, 1300, 1000}, 1},
      {"two taps only", {100}, 0},
  };
  for (const auto& c : cases) {
    passes = 0;
    auto gate = makeGate({.parentCheckChoice = 2});
    tap();
    for (const double gap : c.gapsMs) {
      EXPECT_EQ(passes, 0) << c.name;
      // The tap before has already used 50 ms, so a gap of 1200 leaves 1150 to wait.
      rt.advance(gap - 50);
      tap();
    }
    EXPECT_EQ(passes, c.passesAfterLast) << c.name;
    gate->clean();
  }
}

TEST_F(ParentCheckTest, SwipeStretchesTheButtonAndPassesOnlyBeyondTheDistanceInItsDirection) {
  // The face is 40 high: 0.7 x 40 = 28 is below the least distance of 30.
  struct Case {
    const char* direction;
    double dragY;
    double yScale;
    int passes;
  };
  const std::vector<Case> cases = {
      {"down", 15, 1.1, 0}, {"down", 30, 1.2, 0},
      {"down", 31, 1, 1},   {"up", 31, 1, 0},  // the wrong way leaves the scales as they are
      {"up", -31, 1, 1},
  };
  for (const auto& c : cases) {
    passes = 0;
    auto gate = makeGate({.parentCheckChoice = 3, .swipeDirection = c.direction});
    rt.touch(TouchPhase::began, kX, kY);
    rt.advance(20);
    // This point is off the 60 x 40 face, yet the move still counts, because the button keeps a
    // touch that began on it.
    rt.touch(TouchPhase::moved, kX + 40, kY + c.dragY);  // sideways does not count
    EXPECT_NEAR(face->yScale, c.yScale, 1e-9) << c.direction << " " << c.dragY;
    EXPECT_NEAR(face->xScale, 2 - c.yScale, 1e-9) << c.direction << " " << c.dragY;
    EXPECT_EQ(passes, c.passes) << c.direction << " " << c.dragY;
    rt.touch(TouchPhase::ended, kX + 40, kY + c.dragY);
    rt.advance(50);
    EXPECT_EQ(face->yScale, 1) << "sprung back";
    EXPECT_EQ(passes, c.passes);
    gate->clean();
  }
}

TEST_F(ParentCheckTest, BypassPassesOnAPlainTapButNotOnACancelledTouch) {
  // The bypass overrides the hold chosen here: a tap of 50 ms, far short of 2500, passes. A touch
  // the system cancels still counts as a failure.
  auto gate = makeGate({.parentCheckChoice = 1, .byPassParentCheck = true});
  rt.touch(TouchPhase::began, kX, kY);
  rt.touch(TouchPhase::cancelled, kX, kY);
  EXPECT_EQ(passes, 0);
  EXPECT_EQ(count(kFailed), 1);
  tap();
  EXPECT_EQ(passes, 1);
  EXPECT_EQ(count(kPassed), 1);
  gate->clean();
}

TEST_F(ParentCheckTest, MessageSitsBesideTheButtonOnTheSideAndDirectionAsked) {
  struct Case {
    const char* direction;
    const char* location;
    double xSign, ySign;
  };
  for (const Case c : {Case{"down", "right", 1, 1}, Case{"up", "left", -1, -1}}) {
    auto gate =
        makeGate({.parentCheckChoice = 3, .swipeDirection = c.direction, .checkMsgLocation = c.location});
    rt.touch(TouchPhase::began, kX, kY);
    const auto& msg = gate->challenge();
    ASSERT_TRUE(msg);
    // 30 is half the face's width and 3 the gap beside it. The message is placed by its centre, so
    // half its own size is added in each direction to keep it clear of the button.
    EXPECT_NEAR(msg->x, kX + c.xSign * (30 + msg->width() / 2 + 3), 1e-9) << c.location;
    EXPECT_NEAR(msg->y, kY + c.ySign * (msg->height() / 2 + 4), 1e-9) << c.direction;
    EXPECT_EQ(messageText(*gate), std::string("swipe ") + c.direction + " on button");
    rt.advance(25);
    EXPECT_EQ(msg->alpha, 1);
    rt.touch(TouchPhase::ended, kX, kY);
    rt.advance(500 + 200);
    EXPECT_EQ(msg->alpha, 0) << "faded out after its delay";
    gate->clean();
  }
}

TEST_F(ParentCheckTest, MessageFollowsEachTouchWhenAskedToSitAtIt) {
  auto gate = makeGate({.parentCheckChoice = 2, .checkMsgRelativeToTouch = CMN::CheckMsgOffset{5, -3}});
  // Two touches at different places show that the message is placed anew each time. The first is
  // at (110, 105) and the offset is (5, -3), so the message sits at 110 + 5 = 115 and 105 - 20 - 3
  // = 82.
  for (const double dx : {10.0, -20.0}) {
    rt.touch(TouchPhase::began, kX + dx, kY + 5);
    // Half the button's height above the touch, for the direction "down".
    EXPECT_NEAR(gate->challenge()->x, kX + dx + 5, 1e-9);
    EXPECT_NEAR(gate->challenge()->y, kY + 5 - 20 - 3, 1e-9);
    rt.touch(TouchPhase::ended, kX + dx, kY + 5);
  }
  gate->clean();
}

TEST_F(ParentCheckTest, MessageTextComesFromTheStringTableOfTheLanguage) {
  CMN::globals().kDebugLocale = "fr_FR";
  CMN::globals().kSupportedLanguageCodes =
      std::map<std::string, CMN::LanguageFonts>{{"fr", CMN::LanguageFonts{}}};
  // The swipe text has a placeholder that is filled with the translated direction, so "up" must
  // appear as "vers le haut" and not as the option's own word.
  writeResource("lang_fr.json", R"({"parentCheck_btnHoldMsg": "maintenir 3 secondes",
    "parentCheck_btnSwipeMsg": "glisser _swipeDirection_ sur le bouton", "parentCheck_swipeUp": "vers le haut"})");
  struct Case {
    int choice;
    const char* text;
  };
  for (const Case c : {Case{1, "maintenir 3 secondes"}, Case{3, "glisser vers le haut sur le bouton"}}) {
    auto gate = makeGate({.parentCheckChoice = c.choice, .swipeDirection = "up"});
    rt.touch(TouchPhase::began, kX, kY);
    EXPECT_EQ(messageText(*gate), c.text);
    gate->clean();
  }
}

TEST_F(ParentCheckTest, EveryTouchEventReachesTheTouchCallbackAndNothingBelowTheButton) {
  std::vector<TouchPhase> seen;
  int below = 0;
  auto under = platform::newRect(kX, kY, 200, 200);
  under->addTouchListener([&](platform::TouchEvent&) { return ++below, true; });
  rt.stage().insert(under);
  auto gate =
      makeGate({.parentCheckChoice = 2, .parentCheckTouchCallbackFxn = [&](const platform::TouchEvent& e) {
                  seen.push_back(e.phase);
                }});
  rt.touch(TouchPhase::began, kX, kY);
  // 100 units to the side is well off the face, but the button still hears the move and the
  // release. The touch also counts as one of the three, since the two taps after it complete the
  // pass.
  rt.touch(TouchPhase::moved, kX + 100, kY);
  rt.touch(TouchPhase::ended, kX + 100, kY);
  tap();
  tap();
  EXPECT_EQ(passes, 1);
  // 3 phases from the first touch and 2 from each tap make 7, including the release that comes
  // with the pass.
  EXPECT_EQ(seen.size(), 7u) << "the pass does not swallow the rest of the touch";
  EXPECT_EQ(below, 0);
  gate->clean();
}

TEST_F(ParentCheckTest, CleanMidHoldStopsTheChallengeAndCleansTheButton) {
  auto gate = makeGate({.parentCheckChoice = 1});
  rt.touch(TouchPhase::began, kX, kY);
  rt.advance(1000);
  // Fetched before clean() so that its removal from the stage can be checked afterwards.
  const auto msg = gate->challenge();
  ASSERT_EQ(rt.timers().activeCount(), 1);
  gate->clean();
  EXPECT_EQ(rt.timers().activeCount(), 0) << "the hold timer is cancelled, not merely ignored";
  EXPECT_EQ(rt.transitions().activeCount(), 0);
  rt.advance(5000);
  EXPECT_EQ(passes, 0);
  EXPECT_FALSE(msg->isOnStage());
  EXPECT_FALSE(face->isOnStage());
  EXPECT_FALSE(face->hasTouchListener());
  // The touch began on the button and was never lifted; if clean() left the focus in place, the
  // release below would still be sent to the cleaned button.
  EXPECT_FALSE(rt.input().focusOf(0));
  EXPECT_TRUE(log.contains("DEBUG: ParentCheckButtonDecorator.clean()"));
  rt.touch(TouchPhase::ended, kX, kY);
  gate->clean();  // twice does nothing
  // The second call still writes its log line, so the count is 2 although there is nothing left to
  // release.
  EXPECT_EQ(log.count("DEBUG: ParentCheckButtonDecorator.clean()"), 2);
}

}  // namespace
