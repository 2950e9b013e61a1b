#pragma once
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "platform/native/NativeTypes.h"

namespace platform {

class NativeObject;
class TextField;
class WebView;

// The device side of the native interface: it shows what the app asks for and reports what the
// user does. The rules (which alert is open, who has the keyboard, when events arrive) are those
// of Native, the same on every backend.
class NativeBackend {
 public:
  struct Reports {
    // index from 1 for a button, 0 when the alert was dismissed; false for an alert not open or a
    // button it does not have.
    std::function<bool(AlertHandle, int index)> alertAnswered;
    std::function<void(TextField&, const std::string& phase)> userInput;
    std::function<void(WebView&)> pageLoaded;
  };
  virtual ~NativeBackend() = default;

  virtual void showAlert(const NativeAlert& alert) = 0;
  virtual void closeAlert(AlertHandle handle) = 0;
  virtual void setActivityIndicator(bool on) = 0;
  virtual void textFieldAdded(const std::shared_ptr<TextField>& field) = 0;
  virtual void webViewAdded(const std::shared_ptr<WebView>& view) = 0;
  virtual void objectRemoved(const NativeObject& object) = 0;
  virtual void setKeyboardFocus(TextField* field) = 0;
  virtual void loadWebView(WebView& view, const std::string& url) = 0;
  // Each says whether the window could be shown.
  virtual bool showMailPopup(const MailOptions& options) = 0;
  virtual bool showStorePopup(StorePopup kind, const StorePopupOptions& options) = 0;
  // The outside clients. The key is a secret: never logged.
  virtual void startAnalytics(const std::string& key) = 0;
  virtual void logAnalyticsEvent(const std::string& name) = 0;
  virtual void reportFacebookInstall(const std::string& appId) = 0;

  void setReports(Reports reports) { reports_ = std::move(reports); }

 protected:
  bool reportAlertAnswer(AlertHandle handle, int index) {
    return reports_.alertAnswered && reports_.alertAnswered(handle, index);
  }
  void reportUserInput(TextField& field, const std::string& phase) {
    if (reports_.userInput) reports_.userInput(field, phase);
  }
  void reportPageLoaded(WebView& view) {
    if (reports_.pageLoaded) reports_.pageLoaded(view);
  }

 private:
  Reports reports_;
};

}  // namespace platform
