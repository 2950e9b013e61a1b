#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CMN/MovementDecorator.h"
#include "CMN/SpriteImageDecorator.h"
#include "platform/display/Group.h"
#include "platform/motion/Timer.h"

namespace app {

// The gallery page of the movement behaviours: one picture per behaviour, each in its own cell; a
// picture that a behaviour cleans (flung off screen, drifted away) comes back to its cell.
class GalleryMovementPage : public platform::Group {
 public:
  static std::shared_ptr<platform::Group> build();
  void decorate();
  void clean() override;

 private:
  struct Cell {
    std::string name;
    std::string frame;
    std::function<void(CMN::MovementDecorator&)> start;
    double x = 0, y = 0;
    std::shared_ptr<CMN::MovementDecorator> mover;
    std::shared_ptr<CMN::SpriteImageDecorator> picture;
  };
  void launch(Cell& cell);
  void relaunchCleaned();

  std::vector<Cell> cells_;
  platform::TimerHandle watch_;
};

}  // namespace app
