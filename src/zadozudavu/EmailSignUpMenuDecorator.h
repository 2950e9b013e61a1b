#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "CMN/ButtonDecorator.h"
#include "CMN/SoundChannel.h"
#include "CMN/WebViewDecorator.h"
#include "platform/audio/Audio.h"
#include "platform/display/PaintedObject.h"
#include "platform/display/Text.h"
#include "platform/motion/Transition.h"
#include "platform/native/TextField.h"
#include "zadozudavu/MenuDecorator.h"

namespace zadozudavu {

struct EmailSignUpMenuOptions {
  std::optional<std::string> msgTxtFont;  // default: kGameTextFont
};

// The menu that puts a parent's address on our mailing list: a title, a short promise, a link to
// our privacy policy, a native field for the address and "SUBMIT", inside the popup menu frame. The
// address's form is checked before anything is sent; the outcome is told in an alert. The menu
// lifts while the address is typed, so that the keyboard does not cover the field.
class EmailSignUpMenuDecorator : public MenuDecorator {
 public:
  static constexpr double kPanelWidth = 400, kPanelHeight = 185;
  static constexpr double kLiftMs = 150;

  void decorate(std::function<void()> closeFxn, EmailSignUpMenuOptions options = {});
  void show(const MenuShowOptions& options = {});
  void hide(MenuHideOptions options = {});
  void clean() override;

  const std::shared_ptr<platform::TextField>& addressField() const { return field_; }
  const std::shared_ptr<CMN::ButtonDecorator>& submitButton() const { return submitButton_; }
  const std::shared_ptr<platform::Text>& privacyLink() const { return privacyLink_; }
  const std::shared_ptr<platform::Rect>& keyboardTrap() const { return trap_; }
  const std::shared_ptr<CMN::WebViewDecorator>& privacyPage() const { return webView_; }

 private:
  std::shared_ptr<platform::Group> makeContent();
  void makeTexts(platform::Group& content);
  void makeTrap(platform::Group& content);
  void makeSubmitButton(platform::Group& content);
  void makeAddressField();
  void onFieldEvent(const platform::UserInputEvent& event);
  void onSubmit();
  void lift(bool up);
  void endTyping();
  void attemptSignUp();
  void onSignUpResult(bool success, const std::optional<std::string>& error);
  void openPrivacyPage();
  void closePrivacyPage();

  std::function<void()> closeFxn_;
  EmailSignUpMenuOptions options_;
  std::shared_ptr<platform::TextField> field_;
  std::shared_ptr<platform::Rect> trap_;
  std::shared_ptr<platform::Text> privacyLink_;
  std::shared_ptr<CMN::ButtonDecorator> submitButton_;
  std::shared_ptr<CMN::WebViewDecorator> webView_;
  platform::TransitionHandle menuMove_, fieldMove_;
  platform::SoundHandle tapSound_;
  CMN::SoundChannel tapChannel_;
  bool subscribing_ = false;
};

}  // namespace zadozudavu
