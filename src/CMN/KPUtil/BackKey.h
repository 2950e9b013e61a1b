#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {
struct KeyEvent;
}

namespace CMN::KPUtil {

struct SceneBackBtnOptions {
  bool isOpeningScene = false;      // the back key on this scene alone ends the app
  std::optional<std::string> name;  // only for debug lines
};

struct BackBtnOptions {
  std::optional<std::string> name;  // only for debug lines
};

// The back key's actions, bottom to top: each scene sets its base entry (which empties the stack),
// overlays push theirs on top while they are open. The key runs and pops the top entry.
void setSceneBackBtnFxn(const void* owner, std::function<void()> fxn,
                        const SceneBackBtnOptions& options = {});
// One entry per owner: adding it again moves it to the top, unless it is on top already.
void addOverlayBackBtnFxn(const void* owner, std::function<void()> fxn, const BackBtnOptions& options = {});
void removeBackBtnFxn(const void* owner, const BackBtnOptions& options = {});
// The names of the entries, bottom to top.
std::vector<std::string> backBtnStackNames();

// With the kid lock on, the back key never leaves a scene; on the opening scene it asks before
// ending the app.
void setIsKidLockMode(bool isKidLockMode);
bool isKidLockMode();

// Installs or removes the key handling (Android only); while off, the back key is the platform's.
void enableBackBtnHandling(bool enable);
// The key handling itself: true when the key was taken.
bool onKeyCapturedEvent(const platform::KeyEvent& event);

}  // namespace CMN::KPUtil
