/*
 * Drives alerts, text fields, web views and analytics through native() and plays the user's part
 * through headlessNative(), which also tells what the backend was asked to do. A DeviceRuntime
 * comes first in every test, and native() is called while it lives. Events that the app itself
 * causes, such as a cancel or a change of focus, wait for a later turn. The tests therefore check
 * that nothing has been heard yet, advance by one frame and look again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/DeviceRuntime.h"
#include "platform/core/Log.h"
#include "platform/motion/Transition.h"
#include "platform/native/HeadlessNativeBackend.h"
#include "platform/native/Native.h"
#include "platform/system/FileSystem.h"

using namespace platform;

namespace {

TEST(NativeAlert, AnswerReachesTheListenerOnceWithItsIndex) {
  DeviceRuntime rt;
  std::vector<AlertEvent> seen;
  const auto alert = native().showAlert("Like it?", "Please rate", {"Rate", "Not Now", "Don't Ask Again"},
                                        [&](const AlertEvent& e) { seen.push_back(e); });
  const auto shown = headlessNative()->openAlert();
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->handle, alert);
  EXPECT_EQ(shown->buttons.size(), 3u);

  // Button indexes count from 1: with three buttons 4 is past the end and is refused, which leaves
  // the alert open for the answer 3 on the next line.
  EXPECT_FALSE(headlessNative()->clickAlert(alert, 4));
  EXPECT_TRUE(headlessNative()->clickAlert(alert, 3));
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].action, "clicked");
  EXPECT_EQ(seen[0].index, 3);
  EXPECT_FALSE(headlessNative()->clickAlert(alert, 1)) << "an answered alert is closed";
  EXPECT_FALSE(headlessNative()->openAlert());
  EXPECT_EQ(seen.size(), 1u);
}

TEST(NativeAlert, CancelledAlertHearsSoOnALaterTurn) {
  DeviceRuntime rt;
  std::vector<AlertEvent> seen;
  const auto alert = native().showAlert("", "Please enter a valid email address to signup.", {"OK"},
                                        [&](const AlertEvent& e) { seen.push_back(e); });
  native().cancelAlert(alert);
  // A second cancel before the turn comes must not queue a second event; the count of 1 below
  // would show it.
  native().cancelAlert(alert);
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(native().openAlertCount(), 0);
  rt.advance(rt.frameInterval());
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].action, "cancelled");
  EXPECT_FALSE(headlessNative()->dismissAlert(alert));
}

struct FieldFixture {
  DeviceRuntime rt;
  // Declared after rt because members are built in this order: the runtime exists when the field
  // is made.
  std::shared_ptr<TextField> field = native().newTextField(185, 212.5, 250, 33.6);
  std::vector<std::string> phases;
  FieldFixture() {
    // The listener holds this fixture's address, so the fixture has to stay where it was built;
    // the tests keep it as a local.
    field->setUserInputListener([this](const UserInputEvent& e) {
      EXPECT_EQ(e.target, field.get());
      phases.push_back(e.phase);
    });
  }
};

TEST(NativeTextField, FocusGivenByTheAppBeginsAndEndsOnLaterTurns) {
  FieldFixture f;
  native().setKeyboardFocus(f.field);
  EXPECT_TRUE(f.phases.empty());
  f.rt.advance(f.rt.frameInterval());
  EXPECT_EQ(f.phases, (std::vector<std::string>{"began"}));

  f.field->text = "parent@example.com";
  headlessNative()->userInput(*f.field, "submitted");
  // Submitting leaves the keyboard with the field; it takes the explicit nullptr to end the
  // editing, and the repeated call adds no second "ended".
  EXPECT_EQ(native().keyboardFocus(), f.field);
  native().setKeyboardFocus(nullptr);
  native().setKeyboardFocus(nullptr);
  f.rt.advance(f.rt.frameInterval());
  EXPECT_EQ(f.phases, (std::vector<std::string>{"began", "submitted", "ended"}));
  EXPECT_EQ(f.field->text, "parent@example.com");
}

TEST(NativeTextField, UserPhasesMoveTheKeyboardAndARemovedFieldHearsNothing) {
  FieldFixture f;
  headlessNative()->userInput(*f.field, "began");
  EXPECT_EQ(native().keyboardFocus(), f.field);
  headlessNative()->userInput(*f.field, "ended");
  EXPECT_EQ(native().keyboardFocus(), nullptr);

  // The "began" this call causes is still waiting when the field is removed, so the next frame has
  // to drop it. The list below stays at the two phases heard before.
  native().setKeyboardFocus(f.field);
  f.field->removeSelf();
  f.field->removeSelf();
  f.rt.advance(f.rt.frameInterval());
  headlessNative()->userInput(*f.field, "submitted");
  EXPECT_EQ(f.phases, (std::vector<std::string>{"began", "ended"}));
  EXPECT_EQ(native().keyboardFocus(), nullptr);
  EXPECT_TRUE(headlessNative()->textFields().empty());
}

TEST(NativeTextField, TransitionsMoveItsY) {
  FieldFixture f;
  transition::to(f.field, {.y = 212.5 - 144, .time = 150});
  // 200 ms is past the 150 ms of the transition, so y rests at its target, 212.5 - 144 = 68.5.
  f.rt.advance(200);
  EXPECT_DOUBLE_EQ(f.field->y, 68.5);
}

TEST(NativeWebView, LocalFileLoadsByItsPathAndAMissingOneLoadsNothing) {
  DeviceRuntime rt;
  const auto page = rt.files().pathForFile("privacy.html", Directory::caches);
  files::writeText(*page, "<p>privacy</p>");
  const auto view = native().newWebView(240, 185, 570, 330);
  view->request("privacy.html", Directory::caches);
  // No such file exists in the caches folder, so this request leaves no entry: three requests, two
  // addresses in the list.
  view->request("gone.html", Directory::caches);
  view->request("https://example.com/privacy");
  EXPECT_EQ(headlessNative()->webRequests(),
            (std::vector<std::string>{"file://" + *page, "https://example.com/privacy"}));
  view->removeSelf();
  view->request("https://example.com/other");
  EXPECT_EQ(headlessNative()->webRequests().size(), 2u);
}

TEST(NativeAnalytics, EventsNeedAStartAndTheKeyIsNeverLogged) {
  DeviceRuntime rt;
  const std::string key = "ABCDEFGHIJ0123456789";
  LogCapture log;
  // Comes before the start and is dropped, not kept for later: the event list below holds "First
  // Use" alone.
  native().logAnalyticsEvent("Too Early");
  native().startAnalytics("");
  native().startAnalytics(key);
  native().startAnalytics(key);
  native().logAnalyticsEvent("First Use");
  EXPECT_EQ(headlessNative()->analyticsKey(), key);
  EXPECT_EQ(headlessNative()->analyticsEvents(), (std::vector<std::string>{"First Use"}));
  EXPECT_EQ(log.lines().size(), 3u);
  EXPECT_FALSE(log.contains(key));
}

}  // namespace
