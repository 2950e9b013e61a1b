#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/display/Text.h"
#include "platform/headless/HeadlessRuntime.h"
#include "platform/native/Native.h"
#include "platform/native/TextField.h"
#include "platform/sdl/WindowNativeBackend.h"
#include "platform/services/HeadlessSystemBackend.h"

using namespace platform;

namespace {

struct WindowNative {
  HeadlessRuntime rt;
  sdl::WindowNativeBackend* backend;
  WindowNative() {
    auto b = std::make_unique<sdl::WindowNativeBackend>(rt);
    backend = b.get();
    installNativeBackend(std::move(b));
  }
};

TEST(WindowNative, AlertIsDrawnAboveEverythingAndAnsweredByItsButtons) {
  WindowNative w;
  AlertEvent answer;
  native().showAlert("Like Morglet Dazer?", "Please leave a review.", {"Yes", "Later"},
                     [&](const AlertEvent& e) { answer = e; });
  ASSERT_EQ(w.rt.findByText("Later").size(), 1u);
  const auto later = w.rt.findByText("Later")[0];
  const Point p = later->localToContent(0, 0);
  w.rt.tap(p.x, p.y);
  w.rt.advance(50);
  EXPECT_EQ(answer.action, "clicked");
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
  w.backend->typeText("é");
  EXPECT_TRUE(w.backend->editKey("backspace"));
  EXPECT_TRUE(w.backend->editKey("return"));
  w.rt.advance(50);
  EXPECT_EQ(field->text, "Pip");
  EXPECT_EQ(w.rt.findByText("Pip").size(), 1u);
  EXPECT_EQ(phases, (std::vector<std::string>{"began", "submitted"}));
  field->removeSelf();
  EXPECT_FALSE(w.backend->editKey("return"));
  EXPECT_TRUE(w.rt.findByText("Pip").empty());
}

}  // namespace

namespace {

TEST(WindowNative, WithoutTheBrowserEngineAPageOpensInTheDesktopsBrowserWithOneLine) {
  WindowNative w;  // no window to show pages over
  LogCapture log;
  const auto first = native().newWebView(240, 185, 480, 270);
  first->request("http://127.0.0.1:9/first");
  const auto second = native().newWebView(240, 185, 480, 270);
  second->request("http://127.0.0.1:9/second");
  EXPECT_EQ(headlessSystem()->openedURLs(),
            (std::vector<std::string>{"http://127.0.0.1:9/first", "http://127.0.0.1:9/second"}));
  EXPECT_EQ(log.count("webView: no browser engine"), 1) << "one line, not one per page";
  first->removeSelf();
  second->removeSelf();
}

}  // namespace
