#pragma once
#include <memory>
#include <string>

#include "platform/display/DisplayObject.h"

namespace platform {

// A fill effect set on a picture. Only "filter.wobble" exists: it bends the picture like jelly by
// `amplitude` content units.
class Filter : public Tweenable {
 public:
  explicit Filter(std::string effectName) : name(std::move(effectName)) {}
  bool tweenGet(TweenProperty property, double& value) const override;
  void tweenSet(TweenProperty property, double value) override;
  std::string name;
  double amplitude = 0;
};

// Something drawn with a fill: pictures, rects and texts. The fill colour tints (multiplies) it.
class PaintedObject : public DisplayObject {
 public:
  Color fill;
  void setFillColor(double r, double g, double b, double a = 1) { fill = {r, g, b, a}; }

  // Setting an effect again starts it afresh, with its values at rest.
  std::shared_ptr<Filter> setFillEffect(const std::string& effectName);
  void clearFillEffect() { effect_.reset(); }
  const std::shared_ptr<Filter>& fillEffect() const { return effect_; }

  void describe(std::ostream& out) const override;

 private:
  std::shared_ptr<Filter> effect_;
};

class Rect : public PaintedObject {
 public:
  Rect(double w, double h) : rectWidth(w), rectHeight(h) {}
  std::string_view typeName() const override { return "Rect"; }
  double width() const override { return rectWidth; }
  double height() const override { return rectHeight; }
  Bounds localBounds() const override { return anchoredBox(rectWidth, rectHeight); }
  double rectWidth, rectHeight;
};

std::shared_ptr<Rect> newRect(double x, double y, double w, double h);

// A filled disc, centred on its position.
class Circle : public PaintedObject {
 public:
  explicit Circle(double r) : radius(r) {}
  std::string_view typeName() const override { return "Circle"; }
  double width() const override { return 2 * radius; }
  double height() const override { return 2 * radius; }
  Bounds localBounds() const override { return anchoredBox(2 * radius, 2 * radius); }
  double radius;
};

std::shared_ptr<Circle> newCircle(double x, double y, double radius);

}  // namespace platform
