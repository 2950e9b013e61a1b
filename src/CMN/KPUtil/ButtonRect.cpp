/*
 * Builds a button out of one or two pictures and an optional label, and turns touches into press
 * and release callbacks. A touch that begins on it takes the focus, later moves switch the
 * pictures as the finger leaves and returns, and lifting it counts as a release only inside the
 * bounds. An embossed label is three texts, which have to keep the same wording and size.
 */
#include "CMN/KPUtil/ButtonRect.h"

#include "platform/core/Runtime.h"
#include "platform/input/Input.h"

namespace CMN::KPUtil {
namespace {

// Missing components count as 255: {255, 0} gives red 1, green 0, blue 1 and full opacity.
double component(const std::vector<double>& color, std::size_t index) {
  return (index < color.size() ? color[index] : 255) / 255;
}

// Reads options.text without a check, so it may only be called when a text is given.
std::shared_ptr<platform::Text> newLabel(const ButtonRectOptions& options, double x, double y,
                                         platform::Color color) {
  auto label = platform::newText(
      {.text = *options.text, .x = x, .y = y, .font = options.font, .fontSize = options.size});
  label->fill = color;
  return label;
}

}  // namespace

ButtonRect::ButtonRect(const ButtonRectOptions& options)
    : onPress_(options.onPress),
      onRelease_(options.onRelease),
      onEvent_(options.onEvent),
      id_(options.id),
      width_(options.width) {
  defaultImage =
      platform::newImageRect(options.default_, options.baseDirectory, options.width, options.height);
  if (defaultImage) insert(defaultImage);
  if (options.over) {
    overImage = platform::newImageRect(*options.over, options.baseDirectory, options.width, options.height);
    if (overImage) {
      overImage->isVisible = false;
      insert(overImage);
    }
  }
  if (options.text) addLabel(options);
  addTouchListener([this](platform::TouchEvent& event) { return onTouch(event); });
  if (options.x) x = *options.x;
  if (options.y) y = *options.y;
}

void ButtonRect::addLabel(const ButtonRectOptions& options) {
  const platform::Color color{component(options.textColor, 0), component(options.textColor, 1),
                              component(options.textColor, 2), component(options.textColor, 3)};
  if (options.emboss) {
    // The relief depends on the label's brightness. White averages 1 and gets a strong shadow with
    // a faint highlight; pure red averages 0.33, counts as dark and gets the reverse.
    const bool bright = (color.r + color.g + color.b) / 3 > 0.5;
    labelHighlight = newLabel(options, 1.5, 1.5 + options.offset, {1, 1, 1, bright ? 0.0784 : 0.549});
    labelShadow = newLabel(options, -1, options.offset - 1, {0, 0, 0, bright ? 0.502 : 0.0784});
    insert(labelHighlight);
    insert(labelShadow);
  }
  // Inserted after the two relief copies, so that it lies over them.
  labelText = newLabel(options, 0, options.offset, color);
  insert(labelText);
}

void ButtonRect::changeText(const std::string& text) {
  for (const auto& label : {labelText, labelHighlight, labelShadow}) {
    if (label) label->setText(text);
  }
}

void ButtonRect::changeTextColor(double r, double g, double b) {
  if (labelText) labelText->setFillColor(r / 255, g / 255, b / 255, labelText->fill.a);
}

// Only ever shrinks: after a change to a shorter text the label keeps its reduced size. For a
// width of 100 the limit is 95. The lower bound on the size ends the loop even when the button is
// too narrow for its text.
void ButtonRect::refreshTextSize() {
  if (!labelText) return;
  double size = labelText->size();
  while (labelText->width() > width_ - 5 && size > 2) {
    size -= 2;
    labelText->setSize(size);
  }
  for (const auto& copy : {labelHighlight, labelShadow}) {
    if (copy) copy->setSize(size);
  }
}

void ButtonRect::showPressed(bool pressed) {
  // Without an over picture the default one has to stay visible, or the pressed button would
  // vanish.
  if (!overImage) return;
  overImage->isVisible = pressed;
  if (defaultImage) defaultImage->isVisible = !pressed;
}

bool ButtonRect::callBack(const std::string& phase, platform::TouchEvent& event) {
  // The combined callback wins over the separate ones. With no callback at all the touch still
  // counts as handled.
  if (onEvent_) return onEvent_({id_, phase});
  const auto& callback = phase == "press" ? onPress_ : onRelease_;
  return callback ? callback(event) : true;
}

bool ButtonRect::onTouch(platform::TouchEvent& event) {
  platform::Input& input = platform::Runtime::current().input();
  if (event.phase == platform::TouchPhase::began) {
    showPressed(true);
    isFocus_ = true;
    // shared_from_this() needs the button to be owned by a shared pointer, as it is when made
    // through newButtonRect().
    input.setFocus(shared_from_this(), event.id);
    return callBack("press", event);
  }
  // A finger that went down elsewhere and slid onto the button is swallowed without a callback.
  if (!isFocus_) return true;
  const bool inside = contentBounds().contains({event.x, event.y});
  if (event.phase == platform::TouchPhase::moved) {
    showPressed(inside);
    return true;
  }
  // The button is back at rest and has given up the focus before the release callback runs, so
  // that callback may change the scene or the button.
  showPressed(false);
  isFocus_ = false;
  input.releaseFocus(this, event.id);
  return inside ? callBack("release", event) : true;
}

std::shared_ptr<ButtonRect> newButtonRect(const ButtonRectOptions& options) {
  return platform::make<ButtonRect>(options);
}

}  // namespace CMN::KPUtil
