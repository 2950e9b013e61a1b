#pragma once
#include <string>

namespace platform {

// The content area scaled into the screen by "letterBox": uniformly until it fits, centred, the
// surplus of the longer side left as margin.
class DisplayMetrics {
 public:
  DisplayMetrics() { setScreenSize(480, 320); }

  void setContentSize(double w, double h);
  void setScreenSize(int pixelWidth, int pixelHeight);

  double contentWidth() const { return contentW_; }
  double contentHeight() const { return contentH_; }
  int pixelWidth() const { return pixelW_; }
  int pixelHeight() const { return pixelH_; }
  // Device pixels per content unit.
  double scale() const { return scale_; }
  // Content coordinate of the screen's top-left corner: zero or negative.
  double screenOriginX() const { return -(actualContentWidth() - contentW_) / 2; }
  double screenOriginY() const { return -(actualContentHeight() - contentH_) / 2; }
  double actualContentWidth() const { return pixelW_ / scale_; }
  double actualContentHeight() const { return pixelH_ / scale_; }

  // "@2x" from 1.5 device pixels per content unit on; "" below.
  std::string imageSuffix() const { return scale_ >= kRetinaThreshold ? "@2x" : ""; }
  double imageSuffixScale() const { return scale_ >= kRetinaThreshold ? 2.0 : 1.0; }

  static constexpr double kRetinaThreshold = 1.5;

 private:
  void update();
  double contentW_ = 480, contentH_ = 320;
  int pixelW_ = 480, pixelH_ = 320;
  double scale_ = 1;
};

}  // namespace platform
