#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/Fonts.h"
#include "platform/display/Group.h"
#include "platform/display/Image.h"
#include "platform/display/Text.h"

namespace CMN::KPUtil {

struct ButtonEvent {
  std::string id;
  std::string phase;  // "press" or "release"
};

struct ButtonRectOptions {
  std::string default_;             // the picture at rest; required
  std::optional<std::string> over;  // shown while the finger is on the pressed button
  double width = 0, height = 0;     // of both pictures
  platform::Directory baseDirectory = platform::Directory::resource;
  std::optional<std::string> text;
  double size = 20;
  std::string font = platform::kSystemFontBold;
  std::vector<double> textColor = {255, 255, 255, 255};  // up to four components from 0 to 255
  double offset = 0;                                     // vertical shift of the label
  bool emboss = false;
  std::function<bool(platform::TouchEvent&)> onPress;
  std::function<bool(platform::TouchEvent&)> onRelease;
  // One callback for both phases; when given, onPress and onRelease are not called.
  std::function<bool(const ButtonEvent&)> onEvent;
  std::optional<double> x, y;
  std::string id;
};

// A plain two-picture button with an optional label in relief, placed by the centre of its content.
class ButtonRect : public platform::Group {
 public:
  explicit ButtonRect(const ButtonRectOptions& options);

  void changeText(const std::string& text);
  // Components from 0 to 255; the label only, not its relief.
  void changeTextColor(double r, double g, double b);
  // Shrinks the label in steps of 2 until it fits the picture's width less 5, and the relief with it.
  void refreshTextSize();

  std::shared_ptr<platform::Image> defaultImage;
  std::shared_ptr<platform::Image> overImage;
  std::shared_ptr<platform::Text> labelText;
  std::shared_ptr<platform::Text> labelHighlight;
  std::shared_ptr<platform::Text> labelShadow;

 private:
  void addLabel(const ButtonRectOptions& options);
  bool onTouch(platform::TouchEvent& event);
  bool callBack(const std::string& phase, platform::TouchEvent& event);
  void showPressed(bool pressed);

  std::function<bool(platform::TouchEvent&)> onPress_;
  std::function<bool(platform::TouchEvent&)> onRelease_;
  std::function<bool(const ButtonEvent&)> onEvent_;
  std::string id_;
  double width_;
  bool isFocus_ = false;
};

std::shared_ptr<ButtonRect> newButtonRect(const ButtonRectOptions& options);

}  // namespace CMN::KPUtil
