/*
 * Shows the shelf of built-in books and downloadable packs and leads from a tap to the story
 * scene. Both kinds of book end in onBookTap() with a loader function, which is called only after
 * the last ghost has landed; a pack that isn't ready goes through its download first. The scene
 * builds its pictures in create(), plays sound between show() and hide(), and removes itself once
 * hidden, so each visit starts with a new shelf. Timers, downloads and flights can outlast what
 * they refer to, so they are cancelled or hold weak pointers.
 */
#include "app/StorySelectorScene.h"

#include "app/StoryPackOffer.h"

#include <utility>

#include "CMN/KPUtil/Log.h"
#include "app/InterfaceSheet.h"
#include "app/StoryData.h"
#include "app/StoryParams.h"
#include "app/StoryRegistry.h"
#include "app/StoryScreen.h"
#include "app/WordSelectionScene.h"
#include "platform/core/Runtime.h"
#include "platform/display/Image.h"
#include "platform/motion/Transition.h"

namespace {

namespace KPUtil = CMN::KPUtil;
using app::StoryScreen;

constexpr const char* kBackgroundFile = "images/story_selector_background.jpg";
constexpr const char* kMusicFile = "audio/Music_OpeningScene.mp3";
constexpr const char* kSelectionEffectFile = "audio/SFX_BookSelection.mp3";
constexpr const char* kTitleVoiceFile = "audio/Voice_MorgletZuzar.mp3";

// Each ghost starts small just below the centre and flies level to its x.
constexpr double kGhostStartBelowCentre = 40;
constexpr double kGhostStartScale = 0.05;
constexpr double kSideGhostScale = 4, kLastGhostScale = 20;
constexpr double kLeftGhostX = 40, kRightGhostX = 440;

constexpr int kForever = -1, kOnce = 0;

}  // namespace

void StorySelectorScene::registerScene(platform::SceneManager& scenes) {
  scenes.registerScene(kName, [] { return std::make_unique<StorySelectorScene>(); });
}

// The sheet may be missing; the title and the ghosts test for it before use.
StorySelectorScene::StorySelectorScene() : interfaceSheet_(CMN::loadSpriteSheet(app::kInterfaceSheet)) {}

StorySelectorScene::~StorySelectorScene() {
  // Covers a scene that goes without destroy(). After destroy() the handles are empty and nothing
  // is disposed of twice.
  freeSounds();
}

void StorySelectorScene::create(const platform::SceneEvent&) {
  loadSounds();
  makeBackground();
  makeTitle();
  makeShelf();
  buildParentsCorner();
}

void StorySelectorScene::loadSounds() {
  platform::Audio& audio = platform::audio();
  music_.handle = audio.loadStream(kMusicFile);
  selectionEffect_.handle = audio.loadSound(kSelectionEffectFile);
  titleVoice_.handle = audio.loadSound(kTitleVoiceFile);
}

void StorySelectorScene::freeSounds() {
  // The destructor may run after the runtime has gone, and then there is no audio system left to
  // call.
  if (!platform::Runtime::exists()) return;
  for (Sound* sound : {&music_, &selectionEffect_, &titleVoice_}) {
    // The channel is stopped before its sound is disposed of, so nothing is playing from a freed
    // handle.
    sound->channel.stop();
    if (sound->handle) platform::audio().dispose(sound->handle);
    sound->handle = {};
  }
}

void StorySelectorScene::makeBackground() {
  const StoryScreen screen = StoryScreen::current();
  auto background = platform::newImageRect(kBackgroundFile, screen.fullBleedWidth, screen.fullBleedHeight);
  if (!background) return;
  background->x = screen.W / 2;
  background->y = screen.H / 2;
  view()->insert(background);
}

void StorySelectorScene::makeTitle() {
  const StoryScreen screen = StoryScreen::current();
  auto title = interfaceSheet_ ? interfaceSheet_->newFrameImage("title") : nullptr;
  if (!title) return;
  title->x = screen.W / 2;
  // Half the height below the screen's top puts the title's upper edge right on it: with an origin
  // of -20 and a height of 100, y is 30.
  title->y = screen.originY + title->height() / 2;
  view()->insert(title);
}

void StorySelectorScene::makeShelf() {
  const StoryScreen screen = StoryScreen::current();
  // Each panel goes into two lists: panels_ is shared with the scroller, and books_ is what
  // destroy() cleans.
  panels_ = std::make_shared<CMN::PanelList>();
  for (const app::StoryBook& book : app::loadStoryRegistry()) {
    auto panel = platform::make<app::BookPanel>();
    panel->decorate(
        book, interfaceSheet_, platform::guard(this, [this, data = book.data](app::BookPanel& tapped) {
          // Only the module's name is kept here. The data is read when the story opens, so each
          // opening gets a story without earlier choices.
          onBookTap(tapped, [data] { return app::StoryParams{.sceneData = app::loadStoryData(data)}; });
        }));
    books_.push_back(panel);
    panels_->push_back(panel);
  }
  for (const app::StoryPack& pack : app::offeredStoryPacks()) {
    auto panel = platform::make<app::BookPanel>();
    // The pack is copied into the handler because the server's answer may replace the offered list
    // while the shelf is showing.
    panel->decorate(pack.book, interfaceSheet_,
                    platform::guard(this, [this, pack](app::BookPanel& tapped) { onPackTap(tapped, pack); }));
    // This checks the pack's files on the device, once per pack and each time the shelf is built.
    if (!app::isStoryPackReady(pack)) panel->showBadge(kDownloadBadge);
    books_.push_back(panel);
    panels_->push_back(panel);
  }
  scroller_ = platform::make<CMN::PanelScrollViewDecorator>();
  scroller_->decorate(panels_, kPanelWidth, kPanelHeight);
  scroller_->x = screen.W / 2;
  // Places the shelf by its centre, so its lower edge lies kShelfAboveBottom above the bottom of
  // the content area.
  scroller_->y = screen.H - kPanelHeight / 2 - kShelfAboveBottom;
  view()->insert(scroller_);
}

// A story scene left behind by the home button goes now, so that the next story starts afresh.
void StorySelectorScene::show(const platform::SceneEvent& event) {
  if (event.phase == "will") {
    platform::composer::removeScene(WordSelectionScene::kName);
  } else if (event.phase == "did") {
    startAudio();
    showParentsCornerNews();
  }
}

void StorySelectorScene::hide(const platform::SceneEvent& event) {
  if (event.phase == "will") {
    stopAudio();
  } else if (event.phase == "did") {
    // Removing the scene makes the next visit run create() again, with the packs that are offered
    // and ready by then.
    platform::composer::removeScene(kName);
  }
}

void StorySelectorScene::destroy(const platform::SceneEvent&) {
  // Timers go first, so that no new ghost takes off during the clean-up. The ghosts need a step of
  // their own because they hang on the stage and would not go with the view.
  cancelTimers();
  cleanParentsCorner();
  removeFlyingGhosts();
  for (const auto& book : books_) book->clean();
  books_.clear();
  if (scroller_) scroller_->clean();
  scroller_.reset();
  freeSounds();
  view()->removeSelf();
}

// The music plays softly under the spoken title and comes back up when the title has been said.
void StorySelectorScene::startAudio() {
  // The music must start first, since the lower volume is set on the channel it got.
  playSound(music_, kForever);
  if (music_.channel.isPlaying())
    platform::audio().setVolume(kMusicVolumeUnderVoice, music_.channel.channel());
  playSound(titleVoice_, kOnce,
            platform::guard(this, [this](const platform::AudioCompletion& done) { onVoiceEnded(done); }));
}

void StorySelectorScene::onVoiceEnded(const platform::AudioCompletion& done) {
  // A title that was cut off reports that it did not complete, and the music is then left alone.
  if (done.completed && music_.channel.isPlaying())
    platform::audio().fade(music_.channel.channel(), 1, kMusicFadeBackMs);
}

// A sound that is still playing starts over; its channel is -1 again once it has ended.
void StorySelectorScene::playSound(Sound& sound, int loops,
                                   std::function<void(const platform::AudioCompletion&)> onEnded) {
  if (!sound.handle) return;
  // The handler keeps a reference to the sound, which must therefore be a member of this scene and
  // never a local.
  sound.channel.play(
      sound.handle, loops,
      platform::guard(this, [&sound, onEnded = std::move(onEnded)](const platform::AudioCompletion& done) {
        // When a sound is started over, the end of the earlier playing may still be reported.
        // Without this test it would mark the new playing's channel as free.
        if (!sound.channel.isMine(done)) return;
        if (onEnded) onEnded(done);
        sound.channel.markFree();
      }));
}

void StorySelectorScene::stopAudio() {
  // Only the channels are stopped; the handles stay loaded until freeSounds().
  for (Sound* sound : {&music_, &selectionEffect_, &titleVoice_}) sound->channel.stop();
}

// A pack on the device opens like any book; one still to be fetched downloads first, with its
// percentage on the book, and opens once it is in and checked. A failure says so on the book.
void StorySelectorScene::onPackTap(app::BookPanel& panel, const app::StoryPack& pack) {
  // Holds its own copy of the pack and loads nothing yet. It serves both the direct opening and
  // the one after a download.
  auto open = [pack] {
    return app::StoryParams{.sceneData = app::loadStoryPackData(pack), .files = app::storyPackFiles(pack)};
  };
  // Asked again at the tap, because the pack may have come in since the shelf was built.
  if (app::isStoryPackReady(pack)) {
    onBookTap(panel, open);
    return;
  }
  // A second tap while it comes changes nothing.
  const bool queued = app::downloadStoryPack(
      pack, platform::guard(this, [this, weak = std::weak_ptr(panel.shared_from_this()), open](
                                      const std::string& status, std::optional<double> pct) {
        // The download may outlast the panel. The weak pointer keeps neither alive, and progress
        // for a panel that has gone is dropped.
        auto book = std::dynamic_pointer_cast<app::BookPanel>(weak.lock());
        if (book) onPackProgress(*book, status, pct, open);
      }));
  // When the pack is already on its way the request isn't queued, and the badge keeps the
  // percentage it shows.
  if (queued) panel.showBadge("0%");
}

void StorySelectorScene::onPackProgress(app::BookPanel& panel, const std::string& status,
                                        std::optional<double> pct, const StoryLoader& open) {
  if (status == "complete") {
    panel.hideBadge();
    // Opens the story as if tapped now. If another book is already opening, onBookTap() ignores it
    // and the pack just stays ready.
    onBookTap(panel, open);
  } else if (status == "downloading" || status == "downloaded") {
    // The cast cuts the fraction off, so 42.9 shows as "42%". A status without a percentage shows
    // "0%".
    panel.showBadge(std::to_string(static_cast<int>(pct.value_or(0))) + "%");
  } else if (status != "queued") {
    // Every remaining status is an end without a story: "noNetwork" has its own badge, while
    // "failed", "refused" and "cancelled" share one.
    panel.showBadge(status == "noNetwork" ? kOfflineBadge : kFailedBadge);
  }
}

// The first tap opens the story; taps while the ghosts fly change nothing.
void StorySelectorScene::onBookTap(app::BookPanel& panel, const StoryLoader& open) {
  if (openingStory_) return;
  // Never set back here: the scene is removed after it hides, and the next visit gets a new
  // object.
  openingStory_ = true;
  // The spoken title may still be holding the music down, so its volume is restored at once.
  if (music_.channel.isPlaying()) platform::audio().setVolume(1, music_.channel.channel());
  playSound(selectionEffect_, kOnce);
  panel.startSpin();
  flyGhost(kLeftGhostX, kSideGhostScale);
  // The left ghost leaves now, the right one after kSecondGhostMs and the middle one after
  // kLastGhostMs. The timers are kept so that destroy() can cancel them.
  timers_.push_back(platform::timer::performWithDelay(
      kSecondGhostMs,
      std::function<void()>(platform::guard(this, [this] { flyGhost(kRightGhostX, kSideGhostScale); }))));
  timers_.push_back(platform::timer::performWithDelay(
      kLastGhostMs, std::function<void()>(platform::guard(this, [this, open] {
        // Only this flight has a follow-up, so the story opens kLastGhostMs plus kGhostFlightMs
        // after the tap.
        flyGhost(StoryScreen::current().W / 2, kLastGhostScale, [this, open] { openStory(open); });
      }))));
}

// The ghosts fly over every scene. Without its picture a flight still keeps its time.
void StorySelectorScene::flyGhost(double x, double scale, const std::function<void()>& followUp) {
  const StoryScreen screen = StoryScreen::current();
  std::shared_ptr<platform::DisplayObject> ghost =
      interfaceSheet_ ? interfaceSheet_->newFrameImage("ghost_front") : nullptr;
  // An empty group takes the missing picture's place, because the story opens from the end of a
  // flight and would otherwise never open.
  if (!ghost) ghost = platform::newGroup();
  ghost->x = screen.W / 2;
  ghost->y = screen.H / 2 + kGhostStartBelowCentre;
  ghost->xScale = ghost->yScale = kGhostStartScale;
  platform::Runtime::current().stage().insert(ghost);
  // This list holds the ghost for the scene; the transition's handler has only a weak pointer to
  // it.
  flyingGhosts_.push_back(ghost);
  platform::transition::to(
      ghost, {.x = x,
              .xScale = scale,
              .yScale = scale,
              .time = kGhostFlightMs,
              .onComplete = platform::guard(this, [this, weak = std::weak_ptr(ghost), followUp] {
                if (auto landed = weak.lock()) landGhost(landed, followUp);
              })});
}

void StorySelectorScene::landGhost(const std::shared_ptr<platform::DisplayObject>& ghost,
                                   const std::function<void()>& followUp) {
  ghost->removeSelf();
  // The reference is to the caller's own pointer and not to the list's element, so it stays valid
  // while the list closes up.
  std::erase(flyingGhosts_, ghost);
  if (followUp) followUp();
}

void StorySelectorScene::openStory(const StoryLoader& open) {
  // Loading happens at this late point, and the story is then moved on, so the next scene owns the
  // only copy.
  app::StoryParams story = open();
  KPUtil::logEvent("Select Story");
  platform::composer::gotoScene(WordSelectionScene::kName,
                                {.effect = "crossFade", .time = kStoryFadeMs, .params = std::move(story)});
}

void StorySelectorScene::cancelTimers() {
  for (const auto& timer : timers_) platform::timer::cancel(timer);
  timers_.clear();
}

void StorySelectorScene::removeFlyingGhosts() {
  for (const auto& ghost : flyingGhosts_) {
    // The flight is cancelled before its ghost is removed, so it can't go on moving an object that
    // has left the stage.
    platform::transition::cancelTarget(ghost.get());
    ghost->removeSelf();
  }
  flyingGhosts_.clear();
}
