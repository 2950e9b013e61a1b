/*
 * Keeps a stack of back key actions for each runtime and decides what a press of the key does.
 * Events arrive through the listener that enableBackBtnHandling() installs; onKeyCapturedEvent()
 * filters them by key, scene transition and phase, and a release goes on to onBackReleased(). That
 * either ends the app, asks first, does nothing, or pops the top entry and runs it. Scenes and
 * overlays change the stack through their owner's identity, which is also how an entry is found
 * again.
 */
#include "CMN/KPUtil/BackKey.h"

#include <algorithm>
#include <vector>

#include "CMN/GlobalConfig.h"
#include "CMN/KPUtil/Localization.h"
#include "CMN/KPUtil/Log.h"
#include "CMN/KPUtil/Resume.h"
#include "CMN/KPUtil/SceneTransition.h"
#include "platform/core/RuntimeLocal.h"
#include "platform/input/Input.h"
#include "platform/native/Native.h"
#include "platform/services/SystemServices.h"

namespace CMN::KPUtil {
namespace {

struct BackBtnEntry {
  std::string id;
  std::function<void()> fxn;
  bool isOpeningScene = false;
  std::optional<std::string> name;
};

struct BackKeyState {
  std::vector<BackBtnEntry> stack;  // bottom to top
  bool isKidLockMode = false;
  // Zero means that no listener is installed.
  int keyListener = 0;
};

// One per run of the app; a runtime is one run.
BackKeyState& state() {
  static platform::RuntimeLocal<BackKeyState> local(
      [](platform::Runtime&) { return std::make_unique<BackKeyState>(); });
  return local.get();
}

std::string nameText(const std::optional<std::string>& name) {
  return name.value_or(std::string(kNoneText));
}

void exitApp() {
  platform::services().exitApp();
}

void confirmKidLockExit() {
  const auto text = [](const char* english, const char* key) {
    return getLocalizedString(english, key).text;
  };
  platform::native().showAlert(
      text("Kid Lock", "kidLock_title"),
      text("Are you sure you want to exit the app? (You can change Kid Lock in Options)",
           "kidLock_exitAppConfirmation"),
      {text("OK", "OK"), text("Cancel", "Cancel")}, [](const platform::AlertEvent& event) {
        // Only a click on the button with index 1 exits, so the order of the buttons above
        // matters. Other alert events leave the app running.
        if (event.action == "clicked" && event.index == 1) exitApp();
      });
}

void onBackReleased() {
  BackKeyState& s = state();
  if (s.isKidLockMode) {
    // Under the kid lock the question comes up only when the opening scene is the sole entry. With
    // an overlay above it, or on another scene, the key does nothing and the stack stays as it is.
    if (s.stack.size() == 1 && s.stack.front().isOpeningScene) confirmKidLockExit();
    return;
  }
  // An opening scene's own fxn is not run by the key; the app ends instead, as it does with an
  // empty stack.
  if (s.stack.empty() || s.stack.back().isOpeningScene) {
    exitApp();
    return;
  }
  // The action is taken out and its entry popped before it runs, because it may set a new scene or
  // open an overlay. Popping afterwards could remove the entry it had just added.
  const auto fxn = std::move(s.stack.back().fxn);
  s.stack.pop_back();
  if (fxn) fxn();
}

}  // namespace

void setSceneBackBtnFxn(const void* owner, std::function<void()> fxn, const SceneBackBtnOptions& options) {
  const std::string id = ownerIdentity(owner);
  logDebug("kpUtil.setSceneBackBtnFxn() " + nameText(options.name) + " obj " + id);
  BackKeyState& s = state();
  s.stack.clear();
  // A null owner only empties the stack, and the next back key then ends the app unless the kid
  // lock is on.
  if (owner) s.stack.push_back({id, std::move(fxn), options.isOpeningScene, options.name});
}

void addOverlayBackBtnFxn(const void* owner, std::function<void()> fxn, const BackBtnOptions& options) {
  const std::string id = ownerIdentity(owner);
  logDebug("kpUtil.addOverlayBackBtnFxn() " + nameText(options.name) + " id " + id);
  auto& stack = state().stack;
  // The entry on top stays as it is, so the fxn and name passed in this call are dropped.
  if (!stack.empty() && stack.back().id == id) return;
  std::erase_if(stack, [&](const BackBtnEntry& entry) { return entry.id == id; });
  stack.push_back({id, std::move(fxn), false, options.name});
}

void removeBackBtnFxn(const void* owner, const BackBtnOptions& options) {
  const std::string id = ownerIdentity(owner);
  logDebug("kpUtil.removeBackBtnFxn() " + nameText(options.name) + " id " + id);
  // Removes the entry wherever it sits in the stack; an owner without one changes nothing.
  std::erase_if(state().stack, [&](const BackBtnEntry& entry) { return entry.id == id; });
}

std::vector<std::string> backBtnStackNames() {
  std::vector<std::string> names;
  for (const auto& entry : state().stack) names.push_back(nameText(entry.name));
  return names;
}

void setIsKidLockMode(bool isKidLockMode) {
  // Held by reference so that the log line can show the old value before it is overwritten.
  bool& flag = state().isKidLockMode;
  logDebug(std::string("kpUtil.setIsKidLockMode() to ") + (isKidLockMode ? "true" : "false") + " from " +
           (flag ? "true" : "false"));
  flag = isKidLockMode;
}

bool isKidLockMode() {
  return state().isKidLockMode;
}

void enableBackBtnHandling(bool enable) {
  if (!isSet(globals().kIsOnAndroid)) return;
  logDebug(std::string("kpUtil.enableBackBtnHandling() ") + (enable ? "true" : "false"));
  BackKeyState& s = state();
  auto& input = platform::Runtime::current().input();
  // Removing the current listener first means that enabling twice still leaves one listener, so
  // one key press isn't handled twice.
  if (s.keyListener) input.removeKeyListener(s.keyListener);
  s.keyListener = enable ? input.addKeyListener(onKeyCapturedEvent) : 0;
}

bool isBackBtnHandlingEnabled() {
  return state().keyListener != 0;
}

bool onKeyCapturedEvent(const platform::KeyEvent& event) {
  logDebug("kpUtil.onKeyCapturedEvent() keyName: " + event.keyName + ", phase: " + event.phase);
  if (event.keyName == "search" || event.keyName == "menu") return true;
  if (event.keyName != "back") return false;
  // Comes before the phase check, so both the down and the up of a back key are swallowed while
  // scenes change.
  if (isTransitioningScene()) {
    logDebug("Swallowing Back Key Capture: Currently in the middle of a scene transition");
    return true;
  }
  // Acting on the release alone makes one press count once.
  if (event.phase != "up") return false;
  onBackReleased();
  return true;
}

}  // namespace CMN::KPUtil
