#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Lifetime.h"
#include "platform/native/NativeBackend.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/sdl/WebEngine.h"

namespace platform {
class Runtime;
class Group;
class Text;
}  // namespace platform

namespace platform::sdl {

// The native interface inside the window: alerts and text fields are drawn above everything on
// the stage; web pages show in the browser engine's windows kept over the app's window (or, without
// the engine, in the desktop's browser); mail and store pages are handed to the desktop. There is no
// analytics or install-report client on a desktop, so those requests are dropped.
class WindowNativeBackend : public NativeBackend, private Lifetime {
 public:
  explicit WindowNativeBackend(Runtime& runtime);
  ~WindowNativeBackend() override;

  void showAlert(const NativeAlert& alert) override;
  void closeAlert(AlertHandle handle) override;
  void setActivityIndicator(bool) override {}
  void textFieldAdded(const std::shared_ptr<TextField>& field) override;
  void webViewAdded(const std::shared_ptr<WebView>& view) override;
  void objectRemoved(const NativeObject& object) override;
  void setKeyboardFocus(TextField* field) override;
  void loadWebView(WebView& view, const std::string& url) override;
  bool showMailPopup(const MailOptions& options) override;
  bool showStorePopup(StorePopup kind, const StorePopupOptions& options) override;
  void startAnalytics(const std::string&) override {}
  void logAnalyticsEvent(const std::string&) override {}
  void reportFacebookInstall(const std::string&) override {}

  // The window that web pages are shown over; without one they open in the desktop's browser.
  void attachWindow(SdlWindow* window) { window_ = window; }

  // From the window: typed text and editing keys for the field that has the keyboard.
  void typeText(const std::string& utf8);
  // "backspace" or "return"; true when a field took the key.
  bool editKey(const std::string& keyName);

 private:
  struct Field {
    std::weak_ptr<TextField> field;
    std::shared_ptr<Group> view;
    std::shared_ptr<Text> label;
  };
  struct Page {
    std::weak_ptr<WebView> view;
    std::unique_ptr<WebPageWindow> window;
    DesktopRect placed;
  };
  void layoutFields();
  std::shared_ptr<Group> overlay();
  WebPageWindow* pageWindowFor(const WebView& view);
  bool startEngine();
  void closePage(const NativeObject& object);
  void layoutPages();
  void pageLoaded(const std::weak_ptr<WebView>& view);

  Runtime& runtime_;
  std::shared_ptr<Group> overlay_;
  std::map<std::uint64_t, std::shared_ptr<Group>> alerts_;
  std::vector<Field> fields_;
  TextField* focus_ = nullptr;
  int frameListener_ = 0;
  SdlWindow* window_ = nullptr;
  std::unique_ptr<WebEngine> engine_;  // before the pages, which go first
  bool engineFailed_ = false;
  std::vector<Page> pages_;
};

}  // namespace platform::sdl
