/*
 * Places, scales and fades one arrow image from the distance and angle it is given. decorate()
 * leaves it hidden, and each move then computes everything afresh, so no earlier position matters.
 */
#include "zadozudavu/HintArrowDecorator.h"

#include <algorithm>

#include "CMN/KPUtil/Geometry.h"
#include "CMN/KPUtil/Log.h"
#include "platform/display/Image.h"

namespace zadozudavu {
namespace {

constexpr const char* kArrowImage = "zadozudavu/images/Hint_Arrow.png";
constexpr double kLongestReach = 50;

}  // namespace

void HintArrowDecorator::decorate(HintArrowOptions options) {
  if (auto arrow = platform::newImageRect(kArrowImage, kArrowWidth, kArrowHeight)) {
    if (options.arrowColor) arrow->fill = *options.arrowColor;
    insert(arrow);
  }
  alpha = 0;
}

void HintArrowDecorator::moveArrowTo(double x, double y, double distance, double angle) {
  // At a distance of 75 the reach is 60 and the size 0.6. The centre lies 15 + 30 = 45 out, so the
  // 60 wide arrow runs from 15 to exactly 75. From a reach of 100 on, size and centre stay fixed.
  const double reach = std::max(distance - kStartOffset, 0.0);
  const double size = std::min(reach / kFullLength, 1.0);
  if (reach > 0) {
    const platform::Point centre =
        CMN::KPUtil::convertToCartesianCoord(x, y, kStartOffset + std::min(kLongestReach, reach / 2), angle);
    this->x = centre.x;
    this->y = centre.y;
  } else {
    this->x = this->y = 0;
  }
  alpha = xScale = yScale = size;
  rotation = CMN::KPUtil::convertRadianToDegree(angle);
}

void HintArrowDecorator::showArrow(double x, double y, double distance, double angle) {
  toFront();
  moveArrowTo(x, y, distance, angle);
}

void HintArrowDecorator::clean() {
  CMN::KPUtil::logDebug("HintArrowDecorator.clean()");
  while (numChildren() > 0) {
    const auto child = this->child(numChildren() - 1);
    child->removeTouchListeners();
    child->removeSelf();
  }
  Group::clean();
}

}  // namespace zadozudavu
