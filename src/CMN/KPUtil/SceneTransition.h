#pragma once
#include <any>
#include <memory>
#include <string>
#include <vector>

namespace platform {
class Group;
}

namespace CMN::KPUtil {

struct TransitionToSceneOptions {
  std::vector<std::string> modulesToUnload;  // dropped from the module cache on the way, last first
  bool isBlackBackground = false;            // the loading scene's shade is opaque black
  bool dontShowLoadingSign = false;
  std::any params;  // handed to the target scene unchanged
};

// Goes to the target scene through the loading scene. A request made while one is under way is
// dropped, so a double tap never stacks two changes of scene.
void transitionToScene(const std::string& targetSceneName, TransitionToSceneOptions options = {});
// Called by the loading scene once it is on screen: hands over to the target scene.
void directorCallback();
// True from the start of a guarded change of scene until it has handed over.
bool isTransitioningScene();

// How the loading scene looks during the current change.
bool loadingSceneIsBlackBackground();
bool loadingSceneShowLoadingSign();

// Removes everything inside the group, depth first; the group itself goes only below the top call,
// so the top call empties the group and keeps it.
void cleanGroups(const std::shared_ptr<platform::Group>& group, int depth = 0);

}  // namespace CMN::KPUtil
