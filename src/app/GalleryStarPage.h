#pragma once
#include <memory>
#include <vector>

#include "CMN/ButtonDecorator.h"
#include "platform/display/Group.h"
#include "zadozudavu/StarDecorator.h"

namespace app {

// The gallery page of the twinkling star: stars twinkling at three speeds, and one still until
// the page's button starts it.
class GalleryStarPage : public platform::Group {
 public:
  static std::shared_ptr<platform::Group> build();

  void decorate();
  void clean() override;

 private:
  std::shared_ptr<zadozudavu::StarDecorator> addStar(double timeScale, double x, double y);
  std::vector<std::shared_ptr<zadozudavu::StarDecorator>> stars_;
  std::shared_ptr<CMN::ButtonDecorator> startButton_;
};

}  // namespace app
