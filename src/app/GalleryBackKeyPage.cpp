/*
 * Shows the back-key stack as text and lets the user push overlays onto it and close them again.
 * An open overlay is held twice: in overlays_, which shares its ownership, and in the KPUtil
 * stack, where its pointer is the key. openOverlay and closeOverlay must keep the two in step.
 * refresh rewrites the text after a change made here, and a repeating timer calls it to catch
 * changes made elsewhere.
 */
#include "app/GalleryBackKeyPage.h"

#include <algorithm>

#include "CMN/ButtonDecorator.h"
#include "CMN/GlobalConfig.h"
#include "CMN/KPUtil/BackKey.h"
#include "platform/display/PaintedObject.h"

namespace app {
namespace {

namespace KPUtil = CMN::KPUtil;

// The step is smaller than the square, so neighbouring overlays overlap by 38 each way and their
// order can be seen.
constexpr double kOverlaySize = 60, kOverlayStep = 22;
// Others change the stack too (the gallery registers the page after building it): look again often.
constexpr double kRefreshMs = 250;

// Turns a zero-based index into a name that counts from 1.
std::string overlayName(std::size_t index) {
  return "overlay " + std::to_string(index + 1);
}

}  // namespace

std::shared_ptr<platform::Group> GalleryBackKeyPage::build() {
  auto page = platform::make<GalleryBackKeyPage>();
  page->decorate();
  return page;
}

void GalleryBackKeyPage::decorate() {
  const double w = CMN::globals().W.value_or(480);
  status_ = platform::newText({.font = "Nunito-Regular", .fontSize = 13, .width = 400, .align = "left"});
  // Anchoring at the top left lets the text grow downward as the stack gets longer. With W at 480
  // the box of 400 runs from 40 to 440.
  status_->anchorX = 0;
  status_->anchorY = 0;
  status_->x = w / 2 - 200;
  status_->y = 50;
  insert(status_);
  addButton("Open an overlay", -110, [this] { openOverlay(); });
  // The label starts empty because refresh() fills it in from the current lock state.
  kidLockButton_ = addButton("", 110, [this] {
    KPUtil::setIsKidLockMode(!KPUtil::isKidLockMode());
    refresh();
  });
  // Must wait until both status_ and kidLockButton_ exist, since refresh() writes to both.
  refresh();
  // The final 0 makes the timer repeat without end, until clean() cancels it.
  refreshTimer_ = platform::timer::performWithDelay(
      kRefreshMs, std::function<void()>(platform::guard(this, [this] { refresh(); })), 0);
}

// x is an offset from the centre of the screen: with W at 480, -110 and 110 put the buttons at 130
// and 350. The button is also stored in buttons_, which is how clean() reaches it.
std::shared_ptr<CMN::ButtonDecorator> GalleryBackKeyPage::addButton(const std::string& text, double x,
                                                                    std::function<void()> onRelease) {
  auto button = platform::make<CMN::ButtonDecorator>();
  button->decorate("CMN/cmn_images/CMN_Btn_ParentCheckBg.png", 190, 30,
                   {.onRelease = platform::guard(this, std::move(onRelease)),
                    .enableTouch = true,
                    .pressAnimationType = "pressDown",
                    .text = text,
                    .font = "Nunito-Regular",
                    .fontSize = 12,
                    .autoSizeText = true});
  button->x = CMN::globals().W.value_or(480) / 2 + x;
  button->y = 285;
  insert(button);
  buttons_.push_back(button);
  return button;
}

// A small square that the back key closes, over the ones opened before it.
void GalleryBackKeyPage::openOverlay() {
  auto overlay = platform::newGroup();
  // The offset comes from the number already open, so the third overlay is moved by 44 and its
  // square lands at 374, 184.
  const double offset = kOverlayStep * static_cast<double>(overlays_.size());
  auto square = platform::newRect(330 + offset, 140 + offset, kOverlaySize, kOverlaySize);
  square->setFillColor(0.95, 0.75, 0.2);
  overlay->insert(square);
  insert(overlay);
  // The callback captures a raw pointer and so does not keep the overlay alive. The name is taken
  // before the push_back below, which makes the first one "overlay 1".
  KPUtil::addOverlayBackBtnFxn(
      overlay.get(), platform::guard(this, [this, target = overlay.get()] { closeOverlay(target); }),
      {.name = overlayName(overlays_.size())});
  overlays_.push_back(overlay);
  refresh();
}

void GalleryBackKeyPage::closeOverlay(const platform::Group* overlay) {
  // A pointer that is no longer in the list is ignored, so closing the same overlay twice has no
  // further effect.
  const auto found = std::ranges::find_if(overlays_, [&](const auto& o) { return o.get() == overlay; });
  if (found == overlays_.end()) return;
  // The stack entry goes while the overlay still exists. Erasing comes last because it invalidates
  // found and may drop the last reference to the overlay.
  KPUtil::removeBackBtnFxn(overlay);
  (*found)->clean();
  overlays_.erase(found);
  refresh();
}

// Text and button label are both derived from KPUtil's state, with no copy kept in the page, so a
// change made elsewhere appears at the next call.
void GalleryBackKeyPage::refresh() {
  std::string stack;
  for (const auto& name : KPUtil::backBtnStackNames()) stack += "\n  " + name;
  status_->setText(std::string("Back-key handling is ") +
                   (KPUtil::isBackBtnHandlingEnabled() ? "on: Escape closes the top entry."
                                                       : "off (start with --back-key).") +
                   "\nKid lock: " + (KPUtil::isKidLockMode() ? "on" : "off") +
                   "\nThe stack, bottom to top:" + stack);
  kidLockButton_->changeText(KPUtil::isKidLockMode() ? "Kid lock: on" : "Kid lock: off");
}

void GalleryBackKeyPage::clean() {
  // The timer stops first, since refresh() uses the text and the button that are about to be
  // cleaned.
  platform::timer::cancel(refreshTimer_);
  // closeOverlay() is not used here: it erases from the vector this loop walks over, and it would
  // redraw the text each time.
  for (const auto& overlay : overlays_) KPUtil::removeBackBtnFxn(overlay.get());
  overlays_.clear();
  for (const auto& button : buttons_) button->clean();
  buttons_.clear();
  platform::Group::clean();
}

}  // namespace app
