#pragma once
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Lifetime.h"
#include "platform/display/Geometry.h"
#include "platform/input/TouchEvent.h"
#include "platform/motion/Tweenable.h"

namespace platform {

class Group;

enum class BlendMode { normal, add };

// A node of the display tree. Properties are plain fields, as in 2D engines; parents hold their
// children, so a removed object stays a valid handle for as long as someone holds it.
class DisplayObject : public Tweenable, public Lifetime, public std::enable_shared_from_this<DisplayObject> {
 public:
  using TouchListener = std::function<bool(TouchEvent&)>;

  double x = 0, y = 0;
  double rotation = 0;  // degrees
  double xScale = 1, yScale = 1;
  double alpha = 1;
  double anchorX = 0.5, anchorY = 0.5;
  bool isVisible = true;
  bool isHitTestable = false;
  BlendMode blendMode = BlendMode::normal;
  std::string name;  // free label for debugging and tests

  DisplayObject() = default;
  DisplayObject(const DisplayObject&) = delete;
  DisplayObject& operator=(const DisplayObject&) = delete;
  ~DisplayObject() override;

  virtual std::string_view typeName() const = 0;

  // Size in the object's own units, before its scale.
  virtual double width() const;
  virtual double height() const;
  // The object's shape in its own coordinates (anchors applied).
  virtual Bounds localBounds() const = 0;

  Group* parent() const { return parent_; }
  bool isOnStage() const;
  void removeSelf();
  void toFront();
  void toBack();

  Affine localTransform() const { return Affine::place(x, y, rotation, xScale, yScale); }
  Affine contentTransform() const;
  Point localToContent(double lx, double ly) const { return contentTransform().apply({lx, ly}); }
  Point contentToLocal(double cx, double cy) const { return contentTransform().inverse().apply({cx, cy}); }
  Bounds contentBounds() const { return contentTransform().map(localBounds()); }
  // Opacity as drawn: alpha multiplied down the tree.
  double contentAlpha() const;

  int addTouchListener(TouchListener listener);
  void removeTouchListener(int id);
  void removeTouchListeners() { touchListeners_.clear(); }
  bool hasTouchListener() const { return !touchListeners_.empty(); }
  // Calls the listeners in the order they were added until one returns true.
  bool dispatchTouch(TouchEvent& event);

  bool tweenGet(TweenProperty property, double& value) const override;
  void tweenSet(TweenProperty property, double value) override;

  // One line about this object for the readable dump of the tree.
  virtual void describe(std::ostream& out) const;

  template <class T>
  std::shared_ptr<T> as() {
    return std::dynamic_pointer_cast<T>(shared_from_this());
  }

 protected:
  // Bounds of a leaf of size w x h placed by its anchors.
  Bounds anchoredBox(double w, double h) const {
    return Bounds::of(-anchorX * w, -anchorY * h, (1 - anchorX) * w, (1 - anchorY) * h);
  }

 private:
  friend class Group;
  Group* parent_ = nullptr;
  struct Listener {
    int id;
    TouchListener fn;
  };
  std::vector<Listener> touchListeners_;
  int nextListenerId_ = 1;
};

// Makes a display object owned by shared pointers, as every display object must be.
template <class T, class... Args>
std::shared_ptr<T> make(Args&&... args) {
  return std::make_shared<T>(std::forward<Args>(args)...);
}

}  // namespace platform
