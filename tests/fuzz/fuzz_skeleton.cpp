// Skeleton files come with the app's clips. Whatever reads as skeleton data must also pose and play:
// every skin is shown and every animation is played, looped and mixed, over steps of every kind.
#include <cmath>
#include <limits>

#include "FuzzSupport.h"
#include "platform/core/DeviceRuntime.h"
#include "platform/display/Group.h"
#include "platform/display/PaintedObject.h"
#include "platform/skeleton/AnimationState.h"
#include "platform/skeleton/Skeleton.h"
#include "platform/skeleton/SkeletonJson.h"

namespace {

using namespace platform::skeleton;

// Negative and non-finite steps are part of what update takes.
constexpr double kSteps[] = {0, 1.0 / 60, 0.25, 1, 7.5, -1, std::numeric_limits<double>::quiet_NaN()};

// One runtime, built on the first call, serves every input, so its stage outlives each run.
platform::DeviceRuntime& runtime() {
  static platform::DeviceRuntime headless;
  return headless;
}

void listenToEverything(AnimationState& state) {
  auto read = [](const Notice& notice) {
    fuzz::check(notice.entry && notice.entry->animation, "a notice carries its entry");
    (void)notice.animationName();
    if (notice.event) (void)notice.event->name();
  };
  state.listeners = {read, read, read, read};
}

// The order matters, as each call works on what the one before left: update moves the time on,
// apply poses the skeleton for that time, and updateWorldTransform places the bones from that
// pose.
void play(AnimationState& state, Skeleton& skeleton) {
  for (const double step : kSteps) {
    state.update(step);
    state.apply(skeleton);
    skeleton.updateWorldTransform();
  }
}

void playEverything(const std::shared_ptr<const SkeletonData>& data) {
  auto group = platform::newGroup();
  runtime().stage().insert(group);
  Skeleton skeleton(
      data, group, [](const std::string&, const RegionAttachment&) { return platform::newRect(0, 0, 2, 2); });
  for (const Skin& skin : data->skins) fuzz::check(skeleton.setSkin(skin.name), "every skin can be shown");
  skeleton.updateWorldTransform();

  auto mixes = std::make_shared<AnimationStateData>(data);
  // From the second animation on, track 0 mixes for 0.1: the step of 1/60 ends inside that time
  // and the next, 0.25, passes it.
  mixes->defaultMix = 0.1;
  auto state = AnimationState::create(mixes);
  listenToEverything(*state);
  // Flips after each animation: the first plays once on track 0 and is queued looping on track 1,
  // the second the other way round.
  bool loop = false;
  for (const Animation& animation : data->animations) {
    fuzz::check(state->setAnimation(0, animation.name, loop) != nullptr, "every animation can be set");
    state->addAnimation(1, animation.name, !loop, 0.5);
    play(*state, skeleton);
    loop = !loop;
  }
  state->clearTracks();
  skeleton.setToSetupPose();
  skeleton.updateWorldTransform();
  runtime().advance(runtime().frameInterval());
  // Comes after the advance, so that it runs with the skeleton still on the stage; groups left
  // there would pile up from input to input.
  group->removeSelf();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::quietLogs();
  const auto result = SkeletonJson(0.5).readSkeletonData(fuzz::asText(data, size));
  fuzz::check(result || !result.error.empty(), "data or an error text");
  if (result) playEverything(result.data);
  return 0;
}
