/*
 * Shows a short request and a button that opens a mail window with the recipient and subject
 * filled in. decorate() loads the tap sound and passes the finished content to the popup frame;
 * from then on the button drives everything through onEmailUs(). If no mail window opens, for
 * whatever reason, the log tells the cause and the parent gets one general alert. clean() releases
 * the sound and the button before the frame itself.
 */
#include "zadozudavu/FeedbackDecorator.h"

#include "CMN/BuildSettings.h"
#include "CMN/GlobalConfig.h"
#include "CMN/KPUtil/Localization.h"
#include "CMN/KPUtil/Log.h"
#include "CMN/MetricUtil.h"
#include "platform/display/Image.h"
#include "platform/display/Text.h"
#include "platform/native/Native.h"

namespace zadozudavu {
namespace {

namespace KPUtil = CMN::KPUtil;

constexpr const char* kTapSound = "zadozudavu/audio/SFX_ButtonTap.wav";
constexpr const char* kButtonImage = "zadozudavu/images/Btn_Green.png";
constexpr const char* kQuillImage = "zadozudavu/images/Decoration_Quill.png";
constexpr double kTextWidth = 300, kTextSize = 20;
constexpr double kTextX = 55, kTextY = -50;
constexpr double kButtonWidth = 180, kButtonHeight = 45, kButtonY = 70;
// The scale applies on top of the size, so the quill is 105 * 0.73 = 76.65 wide and covers about
// -223 to -147. That keeps it inside the panel's left edge at -225 and clear of the text, which
// begins at 55 - 150 = -95.
constexpr double kQuillWidth = 105, kQuillHeight = 210, kQuillScale = 0.73, kQuillX = -185, kQuillY = 40;
constexpr double kShadeBelowScreen = 100;

// Returns false both when the build has no address and when the mail window is refused; only the
// log tells the two apart.
bool showMailWindow() {
  const auto to = CMN::buildSetting("/mail/feedback");
  if (!to) {
    KPUtil::logError("FeedbackDecorator: the build names no feedback address");
    return false;
  }
  if (!platform::native().showMailPopup({.to = *to, .subject = FeedbackDecorator::kSubject})) {
    KPUtil::logError("FeedbackDecorator: no mail window could be opened");
    return false;
  }
  return true;
}

}  // namespace

void FeedbackDecorator::decorate(std::function<void()> closeFxn) {
  tapSound_ = platform::audio().loadSound(kTapSound);
  const double screenHeight = CMN::globals().kScreenHeight.value_or(320);
  // The shade is made taller than the screen: a screen height of 320, also used when none is
  // known, gives 420.
  MenuDecorator::decorate(std::move(closeFxn), makeContent(), kPanelWidth, kPanelHeight,
                          {.menuShadeHeight = screenHeight + kShadeBelowScreen});
}

std::shared_ptr<platform::Group> FeedbackDecorator::makeContent() {
  auto content = platform::newGroup();
  const auto request = KPUtil::getLocalizedString(
      "Please tell us how we can improve Morglet Dazer. We would love to hear from you!",
      "forParentsFeedback_msg");
  auto text = platform::newEmbossedText({.text = request.text,
                                         .font = request.font,
                                         .fontSize = kTextSize * request.fontScale,
                                         .width = kTextWidth,
                                         .align = "left"});
  text->setFillColor(0, 0, 0);
  text->x = kTextX;
  text->y = kTextY;
  content->insert(text);

  const auto label = KPUtil::getLocalizedString("Email Us", "forParentsPopUp_emailus");
  emailButton_ = platform::make<CMN::ButtonDecorator>();
  // The label takes its words from its own translation but its font and scale from the request, so
  // that both texts have the same size in every language.
  emailButton_->decorate(kButtonImage, kButtonWidth, kButtonHeight,
                         {.onRelease = platform::guard(this, [this] { onEmailUs(); }),
                          .enableTouch = true,
                          .pressAnimationType = "pressDown",
                          .text = label.text,
                          .font = request.font,
                          .fontSize = kTextSize * request.fontScale,
                          .textColor = {1, 1, 1, 1}});
  emailButton_->x = kTextX;
  emailButton_->y = kButtonY;
  content->insert(emailButton_);

  // The quill is only decoration: if its image cannot be made, the menu is shown without it.
  if (auto quill = platform::newImageRect(kQuillImage, kQuillWidth, kQuillHeight)) {
    quill->xScale = quill->yScale = kQuillScale;
    quill->x = kQuillX;
    quill->y = kQuillY;
    content->insert(quill);
  }
  return content;
}

void FeedbackDecorator::onEmailUs() {
  KPUtil::logEvent("Feedback - open email popup");
  CMN::MetricUtil::logEvent("Feedback - open email popup");
  if (tapSound_ && !tapChannel_.isPlaying()) tapChannel_.play(tapSound_);
  openMailWindow();
}

// A desktop without a mail program opens nothing; the parent is told rather than left waiting.
void FeedbackDecorator::openMailWindow() {
  // A missing address ends in the same alert as a missing mail program.
  if (showMailWindow()) return;
  const auto message = KPUtil::getLocalizedString("No email program could be opened on this device.",
                                                  "forParentsFeedback_noMailApp");
  const auto ok = KPUtil::getLocalizedString("OK", "OK");
  // Nothing follows the alert, so the menu stays open behind it.
  platform::native().showAlert("", message.text, {ok.text}, {});
}

void FeedbackDecorator::clean() {
  // Keeps a repeated call from disposing of the sound twice.
  if (isCleaned()) return;
  // Playback ends before the sound is disposed of.
  tapChannel_.stop();
  if (tapSound_) platform::audio().dispose(tapSound_);
  tapSound_ = {};
  if (emailButton_) emailButton_->clean();
  emailButton_.reset();
  MenuDecorator::clean();
}

}  // namespace zadozudavu
