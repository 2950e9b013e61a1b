#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Lifetime.h"
#include "platform/native/NativeBackend.h"
#include "platform/native/NativeTypes.h"
#include "platform/native/TextField.h"
#include "platform/native/WebView.h"

namespace platform {

class Runtime;

// The native interface: alerts, the activity indicator, text fields and the keyboard, web views,
// the mail and store windows, and the outside analytics clients. Answers and field events come
// on a turn of the loop of their own, never inside the call that caused them.
class Native : private Lifetime {
 public:
  Native(Runtime& runtime, std::unique_ptr<NativeBackend> backend);

  // The listener gets "clicked" with the button's index from 1, or "cancelled".
  AlertHandle showAlert(const std::string& title, const std::string& message,
                        std::vector<std::string> buttons, std::function<void(const AlertEvent&)> listener);
  // Closes an open alert; its listener gets "cancelled".
  void cancelAlert(AlertHandle handle);
  int openAlertCount() const { return static_cast<int>(alerts_.size()); }

  void setActivityIndicator(bool on);
  bool isActivityIndicatorOn() const { return activityIndicator_; }

  std::shared_ptr<TextField> newTextField(double x, double y, double width, double height);
  // Gives the keyboard to a field, or takes it away with null: the field that loses it gets
  // "ended", the one that gains it "began".
  void setKeyboardFocus(const std::shared_ptr<TextField>& field);
  std::shared_ptr<TextField> keyboardFocus() const;

  std::shared_ptr<WebView> newWebView(double x, double y, double width, double height);

  bool showMailPopup(const MailOptions& options);
  bool showRateAppPopup(const StorePopupOptions& options);
  bool showAppStorePopup(const StorePopupOptions& options);

  void startAnalytics(const std::string& key);
  // Events before the start are dropped.
  void logAnalyticsEvent(const std::string& name);
  void reportFacebookInstall(const std::string& appId);

  NativeBackend& backend() { return *backend_; }

 private:
  bool answerAlert(AlertHandle handle, int index);
  void userInput(TextField& field, const std::string& phase);
  void postInput(const std::shared_ptr<TextField>& field, const char* phase);
  void removed(NativeObject& object);
  void load(WebView& view, const std::string& url, std::optional<Directory> baseDir);
  template <class T>
  void adopt(const std::shared_ptr<T>& object, double x, double y, double width, double height);

  struct OpenAlert {
    std::size_t buttonCount;
    std::function<void(const AlertEvent&)> listener;
  };
  Runtime& runtime_;
  std::unique_ptr<NativeBackend> backend_;
  std::map<std::uint64_t, OpenAlert> alerts_;
  std::uint64_t nextAlertId_ = 1;
  bool activityIndicator_ = false;
  std::weak_ptr<TextField> focus_;
  bool analyticsStarted_ = false;
};

// The current runtime's native interface; a runtime without its own gets the headless backend.
Native& native();
// Gives the current runtime a native interface on another backend.
Native& installNativeBackend(std::unique_ptr<NativeBackend> backend);

}  // namespace platform
