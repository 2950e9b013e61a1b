/*
 * Keeps the scale in step with the content and screen sizes: both setters end in update().
 */
#include "platform/display/DisplayMetrics.h"

#include <algorithm>

namespace platform {

void DisplayMetrics::setContentSize(double w, double h) {
  contentW_ = w;
  contentH_ = h;
  update();
}

// At least one pixel a side keeps the scale above zero, since the getters divide by it.
void DisplayMetrics::setScreenSize(int pixelWidth, int pixelHeight) {
  pixelW_ = std::max(1, pixelWidth);
  pixelH_ = std::max(1, pixelHeight);
  update();
}

void DisplayMetrics::update() {
  // The tighter side decides: 1136 x 640 pixels over 480 x 320 units gives min(2.37, 2) = 2.
  scale_ = std::min(pixelW_ / contentW_, pixelH_ / contentH_);
}

}  // namespace platform
