#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/native/NativeBackend.h"

namespace platform {

// Shows nothing: it records every request for tests, and lets them answer as the user would.
class HeadlessNativeBackend : public NativeBackend {
 public:
  struct AlertRecord {
    NativeAlert alert;
    bool open = true;
  };
  struct StorePopupRecord {
    StorePopup kind;
    StorePopupOptions options;
  };

  void showAlert(const NativeAlert& alert) override { alerts_.push_back({alert}); }
  void closeAlert(AlertHandle handle) override;
  void setActivityIndicator(bool) override {}
  void textFieldAdded(const std::shared_ptr<TextField>& field) override { fields_.push_back(field); }
  void webViewAdded(const std::shared_ptr<WebView>& view) override { views_.push_back(view); }
  void objectRemoved(const NativeObject&) override {}
  void setKeyboardFocus(TextField*) override {}
  void loadWebView(WebView&, const std::string& url) override { webRequests_.push_back(url); }
  bool showMailPopup(const MailOptions& options) override;
  bool showStorePopup(StorePopup kind, const StorePopupOptions& options) override;
  void startAnalytics(const std::string& key) override { analyticsKey_ = key; }
  void logAnalyticsEvent(const std::string& name) override { analyticsEvents_.push_back(name); }
  void reportFacebookInstall(const std::string& appId) override { facebookInstalls_.push_back(appId); }

  // The user's side. Answers go to the alert's listener at once; false for an alert not open.
  bool clickAlert(AlertHandle handle, int index);
  bool dismissAlert(AlertHandle handle);
  // The newest alert still open, if any.
  std::optional<NativeAlert> openAlert() const;
  // A phase as the device reports it: "began" when the user taps into the field, "submitted" on
  // return, "ended" when editing ends.
  void userInput(TextField& field, const std::string& phase) { reportUserInput(field, phase); }
  // The page of the view has finished loading.
  void finishLoading(WebView& view) { reportPageLoaded(view); }

  const std::vector<AlertRecord>& alerts() const { return alerts_; }
  // Fields and views made and not removed, oldest first.
  std::vector<std::shared_ptr<TextField>> textFields() const;
  std::vector<std::shared_ptr<WebView>> webViews() const;
  const std::vector<std::string>& webRequests() const { return webRequests_; }
  const std::vector<MailOptions>& mails() const { return mails_; }
  const std::vector<StorePopupRecord>& storePopups() const { return storePopups_; }
  // The key the analytics client was started with; kept for tests, never logged.
  const std::optional<std::string>& analyticsKey() const { return analyticsKey_; }
  const std::vector<std::string>& analyticsEvents() const { return analyticsEvents_; }
  const std::vector<std::string>& facebookInstalls() const { return facebookInstalls_; }

 private:
  void markClosed(AlertHandle handle);

  std::vector<AlertRecord> alerts_;
  std::vector<std::weak_ptr<TextField>> fields_;
  std::vector<std::weak_ptr<WebView>> views_;
  std::vector<std::string> webRequests_;
  std::vector<MailOptions> mails_;
  std::vector<StorePopupRecord> storePopups_;
  std::optional<std::string> analyticsKey_;
  std::vector<std::string> analyticsEvents_;
  std::vector<std::string> facebookInstalls_;
};

// The headless backend of the current runtime's native interface, or null when another one is
// installed.
HeadlessNativeBackend* headlessNative();

}  // namespace platform
