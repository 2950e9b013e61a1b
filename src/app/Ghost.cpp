/*
 * Draws a word ghost and keeps it swinging by a chain of transitions, each of which starts the
 * next when it completes. The swing is measured from startX and startY, so these must be set
 * before floatAround() is called.
 */
#include "app/Ghost.h"

#include <numbers>

#include "CMN/KPUtil/Geometry.h"

namespace app {

void Ghost::decorate(const std::string& choiceWord, std::shared_ptr<platform::Image> body,
                     std::shared_ptr<platform::Image> wordPicture) {
  word = choiceWord;
  if (body) insert(std::move(body));
  if (wordPicture) insert(std::move(wordPicture));
  xScale = yScale = kScale;
}

void Ghost::floatAround(double radius, double angle, double timeMs, bool direction) {
  platform::transition::cancel(floatTransition);
  const auto target = CMN::KPUtil::convertToCartesianCoord(startX, startY, radius, angle);
  // Flipping the direction brings the angle back: from 0 it goes to pi, then to 0 again, and so
  // never grows.
  const double nextAngle = direction ? angle + std::numbers::pi : angle - std::numbers::pi;
  floatTransition = platform::transition::to(
      shared_from_this(), {.x = target.x,
                           .y = target.y,
                           .time = timeMs,
                           .transition = platform::easing::inOutSine,
                           .onComplete = platform::guard(this, [this, radius, nextAngle, timeMs, direction] {
                             floatAround(radius, nextAngle, timeMs, !direction);
                           })});
}

void Ghost::clean() {
  // Breaks the chain, which would otherwise go on moving a cleaned ghost.
  platform::transition::cancel(floatTransition);
  removeTouchListeners();
  Group::clean();
}

}  // namespace app
