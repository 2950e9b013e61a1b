#include "platform/sdl/WindowNativeBackend.h"

#include <SDL.h>

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/display/DisplayMetrics.h"
#include "platform/display/Group.h"
#include "platform/display/PaintedObject.h"
#include "platform/display/Text.h"
#include "platform/input/Input.h"
#include "platform/native/TextField.h"
#include "platform/native/WebView.h"
#include "platform/net/Network.h"
#include "platform/services/SystemServices.h"

namespace platform::sdl {
namespace {

constexpr double kAlertWidth = 300;
constexpr double kButtonHeight = 36;

std::shared_ptr<Text> label(const std::string& text, double size, double width, const std::string& font) {
  auto t = newText({.text = text, .font = font, .fontSize = size, .width = width, .align = "center"});
  t->setFillColor(0.1, 0.1, 0.15);
  return t;
}

// Drops the last UTF-8 character of s.
void eraseLastCharacter(std::string& s) {
  while (!s.empty()) {
    const unsigned char c = static_cast<unsigned char>(s.back());
    s.pop_back();
    if ((c & 0xC0) != 0x80) break;
  }
}

}  // namespace

WindowNativeBackend::WindowNativeBackend(Runtime& runtime) : runtime_(runtime) {
  frameListener_ = runtime_.addEnterFrameListener(guard(this, [this](const EnterFrameEvent&) {
    layoutFields();
    layoutPages();
  }));
}

WindowNativeBackend::~WindowNativeBackend() {
  runtime_.removeEnterFrameListener(frameListener_);
  if (overlay_) overlay_->removeSelf();
}

// Native things lie above every display object, whatever the app inserts later.
std::shared_ptr<Group> WindowNativeBackend::overlay() {
  if (!overlay_) {
    overlay_ = newGroup();
    overlay_->name = "native";
  }
  runtime_.stage().insert(overlay_);
  return overlay_;
}

void WindowNativeBackend::showAlert(const NativeAlert& alert) {
  auto box = newGroup();
  box->x = runtime_.display().contentWidth() / 2;
  box->y = runtime_.display().contentHeight() / 2;
  auto shade = newRect(0, 0, 2000, 2000);
  shade->setFillColor(0, 0, 0, 0.45);
  shade->addTouchListener([](TouchEvent&) { return true; });  // nothing under an alert is touched
  box->insert(shade);
  auto title = label(alert.title, 16, kAlertWidth - 24, "native.systemFontBold");
  auto message = label(alert.message, 13, kAlertWidth - 24, "native.systemFont");
  const double textHeight = title->height() + 8 + message->height();
  const double height = 24 + textHeight + 16 + kButtonHeight * static_cast<double>(alert.buttons.size());
  auto panel = newRect(0, 0, kAlertWidth, height);
  panel->setFillColor(0.97, 0.97, 0.95, 0.98);
  box->insert(panel);
  double y = -height / 2 + 12;
  title->y = y + title->height() / 2;
  message->y = title->y + title->height() / 2 + 8 + message->height() / 2;
  box->insert(title);
  box->insert(message);
  y = message->y + message->height() / 2 + 16;
  for (size_t i = 0; i < alert.buttons.size(); ++i) {
    auto button = newRect(0, y + kButtonHeight / 2, kAlertWidth, kButtonHeight - 2);
    button->setFillColor(0.88, 0.92, 1.0);
    const int index = static_cast<int>(i) + 1;
    // The overlay and its listeners live no longer than this backend.
    button->addTouchListener([this, handle = alert.handle, index](TouchEvent& e) {
      // An answered alert goes away, as a device's does.
      if (e.phase == TouchPhase::ended && reportAlertAnswer(handle, index)) closeAlert(handle);
      return true;
    });
    box->insert(button);
    auto text = label(alert.buttons[i], 14, kAlertWidth - 24, "native.systemFontBold");
    text->setFillColor(0.1, 0.3, 0.8);
    text->y = button->y;
    box->insert(text);
    y += kButtonHeight;
  }
  overlay()->insert(box);
  alerts_[alert.handle.id] = box;
}

void WindowNativeBackend::closeAlert(AlertHandle handle) {
  auto it = alerts_.find(handle.id);
  if (it == alerts_.end()) return;
  it->second->removeSelf();
  alerts_.erase(it);
}

void WindowNativeBackend::textFieldAdded(const std::shared_ptr<TextField>& field) {
  Field f{field, newGroup(), nullptr};
  auto frame = newRect(0, 0, field->width, field->height);
  frame->setFillColor(1, 1, 1);
  f.view->insert(frame);
  f.label = newText({.text = field->text,
                     .font = field->font.name,
                     .fontSize = field->font.size,
                     .width = std::max(1.0, field->width - 8)});
  f.label->setFillColor(0, 0, 0);
  f.view->insert(f.label);
  f.view->addTouchListener([this, weak = std::weak_ptr<TextField>(field)](TouchEvent& e) {
    auto tf = weak.lock();
    if (tf && e.phase == TouchPhase::began && focus_ != tf.get()) reportUserInput(*tf, "began");
    return true;
  });
  overlay()->insert(f.view);
  fields_.push_back(std::move(f));
  layoutFields();
}

void WindowNativeBackend::objectRemoved(const NativeObject& object) {
  if (focus_ == &object) setKeyboardFocus(nullptr);
  std::erase_if(fields_, [&](const Field& f) {
    auto tf = f.field.lock();
    if (tf && tf.get() != &object) return false;
    f.view->removeSelf();
    return true;
  });
  closePage(object);
}

void WindowNativeBackend::closePage(const NativeObject& object) {
  bool closedWindow = false;
  std::erase_if(pages_, [&](const Page& p) {
    auto view = p.view.lock();
    if (view && view.get() != &object) return false;
    closedWindow = closedWindow || p.window;
    return true;
  });
  if (!closedWindow) return;
  // The page's window goes now, not on the next frame, and the keyboard comes back to the app.
  engine_->pump();
  window_->takeFocus();
}

// Fields follow their native object's place, size and text, which the app and transitions change.
void WindowNativeBackend::layoutFields() {
  for (auto& f : fields_) {
    auto tf = f.field.lock();
    if (!tf) continue;
    f.view->x = tf->x;
    f.view->y = tf->y;
    if (f.label->text() != tf->text) f.label->setText(tf->text);
  }
}

void WindowNativeBackend::setKeyboardFocus(TextField* field) {
  focus_ = field;
  // SDL's text input needs its video subsystem; without a window there is no keyboard to start.
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
  if (field)
    SDL_StartTextInput();
  else
    SDL_StopTextInput();
}

void WindowNativeBackend::typeText(const std::string& utf8) {
  if (!focus_) return;
  focus_->text += utf8;
  layoutFields();
}

bool WindowNativeBackend::editKey(const std::string& keyName) {
  if (!focus_) return false;
  if (keyName == "backspace") {
    eraseLastCharacter(focus_->text);
    layoutFields();
    return true;
  }
  if (keyName == "return") {
    reportUserInput(*focus_, "submitted");
    return true;
  }
  return false;
}

void WindowNativeBackend::webViewAdded(const std::shared_ptr<WebView>& view) {
  pages_.push_back({view, nullptr, {}});
}

void WindowNativeBackend::loadWebView(WebView& view, const std::string& url) {
  if (auto* page = pageWindowFor(view)) {
    page->load(url);
    return;
  }
  services().openURL(url);
}

WebPageWindow* WindowNativeBackend::pageWindowFor(const WebView& view) {
  const auto it =
      std::find_if(pages_.begin(), pages_.end(), [&](const Page& p) { return p.view.lock().get() == &view; });
  if (it == pages_.end() || !startEngine()) return nullptr;
  if (!it->window) {
    it->window =
        engine_->open({.parentWindow = window_->x11Window(),
                       // The page has the keyboard while it has the focus; its back key is the app's.
                       .onKey = guard(this,
                                      [this](const std::string& key) {
                                        runtime_.post(guard(this, [this, key] {
                                          runtime_.input().key({key, "down"});
                                          runtime_.input().key({key, "up"});
                                        }));
                                      }),
                       .onLoaded = guard(this, [this, weak = it->view] { pageLoaded(weak); })});
    layoutPages();
  }
  return it->window.get();
}

bool WindowNativeBackend::startEngine() {
  if (engine_) return true;
  if (engineFailed_) return false;
  std::string error = "no window to show pages over";
  if (window_) engine_ = loadWebEngine(error);
  if (engine_) return true;
  engineFailed_ = true;
  logLine("webView: no browser engine (" + error + "); pages open in the desktop's browser");
  return false;
}

// Pages follow their view's place and size, and the app's window as it moves and resizes.
void WindowNativeBackend::layoutPages() {
  if (!engine_) return;
  // A view dropped without being removed takes its window with it.
  std::erase_if(pages_, [](const Page& p) { return p.view.expired(); });
  for (auto& page : pages_) {
    auto view = page.view.lock();
    if (!view || !page.window) continue;
    const DesktopRect rect = window_->desktopRect(view->x, view->y, view->width, view->height);
    if (rect == page.placed) continue;
    page.placed = rect;
    page.window->place(rect.x, rect.y, rect.width, rect.height);
  }
  engine_->pump();
}

// Reported on a turn of its own: the engine is in the middle of its events.
void WindowNativeBackend::pageLoaded(const std::weak_ptr<WebView>& view) {
  runtime_.post(guard(this, [this, view] {
    if (auto v = view.lock(); v && !v->isRemoved()) reportPageLoaded(*v);
  }));
}

bool WindowNativeBackend::showMailPopup(const MailOptions& options) {
  return services().openURL("mailto:" + options.to + "?subject=" + network::urlEncode(options.subject) +
                            "&body=" + network::urlEncode(options.body));
}

// A desktop has no store: the market's web page for the app opens in the browser instead.
bool WindowNativeBackend::showStorePopup(StorePopup kind, const StorePopupOptions& options) {
  if (options.appId.empty()) return false;
  const std::string id = network::urlEncode(options.appId);
  const std::string store =
      options.supportedAndroidStores.empty() ? "" : options.supportedAndroidStores.front();
  std::string url;
  if (store.empty()) {
    url = "https://apps.apple.com/app/id" + id + (kind == StorePopup::rateApp ? "?action=write-review" : "");
  } else if (store == "google") {
    url = "https://play.google.com/store/apps/details?id=" + id;
  } else if (store == "amazon") {
    url = "https://www.amazon.com/gp/mas/dl/android?p=" + id;
  } else if (store == "samsung") {
    url = "https://galaxystore.samsung.com/detail/" + id;
  } else if (store == "nook" && !options.nookAppEAN.empty()) {
    url = "https://www.barnesandnoble.com/w/?ean=" + network::urlEncode(options.nookAppEAN);
  } else {
    return false;
  }
  return services().openURL(url);
}

}  // namespace platform::sdl
