#pragma once
#include <array>
#include <memory>

#include "platform/core/Lifetime.h"
#include "platform/display/Group.h"
#include "platform/display/PaintedObject.h"
#include "platform/motion/Timer.h"
#include "platform/motion/Transition.h"
#include "zadozudavu/LetterTable.h"

namespace zadozudavu {

// One googly eye: the white, the pupil and the closed lid, clipped by the eye mask so that the
// pupil never shows outside the white.
struct Eye {
  std::shared_ptr<platform::Group> group;
  std::shared_ptr<platform::PaintedObject> white, pupil, lid;
  double restY = 0;  // of the group; the pupil rests at (0, 0)
};

// The two eyes of a letter creature and their movements: blinking for the creature's whole life,
// bobbing of the eye groups, glancing of the pupils, and looking at a point.
class LetterEyes : private platform::Lifetime {
 public:
  static constexpr double kBlinkPeriodMs = 3000;
  static constexpr double kBlinkMs = 300;
  static constexpr double kLookRadius = 5;

  // Inserts both eye groups into `body` at the row's eye positions.
  void build(platform::Group& body, const LetterRow& row);
  const std::array<Eye, 2>& eyes() const { return eyes_; }

  void startBlinking();
  void startBobbing();
  void stopBobbing();
  void startGlancing();
  void stopGlancing();
  // Sets both pupils at once towards a point in content coordinates, as far as they can turn.
  void lookAt(double x, double y);
  // Ends every movement and takes the mask off; nothing of the eyes runs afterwards.
  void release();

 private:
  void blink();
  void showLids(bool closed);
  void bobDown(int eye, double periodMs);
  void bobUp(int eye, double periodMs);
  void glance();

  std::array<Eye, 2> eyes_;
  std::array<platform::TransitionHandle, 2> bobs_;
  std::array<platform::TransitionHandle, 2> glances_;
  platform::TimerHandle blinkTimer_, openTimer_;
};

}  // namespace zadozudavu
