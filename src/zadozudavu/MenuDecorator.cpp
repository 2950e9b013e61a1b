/*
 * Builds a pop-up menu shell around the caller's content and runs its opening, closing and
 * dismissal. decorate() stores settings and loads sounds; show() builds whatever pieces do not
 * exist yet and animates the panel in, and hide() animates it out but keeps the pieces. The close
 * button, the back key, the auto-close timer and, if enabled, a touch on the shade go through
 * closeRequest(), which leaves the actual closing to the caller's function. The animation handles
 * are shared state: show() cancels a running hide, and hide() a running show.
 */
#include "zadozudavu/MenuDecorator.h"

#include "CMN/GlobalConfig.h"
#include "CMN/KPUtil/BackKey.h"
#include "CMN/KPUtil/Log.h"
#include "CMN/KPUtil/Screen.h"
#include "platform/core/Lifetime.h"
#include "platform/display/Image.h"
#include "platform/input/TouchEvent.h"
#include "platform/motion/Easing.h"

namespace zadozudavu {
namespace {

constexpr const char* kBackground = "zadozudavu/images/Option_Background.png";
constexpr const char* kBar = "zadozudavu/images/OptionBackground_Bar.png";
constexpr double kBarInset = 2;
constexpr double kCloseButtonSize = 48;
constexpr double kCloseButtonInset = 8;
constexpr double kShadeAlpha = 0.75;
// The order must match the Sound enum, whose values index both sounds_ and channels_.
constexpr std::array<const char*, 3> kSoundFiles = {"zadozudavu/audio/SFX_ButtonTap.wav",
                                                    "zadozudavu/audio/SFX_MenuShow.mp3",
                                                    "zadozudavu/audio/SFX_MenuHide.mp3"};
constexpr double kShowMs = 800;
constexpr double kHideMs = 700;
// "popIn" grows from and shrinks back to this scale on both axes, "dropDown" on the vertical one
// only.
constexpr double kSmallScale = 0.7;
const std::string kBackKeyName = "menuDecorator";

// Takes off the touch listeners of everything inside, so nothing still answers touches.
void removeTouchListenersBelow(platform::DisplayObject& object) {
  object.removeTouchListeners();
  if (auto* group = dynamic_cast<platform::Group*>(&object)) {
    for (const auto& child : group->children()) removeTouchListenersBelow(*child);
  }
}

}  // namespace

void MenuDecorator::decorate(std::function<void()> closeFxn, std::shared_ptr<platform::Group> content,
                             double width, double height, MenuOptions options) {
  closeFxn_ = std::move(closeFxn);
  content_ = std::move(content);
  width_ = width;
  height_ = height;
  options_ = std::move(options);
  for (std::size_t i = 0; i < kSoundFiles.size(); ++i)
    sounds_[i] = platform::audio().loadSound(kSoundFiles[i]);
}

// The back-key entry goes first, so a second press cannot ask for the close again while the caller
// acts on the first.
void MenuDecorator::closeRequest() {
  CMN::KPUtil::removeBackBtnFxn(this, {.name = kBackKeyName});
  // A copy: the caller normally cleans this menu from it.
  if (auto close = closeFxn_) close();
}

void MenuDecorator::show(const MenuShowOptions& options) {
  CMN::KPUtil::logDebug("menuDecorator:show()");
  CMN::KPUtil::addOverlayBackBtnFxn(this, platform::guard(this, [this] { closeRequest(); }),
                                    {.name = kBackKeyName});
  // A timer left from an earlier show would close the menu in the middle of this one.
  platform::timer::cancel(autoCloseTimer_);
  platform::transition::cancel(hideAnimation_);
  // hide() takes a set handle as a hide in progress and returns early, so the cancelled one must
  // be emptied here.
  hideAnimation_ = {};
  if (!options.noSFX) playOnce(showSound);
  build();
  animateIn(options);
}

// Each piece is made once and reused by later shows. The panel has to exist before the button,
// which is inserted into it.
void MenuDecorator::build() {
  if (!shade_) makeShade();
  if (!panel_) makePanel();
  if (!closeButton_) makeCloseButton();
}

void MenuDecorator::makeShade() {
  const auto screen = CMN::KPUtil::configuredScreen();
  const CMN::GlobalConfig& config = CMN::globals();
  shade_ = platform::newRect(screen.W * 0.5, screen.H * 0.5, config.kMagicRecipeWidth.value_or(570),
                             options_.menuShadeHeight.value_or(config.kMagicRecipeHeight.value_or(380)));
  shade_->setFillColor(0, 0, 0);
  shade_->alpha = kShadeAlpha;
  shade_->addTouchListener(platform::guard(this, [this](platform::TouchEvent& e) {
    CMN::KPUtil::logDebug("menuShadeRect.touch() " + std::string(platform::phaseName(e.phase)));
    if (e.phase == platform::TouchPhase::ended && options_.doesBackgroundTouchCloseMenu) closeRequest();
    return true;
  }));
  // Index 0 puts the shade beneath whatever else the group holds.
  insert(0, shade_);
}

void MenuDecorator::makePanel() {
  const auto screen = CMN::KPUtil::configuredScreen();
  panel_ = platform::newGroup();
  panel_->x = screen.W * 0.5;
  panel_->y = screen.H * 0.5;
  panel_->alpha = 0;
  if (auto background = platform::newImageRect(kBackground, platform::Directory::resource, width_, height_)) {
    // Swallows touches on the panel itself; otherwise they could reach the shade and close the
    // menu.
    background->addTouchListener([](platform::TouchEvent&) { return true; });
    panel_->insert(background);
  } else {
    CMN::KPUtil::logError("MenuDecorator can't load image " + std::string(kBackground));
  }
  // An unset option draws both bars, because each test falls back to its own number: value_or(1)
  // == 1 and value_or(2) == 2 both hold. With 1 set the second test fails, with 2 the first.
  if (options_.onlyShowDecorativeBar.value_or(1) == 1) addBar(false);
  if (options_.onlyShowDecorativeBar.value_or(2) == 2) addBar(true);
  if (content_) panel_->insert(content_);
  insert(panel_);
}

void MenuDecorator::addBar(bool bottom) {
  auto bar = platform::newImage(kBar);
  if (!bar) {
    CMN::KPUtil::logError("MenuDecorator can't load image " + std::string(kBar));
    return;
  }
  // The panel's origin is its centre. For height 300 and a bar 20 high the offset is 150 - 2 - 10
  // = 138, so the top bar sits at -138 and the bottom one at 138, mirrored.
  const double offset = height_ / 2 - kBarInset - bar->height() / 2;
  bar->y = bottom ? offset : -offset;
  if (bottom) bar->yScale = -1;
  panel_->insert(bar);
}

void MenuDecorator::makeCloseButton() {
  closeButton_ = platform::make<CMN::ButtonDecorator>();
  closeButton_->decorate(options_.btnDefaultImage, kCloseButtonSize, kCloseButtonSize,
                         {.onRelease = platform::guard(this,
                                                       [this] {
                                                         playOnce(tapSound);
                                                         closeRequest();
                                                       }),
                          .enableTouch = true,
                          .pressAnimationType = "pressDown"});
  // In a 400 by 300 panel, "topLeft" gives 8 + 24 = 32 from the edges and so (-168, -118), which
  // keeps the button's own edge 8 in. "topRight" puts the centre itself 8 in, at (192, -142). Any
  // other text is treated as "topLeft".
  const double fromEdge =
      options_.btnLocation == "topRight" ? kCloseButtonInset : kCloseButtonInset + kCloseButtonSize / 2;
  closeButton_->x = options_.btnLocation == "topRight" ? width_ / 2 - fromEdge : -width_ / 2 + fromEdge;
  closeButton_->y = -height_ / 2 + fromEdge;
  panel_->insert(closeButton_);
}

void MenuDecorator::animateIn(const MenuShowOptions& options) {
  platform::transition::cancel(showAnimation_);
  // makePanel() and hidden() both leave the panel at alpha 0.
  panel_->alpha = 1;
  auto done = platform::guard(this, [this, options] { shown(options); });
  const std::string& type = options_.menuTransitionType;
  if (type == "popIn") {
    panel_->xScale = panel_->yScale = kSmallScale;
    showAnimation_ = platform::transition::to(panel_, {.xScale = 1,
                                                       .yScale = 1,
                                                       .time = kShowMs,
                                                       .transition = platform::easing::outElastic,
                                                       .onComplete = done});
  } else if (type == "dropDown") {
    panel_->xScale = 1;
    panel_->yScale = kSmallScale;
    // The centre starts half a height above the visible top, and the panel ends with its top edge
    // on it. With screenTop() at -20 and height 300, y runs from -170 to 130.
    panel_->y = screenTop() - height_ / 2;
    showAnimation_ = platform::transition::to(panel_, {.y = screenTop() + height_ / 2,
                                                       .yScale = 1,
                                                       .time = kShowMs,
                                                       .transition = platform::easing::outElastic,
                                                       .onComplete = done});
  } else if (type == "none") {
    panel_->xScale = panel_->yScale = 1;
  } else {
    CMN::KPUtil::logError("MenuDecorator.show() bad menuTransitionType " + type);
  }
}

void MenuDecorator::shown(const MenuShowOptions& options) {
  showAnimation_ = {};
  if (options.closeMenuAfterDelay) {
    // The delay counts from the end of the animation: 2000 closes the menu about 2800 ms after an
    // animated show() began.
    autoCloseTimer_ = platform::timer::performWithDelay(
        *options.closeMenuAfterDelay,
        std::function<void()>(platform::guard(this, [this] { closeRequest(); })));
  } else if (auto onComplete = options.onComplete) {
    onComplete();
  }
}

void MenuDecorator::hide(MenuHideOptions options) {
  CMN::KPUtil::logDebug("menuDecorator:hide()");
  CMN::KPUtil::removeBackBtnFxn(this, {.name = kBackKeyName});
  // Nothing is left to do while a hide is running or before the first show. The check also covers
  // hidden(), which uses panel_ and shade_ untested: build() makes the shade first, so a panel
  // implies a shade.
  if (hideAnimation_ || !panel_) return;
  playOnce(hideSound);
  // The panel leaves from wherever the show animation has brought it.
  platform::transition::cancel(showAnimation_);
  showAnimation_ = {};
  auto done =
      platform::guard(this, [this, onComplete = std::move(options.onComplete)] { hidden(onComplete); });
  const std::string& type = options_.menuTransitionType;
  if (type == "popIn") {
    hideAnimation_ = platform::transition::to(panel_, {.xScale = kSmallScale,
                                                       .yScale = kSmallScale,
                                                       .time = kHideMs,
                                                       .transition = platform::easing::inElastic,
                                                       .onComplete = done});
  } else if (type == "dropDown") {
    hideAnimation_ = platform::transition::to(panel_, {.y = screenTop() - height_ / 2,
                                                       .yScale = kSmallScale,
                                                       .time = kHideMs,
                                                       .transition = platform::easing::inElastic,
                                                       .onComplete = done});
  } else if (type == "none") {
    hidden({});
  } else {
    CMN::KPUtil::logError("MenuDecorator.hide() bad menuTransitionType " + type);
  }
}

void MenuDecorator::hidden(const std::function<void()>& onComplete) {
  hideAnimation_ = {};
  panel_->alpha = 0;
  shade_->alpha = 0;
  panel_->xScale = panel_->yScale = 1;
  if (onComplete) onComplete();
}

void MenuDecorator::playOnce(Sound sound) {
  // Each sound has its own channel, so the tap and hide sounds can overlap, while a sound that is
  // still playing is not restarted.
  if (!channels_[sound].isPlaying()) channels_[sound].play(sounds_[sound]);
}

double MenuDecorator::screenTop() const {
  const auto screen = CMN::KPUtil::configuredScreen();
  // The visible top edge in content coordinates, for content centred on the screen: H 320 with a
  // screenHeight of 360 gives -20.
  return (screen.H - screen.screenHeight) / 2;
}

void MenuDecorator::clean() {
  CMN::KPUtil::logDebug("menuDecorator:clean()");
  if (isCleaned()) return;
  CMN::KPUtil::removeBackBtnFxn(this, {.name = kBackKeyName});
  platform::timer::cancel(autoCloseTimer_);
  platform::transition::cancel(showAnimation_);
  platform::transition::cancel(hideAnimation_);
  if (closeButton_) closeButton_->clean();
  // Taking the last child each time works because removeSelf() shrinks the group. Listeners come
  // off first, since the caller may still hold the content and keep it alive.
  while (numChildren() > 0) {
    const auto last = child(numChildren() - 1);
    removeTouchListenersBelow(*last);
    last->removeSelf();
  }
  for (std::size_t i = 0; i < sounds_.size(); ++i) {
    channels_[i].stop();
    platform::audio().dispose(sounds_[i]);
  }
  Group::clean();
}

}  // namespace zadozudavu
