/*
 * Keeps the rules of the native interface and leaves the showing to a backend. Requests pass
 * through Native, which updates its own state and then calls the backend; what the user does comes
 * back through the reports set in the constructor. Alerts stay in a map until answered or
 * cancelled, so each gets at most one outcome. Focus is held weakly, and events caused by the
 * app's own calls are posted to the runtime instead of being delivered inside the call.
 */
#include "platform/native/Native.h"

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/RuntimeLocal.h"
#include "platform/native/HeadlessNativeBackend.h"

namespace platform {
namespace {
RuntimeLocal<Native>& slot() {
  static RuntimeLocal<Native> local(
      [](Runtime& rt) { return std::make_unique<Native>(rt, std::make_unique<HeadlessNativeBackend>()); });
  return local;
}
}  // namespace

// The backend lives inside this object, so its reports never outlive it.
Native::Native(Runtime& runtime, std::unique_ptr<NativeBackend> backend)
    : runtime_(runtime), backend_(std::move(backend)) {
  // The reports capture `this`, so a Native must stay at one address for as long as its backend
  // can report.
  backend_->setReports({[this](AlertHandle h, int index) { return answerAlert(h, index); },
                        [this](TextField& field, const std::string& phase) { userInput(field, phase); },
                        [](WebView& view) { view.loading_ = false; }});
}

AlertHandle Native::showAlert(const std::string& title, const std::string& message,
                              std::vector<std::string> buttons,
                              std::function<void(const AlertEvent&)> listener) {
  const AlertHandle handle{nextAlertId_++};
  // Registered before the backend is told, so an answer given during its showAlert finds the
  // alert. The button count is read here because the list is moved away on the next line.
  alerts_[handle.id] = {buttons.size(), std::move(listener)};
  backend_->showAlert({handle, title, message, std::move(buttons)});
  return handle;
}

void Native::cancelAlert(AlertHandle handle) {
  const auto it = alerts_.find(handle.id);
  if (it == alerts_.end()) return;
  auto listener = std::move(it->second.listener);
  // Erased before the backend closes the alert, so an answer arriving from then on is refused and
  // the listener hears only "cancelled".
  alerts_.erase(it);
  backend_->closeAlert(handle);
  if (listener) runtime_.post([listener = std::move(listener)] { listener({"cancelled", 0}); });
}

bool Native::answerAlert(AlertHandle handle, int index) {
  const auto it = alerts_.find(handle.id);
  if (it == alerts_.end()) {
    logLine("native.showAlert(): answer to an alert that is not open");
    return false;
  }
  // An alert with two buttons accepts 0, 1 and 2. Index 3 is logged and refused, and the alert
  // stays open for a valid answer.
  if (index < 0 || static_cast<std::size_t>(index) > it->second.buttonCount) {
    logLine("native.showAlert(): the alert has no button " + std::to_string(index));
    return false;
  }
  // The listener is moved out and the entry erased before the call, so a listener that cancels or
  // shows alerts works on a map that no longer holds this one.
  auto listener = std::move(it->second.listener);
  alerts_.erase(it);
  const AlertEvent event = index == 0 ? AlertEvent{"cancelled", 0} : AlertEvent{"clicked", index};
  if (listener) runtime_.runGuarded([&] { listener(event); }, "alert");
  return true;
}

void Native::setActivityIndicator(bool on) {
  activityIndicator_ = on;
  backend_->setActivityIndicator(on);
}

template <class T>
void Native::adopt(const std::shared_ptr<T>& object, double x, double y, double width, double height) {
  object->x = x;
  object->y = y;
  object->width = width;
  object->height = height;
  // The app shares ownership of the object and may keep it longer than this Native, so the
  // callback is wrapped in `guard` rather than set as a bare capture.
  object->onRemove_ = guard(this, [this](NativeObject& o) { removed(o); });
}

std::shared_ptr<TextField> Native::newTextField(double x, double y, double width, double height) {
  auto field = std::make_shared<TextField>();
  adopt(field, x, y, width, height);
  backend_->textFieldAdded(field);
  return field;
}

void Native::setKeyboardFocus(const std::shared_ptr<TextField>& field) {
  if (field && field->isRemoved()) {
    logLine("native.setKeyboardFocus(): the text field is removed");
    return;
  }
  // Read before focus_ changes, since the old field must still be told. Passing the focused field
  // again, or null when nothing has focus, returns without events.
  const auto old = keyboardFocus();
  if (old == field) return;
  focus_ = field;
  backend_->setKeyboardFocus(field.get());
  // Posted in this order so that "ended" for the old field is queued ahead of "began" for the new
  // one.
  if (old) postInput(old, "ended");
  if (field) postInput(field, "began");
}

std::shared_ptr<TextField> Native::keyboardFocus() const {
  auto field = focus_.lock();
  return field && !field->isRemoved() ? field : nullptr;
}

void Native::postInput(const std::shared_ptr<TextField>& field, const char* phase) {
  // Holds the field weakly: one destroyed before the posted turn gets no event, and `dispatch`
  // skips one removed by then. The phase is kept as a bare pointer, so callers must pass string
  // literals.
  runtime_.post([weak = std::weak_ptr<TextField>(field), phase] {
    if (auto f = weak.lock()) f->dispatch(phase);
  });
}

// What the user did: "began" gives the field the keyboard, "ended" takes it away.
void Native::userInput(TextField& field, const std::string& phase) {
  if (field.isRemoved()) return;
  if (phase == "began") focus_ = field.shared_from_this();
  // Only the field that has focus can clear it. If B's "began" arrives before A's "ended", the
  // focus stays with B.
  if (phase == "ended" && keyboardFocus().get() == &field) focus_.reset();
  runtime_.runGuarded([&] { field.dispatch(phase); }, "userInput");
}

void Native::removed(NativeObject& object) {
  // Compares with focus_ directly because removeSelf has already marked the object removed, and
  // `keyboardFocus` would return null for it. The field gets no "ended" event.
  if (static_cast<NativeObject*>(focus_.lock().get()) == &object) {
    focus_.reset();
    backend_->setKeyboardFocus(nullptr);
  }
  backend_->objectRemoved(object);
}

std::shared_ptr<WebView> Native::newWebView(double x, double y, double width, double height) {
  auto view = std::make_shared<WebView>();
  adopt(view, x, y, width, height);
  view->onRequest_ = guard(this, [this](WebView& v, const std::string& url,
                                        std::optional<Directory> baseDir) { load(v, url, baseDir); });
  backend_->webViewAdded(view);
  return view;
}

void Native::load(WebView& view, const std::string& url, std::optional<Directory> baseDir) {
  std::string address = url;
  if (baseDir) {
    const auto path = runtime_.files().pathForFile(url, *baseDir);
    // A missing file returns before the view is touched, so its previous address and loading state
    // remain.
    if (!path || !files::exists(*path)) {
      logLine("webView.request(): no such file: \"" + url + "\" in " + std::string(directoryName(*baseDir)));
      return;
    }
    address = "file://" + *path;
  }
  view.url_ = address;
  view.baseDir_ = baseDir;
  // Set before the backend call, so a backend that reports the page loaded during that call clears
  // the flag for good.
  view.loading_ = true;
  backend_->loadWebView(view, address);
}

bool Native::showMailPopup(const MailOptions& options) {
  return backend_->showMailPopup(options);
}

bool Native::showRateAppPopup(const StorePopupOptions& options) {
  return backend_->showStorePopup(StorePopup::rateApp, options);
}

bool Native::showAppStorePopup(const StorePopupOptions& options) {
  return backend_->showStorePopup(StorePopup::appStore, options);
}

void Native::startAnalytics(const std::string& key) {
  // An empty key does not count as a start, so a later call with a key still works. Once started,
  // further calls are ignored even with a different key. The messages leave the key out.
  if (key.empty()) {
    logLine("analytics.init(): no key, analytics not started");
    return;
  }
  if (analyticsStarted_) {
    logLine("analytics.init(): already started");
    return;
  }
  analyticsStarted_ = true;
  backend_->startAnalytics(key);
}

void Native::logAnalyticsEvent(const std::string& name) {
  if (!analyticsStarted_) {
    logLine("analytics.logEvent(): not started, event dropped: " + name);
    return;
  }
  backend_->logAnalyticsEvent(name);
}

void Native::reportFacebookInstall(const std::string& appId) {
  if (appId.empty()) {
    logLine("facebook.publishInstall(): no application id, nothing reported");
    return;
  }
  backend_->reportFacebookInstall(appId);
}

Native& native() {
  return slot().get();
}

Native& installNativeBackend(std::unique_ptr<NativeBackend> backend) {
  return slot().install(std::make_unique<Native>(Runtime::current(), std::move(backend)));
}

}  // namespace platform
