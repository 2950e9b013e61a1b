#pragma once
#include <optional>

#include "platform/display/Geometry.h"
#include "platform/display/Group.h"

namespace zadozudavu {

struct HintArrowOptions {
  std::optional<platform::Color> arrowColor;
};

// An arrow from a held letter towards the hole it can fill; it grows and turns opaque as the gap
// widens and vanishes as the letter arrives. Its alpha is its visibility.
class HintArrowDecorator : public platform::Group {
 public:
  static constexpr double kStartOffset = 15;  // from the letter's centre to where the arrow begins
  static constexpr double kFullLength = 100;  // beyond the offset, the gap at which it is full size
  static constexpr double kArrowWidth = 100;
  static constexpr double kArrowHeight = 28;

  void decorate(HintArrowOptions options = {});

  // For a letter at (x, y), in the arrow's parent's coordinates, whose target lies at `distance` in
  // direction `angle` (radians).
  void moveArrowTo(double x, double y, double distance, double angle);
  // Raises the arrow above everything beside it, then moves it.
  void showArrow(double x, double y, double distance, double angle);
  void hideArrow() { alpha = 0; }
  bool isShowing() const { return alpha > 1e-9; }
  void clean() override;
};

}  // namespace zadozudavu
