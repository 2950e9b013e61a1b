/*
 * Drives the window backend through the public native() calls and checks what is drawn, what
 * listeners hear and which URLs reach the headless system. Every test builds a WindowNative first,
 * because that installs the backend the later native() calls land in. Input goes in as taps, typed
 * text or edit keys, and advance() lets the runtime work before drawn text and events are read
 * back.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/display/Text.h"
#include "platform/native/Native.h"
#include "platform/native/TextField.h"
#include "platform/sdl/WindowNativeBackend.h"
#include "platform/services/HeadlessSystemBackend.h"
#include "platform/services/SystemServices.h"
#include "support/TestRuntime.h"

using namespace platform;

namespace {

struct WindowNative {
  support::TestRuntime rt;
  // Borrowed: the backend itself is handed to installNativeBackend, so this pointer holds only
  // while that backend stays installed.
  sdl::WindowNativeBackend* backend;
  WindowNative() {
    auto b = std::make_unique<sdl::WindowNativeBackend>(rt);
    // Taken before the move, which leaves b empty.
    backend = b.get();
    installNativeBackend(std::move(b));
  }
};

TEST(WindowNative, AlertIsDrawnAboveEverythingAndAnsweredByItsButtons) {
  WindowNative w;
  AlertEvent answer;
  native().showAlert("Like Morglet Dazer?", "Please leave a review.", {"Yes", "Later"},
                     [&](const AlertEvent& e) { answer = e; });
  // Fatal on failure, because the next line indexes the first match.
  ASSERT_EQ(w.rt.findByText("Later").size(), 1u);
  const auto later = w.rt.findByText("Later")[0];
  // The tap takes screen coordinates, so the label's own origin is converted first.
  const Point p = later->localToContent(0, 0);
  w.rt.tap(p.x, p.y);
  w.rt.advance(50);
  EXPECT_EQ(answer.action, "clicked");
  // Buttons count from one: "Later" is the second of two.
  EXPECT_EQ(answer.index, 2);
  EXPECT_TRUE(w.rt.findByText("Later").empty());
}

TEST(WindowNative, FocusedFieldTakesTypedTextAndSubmits) {
  WindowNative w;
  auto field = native().newTextField(240, 100, 200, 30);
  std::vector<std::string> phases;
  field->setUserInputListener([&](const UserInputEvent& e) { phases.push_back(e.phase); });
  native().setKeyboardFocus(field);
  w.rt.advance(50);
  w.backend->typeText("Pip");
  // One character but two bytes in UTF-8; the single backspace below must take both to leave
  // exactly "Pip".
  w.backend->typeText("é");
  EXPECT_TRUE(w.backend->editKey("backspace"));
  EXPECT_TRUE(w.backend->editKey("return"));
  w.rt.advance(50);
  EXPECT_EQ(field->text, "Pip");
  EXPECT_EQ(w.rt.findByText("Pip").size(), 1u);
  // Focus gives "began" and return gives "submitted"; the exact match also shows that typing and
  // deleting add no phase of their own.
  EXPECT_EQ(phases, (std::vector<std::string>{"began", "submitted"}));
  field->removeSelf();
  // With the field removed nothing has the focus, so the key is reported as not handled.
  EXPECT_FALSE(w.backend->editKey("return"));
  EXPECT_TRUE(w.rt.findByText("Pip").empty());
}

TEST(WindowNative, StorePopupsOpenTheMarketsWebPageForTheApp) {
  WindowNative w;
  struct Case {
    StorePopup kind;
    StorePopupOptions options;
    const char* url;  // none: nothing to open
  };
  // With no store named, a numeric id goes to the Apple page, and only rateApp adds the
  // write-review action. Ids are percent-encoded: "a b&c" becomes a%20b%26c. The last two cases
  // lack the number or id their page needs, so nothing opens.
  const std::vector<Case> cases = {
      {StorePopup::rateApp,
       {"org.example.app", "", {"google"}},
       "https://play.google.com/store/apps/details?id=org.example.app"},
      {StorePopup::appStore,
       {"org.example.app", "", {"amazon"}},
       "https://www.amazon.com/gp/mas/dl/android?p=org.example.app"},
      {StorePopup::rateApp,
       {"org.example.app", "", {"samsung"}},
       "https://galaxystore.samsung.com/detail/org.example.app"},
      {StorePopup::rateApp,
       {"org.example.app", "9781234567890", {"nook"}},
       "https://www.barnesandnoble.com/w/?ean=9781234567890"},
      {StorePopup::rateApp,
       {"123456789", "", {}},
       "https://apps.apple.com/app/id123456789?action=write-review"},
      {StorePopup::appStore, {"123456789", "", {}}, "https://apps.apple.com/app/id123456789"},
      {StorePopup::rateApp,
       {"a b&c", "", {"google"}},
       "https://play.google.com/store/apps/details?id=a%20b%26c"},
      {StorePopup::rateApp, {"org.example.app", "", {"nook"}}, nullptr},
      {StorePopup::rateApp, {"", "", {"google"}}, nullptr},
  };
  for (const Case& c : cases) {
    // The list of opened URLs grows across the cases, so each case is judged by its growth.
    const auto before = headlessSystem()->openedURLs().size();
    const bool shown = c.kind == StorePopup::rateApp ? native().showRateAppPopup(c.options)
                                                     : native().showAppStorePopup(c.options);
    EXPECT_EQ(shown, c.url != nullptr) << c.options.appId;
    ASSERT_EQ(headlessSystem()->openedURLs().size(), before + (c.url ? 1 : 0)) << c.options.appId;
    if (c.url) {
      EXPECT_EQ(headlessSystem()->openedURLs().back(), c.url);
    }
  }
}

TEST(WindowNative, WithoutTheBrowserEngineAPageOpensInTheDesktopsBrowserWithOneLine) {
  WindowNative w;  // no window to show pages over
  LogCapture log;
  const auto first = native().newWebView(240, 185, 480, 270);
  first->request("http://127.0.0.1:9/first");
  const auto second = native().newWebView(240, 185, 480, 270);
  second->request("http://127.0.0.1:9/second");
  // The whole list is compared, so each request must open once and in order.
  EXPECT_EQ(headlessSystem()->openedURLs(),
            (std::vector<std::string>{"http://127.0.0.1:9/first", "http://127.0.0.1:9/second"}));
  EXPECT_EQ(log.count("webView: no browser engine"), 1) << "one line, not one per page";
  first->removeSelf();
  second->removeSelf();
}

}  // namespace
