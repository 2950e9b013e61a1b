/*
 * Shows a web page under a bar with a back button and a waiting text. decorate builds the display
 * objects around the group's centre, places the native web view separately, starts the request and
 * registers the back key. The button and the key both lead to close, which just calls the caller's
 * function. Nothing is taken down until clean runs, and clean must run to release the key and the
 * web view.
 */
#include "CMN/WebViewDecorator.h"

#include "CMN/KPUtil/BackKey.h"
#include "CMN/KPUtil/Localization.h"
#include "CMN/KPUtil/Log.h"
#include "CMN/KPUtil/Screen.h"
#include "platform/core/Lifetime.h"
#include "platform/native/Native.h"

namespace CMN {
namespace {

constexpr double kBarHeight = 60;
constexpr double kBarAlpha = 0.9;
constexpr double kBackButtonSize = 48;
constexpr double kBackButtonInset = 25;  // from the screen's left and top edges to its centre
constexpr double kWaitLineMargin = 100;
constexpr double kWaitLineSize = 24;
constexpr double kWaitLineGrey = 0.9;
// The page starts this far below the screen's top edge, over the bar's lower 10.
constexpr double kPageTop = 50;
// The back key function is added and removed under this name, so both calls must use the same one.
const std::string kBackKeyName = "webView";

}  // namespace

void WebViewDecorator::decorate(const std::string& address, std::function<void()> closeFxn,
                                const WebViewOptions& options) {
  closeFxn_ = std::move(closeFxn);
  const auto screen = KPUtil::configuredScreen();
  // The group's origin is the screen centre, so the top edge lies half a height above it.
  const double top = -screen.screenHeight * 0.5;
  makeBar(screen.screenWidth, top);
  backButton_ = platform::make<ButtonDecorator>();
  backButton_->decorate(options.backBtnImageFile, kBackButtonSize, kBackButtonSize,
                        {.onRelease = platform::guard(this, [this] { close(); }),
                         .enableTouch = true,
                         .pressAnimationType = "pressDown",
                         .textColor = {1, 1, 1, 1}});
  backButton_->x = -screen.screenWidth * 0.5 + kBackButtonInset;
  backButton_->y = top + kBackButtonInset;
  insert(backButton_);
  makeWaitLine(screen.W, top);
  // The page is not placed relative to the group. With screen.H and screenHeight both 480, its
  // centre is at 265 and its height is 430, so it covers 50 to 480.
  webView_ = platform::native().newWebView(screen.W * 0.5, screen.H * 0.5 + kPageTop / 2, screen.screenWidth,
                                           screen.screenHeight - kPageTop);
  webView_->request(address, options.baseDir);
  KPUtil::addOverlayBackBtnFxn(this, platform::guard(this, [this] { close(); }), {.name = kBackKeyName});
}

void WebViewDecorator::makeBar(double screenWidth, double top) {
  bar_ = platform::newRect(0, top + kBarHeight / 2, screenWidth, kBarHeight);
  bar_->setFillColor(0, 0, 0);
  bar_->alpha = kBarAlpha;
  // Returning true marks the touch as handled, so that it does not reach what lies under the bar.
  bar_->addTouchListener([](platform::TouchEvent&) { return true; });
  insert(bar_);
}

void WebViewDecorator::makeWaitLine(double contentWidth, double top) {
  const auto text = KPUtil::getLocalizedString("Please wait for webpage to load . . .", "webView_waitMsg");
  waitLine_ = platform::newEmbossedText({.text = text.text,
                                         .font = text.font,
                                         .fontSize = kWaitLineSize * text.fontScale,
                                         .width = contentWidth - kWaitLineMargin,
                                         .align = "center"});
  waitLine_->setFillColor(kWaitLineGrey, kWaitLineGrey, kWaitLineGrey);
  // Moved right by half the button's width, 24, to balance the space the button takes on the left.
  waitLine_->x = kBackButtonSize * 0.5;
  waitLine_->y = top + kBackButtonInset;
  insert(waitLine_);
}

void WebViewDecorator::close() {
  // A copy: the caller normally cleans this overlay from it.
  if (auto closeFxn = closeFxn_) closeFxn();
}

void WebViewDecorator::clean() {
  KPUtil::logDebug("WebViewDecorator.clean()");
  // A second call ends here, before anything is removed twice.
  if (isCleaned()) return;
  KPUtil::removeBackBtnFxn(this, {.name = kBackKeyName});
  // The null checks let clean run on an overlay that was never decorated.
  if (bar_) {
    bar_->removeTouchListeners();
    bar_->removeSelf();
  }
  if (backButton_) backButton_->clean();
  // The web view was never inserted into the group, so it has to be removed on its own.
  if (webView_) webView_->removeSelf();
  Group::clean();
}

}  // namespace CMN
