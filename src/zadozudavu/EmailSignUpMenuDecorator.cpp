/*
 * Fills the popup frame with the sign-up form and carries an address from typing to the final
 * alert. decorate() hands the texts, trap and button to the frame as one group, then lays the
 * native field over it in screen coordinates, so lift() has to move the menu and the field
 * together. The button and the keyboard's own submit both lead to attemptSignUp(), whose answer
 * arrives later in onSignUpResult(). decorate() must come first, since the other steps use the
 * field and trap it makes. clean() ends what may still be running: moves, sound, activity
 * indicator, web page and field.
 */
#include "zadozudavu/EmailSignUpMenuDecorator.h"

#include "CMN/BuildSettings.h"
#include "CMN/GlobalConfig.h"
#include "CMN/KPUtil/Localization.h"
#include "CMN/KPUtil/Log.h"
#include "CMN/KPUtil/Mail.h"
#include "CMN/KPUtil/Screen.h"
#include "platform/core/Runtime.h"
#include "platform/display/DisplayMetrics.h"
#include "platform/input/TouchEvent.h"
#include "platform/native/Native.h"
#include "platform/system/DeviceInfo.h"

namespace zadozudavu {
namespace {

namespace KPUtil = CMN::KPUtil;

constexpr const char* kTapSound = "zadozudavu/audio/SFX_ButtonTap.wav";
constexpr const char* kButtonImage = "zadozudavu/images/Btn_Green.png";
constexpr const char* kCloseImage = "zadozudavu/images/Btn_Close.png";
constexpr const char* kBackImage = "zadozudavu/images/Btn_Back.png";
constexpr double kTopMargin = 15, kTextWidth = 360, kPromiseGap = 5, kLinkGap = 10;
constexpr double kTitleSize = 24, kMessageSize = 12, kButtonTextSize = 20;
constexpr double kFieldWidth = 250, kFieldHeightIOS = 24, kFieldHeight = 33.6;
// Measured from the screen's centre, because the field is placed on the screen and not in the
// content group. The button's position below is measured from the panel's centre.
constexpr double kFieldOffsetX = -55, kFieldOffsetY = 52.5;
constexpr double kButtonWidth = 100, kButtonHeight = 40, kButtonX = 130, kButtonY = 50.5;
constexpr double kLiftShare = 0.45;
// The change from 0 to this value is all that turns the trap on. It must stay above 0, yet low
// enough that the black rectangle is not noticed.
constexpr double kTrapTypingAlpha = 0.01;

const std::string kNoError;

// How far the menu rises while typing: a configured height of 320 gives 320 * 0.45 = 144.
double liftHeight() {
  return KPUtil::configuredScreen().H * kLiftShare;
}

// The field's resting y on the screen, which lift() also returns it to. A height of 320 gives 160
// + 52.5 = 212.5.
double fieldHomeY() {
  return KPUtil::configuredScreen().H * 0.5 + kFieldOffsetY;
}

// An object's y is its centre, so half its height is added to put its upper edge at `top`. The
// text must already be laid out: with top at -77.5 and a height of 30, y becomes -62.5.
void placeBelow(platform::DisplayObject& object, double top) {
  object.y = top + object.height() / 2;
}

std::string localized(const std::string& english, const std::string& key) {
  return KPUtil::getLocalizedString(english, key).text;
}

// onOK runs only when a button is clicked; an alert that ends with another action leaves it
// uncalled. It may be empty, as it is for the alerts that only inform.
void alert(const std::string& title, const std::string& message, std::function<void()> onOK = {}) {
  platform::native().showAlert(title, message, {localized("OK", "OK")},
                               [onOK = std::move(onOK)](const platform::AlertEvent& event) {
                                 if (event.action == "clicked" && onOK) onOK();
                               });
}

}  // namespace

void EmailSignUpMenuDecorator::decorate(std::function<void()> closeFxn, EmailSignUpMenuOptions options) {
  // Copied before the move below, because two places need it: the frame's close button and the
  // alert after a successful sign-up.
  closeFxn_ = closeFxn;
  // Stored before makeContent() runs, since makeTexts() reads the message font from it.
  options_ = std::move(options);
  tapSound_ = platform::audio().loadSound(kTapSound);
  // The menu rises by one lift, so a centred shade needs that much more at each end to still reach
  // the bottom of the screen. With both heights at 320 this is 320 + 2 * 144 = 608.
  const double shadeHeight = CMN::globals().kScreenHeight.value_or(320) + 2 * liftHeight();
  MenuDecorator::decorate(
      std::move(closeFxn), makeContent(), kPanelWidth, kPanelHeight,
      {.menuShadeHeight = shadeHeight, .btnDefaultImage = kCloseImage, .btnLocation = "topRight"});
  makeAddressField();
}

std::shared_ptr<platform::Group> EmailSignUpMenuDecorator::makeContent() {
  auto content = platform::newGroup();
  makeTexts(*content);
  makeSubmitButton(*content);
  // In front of the button and the link, so that a tap on either while typing only ends the typing.
  makeTrap(*content);
  return content;
}

// Stacks the texts from the top down, each placed by the measured height of the one before. A
// translation that wraps onto more lines thus pushes the rest down instead of overlapping it.
void EmailSignUpMenuDecorator::makeTexts(platform::Group& content) {
  const auto title = KPUtil::getLocalizedString("Email List Sign Up", "emailSignUp_title");
  auto titleText = platform::newEmbossedText({.text = title.text,
                                              .font = title.font,
                                              .fontSize = kTitleSize * title.fontScale,
                                              .width = kTextWidth,
                                              .align = "center"});
  titleText->setFillColor(0.69, 0.19, 0.38);
  placeBelow(*titleText, -kPanelHeight / 2 + kTopMargin);
  content.insert(titleText);

  const auto promise = KPUtil::getLocalizedString(
      "Be the first to know about exciting new offers, products, and content! We don't spam and we won't "
      "share "
      "your email.",
      "emailSignUp_mainMsg", {.defaultFont = options_.msgTxtFont});
  const double size = kMessageSize * promise.fontScale;
  auto promiseText = platform::newEmbossedText(
      {.text = promise.text, .font = promise.font, .fontSize = size, .width = kTextWidth, .align = "left"});
  promiseText->setFillColor(0.2, 0.2, 0.2);
  placeBelow(*promiseText, titleText->y + titleText->height() / 2 + kPromiseGap);
  content.insert(promiseText);

  // Uses the promise's font and size rather than those of its own translation, so that the two
  // read as one block.
  privacyLink_ =
      platform::newText({.text = localized("Read Tolvane Studio privacy policy.", "emailSignUp_privacy"),
                         .font = promise.font,
                         .fontSize = size,
                         .width = kTextWidth,
                         .align = "left"});
  privacyLink_->setFillColor(0.28, 0.24, 0.55);
  // Here the gap runs to the link's centre, not to its upper edge as in placeBelow(), so a taller
  // link grows upwards into the gap too.
  privacyLink_->y = promiseText->y + promiseText->height() / 2 + kLinkGap;
  privacyLink_->addTouchListener(platform::guard(this, [this](platform::TouchEvent& event) {
    // Waits for the end of the touch, so that one tap opens the page once.
    if (event.phase == platform::TouchPhase::ended) openPrivacyPage();
    return true;
  }));
  content.insert(privacyLink_);
}

// Catches every touch while the address is typed, so that a tap beside the field only ends typing.
void EmailSignUpMenuDecorator::makeTrap(platform::Group& content) {
  const auto screen = KPUtil::configuredScreen();
  // Reaches further up than down: at a screen height of 320 it is 480 tall around y 80, from -160
  // to 320. Lifted by 144 with the menu, its lower edge is still 176 below the centre, past the
  // 160 where the screen ends.
  trap_ = platform::newRect(0, screen.screenHeight * 0.25, screen.screenWidth, screen.screenHeight * 1.5);
  trap_->setFillColor(0, 0, 0);
  trap_->alpha = 0;
  trap_->addTouchListener(platform::guard(this, [](platform::TouchEvent&) {
    // Only the focus is dropped here. The trap and the lift are reset in endTyping(), once the
    // field reports "ended".
    platform::native().setKeyboardFocus(nullptr);
    return true;
  }));
  content.insert(trap_);
}

void EmailSignUpMenuDecorator::makeSubmitButton(platform::Group& content) {
  const auto label = KPUtil::getLocalizedString("SUBMIT", "gameOption_promoSubmit");
  submitButton_ = platform::make<CMN::ButtonDecorator>();
  submitButton_->decorate(kButtonImage, kButtonWidth, kButtonHeight,
                          {.onRelease = platform::guard(this, [this] { onSubmit(); }),
                           .enableTouch = true,
                           .pressAnimationType = "pressDown",
                           .text = label.text,
                           .font = label.font,
                           .fontSize = kButtonTextSize * label.fontScale,
                           .textColor = {1, 1, 1, 1}});
  // Stands just right of the field: the field covers -180 to 70 around its offset of -55, and the
  // button 80 to 180, which leaves a gap of 10. Moving or widening one means checking the other.
  submitButton_->x = kButtonX;
  submitButton_->y = kButtonY;
  content.insert(submitButton_);
}

void EmailSignUpMenuDecorator::makeAddressField() {
  const bool onIOS = CMN::isSet(CMN::globals().kIsOniOS);
  const auto screen = KPUtil::configuredScreen();
  field_ = platform::native().newTextField(screen.W * 0.5 + kFieldOffsetX, fieldHomeY(), kFieldWidth,
                                           onIOS ? kFieldHeightIOS : kFieldHeight);
  // Off iOS the size follows the display's scale, so a scale of 2 gives 16; on iOS it is fixed.
  field_->font.size = onIOS ? 14.4 : 8 * platform::Runtime::current().display().scale();
  // The prompt is set as the field's real text, so it is also what attemptSignUp() reads while
  // nothing else has been typed.
  field_->text = KPUtil::kEmailTextPrompt;
  field_->setUserInputListener(
      platform::guard(this, [this](const platform::UserInputEvent& event) { onFieldEvent(event); }));
}

void EmailSignUpMenuDecorator::show(const MenuShowOptions& options) {
  KPUtil::logEvent("EmaisSignUpMenu - show");
  MenuDecorator::show(options);
}

void EmailSignUpMenuDecorator::hide(MenuHideOptions options) {
  KPUtil::logEvent("EmaisSignUpMenu - hide");
  MenuDecorator::hide(std::move(options));
}

// Both ways of finishing put the menu back before anything is sent; only "submitted" goes on to
// the sign-up. Other phases are logged and otherwise ignored.
void EmailSignUpMenuDecorator::onFieldEvent(const platform::UserInputEvent& event) {
  KPUtil::logDebug("codeTextFieldHandler(): event.phase " + event.phase);
  if (event.phase == "began") {
    trap_->alpha = kTrapTypingAlpha;
    lift(true);
  } else if (event.phase == "ended" || event.phase == "submitted") {
    endTyping();
    if (event.phase == "submitted") attemptSignUp();
  }
}

// May run more than once for one round of typing, since it sets fixed values and the home position
// rather than undoing a step.
void EmailSignUpMenuDecorator::endTyping() {
  trap_->alpha = 0;
  platform::native().setKeyboardFocus(nullptr);
  lift(false);
}

// Running moves are cancelled first, or an old and a new one would both set y. The targets are
// absolute, so repeated calls do not add up: at a height of 320, up means -144 for the menu and
// 212.5 - 144 = 68.5 for the field. Both take the same time and so stay aligned.
void EmailSignUpMenuDecorator::lift(bool up) {
  platform::transition::cancel(menuMove_);
  platform::transition::cancel(fieldMove_);
  const double by = up ? liftHeight() : 0;
  menuMove_ = platform::transition::to(shared_from_this(), {.y = -by, .time = kLiftMs});
  fieldMove_ = platform::transition::to(field_, {.y = fieldHomeY() - by, .time = kLiftMs});
}

void EmailSignUpMenuDecorator::onSubmit() {
  // A quick second tap does not restart a sound that is still playing.
  if (tapSound_ && !tapChannel_.isPlaying()) tapChannel_.play(tapSound_);
  lift(false);
  const CMN::GlobalConfig& config = CMN::globals();
  if (CMN::isSet(config.kIsOniOS) || config.kAppMarket == "Amazon")
    platform::native().setKeyboardFocus(nullptr);
  attemptSignUp();
}

void EmailSignUpMenuDecorator::attemptSignUp() {
  KPUtil::logEvent("EmaisSignUpMenu - signup attempt");
  const std::string address = field_->text;
  // Returns before the indicator is switched on, so a bad address leaves nothing to undo and the
  // menu stays open for a correction.
  if (!KPUtil::isValidEmail(address)) {
    alert("", localized("Please enter a valid email address to signup.", "emailSignUp_enterValid"));
    KPUtil::logEvent("EmaisSignUpMenu - signup bad email address");
    return;
  }
  std::optional<std::string> list;
  // Sign-ups from a simulator go to the test list. Elsewhere the list stays empty and the choice
  // is left to subscribeToEmailList().
  if (platform::Runtime::current().device().environment == "simulator")
    list = CMN::buildSetting("/tokens/mailChimpTestListID");
  // Set before the call, so that an answer arriving before the call returns is not overwritten by
  // a late `true`.
  subscribing_ = true;
  platform::native().setActivityIndicator(true);
  KPUtil::subscribeToEmailList(
      address,
      {.listID = list,
       .callbackFxn = platform::guard(this, [this](bool success, const std::optional<std::string>& error) {
         onSignUpResult(success, error);
       })});
}

// The error's text follows the lead-in in every language, so that a translated alert still says
// what went wrong.
void EmailSignUpMenuDecorator::onSignUpResult(bool success, const std::optional<std::string>& error) {
  // Cleared together with the indicator, so that clean() does not switch it off a second time.
  subscribing_ = false;
  platform::native().setActivityIndicator(false);
  KPUtil::logDebug("EmailSignUpMenuDecorator.signupCallbackFxn " + std::string(success ? "true" : "false") +
                   " error " + error.value_or(kNoError));
  if (success) {
    KPUtil::logEvent("EmaisSignUpMenu - signup success");
    alert(localized("Check your email", "emailSignUp_checkTitle"),
          localized("To complete the signup process, please click the link in the signup confirmation email.",
                    "emailSignUp_checkMsg"),
          platform::guard(this, [this] {
            // Calls a local copy, because closing may clean up or destroy this menu, and with it
            // the member, while the function is still running.
            if (auto close = closeFxn_) close();
          }));
    return;
  }
  KPUtil::logEvent("EmaisSignUpMenu - signup failed");
  // The menu is not closed here, so the address stays in the field for another try.
  alert(localized("Problem subscribing", "emailSignUp_problemTitle"),
        localized("Oops, we ran into some errors:  ", "emailSignUp_problemMsg") + error.value_or(kNoError));
}

void EmailSignUpMenuDecorator::openPrivacyPage() {
  const auto address = CMN::buildSetting("/pages/privacyPolicy");
  if (!address) {
    KPUtil::logError("EmailSignUpMenuDecorator: the build names no privacy policy page");
    return;
  }
  // Keeps at most one page open: an earlier one is cleaned before its pointer is replaced.
  closePrivacyPage();
  const auto screen = KPUtil::configuredScreen();
  webView_ = platform::make<CMN::WebViewDecorator>();
  webView_->x = screen.W * 0.5;
  webView_->y = screen.H * 0.5;
  insert(webView_);
  webView_->decorate(*address, platform::guard(this, [this] { closePrivacyPage(); }),
                     {.backBtnImageFile = kBackImage});
}

// Does nothing when no page is open, which lets openPrivacyPage() and clean() call it without
// asking.
void EmailSignUpMenuDecorator::closePrivacyPage() {
  if (webView_) webView_->clean();
  webView_.reset();
}

void EmailSignUpMenuDecorator::clean() {
  KPUtil::logDebug("EmailSignUpMenuDecorator.clean()");
  // A second call stops here, before it can dispose of anything twice.
  if (isCleaned()) return;
  platform::transition::cancel(menuMove_);
  platform::transition::cancel(fieldMove_);
  // The indicator does not belong to this menu's display objects, so it would keep spinning if the
  // menu went away during a request.
  if (subscribing_) platform::native().setActivityIndicator(false);
  // The channel is stopped before the sound it may be playing is disposed of.
  tapChannel_.stop();
  if (tapSound_) platform::audio().dispose(tapSound_);
  tapSound_ = {};
  closePrivacyPage();
  if (submitButton_) submitButton_->clean();
  submitButton_.reset();
  // The field was never inserted into the content group, so it has to be removed on its own.
  if (field_) field_->removeSelf();
  field_.reset();
  MenuDecorator::clean();
}

}  // namespace zadozudavu
