#pragma once
#include <memory>
#include <vector>

#include "platform/display/DisplayObject.h"
#include "platform/display/Mask.h"

namespace platform {

// Ordered children, drawn first to last. Anchors do not move a group's children.
class Group : public DisplayObject {
 public:
  ~Group() override;
  std::string_view typeName() const override { return "Group"; }

  // Inserting an object that already has a parent moves it.
  void insert(std::shared_ptr<DisplayObject> child);
  // Index counted from 0; past the end appends.
  void insert(int index, std::shared_ptr<DisplayObject> child);
  int numChildren() const { return static_cast<int>(children_.size()); }
  std::shared_ptr<DisplayObject> child(int index) const;
  const std::vector<std::shared_ptr<DisplayObject>>& children() const { return children_; }
  int indexOf(const DisplayObject* child) const;

  // Children's bounds in this group's coordinates, without the group's own scale.
  Bounds localBounds() const override;

  // Image mask in this group's coordinates; nullptr removes it.
  void setMask(std::shared_ptr<Mask> mask);
  const std::shared_ptr<Mask>& mask() const { return mask_; }
  double maskX = 0, maskY = 0, maskScaleX = 1, maskScaleY = 1;
  // Bounds of the mask image in this group's coordinates; empty without a mask.
  Bounds maskBounds() const;
  // How many groups of the program hold a mask now: while none does, a renderer need not walk the
  // tree to find them.
  static int maskedGroups();

  // Releases what the owner made and removes the group; callbacks guarded on it stop running.
  // Decorators override this, release their own things, then call the base.
  virtual void clean();

  bool tweenGet(TweenProperty property, double& value) const override;
  void tweenSet(TweenProperty property, double value) override;
  void describe(std::ostream& out) const override;

 private:
  friend class DisplayObject;
  void detach(DisplayObject* child);
  std::vector<std::shared_ptr<DisplayObject>> children_;
  std::shared_ptr<Mask> mask_;
};

// A group that clips its children to width x height; its anchors place that box around its origin.
class Container : public Group {
 public:
  Container(double w, double h) : clipWidth(w), clipHeight(h) {}
  std::string_view typeName() const override { return "Container"; }
  double width() const override { return clipWidth; }
  double height() const override { return clipHeight; }
  Bounds localBounds() const override { return anchoredBox(clipWidth, clipHeight); }
  double clipWidth, clipHeight;
};

// The root of the display tree.
class Stage : public Group {
 public:
  std::string_view typeName() const override { return "Stage"; }
};

std::shared_ptr<Group> newGroup();
std::shared_ptr<Container> newContainer(double w, double h);

}  // namespace platform
