/*
 * Bridges two scenes with a shade and an optional sign. create builds both, show calls the
 * director's callback to move on, hide has the hidden scenes removed, and destroy undoes what
 * create set up.
 */
#include "CMN/LoadingScene.h"

#include "CMN/GlobalConfig.h"
#include "CMN/KPUtil/BackKey.h"
#include "CMN/KPUtil/Localization.h"
#include "CMN/KPUtil/Log.h"
#include "CMN/KPUtil/SceneTransition.h"
#include "platform/core/Runtime.h"
#include "platform/native/Native.h"

namespace CMN {
namespace {

constexpr double kShadeAlpha = 0.1;
constexpr double kSignSize = 35;

}  // namespace

void LoadingScene::registerScene(platform::SceneManager& scenes) {
  scenes.registerScene(kName, [] { return std::make_unique<LoadingScene>(); });
}

void LoadingScene::create(const platform::SceneEvent&) {
  KPUtil::logDebug("create Scene: CMN_LoadingScene");
  // While the scene shows, the back key does nothing.
  KPUtil::setSceneBackBtnFxn(this, [] {}, {.name = std::string(kName)});
  const GlobalConfig& config = globals();
  const double w = config.kMagicRecipeWidth.value_or(570), h = config.kMagicRecipeHeight.value_or(380);
  // With the fallback values, a 570 by 380 shade is centred at 240, 160 and reaches 45 past each
  // side of a 480 by 320 screen and 30 past its top and bottom.
  const double cx = config.W.value_or(480) / 2, cy = config.H.value_or(320) / 2;
  shade_ = platform::newRect(cx, cy, w, h);
  shade_->setFillColor(0, 0, 0, 1);
  shade_->alpha = KPUtil::loadingSceneIsBlackBackground() ? 1 : kShadeAlpha;
  shade_->addTouchListener([](platform::TouchEvent&) { return true; });
  view()->insert(shade_);
  // Leaving here skips the activity indicator as well as the text.
  if (!KPUtil::loadingSceneShowLoadingSign()) return;
  const auto loading = KPUtil::getLocalizedString("LOADING", "LOADING");
  sign_ = KPUtil::newRetinaText({.text = loading.text,
                                 .x = cx,
                                 .y = cy,
                                 .font = loading.font,
                                 .size = kSignSize,
                                 .color = {255, 242, 0},
                                 .parent = view()});
  platform::native().setActivityIndicator(true);
}

void LoadingScene::show(const platform::SceneEvent& event) {
  // Waits for "did", so the next change of scene starts only when this one has finished.
  if (event.phase == "did") KPUtil::directorCallback();
}

void LoadingScene::hide(const platform::SceneEvent& event) {
  if (event.phase != "did") return;
  platform::Runtime::current().scenes().removeHidden();
}

void LoadingScene::destroy(const platform::SceneEvent&) {
  KPUtil::logDebug("LoadingScene.clean()");
  // Runs also when create showed no sign and left the indicator alone.
  platform::native().setActivityIndicator(false);
  if (shade_) shade_->removeTouchListeners();
  KPUtil::cleanGroups(view());
  // These pointers share ownership and would keep the objects alive after the view is cleaned.
  shade_.reset();
  sign_.reset();
}

}  // namespace CMN
