/*
 * Puts a gated button and a marketing message into the selector's view, and opens a feedback menu
 * once the gate lets a press through. The build step must come first: it remembers the view weakly
 * and creates the two lasting pieces, while the menu is made afresh for each opening and dropped
 * on closing. The callbacks that use this object go through the lifetime guard, and cleaning ends
 * that lifetime before it takes the pieces apart.
 */
#include "app/ParentsCorner.h"

#include "CMN/GlobalConfig.h"
#include "CMN/KPUtil/Localization.h"
#include "CMN/KPUtil/Log.h"
#include "CMN/MetricUtil.h"
#include "app/AppStateUtil.h"
#include "app/StoryScreen.h"
#include "platform/display/Image.h"
#include "platform/display/Text.h"
#include "platform/input/TouchEvent.h"
#include "platform/native/Native.h"

namespace app {
namespace {

namespace KPUtil = CMN::KPUtil;

constexpr const char* kButtonImage = "zadozudavu/images/Btn_Yellow.png";
constexpr const char* kMessageBackground = "zadozudavu/images/Option_Background.png";
constexpr const char* kMessageClose = "zadozudavu/images/Btn_Close.png";
constexpr const char* kMessageCloseOver = "zadozudavu/images/Btn_Close_Over.png";

// The button's face: the label on its yellow background, anchored at its top centre, darkened
// while the gate holds it.
class ParentsButtonFace : public CMN::DarkeningFace {
 public:
  ParentsButtonFace() {
    const auto label = KPUtil::getLocalizedString("feedback", "forParentsFeedback_btn",
                                                  {.defaultFont = CMN::globals().kMarketingTextFont});
    auto text = platform::newEmbossedText({.text = label.text + " >",
                                           .font = label.font,
                                           .fontSize = ParentsCorner::kLabelSize * label.fontScale,
                                           .align = "center"});
    text->setFillColor(0.1, 0, 0.5, 1);
    // The background is sized from the measured label, so a longer translation or a larger font
    // scale widens the button with it.
    const double width = text->width() + ParentsCorner::kLabelMarginWidth;
    const double height = text->height() + ParentsCorner::kLabelMarginHeight;
    auto background = platform::newImageRect(KPUtil::getLocalizedFilePath(kButtonImage), width, height);
    // The picture may be null; the label is placed all the same.
    if (background) background->y = height / 2;
    setBackground(std::move(background));
    text->y = height / 2;
    insert(text);
  }
};

}  // namespace

void ParentsCorner::build(const std::shared_ptr<platform::Group>& view) {
  view_ = view;
  buildParentsButton();
  view->insert(button_);
  buildMarketingMessage();
  view->insert(marketingMessage_);
}

void ParentsCorner::buildParentsButton() {
  button_ = platform::make<CMN::ParentCheckButtonDecorator>();
  button_->decorate(platform::make<ParentsButtonFace>(),
                    platform::guard(this, [this] { openFeedbackMenu(); }),
                    {.parentCheckTouchCallbackFxn = [](const platform::TouchEvent& event) {
                      // A touch also reports later phases, so only its beginning is logged and one
                      // touch counts once.
                      if (event.phase == platform::TouchPhase::began)
                        CMN::MetricUtil::logEvent("Parent check started");
                    }});
  const StoryScreen screen = StoryScreen::current();
  // The face is anchored at its top centre, so half the width is added to keep the left edge at
  // the inset: a button 100 wide gets x = originX + 55.
  button_->x = screen.originX + button_->width() / 2 + kInset;
  button_->y = screen.originY + kInset;
}

// What the message does when it shows and closes concerns nobody else: its shade covers the shelf.
void ParentsCorner::buildMarketingMessage() {
  marketingMessage_ = platform::make<CMN::MarketingMessageDecorator>();
  marketingMessage_->decorate(
      {}, {},
      {.textColor = {0, 0, 0},
       .backgroundImage = {.file = kMessageBackground, .width = 350, .height = 120},
       .closeBtnImage = {
           .defaultFile = kMessageClose, .overFile = kMessageCloseOver, .width = 48, .height = 48}});
}

void ParentsCorner::showNews() {
  // Null before build and after clean, when a call does nothing.
  if (!marketingMessage_) return;
  if (AppStateUtil::getAppUseCount() > kMarketingUseThreshold ||
      CMN::isSet(CMN::globals().kDebugMarketingMessage))
    marketingMessage_->displayNews();
}

void ParentsCorner::openFeedbackMenu() {
  auto view = view_.lock();
  if (!view) return;
  KPUtil::logEvent("Show FeedbackMenu");
  CMN::MetricUtil::logEvent("Show FeedbackMenu");
  // An earlier menu must be cleaned here, because the next line overwrites the pointer to it.
  if (menu_) menu_->clean();
  menu_ = platform::make<zadozudavu::FeedbackDecorator>();
  menu_->decorate(platform::guard(this, [this] { closeFeedbackMenu(); }));
  view->insert(menu_);
  menu_->show();
}

// An on-screen keyboard goes with the menu.
void ParentsCorner::closeFeedbackMenu() {
  if (menu_) menu_->clean();
  menu_.reset();
  platform::native().setKeyboardFocus(nullptr);
}

void ParentsCorner::clean() {
  // A repeated clean ends here. Otherwise the lifetime ends first, so that no guarded callback
  // runs while the pieces are taken down.
  if (isCleaned()) return;
  endLifetime();
  if (marketingMessage_) marketingMessage_->clean();
  marketingMessage_.reset();
  if (button_) button_->clean();
  button_.reset();
  if (menu_) menu_->clean();
  menu_.reset();
}

}  // namespace app
