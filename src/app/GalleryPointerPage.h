#pragma once
#include <memory>

#include "CMN/CircleHighlighterDecorator.h"
#include "CMN/HintHandDecorator.h"
#include "CMN/SpriteImageDecorator.h"
#include "platform/display/Group.h"

namespace app {

// The gallery page of the tutorial pointers: a hand that taps a button under a spotlight, and one
// that drags an apple to the pear.
class GalleryPointerPage : public platform::Group {
 public:
  static std::shared_ptr<platform::Group> build();
  void decorate();
  void clean() override;

 private:
  std::shared_ptr<CMN::HintHandDecorator> makeHand(double x, double y);
  std::shared_ptr<CMN::HintHandDecorator> tapHand_, dragHand_;
  std::shared_ptr<CMN::CircleHighlighterDecorator> spotlight_;
  std::shared_ptr<CMN::SpriteImageDecorator> from_, to_;
};

}  // namespace app
