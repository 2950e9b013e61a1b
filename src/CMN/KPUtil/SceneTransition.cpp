/*
 * Changes scenes in two steps that share one state per runtime. transitionToScene stores the
 * target, its parameters and the modules to drop, then shows the loading scene; directorCallback
 * later unloads the modules, goes to the target and opens the way for the next request.
 * isTransitioning is the gate between the two: set in the first step and cleared in the second.
 * cleanGroups stands apart and empties display groups.
 */
#include "CMN/KPUtil/SceneTransition.h"

#include "CMN/KPUtil/Log.h"
#include "CMN/LoadingScene.h"
#include "platform/audio/Audio.h"
#include "platform/core/Runtime.h"
#include "platform/core/RuntimeLocal.h"
#include "platform/display/Group.h"
#include "platform/scene/SceneManager.h"
#include "platform/system/ModuleRegistry.h"

namespace CMN::KPUtil {
namespace {

struct TransitionState {
  bool isTransitioning = false;
  std::optional<std::string> targetSceneName;
  std::vector<std::string> modulesToUnload;
  std::any params;
  bool isBlackBackground = false;
  bool showLoadingSign = true;
};

// One per run of the app; a runtime is one run.
TransitionState& state() {
  static platform::RuntimeLocal<TransitionState> local(
      [](platform::Runtime&) { return std::make_unique<TransitionState>(); });
  return local.get();
}

platform::SceneOptions sceneOptions(const char* effect, double time, std::any params) {
  return {.effect = effect, .time = time, .params = std::move(params)};
}

void unloadModules(const std::vector<std::string>& names) {
  auto& modules = platform::Runtime::current().modules();
  // Last first: for the names a, b the module b goes before a.
  for (auto it = names.rbegin(); it != names.rend(); ++it) {
    logDebug("KPUtil.directorCallback(): unloading module: " + *it);
    modules.unload(*it);
  }
  // Memory is given back as each module goes: there is nothing left to collect.
}

}  // namespace

void transitionToScene(const std::string& targetSceneName, TransitionToSceneOptions options) {
  if (targetSceneName.empty()) {
    logError("KPUtil.transitionToScene: target Scene Name can't be empty");
    return;
  }
  logDebug("KPUtil.transitionToScene(" + targetSceneName + ").  Loading LoadingScene. dontShowLoadingSign " +
           (options.dontShowLoadingSign ? "true" : "false"));
  TransitionState& s = state();
  // Tested before anything is written or the audio is touched, so a dropped request leaves the
  // running change as it was.
  if (s.isTransitioning) {
    logDebug("KPUtil.transitionToScene: currently already in the midst of transitioning to " +
             targetSceneName);
    return;
  }
  s.isTransitioning = true;
  platform::audio().stop(0);
  platform::audio().setVolume(1, 0);
  s.modulesToUnload = std::move(options.modulesToUnload);
  s.targetSceneName = targetSceneName;
  // Copied, not moved, because the loading scene is handed the same parameters below.
  s.params = options.params;
  s.isBlackBackground = options.isBlackBackground;
  s.showLoadingSign = !options.dontShowLoadingSign;
  auto& scenes = platform::Runtime::current().scenes();
  // Comes before gotoScene, which is given only the scene's name.
  LoadingScene::registerScene(scenes);
  scenes.gotoScene(LoadingScene::kName, sceneOptions("crossFade", 20, std::move(options.params)));
}

void directorCallback() {
  TransitionState& s = state();
  logDebug("KPUtil.directorCallback().  Loading target Scene: " +
           s.targetSceneName.value_or(std::string(kNoneText)));
  if (!s.targetSceneName || s.targetSceneName->empty()) {
    logDebug("KPUtil.loadingSceneCallback: target Scene Name is empty");
    // The whole state is reset, gate included; otherwise isTransitioning could stay set and block
    // later requests.
    s = {};
    return;
  }
  // The modules go before the target is asked for, so that it does not start with the old ones.
  unloadModules(s.modulesToUnload);
  s.modulesToUnload.clear();
  platform::composer::gotoScene(*s.targetSceneName, sceneOptions("fade", 100, s.params));
  // Only the target and its parameters are cleared. The two look settings keep their values until
  // the next accepted request overwrites them, so they can still be read after the hand-over.
  s.targetSceneName.reset();
  s.params.reset();
  s.isTransitioning = false;
}

bool isTransitioningScene() {
  return state().isTransitioning;
}

bool loadingSceneIsBlackBackground() {
  return state().isBlackBackground;
}

bool loadingSceneShowLoadingSign() {
  return state().showLoadingSign;
}

void cleanGroups(const std::shared_ptr<platform::Group>& group, int depth) {
  if (!group) return;
  // A copy: removing a child changes the group's own list.
  const auto children = group->children();
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    if (auto inner = std::dynamic_pointer_cast<platform::Group>(*it)) {
      cleanGroups(inner, depth + 1);
    } else {
      (*it)->removeSelf();
    }
  }
  // Inner groups are entered with depth 1 or more, so each removes itself once it has been
  // emptied. A caller that passes a depth above 0 loses its own group as well.
  if (depth > 0) group->removeSelf();
}

}  // namespace CMN::KPUtil
