#pragma once
#include <memory>
#include <string>

#include "platform/display/Group.h"
#include "platform/display/Image.h"
#include "platform/motion/Transition.h"

namespace app {

// A ghost carrying the picture of one word: the plain ghost with the word picture over its body,
// both centred on the group's origin.
class Ghost : public platform::Group {
 public:
  static constexpr double kScale = 0.8;

  // Either picture may be missing (a malformed story); the ghost is then drawn without it.
  void decorate(const std::string& word, std::shared_ptr<platform::Image> body,
                std::shared_ptr<platform::Image> wordPicture);

  // Swings for ever along one line through the rest point: each leg of `timeMs` goes `radius` away
  // from the rest point in direction `angle` (radians) and the next leg turns by half a circle, the
  // direction flag saying which way.
  void floatAround(double radius, double angle, double timeMs, bool direction);
  void clean() override;

  std::string word;
  double startX = 0, startY = 0;
  platform::TransitionHandle floatTransition;
};

}  // namespace app
