/*
 * Carries one phase of one touch to the display objects that may handle it.
 */
#pragma once
#include <memory>
#include <string_view>

namespace platform {

class DisplayObject;

enum class TouchPhase { began, moved, ended, cancelled };
std::string_view phaseName(TouchPhase phase);

// Positions are in content units.
struct TouchEvent {
  TouchPhase phase = TouchPhase::began;
  double x = 0, y = 0;
  // Where the touch began, repeated in its later events.
  double xStart = 0, yStart = 0;
  int id = 0;
  double time = 0;
  // Set again for each object the event is offered to.
  std::shared_ptr<DisplayObject> target;
};

}  // namespace platform
