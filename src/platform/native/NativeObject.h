#pragma once
#include <functional>

namespace platform {

// A field or view the device draws above every display object, placed by its centre in content
// units. It lies outside the display tree, so its owner moves and removes it itself.
class NativeObject {
 public:
  double x = 0, y = 0;
  double width = 0, height = 0;

  virtual ~NativeObject() = default;

  // Removing twice does nothing; a removed object receives no more events.
  void removeSelf() {
    if (removed_) return;
    removed_ = true;
    if (onRemove_) onRemove_(*this);
  }
  bool isRemoved() const { return removed_; }

 private:
  friend class Native;
  std::function<void(NativeObject&)> onRemove_;
  bool removed_ = false;
};

}  // namespace platform
