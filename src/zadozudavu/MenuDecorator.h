#pragma once
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "CMN/ButtonDecorator.h"
#include "CMN/SoundChannel.h"
#include "platform/audio/Audio.h"
#include "platform/display/Group.h"
#include "platform/display/PaintedObject.h"
#include "platform/motion/Timer.h"
#include "platform/motion/Transition.h"

namespace zadozudavu {

struct MenuOptions {
  std::string menuTransitionType = "popIn";  // "popIn", "dropDown" or "none"
  std::optional<double> menuShadeHeight;     // default kMagicRecipeHeight
  std::string btnDefaultImage = "zadozudavu/images/Btn_Back.png";
  std::string btnLocation = "topLeft";       // "topRight": the button's centre 8 in from that corner
  std::optional<int> onlyShowDecorativeBar;  // 1: the top bar only, 2: the bottom bar only
  bool doesBackgroundTouchCloseMenu = false;
};

struct MenuShowOptions {
  std::function<void()> onComplete;
  bool noSFX = false;
  std::optional<double> closeMenuAfterDelay;  // ms after the animation; replaces onComplete
};

struct MenuHideOptions {
  std::function<void()> onComplete;
};

// The shell of a menu for parents: a shade over the screen, a centred panel with its background,
// bars and a close button around the caller's content, show and hide animations with sounds, and a
// back-key entry while it is up. Nothing is made until the first show.
class MenuDecorator : public platform::Group {
 public:
  // closeFxn is how the caller closes the menu, normally by cleaning it.
  void decorate(std::function<void()> closeFxn, std::shared_ptr<platform::Group> content, double width,
                double height, MenuOptions options = {});
  void show(const MenuShowOptions& options = {});
  void hide(MenuHideOptions options = {});
  void clean() override;

  const std::shared_ptr<platform::Rect>& shade() const { return shade_; }
  const std::shared_ptr<platform::Group>& panel() const { return panel_; }
  const std::shared_ptr<CMN::ButtonDecorator>& closeButton() const { return closeButton_; }

 private:
  enum Sound { tapSound, showSound, hideSound };
  void closeRequest();
  void build();
  void makeShade();
  void makePanel();
  void addBar(bool bottom);
  void makeCloseButton();
  void animateIn(const MenuShowOptions& options);
  void shown(const MenuShowOptions& options);
  void hidden(const std::function<void()>& onComplete);
  void playOnce(Sound sound);
  double screenTop() const;

  std::function<void()> closeFxn_;
  std::shared_ptr<platform::Group> content_;
  double width_ = 0, height_ = 0;
  MenuOptions options_;
  std::array<platform::SoundHandle, 3> sounds_{};
  std::array<CMN::SoundChannel, 3> channels_{};
  std::shared_ptr<platform::Rect> shade_;
  std::shared_ptr<platform::Group> panel_;
  std::shared_ptr<CMN::ButtonDecorator> closeButton_;
  platform::TransitionHandle showAnimation_, hideAnimation_;
  platform::TimerHandle autoCloseTimer_;
};

}  // namespace zadozudavu
