/*
 * Builds two layered eyes inside a letter's group and animates them with timers and transitions.
 * build() has to come first, since the movements reach straight into the groups, pupils and lids
 * it creates. Blinking switches visibility, bobbing moves the eye groups vertically and glancing
 * moves the pupils inside them, so these three can overlap without writing the same property.
 * Bobbing and glancing keep going because the completion callback of one leg starts the next, and
 * release() cancels whatever timers and transitions are left.
 */
#include "zadozudavu/LetterEyes.h"

#include <optional>

#include "CMN/KPUtil/Geometry.h"
#include "CMN/KPUtil/Log.h"
#include "CMN/SpriteSheet.h"
#include "platform/core/Random.h"
#include "platform/core/Runtime.h"
#include "platform/display/Image.h"
#include "platform/display/ImageSheet.h"
#include "platform/display/Mask.h"
#include "platform/system/ModuleRegistry.h"
#include "zadozudavu/LetterFiles.h"

namespace zadozudavu {
namespace {

constexpr double kGlanceMs = 750;
// Applies to x and y separately, so a corner glance such as (5, 5) takes the pupil about 7.1 units
// from its rest point.
constexpr int kGlanceReach = 5;

struct EyeSheet {
  std::shared_ptr<const platform::ImageSheet> sheet;
  std::optional<platform::SheetModule> module;
};

// A module that cannot be read is reported once, where it is read; a picture that is missing, here.
EyeSheet loadEyeSheet() {
  EyeSheet out{.module = CMN::readSheetModule(kEyeSheetModule)};
  if (!out.module) return out;
  out.sheet = platform::newImageSheet(kEyeSheetImage, platform::Directory::resource, out.module->getSheet());
  if (!out.sheet)
    CMN::KPUtil::logError("LetterDecorator can't load the eye sheet " + std::string(kEyeSheetModule));
  return out;
}

// A frame at its size in the base module; an invisible stand-in of the usual size without the sheet.
std::shared_ptr<platform::PaintedObject> eyePart(const EyeSheet& eyes, const char* frameName, double w,
                                                 double h) {
  // A non-null sheet implies a module, because loadEyeSheet() sets the sheet only after the module
  // was read; that is what allows eyes.module to be dereferenced here.
  if (eyes.sheet) {
    const auto index = eyes.module->getFrameIndex(frameName);
    const platform::SheetFrame* frame = index ? eyes.sheet->frame(*index) : nullptr;
    if (frame) return platform::newImageRect(eyes.sheet, *index, frame->width, frame->height);
  }
  return invisibleStandIn(w, h);
}

}  // namespace

void LetterEyes::build(platform::Group& body, const LetterRow& row) {
  const EyeSheet sheet = loadEyeSheet();
  const auto mask = platform::newMask(kEyeMaskImage);
  // A missing mask is only logged: the eyes are still built, just without clipping.
  if (!mask) CMN::KPUtil::logError("LetterDecorator can't load the eye mask " + std::string(kEyeMaskImage));
  const std::array<platform::Point, 2> at = {
      {{double(row.eye1x), double(row.eye1y)}, {double(row.eye2x), double(row.eye2y)}}};
  for (std::size_t i = 0; i < eyes_.size(); ++i) {
    Eye& eye = eyes_[i];
    eye.group = platform::newGroup();
    eye.white = eyePart(sheet, "eye", 17, 17);
    eye.pupil = eyePart(sheet, "eye_pupil", 7, 7);
    eye.lid = eyePart(sheet, "eye_blink", 16, 6);
    eye.lid->isVisible = false;
    eye.group->insert(eye.white);
    eye.group->insert(eye.pupil);
    eye.group->insert(eye.lid);
    eye.group->setMask(mask);
    eye.group->x = at[i].x;
    // restY keeps the row's y, so that every bob is measured from it and not from wherever the
    // group happens to be.
    eye.group->y = eye.restY = at[i].y;
    body.insert(eye.group);
  }
}

void LetterEyes::startBlinking() {
  platform::timer::cancel(blinkTimer_);
  blinkTimer_ = platform::timer::performWithDelay(
      kBlinkPeriodMs, std::function<void()>(platform::guard(this, [this] { blink(); })), 0);
}

void LetterEyes::blink() {
  // Only a draw of 2 blinks, about one tick in three; with ticks 3000 ms apart that averages a
  // blink every 9 seconds or so.
  if (platform::randomInt(1, 3) != 2) return;
  showLids(true);
  platform::timer::cancel(openTimer_);
  openTimer_ = platform::timer::performWithDelay(
      kBlinkMs, std::function<void()>(platform::guard(this, [this] { showLids(false); })));
}

void LetterEyes::showLids(bool closed) {
  for (Eye& eye : eyes_) {
    eye.lid->isVisible = closed;
    eye.pupil->isVisible = !closed;
  }
}

void LetterEyes::startBobbing() {
  stopBobbing();
  // Each eye draws its own period and keeps it for the whole run, so one may take 400 ms a leg and
  // the other 1000.
  for (int i = 0; i < 2; ++i) bobDown(i, platform::randomInt(400, 1000));
}

void LetterEyes::bobDown(int i, double periodMs) {
  Eye& eye = eyes_[static_cast<std::size_t>(i)];
  // Down is a larger y: an eye resting at -27 goes to -25 or -24, drawn afresh for each bob.
  bobs_[static_cast<std::size_t>(i)] = platform::transition::to(
      eye.group, {.y = eye.restY + 2 + platform::randomInt(0, 1),
                  .time = periodMs,
                  .onComplete = platform::guard(this, [this, i, periodMs] { bobUp(i, periodMs); })});
}

void LetterEyes::bobUp(int i, double periodMs) {
  Eye& eye = eyes_[static_cast<std::size_t>(i)];
  bobs_[static_cast<std::size_t>(i)] = platform::transition::to(
      eye.group, {.y = eye.restY,
                  .time = periodMs,
                  .transition = platform::easing::outQuad,
                  .onComplete = platform::guard(this, [this, i, periodMs] { bobDown(i, periodMs); })});
}

void LetterEyes::stopBobbing() {
  // The eye groups stay where they were halted; a later bob still aims relative to restY, so
  // stopping midway causes no drift.
  for (auto& bob : bobs_) platform::transition::cancel(bob);
}

void LetterEyes::startGlancing() {
  // Without this a second start would leave the old chain of callbacks running beside the new one.
  stopGlancing();
  glance();
}

// Both pupils look the same way; a new glance begins when the first pupil arrives.
void LetterEyes::glance() {
  const double dx = platform::randomInt(-kGlanceReach, kGlanceReach);
  const double dy = platform::randomInt(-kGlanceReach, kGlanceReach);
  glances_[0] = platform::transition::to(
      eyes_[0].pupil,
      {.x = dx, .y = dy, .time = kGlanceMs, .onComplete = platform::guard(this, [this] { glance(); })});
  // No callback here: both transitions take the same time, and a second one calling glance() would
  // start another chain at every arrival.
  glances_[1] = platform::transition::to(eyes_[1].pupil, {.x = dx, .y = dy, .time = kGlanceMs});
}

void LetterEyes::stopGlancing() {
  for (auto& glance : glances_) platform::transition::cancel(glance);
}

void LetterEyes::lookAt(double x, double y) {
  for (Eye& eye : eyes_) {
    // Converted for each eye separately, so a near point gives the two pupils different offsets.
    const platform::Point local = eye.group->contentToLocal(x, y);
    // For a local point (30, 40), 50 units away, the nearest point in the circle of radius 5 is
    // (3, 4).
    const platform::Point seen = CMN::KPUtil::closetPointInCircle(0, 0, kLookRadius, local.x, local.y);
    eye.pupil->x = seen.x;
    eye.pupil->y = seen.y;
  }
}

void LetterEyes::release() {
  platform::timer::cancel(blinkTimer_);
  platform::timer::cancel(openTimer_);
  stopBobbing();
  stopGlancing();
  for (Eye& eye : eyes_) {
    // The group is null when build() never ran, as for a letter that was not decorated.
    if (eye.group) eye.group->setMask(nullptr);
  }
  endLifetime();
}

}  // namespace zadozudavu
